// Keys of a web page as the program's keystrokes: the browser's KeyboardEvent
// (its key text and modifier flags) turned into bioskey values with the PC's
// codes, for the browser host.
#pragma once

#include <string_view>
#include <vector>

namespace platform {

struct dom_modifiers {
  bool ctrl = false;   // Control held (not as part of AltGr)
  bool alt = false;    // Alt held (not as part of AltGr)
  bool meta = false;   // the system key held (Windows, Command)
  bool shift = false;  // Shift held (the key text is the shifted character already)
  bool keypad = false; // the key is on the numeric keypad (KeyboardEvent.location 3)
};

// The bioskey value of a key with KeyboardEvent.key text key ("a", "ä",
// "Enter", "ArrowLeft", "F5", ...; Shift-Tab is the PC's back-tab), or -1 for a key the program does not take,
// which is left to the browser: a character without a code page 437 form, a
// dead key, a modifier alone, anything with Alt or the system key, and Ctrl
// with anything but a letter, Ctrl-Left and Ctrl-Right. The keypad's decimal
// key types the PC's point whatever the layout gives it ("," or ".").
int bioskey_of_dom_key(std::string_view key, dom_modifiers modifiers);

// What the page is told of a text it types (a paste when paste, else the text
// of a soft keyboard, an IME or dictation), by the rules of
// platform/keys/text_keys.h: the number of keys n, the characters of the
// text, those left out for want of a key, those left out beyond the limit,
// the limit (0: none), then the n keys.
std::vector<int> page_text_answer(std::string_view utf8, bool paste);

}  // namespace platform
