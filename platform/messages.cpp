// Error messages, escaped for the terminal.
#include "platform/messages.h"

#include <cstdio>

#include "platform/cp437.h"

namespace platform {

namespace {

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
    std::size_t start = pos;
    char32_t code = cp437::next_utf8(text, pos);
    // A byte that is no well-formed character on its own is decoded alone;
    // every well-formed character beyond ASCII takes two bytes or more.
    bool stray = pos - start == 1 && code >= 0x80;
    bool control = stray || code < 0x20 || (code >= 0x7F && code <= 0x9F);
    if (control)
      append_escaped(out, text.substr(start, pos - start));
    else
      out.append(text, start, pos - start);
  }
  return out;
}

void report_error(std::string_view message) {
  std::string line = "vertolan: " + escape_control_bytes(message) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace platform
