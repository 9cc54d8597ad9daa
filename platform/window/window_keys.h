// Keys of the desktop window: SDL's key and text-input events turned into the
// PC's bioskey values (scan code in the high byte, character code in the low).
//
// Every press of a key reaches SDL twice at most: as a key event, and, when it
// types a printable character, as a text-input event too. Characters are
// taken from the text input only (so the desktop's keyboard layout decides
// them, and ä and ö arrive from any layout), everything else from the key
// event only, so no key is delivered twice. A press that key_of_press turns
// into a key types no text of its own: the keypad's decimal key and Alt with
// a letter are the PC's keys, whatever text the desktop sends with them.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

namespace platform {

// The most characters one paste types.
inline constexpr std::size_t MAX_PASTED_CHARACTERS = 4096;

// The bioskey value of a key press; -1 for a press that is no key of its own
// (a printable character, which comes as text input, a modifier alone, or a
// key the PC keyboard has no meaning for). Extended keys, the keypad's
// decimal key (a point with Num Lock on, as numbers are read with one) and
// Alt with a letter or digit (character 0, the PC's scan code) are told by
// their position, Ctrl+letter by the letter of the layout.
int key_of_press(const SDL_Keysym& key);

// What a press asks of the window rather than of the program: F11 and
// Alt-Enter switch fullscreen, Ctrl-V pastes (Shift-Insert stays the PC's
// Insert).
enum class window_command { none, toggle_fullscreen, paste };
window_command command_of_press(const SDL_Keysym& key);

// Appends the bioskey values of the characters of UTF-8 text, as a text-input
// event brings it; characters without a printable code page 437 form are
// dropped.
void keys_of_text(const char* text, std::vector<int>& keys);

// Appends the keys that type pasted UTF-8 text as if typed: printable
// characters as keys_of_text gives them, a line break (LF, CR or CR LF) as
// Enter, anything else dropped; the first MAX_PASTED_CHARACTERS characters
// of text only.
void keys_of_paste(const char* text, std::vector<int>& keys);

}  // namespace platform
