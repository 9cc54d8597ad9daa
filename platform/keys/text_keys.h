// Text as keys: the one rule by which every host types characters that come
// as text (the terminal's input, the window's and the page's text input, a
// paste, a key script) as the PC's bioskey values.
#pragma once

#include <cstddef>
#include <limits>
#include <string_view>
#include <vector>

namespace platform {

// The most characters one paste types; the rest are dropped.
inline constexpr std::size_t MAX_PASTED_CHARACTERS = 4096;

// The bioskey value of the key that types Unicode character c, or NO_KEY: a
// control character, a character without a code page 437 form and the glyphs
// that code page 437 shows for the control bytes have none (a typed ♪, byte
// 13, would press Enter; ☺ would be Ctrl-A, ⌂ Delete's 127).
int key_of_character(char32_t c);

// The key of the code page 437 byte that c stands for, as a key script types
// it: a control character (below 0x20) for itself and a glyph for its byte
// (☺ for 1, ⌂ for 127), so that the text of a .txt snapshot types back the
// bytes it shows; NO_KEY for a character without a code page 437 form.
int key_of_byte_character(char32_t c);

// The keys of UTF-8 text, and what of it was dropped.
struct text_keys {
  std::vector<int> keys;          // in order
  std::size_t characters = 0;     // in the text, a line break (CR LF too) one
  std::size_t without_key = 0;    // dropped for want of a key
  std::size_t beyond_limit = 0;   // dropped for coming after the limit
};

// The keys that type UTF-8 text as if typed (a text-input event, a soft
// keyboard, an IME): each character as key_of_character gives it, a line
// break (LF, CR or CR LF) as Enter, others dropped; the first limit
// characters only.
text_keys keys_of_text(std::string_view utf8, std::size_t limit = std::numeric_limits<std::size_t>::max());

// A paste: keys_of_text of its first MAX_PASTED_CHARACTERS characters.
text_keys keys_of_paste(std::string_view utf8);

}  // namespace platform
