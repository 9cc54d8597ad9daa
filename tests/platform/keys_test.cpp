// PC keys: the codes of the keys, the keys of the characters, the names.
#include "platform/keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace platform;

// The extended keys with the scan codes of the PC keyboard.
TEST(Keys, ExtendedKeysCarryThePcScanCodes) {
  struct case_t {
    int key;
    int scan;
  };
  const case_t cases[] = {
      {KEY_HOME, 0x47},      {KEY_UP, 0x48},        {KEY_PGUP, 0x49},   {KEY_LEFT, 0x4B},
      {KEY_RIGHT, 0x4D},     {KEY_END, 0x4F},       {KEY_DOWN, 0x50},   {KEY_PGDN, 0x51},
      {KEY_INSERT, 0x52},    {KEY_DELETE, 0x53},    {KEY_CTRL_LEFT, 0x73}, {KEY_CTRL_RIGHT, 0x74},
      {KEY_F1, 0x3B},        {KEY_F10, 0x44},       {KEY_F11, 0x85},    {KEY_F12, 0x86},
      {KEY_BACKTAB, 0x0F},
  };
  for (const case_t& c : cases) {
    EXPECT_EQ(scan_code(c.key), c.scan) << std::hex << c.key;
    // A zero character code marks a key that types nothing, so the scan code alone tells these
    // keys apart.
    EXPECT_EQ(character_code(c.key), 0) << std::hex << c.key;
  }
}

// A key holds the scan code in its high byte and the character in its low byte: 'a' is 0x1E61,
// scan code 0x1E with character 0x61, and 'A' is 0x1E41 from the same place on the keyboard.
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
  // The cast prints the character as a number, since several of the cases are control codes or lie
  // outside ASCII.
  for (const case_t& c : cases) EXPECT_EQ(key_for_character(c.c), c.key) << int(c.c);
}

// Every printable ASCII character has a key, and a shifted character shares it.
TEST(Keys, EveryPrintableCharacterHasAKey) {
  for (int c = 0x20; c < 0x7F; ++c) EXPECT_NE(scan_code_of(static_cast<unsigned char>(c)), 0) << char(c);
  // Lower case lies 32 above upper case in ASCII: 'a' is 97 and 'A' is 65.
  for (int c = 'a'; c <= 'z'; ++c) EXPECT_EQ(scan_code_of(static_cast<unsigned char>(c)), scan_code_of(static_cast<unsigned char>(c - 32)));
}

// The low byte is the letter's place in the alphabet, whatever its case: 'C' is the third letter,
// so 0x2E03, and 'z' the 26th, so 0x1A under scan code 0x2C.
TEST(Keys, CtrlLettersTakeTheLetterScanCode) {
  EXPECT_EQ(ctrl_letter_key('a'), 0x1E01);
  EXPECT_EQ(ctrl_letter_key('C'), 0x2E03);
  EXPECT_EQ(ctrl_letter_key('z'), 0x2C1A);
  // '@' and '[' stand just outside A to Z, '`' and '{' just outside a to z, so a range check that
  // is off by one fails here.
  for (char c : {'1', '@', '[', '`', '{', ' '}) EXPECT_EQ(ctrl_letter_key(c), -1) << c;
}

TEST(Keys, NamesMatchWithoutRegardToCase) {
  struct case_t {
    const char* name;
    int key;
  };
  // The names that give -1 include one cut short, one with a letter too many, a function key past
  // F12 and a "C-" with no letter after it.
  const case_t cases[] = {
      {"Enter", KEY_ENTER}, {"enter", KEY_ENTER}, {"ESC", KEY_ESC},  {"BS", KEY_BACKSPACE},
      {"Tab", KEY_TAB},     {"Home", KEY_HOME},   {"End", KEY_END},  {"Left", KEY_LEFT},
      {"Right", KEY_RIGHT}, {"Up", KEY_UP},       {"Down", KEY_DOWN}, {"PgUp", KEY_PGUP},
      {"PgDn", KEY_PGDN},   {"Ins", KEY_INSERT},  {"Del", KEY_DELETE},
      {"C-Left", KEY_CTRL_LEFT}, {"c-right", KEY_CTRL_RIGHT},
      {"F1", KEY_F1}, {"F2", KEY_F2}, {"F3", KEY_F3}, {"F4", KEY_F4}, {"F5", KEY_F5}, {"F6", KEY_F6},
      {"F7", KEY_F7}, {"F8", KEY_F8}, {"F9", KEY_F9}, {"F10", KEY_F10}, {"F11", KEY_F11}, {"f12", KEY_F12},
      {"C-a", 0x1E01}, {"c-Z", 0x2C1A}, {"lt", key_for_character('<')},
      {"", -1}, {"Ente", -1}, {"Enterr", -1}, {"F13", -1}, {"C-1", -1}, {"C-", -1}, {"Shift", -1},
  };
  for (const case_t& c : cases) EXPECT_EQ(key_named(c.name), c.key) << c.name;
}

}  // namespace
