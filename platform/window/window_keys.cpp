// Keys of the desktop window.
#include "platform/window/window_keys.h"

#include "platform/keys/keys.h"

namespace platform {

namespace {

struct positioned_key {
  SDL_Scancode position;
  int key;
};

// The keys that type no character, by their place on the keyboard.
constexpr positioned_key extended_keys[] = {
    {SDL_SCANCODE_HOME, KEY_HOME},     {SDL_SCANCODE_END, KEY_END},
    {SDL_SCANCODE_LEFT, KEY_LEFT},     {SDL_SCANCODE_RIGHT, KEY_RIGHT},
    {SDL_SCANCODE_UP, KEY_UP},         {SDL_SCANCODE_DOWN, KEY_DOWN},
    {SDL_SCANCODE_PAGEUP, KEY_PGUP},   {SDL_SCANCODE_PAGEDOWN, KEY_PGDN},
    {SDL_SCANCODE_INSERT, KEY_INSERT}, {SDL_SCANCODE_DELETE, KEY_DELETE},
    {SDL_SCANCODE_F11, KEY_F11},       {SDL_SCANCODE_F12, KEY_F12},
    {SDL_SCANCODE_RETURN, KEY_ENTER},  {SDL_SCANCODE_KP_ENTER, KEY_ENTER},
    {SDL_SCANCODE_BACKSPACE, KEY_BACKSPACE}, {SDL_SCANCODE_ESCAPE, KEY_ESC},
};

// The keypad with Num Lock off is the PC's second set of cursor keys; with it
// on, its digits come as text input.
constexpr positioned_key keypad_keys[] = {
    {SDL_SCANCODE_KP_7, KEY_HOME},   {SDL_SCANCODE_KP_1, KEY_END},
    {SDL_SCANCODE_KP_4, KEY_LEFT},   {SDL_SCANCODE_KP_6, KEY_RIGHT},
    {SDL_SCANCODE_KP_8, KEY_UP},     {SDL_SCANCODE_KP_2, KEY_DOWN},
    {SDL_SCANCODE_KP_9, KEY_PGUP},   {SDL_SCANCODE_KP_3, KEY_PGDN},
    {SDL_SCANCODE_KP_0, KEY_INSERT}, {SDL_SCANCODE_KP_PERIOD, KEY_DELETE},
};

template <std::size_t N>
int look_up(const positioned_key (&table)[N], SDL_Scancode position) {
  for (const positioned_key& k : table)
    if (k.position == position) return k.key;
  return NO_KEY;
}

// F1 to F10 follow each other in both numberings.
int function_key(SDL_Scancode position) {
  if (position < SDL_SCANCODE_F1 || position > SDL_SCANCODE_F10) return NO_KEY;
  return KEY_F1 + ((position - SDL_SCANCODE_F1) << 8);
}

int with_ctrl(int key) {
  if (key == KEY_LEFT) return KEY_CTRL_LEFT;
  if (key == KEY_RIGHT) return KEY_CTRL_RIGHT;
  return key;
}

// Ctrl+letter types character codes 1 to 26, with the letter's scan code.
int ctrl_letter(SDL_Keycode letter) {
  if (letter < SDLK_a || letter > SDLK_z) return NO_KEY;
  return ctrl_letter_key(static_cast<char>(letter));
}

// Alt with a letter or digit gives character 0, as on the PC: a letter's own
// scan code, a digit's the BIOS's codes 0x78 (Alt-1) to 0x81 (Alt-0).
int alt_key(SDL_Scancode position) {
  if (position >= SDL_SCANCODE_A && position <= SDL_SCANCODE_Z)
    return scan_code_of(static_cast<unsigned char>('a' + (position - SDL_SCANCODE_A))) << 8;
  if (position >= SDL_SCANCODE_1 && position <= SDL_SCANCODE_0) return KEY_ALT_1 + ((position - SDL_SCANCODE_1) << 8);
  return NO_KEY;
}

// Only the left Alt is the PC's: the right one is AltGr on most layouts
// that have it, and types characters.
bool plain_alt(Uint16 mod) {
  return (mod & KMOD_LALT) != 0 && (mod & (KMOD_CTRL | KMOD_RALT | KMOD_MODE | KMOD_GUI)) == 0;
}

int cursor_key(const SDL_Keysym& key) {
  int found = look_up(extended_keys, key.scancode);
  if (found == NO_KEY) found = function_key(key.scancode);
  if (found != NO_KEY) return found;
  if ((key.mod & KMOD_NUM) == 0) return look_up(keypad_keys, key.scancode);
  return key.scancode == SDL_SCANCODE_KP_PERIOD ? KEY_KEYPAD_POINT : NO_KEY;
}

}  // namespace

int key_of_press(const SDL_Keysym& key) {
  bool ctrl = (key.mod & KMOD_CTRL) != 0;
  // AltGr (or Ctrl+Alt where the desktop reports it so) types characters.
  bool alt = (key.mod & (KMOD_ALT | KMOD_MODE | KMOD_GUI)) != 0;
  if (key.scancode == SDL_SCANCODE_TAB) return (key.mod & KMOD_SHIFT) != 0 ? KEY_BACKTAB : KEY_TAB;
  int found = cursor_key(key);
  if (found != NO_KEY) return ctrl ? with_ctrl(found) : found;
  if (ctrl && !alt) return ctrl_letter(key.sym);
  if (plain_alt(key.mod)) return alt_key(key.scancode);
  return NO_KEY;
}

window_command command_of_press(const SDL_Keysym& key) {
  bool enter = key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER;
  if (key.scancode == SDL_SCANCODE_F11 || (enter && (key.mod & KMOD_ALT) != 0)) return window_command::toggle_fullscreen;
  bool ctrl_only = (key.mod & KMOD_CTRL) != 0 && (key.mod & (KMOD_ALT | KMOD_MODE | KMOD_GUI | KMOD_SHIFT)) == 0;
  if (ctrl_only && key.sym == SDLK_v) return window_command::paste;
  return window_command::none;
}

}  // namespace platform
