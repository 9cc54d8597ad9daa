// Error messages, escaped for the terminal.
#include "platform/messages.h"

#include <cstdio>

namespace platform {

namespace {

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 character at text[pos] (2 to 4 bytes,
// no overlong form, no surrogate, nothing past U+10FFFF) with its code point;
// 0 when the bytes there are not one.
std::size_t utf8_length(std::string_view text, std::size_t pos, char32_t& code) {
  auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (length == 0 || pos + length > text.size()) return 0;
  code = static_cast<char32_t>(lead & (0x7F >> length));
  for (std::size_t k = 1; k < length; ++k) {
    auto b = static_cast<unsigned char>(text[pos + k]);
    if (!is_continuation(b)) return 0;
    code = (code << 6) | (b & 0x3F);
  }
  bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  return overlong || surrogate || code > 0x10FFFF ? 0 : length;
}

void append_escaped(std::string& out, std::string_view bytes) {
  constexpr char hex[] = "0123456789abcdef";
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    out += "\\x";
    out += hex[b >> 4];
    out += hex[b & 0x0F];
  }
}

}  // namespace

std::string escape_control_bytes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    auto b = static_cast<unsigned char>(text[pos]);
    std::size_t length = 1;
    bool control = b < 0x20 || b == 0x7F;
    if (b >= 0x80) {
      char32_t code = 0;
      length = utf8_length(text, pos, code);
      control = length == 0 || code <= 0x9F;
      if (length == 0) length = 1;  // a stray byte, escaped on its own
    }
    if (control)
      append_escaped(out, text.substr(pos, length));
    else
      out.append(text, pos, length);
    pos += length;
  }
  return out;
}

void report_error(std::string_view message) {
  std::string line = "vertolan: " + escape_control_bytes(message) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace platform
