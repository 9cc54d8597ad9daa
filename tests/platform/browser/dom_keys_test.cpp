// The browser's keys as bioskey values: a table of KeyboardEvent keys with
// their modifiers and the value the program must see (-1: left to the browser).
#include "platform/browser/dom_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys/keys.h"
#include "platform/keys/text_keys.h"

namespace {

struct key_case {
  const char* name;
  const char* key;
  bool ctrl, alt, meta;
  int expected;
};

const key_case key_cases[] = {
    {"AUmlaut", "\xC3\xA4", false, false, false, 0x2884},
    {"OUmlaut", "\xC3\xB6", false, false, false, 0x2794},
    {"CapitalAUmlaut", "\xC3\x84", false, false, false, 0x288E},
    {"CapitalOUmlaut", "\xC3\x96", false, false, false, 0x2799},
    {"Pi", "\xCF\x80", false, false, false, 0x00E3},
    {"EuroHasNoCodePage437Form", "\xE2\x82\xAC", false, false, false, -1},
    {"Emoji", "\xF0\x9F\x98\x80", false, false, false, -1},
    {"NoteGlyphIsNoEnter", "\xE2\x99\xAA", false, false, false, -1},   // code page 437 shows 13 so
    {"SmileyGlyphIsNoCtrlA", "\xE2\x98\xBA", false, false, false, -1},
    {"HouseGlyphIsNo127", "\xE2\x8C\x82", false, false, false, -1},
    {"DeadKey", "Dead", false, false, false, -1},
    {"ShiftAlone", "Shift", false, false, false, -1},
    {"Unidentified", "Unidentified", false, false, false, -1},
    {"CtrlHomeIsHome", "Home", true, false, false, 0x4700},
    {"CtrlShiftZ", "Z", true, false, false, 0x2C1A},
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

// Every key that has a name is the key of that name, and every printable ASCII
// character the key that types it.
TEST(DomKeysByName, EachNamedKeyIsTheKeyOfItsName) {
  struct named_key {
    std::string name;  // as key_named knows it
    std::string dom;   // KeyboardEvent.key
    bool ctrl;
  };
  std::vector<named_key> keys = {
      {"Enter", "Enter", false},    {"BS", "Backspace", false},    {"Esc", "Escape", false},
      {"Tab", "Tab", false},        {"Home", "Home", false},       {"End", "End", false},
      {"Left", "ArrowLeft", false}, {"Right", "ArrowRight", false}, {"Up", "ArrowUp", false},
      {"Down", "ArrowDown", false}, {"PgUp", "PageUp", false},     {"PgDn", "PageDown", false},
      {"Ins", "Insert", false},     {"Del", "Delete", false},
      {"C-Left", "ArrowLeft", true}, {"C-Right", "ArrowRight", true},
  };
  for (int n = 1; n <= 12; ++n) keys.push_back({"F" + std::to_string(n), "F" + std::to_string(n), false});
  for (char letter = 'a'; letter <= 'z'; ++letter)
    keys.push_back({std::string("C-") + letter, std::string(1, letter), true});
  for (const named_key& k : keys)
    EXPECT_EQ(platform::bioskey_of_dom_key(k.dom, {k.ctrl, false, false}), platform::key_named(k.name)) << k.name;
  for (int c = 0x20; c < 0x7F; ++c)
    EXPECT_EQ(platform::bioskey_of_dom_key(std::string(1, static_cast<char>(c)), {}),
              platform::key_for_character(static_cast<unsigned char>(c)))
        << static_cast<char>(c);
}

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

namespace {

// What the page is told of a text it types: the counts, then the keys.
TEST(PageText, AnswersWithCountsThenKeys) {
  using platform::KEY_ENTER;
  constexpr int x = 0x2D78, y = 0x1579, z = 0x2C7A;
  const std::size_t limit = platform::MAX_PASTED_CHARACTERS;
  const std::string long_text = std::string(limit, 'x') + "yz";
  std::vector<int> pasted_keys(limit, x), typed_keys(limit, x);
  typed_keys.insert(typed_keys.end(), {y, z});
  struct case_t {
    const char* name;
    std::string text;
    bool paste;
    std::vector<int> counts;  // characters, without a key, beyond the limit, the limit
    std::vector<int> keys;
  };
  const case_t cases[] = {
      {"line break as Enter", "x\r\ny", true, {3, 0, 0, 4096}, {x, KEY_ENTER, y}},
      {"control glyphs left out", "\xE2\x99\xAA\xE2\x98\xBA\xE2\x8C\x82" "a", true, {4, 3, 0, 4096}, {0x1E61}},
      {"soft keyboard has no limit", long_text, false, {4098, 0, 0, 0}, typed_keys},
      {"paste stops at its limit", long_text, true, {4098, 0, 2, 4096}, pasted_keys},
      {"nothing", "", true, {0, 0, 0, 4096}, {}},
  };
  for (const case_t& c : cases) {
    std::vector<int> expected = {static_cast<int>(c.keys.size())};
    expected.insert(expected.end(), c.counts.begin(), c.counts.end());
    expected.insert(expected.end(), c.keys.begin(), c.keys.end());
    EXPECT_EQ(platform::page_text_answer(c.text, c.paste), expected) << c.name;
  }
}

}  // namespace
