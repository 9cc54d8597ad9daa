// KeyboardEvent keys as bioskey values.
#include "platform/browser/dom_keys.h"

#include "platform/cp437.h"
#include "platform/headless/key_script.h"

namespace platform {

namespace {

struct dom_named_key {
  const char* name;  // KeyboardEvent.key
  int value;         // bioskey value
  int with_ctrl;     // bioskey value with Ctrl held, or -1 when Ctrl changes nothing
};

// The extended keys give 0 as their character and their PC scan code.
constexpr dom_named_key dom_named_keys[] = {
    {"Enter", 0x1C0D, -1},     {"Backspace", 0x0E08, -1}, {"Escape", 0x011B, -1},
    {"Tab", 0x0F09, -1},       {"Home", 0x4700, -1},      {"End", 0x4F00, -1},
    {"ArrowLeft", 0x4B00, 0x7300}, {"ArrowRight", 0x4D00, 0x7400},
    {"ArrowUp", 0x4800, -1},   {"ArrowDown", 0x5000, -1}, {"PageUp", 0x4900, -1},
    {"PageDown", 0x5100, -1},  {"Insert", 0x5200, -1},    {"Delete", 0x5300, -1},
    {"F1", 0x3B00, -1},        {"F2", 0x3C00, -1},        {"F3", 0x3D00, -1},
    {"F4", 0x3E00, -1},        {"F5", 0x3F00, -1},        {"F6", 0x4000, -1},
    {"F7", 0x4100, -1},        {"F8", 0x4200, -1},        {"F9", 0x4300, -1},
    {"F10", 0x4400, -1},       {"F11", 0x8500, -1},       {"F12", 0x8600, -1},
};

int named_key_value(std::string_view key, bool ctrl) {
  for (const dom_named_key& k : dom_named_keys)
    if (key == k.name) return ctrl && k.with_ctrl >= 0 ? k.with_ctrl : k.value;
  return -1;
}

// Ctrl with a letter types the control character of that letter (1 to 26) on
// the letter's key.
int control_letter(char32_t c) {
  if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
  if (c < 'a' || c > 'z') return -1;
  int scan = key_for_character(static_cast<unsigned char>(c)) & 0xFF00;
  return scan | static_cast<int>(c - 'a' + 1);
}

}  // namespace

int bioskey_of_dom_key(std::string_view key, dom_modifiers modifiers) {
  if (modifiers.alt || modifiers.meta || key.empty()) return -1;
  std::size_t pos = 0;
  char32_t c = cp437::next_utf8(key, pos);
  if (pos < key.size()) return named_key_value(key, modifiers.ctrl);  // a name, not one character
  if (modifiers.ctrl) return control_letter(c);
  int code = c < 0x20 ? -1 : cp437::from_unicode(c);
  if (c == 0xFFFD || code < 0) return -1;
  return key_for_character(static_cast<unsigned char>(code));
}

}  // namespace platform
