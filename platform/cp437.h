// Code page 437: the byte encoding of every character on the text screen.
//
// Program texts are written in the source as UTF-8 and turned into code page
// 437 bytes at compile time with the _cp suffix: "Näytä"_cp.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace cp437 {

// The Unicode character that each byte shows as (0 shows as a space).
extern const std::array<char32_t, 256> to_unicode;

// Byte of Unicode character c, or -1 when code page 437 has no such character;
// the glyphs shown for the control bytes (such as U+263A for 1) give those bytes.
constexpr int from_unicode(char32_t c);

// Appends the UTF-8 form of Unicode character c (up to U+FFFF) to out.
void append_code_point(std::string& out, char32_t c);

// Appends the UTF-8 form of byte b (as shown on screen) to out.
void append_utf8(std::string& out, unsigned char b);

// The UTF-8 text of a string of code page 437 bytes.
std::string to_utf8(std::string_view bytes);

// Decodes one UTF-8 character from text at pos, advancing pos; returns
// U+FFFD for a malformed sequence (consuming one byte).
char32_t next_utf8(std::string_view text, std::size_t& pos);

namespace detail {
// The upper half of the code page, 0x80 to 0xFF.
inline constexpr char32_t upper_half[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};
// The glyphs that the PC shows for the control bytes 0x01 to 0x1F.
inline constexpr char32_t control_glyphs[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
}  // namespace detail

constexpr int from_unicode(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return static_cast<int>(c);
  for (int i = 0; i < 128; ++i)
    if (detail::upper_half[i] == c) return 0x80 + i;
  for (int i = 1; i < 32; ++i)
    if (detail::control_glyphs[i] == c) return i;
  return c == 0x2302 ? 0x7F : -1;
}

// A string literal turned into code page 437 bytes at compile time.
template <std::size_t N>
struct fixed_utf8 {
  char text[N]{};
  constexpr fixed_utf8(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
  }
};

template <fixed_utf8 S>
struct encoded {
  static constexpr std::size_t capacity = sizeof(S.text);
  struct result {
    std::array<char, capacity> bytes{};
    std::size_t size = 0;
  };
  static constexpr result encode() {
    result r;
    std::size_t i = 0;
    while (i + 1 < capacity) {
      auto b = static_cast<unsigned char>(S.text[i]);
      char32_t c = b;
      std::size_t extra = 0;
      if (b >= 0xF0) { c = b & 0x07; extra = 3; }
      else if (b >= 0xE0) { c = b & 0x0F; extra = 2; }
      else if (b >= 0xC0) { c = b & 0x1F; extra = 1; }
      for (std::size_t k = 1; k <= extra; ++k)
        c = (c << 6) | (static_cast<unsigned char>(S.text[i + k]) & 0x3F);
      i += extra + 1;
      int code = (c < 0x20) ? static_cast<int>(c) : from_unicode(c);
      if (code < 0) throw "character without a code page 437 form";
      r.bytes[r.size++] = static_cast<char>(code);
    }
    return r;
  }
  static constexpr result value = encode();
  static constexpr std::array<char, capacity> storage = [] {
    std::array<char, capacity> a{};
    for (std::size_t k = 0; k < value.size; ++k) a[k] = value.bytes[k];
    return a;
  }();
};

}  // namespace cp437

// "Näytä"_cp is the NUL-terminated code page 437 form of a UTF-8 literal.
template <cp437::fixed_utf8 S>
constexpr const char* operator""_cp() {
  return cp437::encoded<S>::storage.data();
}
