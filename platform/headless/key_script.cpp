// Key script parsing.
#include "platform/headless/key_script.h"

#include <cctype>
#include <cstdio>

#include "platform/cp437.h"

namespace platform {

namespace {

struct named_key {
  const char* name;
  int value;
};

constexpr named_key named_keys[] = {
    {"Enter", 0x1C0D}, {"Esc", 0x011B},    {"BS", 0x0E08},      {"Tab", 0x0F09},
    {"Home", 0x4700},  {"End", 0x4F00},    {"Left", 0x4B00},    {"Right", 0x4D00},
    {"Up", 0x4800},    {"Down", 0x5000},   {"PgUp", 0x4900},    {"PgDn", 0x5100},
    {"Ins", 0x5200},   {"Del", 0x5300},    {"C-Left", 0x7300},  {"C-Right", 0x7400},
    {"F1", 0x3B00},    {"F2", 0x3C00},     {"F3", 0x3D00},      {"F4", 0x3E00},
    {"F5", 0x3F00},    {"F6", 0x4000},     {"F7", 0x4100},      {"F8", 0x4200},
    {"F9", 0x4300},    {"F10", 0x4400},    {"F11", 0x8500},     {"F12", 0x8600},
    {"lt", 0x333C},
};

// PC scan codes of the US keyboard for the printable ASCII characters; the
// shifted character of a key shares its scan code.
constexpr const char* key_rows[] = {
    "1234567890-=", "qwertyuiop[]", "asdfghjkl;'`", "\\zxcvbnm,./",
};
constexpr const char* shifted_rows[] = {
    "!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~", "|ZXCVBNM<>?",
};
constexpr int row_first_scan[] = {0x02, 0x10, 0x1E, 0x2B};

int scan_code_of(unsigned char c) {
  if (c == ' ') return 0x39;
  for (int row = 0; row < 4; ++row)
    for (int i = 0; key_rows[row][i] != '\0'; ++i)
      if (key_rows[row][i] == c || shifted_rows[row][i] == c) return row_first_scan[row] + i;
  switch (c) {  // the Finnish letters on their keys
    case 132: case 142: return 0x28;  // ä Ä
    case 148: case 153: return 0x27;  // ö Ö
    case 134: case 143: return 0x1A;  // å Å
    default: return 0;
  }
}

bool same_name(std::string_view a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return i == a.size() && b[i] == '\0';
}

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

bool parse_ctrl_letter(std::string_view name, int& value) {
  if (name.size() != 3 || (name[0] != 'C' && name[0] != 'c') || name[1] != '-') return false;
  auto letter = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(name[2])));
  if (letter < 'a' || letter > 'z') return false;
  value = (scan_code_of(letter) << 8) | (letter - 'a' + 1);
  return true;
}

bool has_snapshot_extension(std::string_view path) {
  for (const char* ext : {".txt", ".cells", ".png"}) {
    std::string_view e(ext);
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
  for (const named_key& k : named_keys)
    if (same_name(name, k.name)) {
      step.key = k.value;
      return true;
    }
  if (parse_ctrl_letter(name, step.key) || parse_hex_key(name, step.key)) return true;
  error = "unknown key name <" + std::string(name) + ">";
  return false;
}

}  // namespace

int key_for_character(unsigned char c) {
  switch (c) {
    case '\r': return 0x1C0D;
    case '\t': return 0x0F09;
    case 8: return 0x0E08;
    case 27: return 0x011B;
    default: return (scan_code_of(c) << 8) | c;
  }
}

bool parse_key_script(std::string_view script, std::vector<script_step>& steps, std::string& error) {
  std::size_t pos = 0;
  while (pos < script.size()) {
    script_step step;
    if (script[pos] == '<') {
      std::size_t close = script.find('>', pos + 1);
      if (close == std::string_view::npos) {
        error = "unclosed '<' at offset " + std::to_string(pos);
        return false;
      }
      if (!parse_name(script.substr(pos + 1, close - pos - 1), step, error)) return false;
      pos = close + 1;
    } else {
      std::size_t at = pos;
      char32_t c = cp437::next_utf8(script, pos);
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
