// The one-line field editor through which every typed text passes.
#pragma once

#include <cstdint>

inline constexpr std::int16_t OVERWRITE_CURSOR_START = 6, OVERWRITE_CURSOR_END = 7;
inline constexpr std::int16_t INSERT_CURSOR_START = 4, INSERT_CURSOR_END = 7;

// Edits text (a buffer of at least length + 1 bytes, holding the initial text)
// in a field of length cells at the cursor, in the current attribute, until
// Enter; trailing spaces are removed. A length outside 1..80 does nothing.
void edit_line(char* text, std::int16_t length);
