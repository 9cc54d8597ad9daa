// Key script parsing.
#include "platform/headless/key_script.h"

#include <cctype>
#include <cstdio>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace platform {

namespace {

// Takes 0x and one to four hex digits, so the largest value is 0xFFFF = 65535 and the sum cannot
// overflow an int. For 0x3B it goes 3, then 3 * 16 + 11 = 59.
bool parse_hex_key(std::string_view name, int& value) {
  if (name.size() < 3 || name.size() > 6 || name[0] != '0' || (name[1] != 'x' && name[1] != 'X'))
    return false;
  value = 0;
  for (std::size_t i = 2; i < name.size(); ++i) {
    int digit = std::isdigit(static_cast<unsigned char>(name[i])) ? name[i] - '0'
                : std::isxdigit(static_cast<unsigned char>(name[i]))
                    ? std::tolower(static_cast<unsigned char>(name[i])) - 'a' + 10
                    : -1;
    if (digit < 0) return false;
    value = value * 16 + digit;
  }
  return true;
}

bool has_snapshot_extension(std::string_view path) {
  for (const char* ext : {".txt", ".cells", ".png"}) {
    std::string_view e(ext);
    // The path must be longer than the extension: a bare ".txt" is refused.
    if (path.size() > e.size() && path.substr(path.size() - e.size()) == e) return true;
  }
  return false;
}

bool parse_name(std::string_view name, script_step& step, std::string& error) {
  if (name.substr(0, 5) == "snap ") {
    std::string_view path = name.substr(5);
    if (!has_snapshot_extension(path)) {
      error = "snapshot path must end in .txt, .cells or .png: " + std::string(path);
      return false;
    }
    step.is_snapshot = true;
    step.path = std::string(path);
    return true;
  }
  step.key = key_named(name);
  // Names go first; a negative result from key_named means no such name, and only then is the text
  // tried as a hex code.
  if (step.key >= 0 || parse_hex_key(name, step.key)) return true;
  error = "unknown key name <" + std::string(name) + ">";
  return false;
}

}  // namespace

// Steps are appended to what the caller passes in, and those read before an error stay there.
// Offsets in messages count bytes from 0.
bool parse_key_script(std::string_view script, std::vector<script_step>& steps, std::string& error) {
  std::size_t pos = 0;
  while (pos < script.size()) {
    script_step step;
    if (script[pos] == '<') {
      // The first '>' closes the name, so a snapshot path cannot contain one. For "<F1>" at offset
      // 0, close is 3, the name is the two characters between, and reading goes on at 4.
      std::size_t close = script.find('>', pos + 1);
      if (close == std::string_view::npos) {
        error = "unclosed '<' at offset " + std::to_string(pos);
        return false;
      }
      if (!parse_name(script.substr(pos + 1, close - pos - 1), step, error)) return false;
      pos = close + 1;
    } else {
      // Kept because next_utf8 moves pos past the character, while the message must give its
      // start.
      std::size_t at = pos;
      char32_t c = cp437::next_utf8(script, pos);
      // Control characters keep their own code, so a newline in the script becomes code 10 without
      // going through from_unicode.
      int code = c < 0x20 ? static_cast<int>(c) : cp437::from_unicode(c);
      if (c == 0xFFFD || code < 0) {
        error = "character without a code page 437 form at offset " + std::to_string(at);
        return false;
      }
      step.key = key_for_character(static_cast<unsigned char>(code));
    }
    steps.push_back(std::move(step));
  }
  return true;
}

}  // namespace platform
