// Keys of the desktop window: SDL's key events by position and modifiers, its
// text input by character, and the backend taking both from SDL's event queue
// (the dummy video driver: no display needed) without delivering a key twice.
#include "platform/window/window_keys.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "platform/keys/keys.h"
#include "platform/window/window_backend.h"
#include "support/test_host.h"

namespace {

using namespace platform;

constexpr int NONE = -1;

SDL_Keysym keysym(SDL_Scancode position, SDL_Keycode sym, Uint16 mod) {
  SDL_Keysym k{};
  k.scancode = position;
  k.sym = sym;
  k.mod = mod;
  return k;
}

struct press_case {
  const char* name;
  SDL_Scancode position;
  SDL_Keycode sym;
  Uint16 mod;
  int key;
};

// Test output names a case rather than dumping its bytes.
void PrintTo(const press_case& c, std::ostream* out) { *out << c.name; }

const press_case press_cases[] = {
    {"KeypadEnter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, KEY_ENTER},
    {"ShiftTab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, KEY_BACKTAB},
    {"CtrlShiftRight", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LCTRL | KMOD_LSHIFT, KEY_CTRL_RIGHT},
    {"CtrlHomeIsHome", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_LCTRL, KEY_HOME},
    // The keypad: cursor keys with Num Lock off; with it on, digits come as text.
    {"Keypad7Home", SDL_SCANCODE_KP_7, SDLK_KP_7, 0, KEY_HOME},
    {"Keypad4Left", SDL_SCANCODE_KP_4, SDLK_KP_4, 0, KEY_LEFT},
    {"Keypad4CtrlLeft", SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_LCTRL, KEY_CTRL_LEFT},
    {"Keypad0Insert", SDL_SCANCODE_KP_0, SDLK_KP_0, 0, KEY_INSERT},
    {"KeypadPeriodDelete", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 0, KEY_DELETE},
    {"Keypad7WithNumLock", SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM, NONE},
    // The keypad's decimal key is the PC's point with Num Lock on, whatever the
    // layout types there (a comma on a Finnish one); the main comma stays text.
    {"KeypadDecimalPoint", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NUM, 0x532E},
    {"KeypadDecimalComma", SDL_SCANCODE_KP_PERIOD, SDLK_KP_COMMA, KMOD_NUM, 0x532E},
    {"MainCommaAsText", SDL_SCANCODE_COMMA, SDLK_COMMA, KMOD_NUM, NONE},
    // Alt with a letter or digit: character 0, the PC's scan code.
    {"AltN", SDL_SCANCODE_N, SDLK_n, KMOD_LALT, 0x3100},
    {"AltShiftA", SDL_SCANCODE_A, SDLK_a, KMOD_LALT | KMOD_LSHIFT, 0x1E00},
    {"AltNByPosition", SDL_SCANCODE_N, SDLK_b, KMOD_LALT, 0x3100},
    {"Alt1", SDL_SCANCODE_1, SDLK_1, KMOD_LALT, 0x7800},
    {"Alt0", SDL_SCANCODE_0, SDLK_0, KMOD_LALT, 0x8100},
    {"AltLeftIsLeft", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LALT, KEY_LEFT},
    {"AltCommaAsText", SDL_SCANCODE_COMMA, SDLK_COMMA, KMOD_LALT, NONE},
    {"RightAltIsAltGr", SDL_SCANCODE_2, SDLK_2, KMOD_RALT, NONE},
    // Ctrl+letter: the layout's letter (A on the Q key of a French keyboard).
    {"CtrlZWithRightCtrl", SDL_SCANCODE_Z, SDLK_z, KMOD_RCTRL, 0x2C1A},
    {"CtrlAOnAzerty", SDL_SCANCODE_Q, SDLK_a, KMOD_LCTRL, 0x1E01},
    {"CtrlShiftC", SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL | KMOD_LSHIFT, 0x2E03},
    {"CtrlDigitNone", SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL, NONE},
    {"CtrlAltLetterTypes", SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL | KMOD_LALT, NONE},
    {"AltGrLetterTypes", SDL_SCANCODE_E, SDLK_e, KMOD_MODE, NONE},
    // Printable keys come as text input only.
    {"LetterAsText", SDL_SCANCODE_A, SDLK_a, 0, NONE},
    {"ShiftedAsText", SDL_SCANCODE_9, SDLK_9, KMOD_LSHIFT, NONE},
    {"SpaceAsText", SDL_SCANCODE_SPACE, SDLK_SPACE, 0, NONE},
    {"FinnishAAsText", SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, 0, NONE},
    {"ShiftAlone", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, NONE},
    {"CtrlAlone", SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL, NONE},
};

class WindowKeyPress : public testing::TestWithParam<press_case> {};

TEST_P(WindowKeyPress, GivesThePcKey) {
  const press_case& c = GetParam();
  EXPECT_EQ(key_of_press(keysym(c.position, c.sym, c.mod)), c.key) << std::hex << c.key;
}

std::string case_name(const testing::TestParamInfo<press_case>& c) { return c.param.name; }

INSTANTIATE_TEST_SUITE_P(Keys, WindowKeyPress, testing::ValuesIn(press_cases), case_name);

// Every key that has a name is the key of that name. The keys that type no
// character go by their place, whatever the layout calls them (no key code).
TEST(WindowKeyPress, EachNamedKeyIsTheKeyOfItsName) {
  struct named_press {
    std::string name;  // as key_named knows it
    SDL_Scancode position;
    Uint16 mod;
  };
  std::vector<named_press> presses = {
      {"Home", SDL_SCANCODE_HOME, 0},      {"End", SDL_SCANCODE_END, 0},
      {"Left", SDL_SCANCODE_LEFT, 0},      {"Right", SDL_SCANCODE_RIGHT, 0},
      {"Up", SDL_SCANCODE_UP, 0},          {"Down", SDL_SCANCODE_DOWN, 0},
      {"PgUp", SDL_SCANCODE_PAGEUP, 0},    {"PgDn", SDL_SCANCODE_PAGEDOWN, 0},
      {"Ins", SDL_SCANCODE_INSERT, 0},     {"Del", SDL_SCANCODE_DELETE, 0},
      {"Enter", SDL_SCANCODE_RETURN, 0},   {"BS", SDL_SCANCODE_BACKSPACE, 0},
      {"Esc", SDL_SCANCODE_ESCAPE, 0},     {"Tab", SDL_SCANCODE_TAB, 0},
      {"C-Left", SDL_SCANCODE_LEFT, KMOD_LCTRL}, {"C-Right", SDL_SCANCODE_RIGHT, KMOD_RCTRL},
  };
  for (int n = 1; n <= 12; ++n)
    presses.push_back({"F" + std::to_string(n), static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + n - 1), 0});
  for (const named_press& p : presses)
    EXPECT_EQ(key_of_press(keysym(p.position, SDLK_UNKNOWN, p.mod)), key_named(p.name)) << p.name;
  // Ctrl with a letter goes by the layout's letter.
  for (int i = 0; i < 26; ++i) {
    const char letter = static_cast<char>('a' + i);
    const SDL_Keysym k = keysym(static_cast<SDL_Scancode>(SDL_SCANCODE_A + i), SDLK_a + i, KMOD_LCTRL);
    EXPECT_EQ(key_of_press(k), key_named(std::string("C-") + letter)) << letter;
  }
}

TEST(WindowCommand, FullscreenAndPasteAreTheWindows) {
  struct case_t {
    const char* name;
    SDL_Scancode position;
    SDL_Keycode sym;
    Uint16 mod;
    window_command command;
  };
  const case_t cases[] = {
      {"F11", SDL_SCANCODE_F11, SDLK_F11, 0, window_command::toggle_fullscreen},
      {"AltEnter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, window_command::toggle_fullscreen},
      {"AltKeypadEnter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT, window_command::toggle_fullscreen},
      {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, 0, window_command::none},
      {"CtrlV", SDL_SCANCODE_V, SDLK_v, KMOD_LCTRL, window_command::paste},
      {"CtrlVOnDvorak", SDL_SCANCODE_PERIOD, SDLK_v, KMOD_RCTRL, window_command::paste},
      {"CtrlShiftV", SDL_SCANCODE_V, SDLK_v, KMOD_LCTRL | KMOD_LSHIFT, window_command::none},
      {"V", SDL_SCANCODE_V, SDLK_v, 0, window_command::none},
      {"ShiftInsertIsInsert", SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_LSHIFT, window_command::none},
      {"F12", SDL_SCANCODE_F12, SDLK_F12, 0, window_command::none},
  };
  for (const case_t& c : cases)
    EXPECT_EQ(command_of_press(keysym(c.position, c.sym, c.mod)), c.command) << c.name;
}

// ---------------------------------------------------------------- The backend

class WindowBackend : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    test_host::reset();
    backend_ = make_window_backend();
    ASSERT_NE(backend_, nullptr);
  }
  void TearDown() override {
    if (backend_) backend_->restore();
  }

  static void press(SDL_Scancode position, SDL_Keycode sym, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym = keysym(position, sym, mod);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  static void text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }

  std::unique_ptr<backend> backend_;
};

// A printable key arrives as a key event and as text: it is one key.
TEST_F(WindowBackend, EachKeyOnceFromKeyAndTextEvents) {
  press(SDL_SCANCODE_A, SDLK_a);
  text("a");
  press(SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE);
  text("ä");
  press(SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL);
  press(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT);
  press(SDL_SCANCODE_9, SDLK_9, KMOD_LSHIFT);
  text("(");
  press(SDL_SCANCODE_RETURN, SDLK_RETURN);
  const int expected[] = {0x1E61, 0x2884, KEY_CTRL_LEFT, 0x0A28, KEY_ENTER};
  for (int key : expected) EXPECT_EQ(backend_->wait_key(), key);
}

// The keypad's point and Alt-N are keys of their own: the comma and the n
// that the desktop sends with them are not typed besides.
TEST_F(WindowBackend, APressThatIsItsOwnKeyTypesNoText) {
  press(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NUM);
  text(",");
  press(SDL_SCANCODE_N, SDLK_n, KMOD_LALT);
  text("n");
  press(SDL_SCANCODE_COMMA, SDLK_COMMA, KMOD_NUM);
  text(",");
  const int expected[] = {0x532E, 0x3100, 0x332C};
  for (int key : expected) EXPECT_EQ(backend_->wait_key(), key);
}

// F11 switches fullscreen and Ctrl-V types the clipboard: neither reaches
// the program as a key of its own.
TEST_F(WindowBackend, FullscreenAndPasteAreNoKeys) {
  ASSERT_EQ(SDL_SetClipboardText("1x\r\n"), 0);
  press(SDL_SCANCODE_F11, SDLK_F11);
  press(SDL_SCANCODE_V, SDLK_v, KMOD_LCTRL);
  press(SDL_SCANCODE_F11, SDLK_F11);
  press(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
  const int expected[] = {0x0231, 0x2D78, KEY_ENTER, KEY_ESC};
  for (int key : expected) EXPECT_EQ(backend_->wait_key(), key);
}

TEST_F(WindowBackend, SeveralCharactersOfOneTextEventInTurn) {
  text("x²ö");
  EXPECT_EQ(backend_->wait_key(), 0x2D78);
  EXPECT_EQ(backend_->wait_key(), 0x00FD);
  EXPECT_EQ(backend_->wait_key(), 0x2794);
}

TEST_F(WindowBackend, TheCloseButtonEndsTheProgramAsPDoes) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  EXPECT_EXIT(backend_->wait_key(), testing::ExitedWithCode(0), "");
}

}  // namespace
