// Code page 437 to Unicode and UTF-8.
#include "platform/cp437.h"

namespace cp437 {

// Bytes turn into text through one 256-entry table: append_utf8 and to_utf8 look each byte up here
// and leave the encoding to append_code_point, while next_utf8 decodes UTF-8 without the table.
const std::array<char32_t, 256> to_unicode = [] {
  std::array<char32_t, 256> t{};
  for (int i = 0; i < 32; ++i) t[i] = detail::control_glyphs[i];
  for (int i = 32; i < 127; ++i) t[i] = static_cast<char32_t>(i);
  // from_unicode holds this pair as a constant of its own, so both must change together.
  t[127] = 0x2302;
  for (int i = 0; i < 128; ++i) t[128 + i] = detail::upper_half[i];
  return t;
}();

void append_code_point(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // No table entry exceeds U+FFFF, so three bytes suffice; U+2302 becomes E2 8C 82.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void append_utf8(std::string& out, unsigned char b) { append_code_point(out, to_unicode[b]); }

std::string to_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) append_utf8(out, static_cast<unsigned char>(ch));
  return out;
}

// Needs pos below text.size(), as the lead byte is read unchecked.
char32_t next_utf8(std::string_view text, std::size_t& pos) {
  auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) { ++pos; return lead; }
  std::size_t extra = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 && lead < 0xF0 ? 2
                    : lead >= 0xC2 && lead < 0xE0 ? 1 : 0;
  // The last byte's index is tested before any continuation byte is read.
  if (extra == 0 || pos + extra >= text.size()) { ++pos; return 0xFFFD; }
  // Overlong forms, surrogates and code points beyond U+10FFFF are malformed.
  auto second = static_cast<unsigned char>(text[pos + 1]);
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)) {
    ++pos;
    return 0xFFFD;
  }
  // Keeps the lead's payload bits: C3 A4 gives 3, then 3 * 64 + 0x24 = U+00E4.
  char32_t c = lead & (0x3F >> extra);
  for (std::size_t k = 1; k <= extra; ++k) {
    auto cont = static_cast<unsigned char>(text[pos + k]);
    // Skipping only the lead lets the offending byte be decoded afresh.
    if ((cont & 0xC0) != 0x80) { ++pos; return 0xFFFD; }
    c = (c << 6) | (cont & 0x3F);
  }
  pos += extra + 1;
  return c;
}

}  // namespace cp437
