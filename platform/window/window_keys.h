// Keys of the desktop window: SDL's key and text-input events turned into the
// PC's bioskey values (scan code in the high byte, character code in the low).
//
// Every press of a key reaches SDL twice at most: as a key event, and, when it
// types a printable character, as a text-input event too. Characters are
// taken from the text input only (so the desktop's keyboard layout decides
// them, and ä and ö arrive from any layout), everything else from the key
// event only, so no key is delivered twice. Text becomes keys as on every
// host (platform/keys/text_keys.h). A press that key_of_press turns
// into a key types no text of its own: the keypad's decimal key and Alt with
// a letter are the PC's keys, whatever text the desktop sends with them.
#pragma once

#include <SDL.h>

namespace platform {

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

}  // namespace platform
