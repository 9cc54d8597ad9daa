// PC keys: scan codes of the characters, and the names of the keys.
#include "platform/keys/keys.h"

#include <cctype>

namespace platform {

namespace {

struct named_key {
  const char* name;
  int value;
};

constexpr named_key named_keys[] = {
    {"Enter", KEY_ENTER}, {"Esc", KEY_ESC},     {"BS", KEY_BACKSPACE},  {"Tab", KEY_TAB},
    {"Home", KEY_HOME},   {"End", KEY_END},     {"Left", KEY_LEFT},     {"Right", KEY_RIGHT},
    {"Up", KEY_UP},       {"Down", KEY_DOWN},   {"PgUp", KEY_PGUP},     {"PgDn", KEY_PGDN},
    {"Ins", KEY_INSERT},  {"Del", KEY_DELETE},  {"C-Left", KEY_CTRL_LEFT}, {"C-Right", KEY_CTRL_RIGHT},
    {"F1", KEY_F1},       {"F2", KEY_F2},       {"F3", KEY_F3},         {"F4", KEY_F4},
    {"F5", KEY_F5},       {"F6", KEY_F6},       {"F7", KEY_F7},         {"F8", KEY_F8},
    {"F9", KEY_F9},       {"F10", KEY_F10},     {"F11", KEY_F11},       {"F12", KEY_F12},
    {"lt", KEY_LESS_THAN},  // the '<' key: a key script's way to type the character that opens a name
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

bool same_name(std::string_view a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return i == a.size() && b[i] == '\0';
}

// "C-a" to "C-z", either case.
int ctrl_letter_named(std::string_view name) {
  if (name.size() != 3 || (name[0] != 'C' && name[0] != 'c') || name[1] != '-') return -1;
  return ctrl_letter_key(name[2]);
}

}  // namespace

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

int key_for_character(unsigned char c) {
  switch (c) {
    case '\r': return KEY_ENTER;
    case '\t': return KEY_TAB;
    case 8: return KEY_BACKSPACE;
    case 27: return KEY_ESC;
    default: return (scan_code_of(c) << 8) | c;
  }
}

int ctrl_letter_key(char letter) {
  auto lower = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(letter)));
  if (lower < 'a' || lower > 'z') return -1;
  return (scan_code_of(lower) << 8) | (lower - 'a' + 1);
}

int key_named(std::string_view name) {
  for (const named_key& k : named_keys)
    if (same_name(name, k.name)) return k.value;
  return ctrl_letter_named(name);
}

}  // namespace platform
