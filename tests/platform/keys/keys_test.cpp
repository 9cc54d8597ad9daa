// PC keys: the codes of the keys, the keys of the characters, the names.
#include "platform/keys/keys.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace platform;

TEST(Keys, CharactersTypedByTheirKeys) {
  struct case_t {
    unsigned char c;
    int key;
  };
  const case_t cases[] = {
      {'a', 0x1E61}, {'A', 0x1E41}, {'1', 0x0231}, {'!', 0x0221}, {' ', 0x3920},
      {'\\', 0x2B5C}, {'|', 0x2B7C}, {'/', 0x352F}, {'`', 0x2960}, {'~', 0x297E},
      {132, 0x2884},  {142, 0x288E}, {148, 0x2794}, {153, 0x2799}, {134, 0x1A86},
      {'\r', KEY_ENTER}, {'\t', KEY_TAB}, {8, KEY_BACKSPACE}, {27, KEY_ESC},
      {1, 0x0001},    {227, 0x00E3},  // no key types them: character code alone
  };
  for (const case_t& c : cases) EXPECT_EQ(key_for_character(c.c), c.key) << int(c.c);
}

// Every printable ASCII character has a key, and a shifted character shares it.
TEST(Keys, EveryPrintableCharacterHasAKey) {
  for (int c = 0x20; c < 0x7F; ++c) EXPECT_NE(scan_code_of(static_cast<unsigned char>(c)), 0) << char(c);
  for (int c = 'a'; c <= 'z'; ++c) EXPECT_EQ(scan_code_of(static_cast<unsigned char>(c)), scan_code_of(static_cast<unsigned char>(c - 32)));
}

TEST(Keys, CtrlLettersTakeTheLetterScanCode) {
  EXPECT_EQ(ctrl_letter_key('a'), 0x1E01);
  EXPECT_EQ(ctrl_letter_key('C'), 0x2E03);
  EXPECT_EQ(ctrl_letter_key('z'), 0x2C1A);
  for (char c : {'1', '@', '[', '`', '{', ' '}) EXPECT_EQ(ctrl_letter_key(c), -1) << c;
}

// Every name key_named knows, as its contract lists them.
std::vector<std::string> known_names() {
  std::vector<std::string> names = {"Enter", "Esc",  "BS",  "Tab", "Home",   "End",     "Left", "Right",
                                    "Up",    "Down", "PgUp", "PgDn", "Ins", "Del", "C-Left", "C-Right", "lt"};
  for (int n = 1; n <= 12; ++n) names.push_back("F" + std::to_string(n));
  for (char letter = 'a'; letter <= 'z'; ++letter) names.push_back(std::string("C-") + letter);
  return names;
}

std::string in_case(std::string name, bool upper) {
  for (char& c : name) {
    const int u = static_cast<unsigned char>(c);
    c = static_cast<char>(upper ? std::toupper(u) : std::tolower(u));
  }
  return name;
}

// Each name is a key of its own, in any case, with a place on the keyboard:
// the keys that type a character are the keys of that character, Ctrl with a
// letter is ctrl_letter_key's, and the rest are extended keys.
TEST(Keys, EachNameIsAKeyOfItsOwnInAnyCase) {
  const std::map<std::string, unsigned char> typed_by_name = {
      {"Enter", '\r'}, {"Esc", 27}, {"BS", 8}, {"Tab", '\t'}, {"lt", '<'}};
  std::set<int> seen;
  for (const std::string& name : known_names()) {
    const int key = key_named(name);
    ASSERT_NE(key, -1) << name;
    EXPECT_TRUE(seen.insert(key).second) << name << " shares its key";
    EXPECT_EQ(key_named(in_case(name, true)), key) << name;
    EXPECT_EQ(key_named(in_case(name, false)), key) << name;
    EXPECT_NE(scan_code(key), 0) << name << " has no place on the keyboard";
    const bool ctrl_letter = name.size() == 3 && name.compare(0, 2, "C-") == 0;
    if (ctrl_letter) {
      EXPECT_EQ(key, ctrl_letter_key(name[2])) << name;
    } else if (typed_by_name.count(name) == 0) {
      EXPECT_EQ(character_code(key), 0) << name << " types a character";
    }
  }
  for (const auto& [name, character] : typed_by_name) EXPECT_EQ(key_named(name), key_for_character(character)) << name;
}

TEST(Keys, OtherNamesAreNoKeys) {
  for (const char* name : {"", "Ente", "Enterr", "F0", "F13", "C-1", "C-", "C-ab", "Shift", "<Enter>"})
    EXPECT_EQ(key_named(name), -1) << name;
}

}  // namespace
