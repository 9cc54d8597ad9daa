// The browser's keys as bioskey values: a table of KeyboardEvent keys with
// their modifiers and the value the program must see (-1: left to the browser).
#include "platform/browser/dom_keys.h"

#include <gtest/gtest.h>

namespace {

struct key_case {
  const char* name;
  const char* key;
  bool ctrl, alt, meta;
  int expected;
};

const key_case key_cases[] = {
    {"LowerA", "a", false, false, false, 0x1E61},
    {"UpperA", "A", false, false, false, 0x1E41},
    {"Digit", "1", false, false, false, 0x0231},
    {"Space", " ", false, false, false, 0x3920},
    {"Caret", "^", false, false, false, 0x075E},
    {"LessThan", "<", false, false, false, 0x333C},
    {"AUmlaut", "\xC3\xA4", false, false, false, 0x2884},
    {"OUmlaut", "\xC3\xB6", false, false, false, 0x2794},
    {"CapitalAUmlaut", "\xC3\x84", false, false, false, 0x288E},
    {"CapitalOUmlaut", "\xC3\x96", false, false, false, 0x2799},
    {"Pi", "\xCF\x80", false, false, false, 0x00E3},
    {"EuroHasNoCodePage437Form", "\xE2\x82\xAC", false, false, false, -1},
    {"Emoji", "\xF0\x9F\x98\x80", false, false, false, -1},
    {"DeadKey", "Dead", false, false, false, -1},
    {"ShiftAlone", "Shift", false, false, false, -1},
    {"Unidentified", "Unidentified", false, false, false, -1},
    {"Enter", "Enter", false, false, false, 0x1C0D},
    {"Backspace", "Backspace", false, false, false, 0x0E08},
    {"Escape", "Escape", false, false, false, 0x011B},
    {"Tab", "Tab", false, false, false, 0x0F09},
    {"Home", "Home", false, false, false, 0x4700},
    {"End", "End", false, false, false, 0x4F00},
    {"Left", "ArrowLeft", false, false, false, 0x4B00},
    {"Right", "ArrowRight", false, false, false, 0x4D00},
    {"Up", "ArrowUp", false, false, false, 0x4800},
    {"Down", "ArrowDown", false, false, false, 0x5000},
    {"PageUp", "PageUp", false, false, false, 0x4900},
    {"PageDown", "PageDown", false, false, false, 0x5100},
    {"Insert", "Insert", false, false, false, 0x5200},
    {"Delete", "Delete", false, false, false, 0x5300},
    {"F1", "F1", false, false, false, 0x3B00},
    {"F10", "F10", false, false, false, 0x4400},
    {"F11", "F11", false, false, false, 0x8500},
    {"F12", "F12", false, false, false, 0x8600},
    {"CtrlLeft", "ArrowLeft", true, false, false, 0x7300},
    {"CtrlRight", "ArrowRight", true, false, false, 0x7400},
    {"CtrlHomeIsHome", "Home", true, false, false, 0x4700},
    {"CtrlA", "a", true, false, false, 0x1E01},
    {"CtrlShiftZ", "Z", true, false, false, 0x2C1A},
    {"CtrlC", "c", true, false, false, 0x2E03},
    {"CtrlDigitIsTheBrowsers", "1", true, false, false, -1},
    {"CtrlPlusIsTheBrowsers", "+", true, false, false, -1},
    {"AltLetterIsTheBrowsers", "f", false, true, false, -1},
    {"AltLeftIsTheBrowsers", "ArrowLeft", false, true, false, -1},
    {"MetaLetterIsTheBrowsers", "c", false, false, true, -1},
    {"Empty", "", false, false, false, -1},
    {"MalformedUtf8", "\xC3", false, false, false, -1},
};

class DomKeys : public ::testing::TestWithParam<key_case> {};

TEST_P(DomKeys, GiveThePcKeyCode) {
  const key_case& c = GetParam();
  EXPECT_EQ(platform::bioskey_of_dom_key(c.key, {c.ctrl, c.alt, c.meta}), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, DomKeys, ::testing::ValuesIn(key_cases),
                         [](const ::testing::TestParamInfo<key_case>& c) { return c.param.name; });

TEST(DomKeysWithShift, ShiftTabIsBackTabAndShiftedCharactersAreTheirOwnKeys) {
  platform::dom_modifiers shift{false, false, false, true};
  EXPECT_EQ(platform::bioskey_of_dom_key("Tab", shift), 0x0F00);
  EXPECT_EQ(platform::bioskey_of_dom_key("A", shift), 0x1E41);
  EXPECT_EQ(platform::bioskey_of_dom_key("(", shift), 0x0A28);
  EXPECT_EQ(platform::bioskey_of_dom_key("ArrowLeft", shift), 0x4B00);
}

}  // namespace

// The keypad's decimal key is the PC's point on any layout; the main
// keyboard's comma stays a comma, and Alt with a digit stays the browser's.
TEST(DomKeysOnTheKeypad, TheDecimalKeyTypesAPoint) {
  platform::dom_modifiers keypad{};
  keypad.keypad = true;
  EXPECT_EQ(platform::bioskey_of_dom_key(",", keypad), 0x532E);  // a Finnish keypad
  EXPECT_EQ(platform::bioskey_of_dom_key(".", keypad), 0x532E);
  EXPECT_EQ(platform::bioskey_of_dom_key("5", keypad), 0x0635);
  EXPECT_EQ(platform::bioskey_of_dom_key("Delete", keypad), 0x5300);  // Num Lock off
  EXPECT_EQ(platform::bioskey_of_dom_key(",", {}), 0x332C);
  platform::dom_modifiers alt{};
  alt.alt = true;
  EXPECT_EQ(platform::bioskey_of_dom_key("1", alt), -1);
}
