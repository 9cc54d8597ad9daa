// The terminal's character set: how the screen's code page 437 characters
// are sent to a terminal, and how the bytes it sends for typed characters
// are read, in UTF-8 or in any other set the C library's iconv knows.
#pragma once

#include <array>
#include <string>

namespace platform {

// What each byte 0x80 to 0xFF typed in a single-byte set stands for (0: no character).
using high_byte_characters = std::array<char32_t, 128>;

class terminal_charset {
 public:
  // UTF-8: every code page 437 character as it is.
  terminal_charset() = default;

  // The set that nl_langinfo(CODESET) names (any spelling of UTF-8 is
  // UTF-8). Elsewhere each character is one byte of that set, or where the
  // set has no such printable character, the nearest plain ASCII one (box
  // lines + - |, blocks #, a for ä): every cell is one character wide. A set
  // iconv does not know is shown as plain ASCII.
  static terminal_charset named(const std::string& codeset);

  bool is_utf8() const { return utf8_; }

  // Appends the character of code page 437 byte b (as the screen shows it).
  void append(std::string& out, unsigned char b) const;

  // The characters of the typed bytes 0x80 to 0xFF; meaningful only where
  // the set is not UTF-8.
  const high_byte_characters& typed() const { return typed_; }

 private:
  bool utf8_ = true;
  std::array<char, 256> shown_{};  // the one byte of each code page 437 byte, outside UTF-8
  high_byte_characters typed_{};
};

// The plain ASCII character nearest to what code page 437 byte b shows.
char plain_character(unsigned char b);

// The character set of the user's locale (LC_CTYPE from LC_ALL, LC_CTYPE or
// LANG), as nl_langinfo(CODESET) names it; where that locale is not
// installed, the set its name spells out (fi_FI.ISO-8859-1), else the C
// locale's. The program's own locale is left as it was.
std::string user_codeset();

}  // namespace platform
