// Small text-screen routines shared by the dialogues: a message with a key
// wait, a key choice, centred text and the cursor shape.
#pragma once

#include <cstdint>

#include "platform/conio.h"

// Bit of the start scan line that hides the cursor, as the dialogues set it.
using conio::CURSOR_HIDDEN;

// The row of the dialogues' messages.
inline constexpr std::int16_t MESSAGE_ROW = 21;

// Shows text + " Paina jotain näppäintä." centred on row in attribute 14,
// waits for any key, then blanks the row in attribute 15 (cursor in column 1).
void show_message(std::int16_t row, const char* text);

// Waits until a key whose upper-cased character is in keys; returns it.
std::int16_t choose_key(const char* keys);

// Writes text centred on row of the current window; nothing when it does not fit.
void centre_text(std::int16_t row, const char* text);

void get_cursor_shape(std::int16_t& start, std::int16_t& end);
// Ignores a start outside 0..63 or an end outside 0..31.
void set_cursor_shape(std::int16_t start, std::int16_t end);
