// Keys of the desktop window: SDL's key and text-input events turned into the
// PC's bioskey values (scan code in the high byte, character code in the low).
//
// Every press of a key reaches SDL twice at most: as a key event, and, when it
// types a printable character, as a text-input event too. Characters are
// taken from the text input only (so the desktop's keyboard layout decides
// them, and ä and ö arrive from any layout), everything else from the key
// event only, so no key is delivered twice.
#pragma once

#include <SDL.h>

#include <vector>

namespace platform {

// The bioskey value of a key press; -1 for a press that is no key of its own
// (a printable character, which comes as text input, a modifier alone, or a
// key the PC keyboard has no meaning for). Extended keys are told by their
// position (scan code), Ctrl+letter by the letter of the layout.
int key_of_press(const SDL_Keysym& key);

// Appends the bioskey values of the characters of UTF-8 text, as a text-input
// event brings it; characters without a printable code page 437 form are
// dropped.
void keys_of_text(const char* text, std::vector<int>& keys);

}  // namespace platform
