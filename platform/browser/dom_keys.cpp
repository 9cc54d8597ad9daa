// KeyboardEvent keys as bioskey values.
#include "platform/browser/dom_keys.h"

#include "platform/cp437.h"
#include "platform/keys/keys.h"
#include "platform/keys/text_keys.h"

namespace platform {

namespace {

struct dom_named_key {
  const char* name;  // KeyboardEvent.key
  int value;         // bioskey value
  int with_ctrl;     // bioskey value with Ctrl held, or -1 when Ctrl changes nothing
};

// The extended keys give 0 as their character and their PC scan code.
constexpr dom_named_key dom_named_keys[] = {
    {"Enter", KEY_ENTER, -1},          {"Backspace", KEY_BACKSPACE, -1}, {"Escape", KEY_ESC, -1},
    {"Tab", KEY_TAB, -1},              {"Home", KEY_HOME, -1},           {"End", KEY_END, -1},
    {"ArrowLeft", KEY_LEFT, KEY_CTRL_LEFT}, {"ArrowRight", KEY_RIGHT, KEY_CTRL_RIGHT},
    {"ArrowUp", KEY_UP, -1},           {"ArrowDown", KEY_DOWN, -1},      {"PageUp", KEY_PGUP, -1},
    {"PageDown", KEY_PGDN, -1},        {"Insert", KEY_INSERT, -1},       {"Delete", KEY_DELETE, -1},
    {"F1", KEY_F1, -1},   {"F2", KEY_F2, -1},   {"F3", KEY_F3, -1},   {"F4", KEY_F4, -1},
    {"F5", KEY_F5, -1},   {"F6", KEY_F6, -1},   {"F7", KEY_F7, -1},   {"F8", KEY_F8, -1},
    {"F9", KEY_F9, -1},   {"F10", KEY_F10, -1}, {"F11", KEY_F11, -1}, {"F12", KEY_F12, -1},
};

int named_key_value(std::string_view key, bool ctrl) {
  for (const dom_named_key& k : dom_named_keys)
    if (key == k.name) return ctrl && k.with_ctrl >= 0 ? k.with_ctrl : k.value;
  return -1;
}

}  // namespace

int bioskey_of_dom_key(std::string_view key, dom_modifiers modifiers) {
  if (modifiers.alt || modifiers.meta || key.empty()) return -1;
  // Numbers are read with a point: a layout's keypad comma would give a
  // wrong value without a word.
  if (modifiers.keypad && !modifiers.ctrl && (key == "," || key == ".")) return KEY_KEYPAD_POINT;
  std::size_t pos = 0;
  char32_t c = cp437::next_utf8(key, pos);
  if (pos < key.size()) {  // a name, not one character
    if (key == "Tab" && modifiers.shift) return KEY_BACKTAB;
    return named_key_value(key, modifiers.ctrl);
  }
  // Ctrl with a letter types the letter's control character (1 to 26).
  if (modifiers.ctrl) return c < 0x80 ? ctrl_letter_key(static_cast<char>(c)) : -1;
  return key_of_character(c);
}

std::vector<int> page_text_answer(std::string_view utf8, bool paste) {
  const text_keys typed = paste ? keys_of_paste(utf8) : keys_of_text(utf8);
  const std::size_t limit = paste ? MAX_PASTED_CHARACTERS : 0;
  std::vector<int> answer = {static_cast<int>(typed.keys.size()), static_cast<int>(typed.characters),
                             static_cast<int>(typed.without_key), static_cast<int>(typed.beyond_limit),
                             static_cast<int>(limit)};
  answer.insert(answer.end(), typed.keys.begin(), typed.keys.end());
  return answer;
}

}  // namespace platform
