// PC keys: the bioskey values of the keys the program knows (scan code in the
// high byte, character code in the low byte, 0 for an extended key), the key
// that types each code page 437 character, and the keys' names. Every host
// turns its own key events into these values through this one unit.
#pragma once

#include <string_view>

namespace platform {

inline constexpr int NO_KEY = -1;  // what a host drops: no key of the PC's

inline constexpr int KEY_ESC = 0x011B, KEY_ENTER = 0x1C0D, KEY_BACKSPACE = 0x0E08, KEY_TAB = 0x0F09;
inline constexpr int KEY_BACKTAB = 0x0F00;  // Shift-Tab
inline constexpr int KEY_HOME = 0x4700, KEY_UP = 0x4800, KEY_PGUP = 0x4900, KEY_LEFT = 0x4B00;
inline constexpr int KEY_RIGHT = 0x4D00, KEY_END = 0x4F00, KEY_DOWN = 0x5000, KEY_PGDN = 0x5100;
inline constexpr int KEY_INSERT = 0x5200, KEY_DELETE = 0x5300;
inline constexpr int KEY_CTRL_LEFT = 0x7300, KEY_CTRL_RIGHT = 0x7400;
// Ctrl with the punctuation keys that type control characters 28 to 31.
inline constexpr int KEY_CTRL_BACKSLASH = 0x2B1C, KEY_CTRL_RIGHT_BRACKET = 0x1B1D;
inline constexpr int KEY_CTRL_CARET = 0x071E, KEY_CTRL_UNDERSCORE = 0x0C1F;
inline constexpr int KEY_LESS_THAN = 0x333C;  // the '<' key
// Alt with digit 1: Alt-2 to Alt-0 follow it scan code by scan code.
inline constexpr int KEY_ALT_1 = 0x7800;
// The keypad's decimal key with Num Lock on: a point, which numbers are read
// with, whatever the layout prints on the key.
inline constexpr int KEY_KEYPAD_POINT = 0x532E;
inline constexpr int KEY_F1 = 0x3B00, KEY_F2 = 0x3C00, KEY_F3 = 0x3D00, KEY_F4 = 0x3E00;
inline constexpr int KEY_F5 = 0x3F00, KEY_F6 = 0x4000, KEY_F7 = 0x4100, KEY_F8 = 0x4200;
inline constexpr int KEY_F9 = 0x4300, KEY_F10 = 0x4400, KEY_F11 = 0x8500, KEY_F12 = 0x8600;

// The two halves of a bioskey value.
constexpr int scan_code(int key) { return (key >> 8) & 0xFF; }
constexpr int character_code(int key) { return key & 0xFF; }

// The PC scan code of the US-keyboard key that types code page 437 character
// c (a shifted character shares its key's code; ä, ö and å sit on the Finnish
// keys); 0 for a character that no key types.
int scan_code_of(unsigned char c);

// The bioskey value of the key that types c: Enter, Tab, Backspace and Esc for
// 13, 9, 8 and 27, else c with scan_code_of(c).
int key_for_character(unsigned char c);

// Ctrl with letter (a to z, either case): the letter's scan code with
// character code 1 to 26; -1 for any other character.
int ctrl_letter_key(char letter);

// The key of a name, matched without regard to case: Enter Esc BS Tab Home End
// Left Right Up Down PgUp PgDn Ins Del C-Left C-Right F1..F12, C-a..C-z, and lt
// (the '<' key). -1 for any other name.
int key_named(std::string_view name);

}  // namespace platform
