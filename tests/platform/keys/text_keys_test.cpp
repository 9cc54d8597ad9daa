// Text as keys, as every host types it: characters by their code page 437
// keys without the control glyphs, pastes with their line breaks and limit,
// and what is dropped, counted.
#include "platform/keys/text_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys/keys.h"

namespace {

using namespace platform;

TEST(TextKeys, OneCharacterHasAKeyOnlyWhenPrintable) {
  struct case_t {
    const char* name;
    char32_t c;
    int typed;   // key_of_character
    int script;  // key_of_byte_character
  };
  const case_t cases[] = {
      {"letter", U'a', 0x1E61, 0x1E61},
      {"Finnish letter", U'ö', 0x2794, 0x2794},
      {"no key of its own", U'é', 0x0082, 0x0082},
      {"smiley glyph of 1", U'☺', NO_KEY, 0x0001},  // the byte, not Ctrl-A
      {"note glyph of 13", U'♪', NO_KEY, KEY_ENTER},
      {"house glyph of 127", U'⌂', NO_KEY, 0x007F},
      {"carriage return", U'\r', NO_KEY, KEY_ENTER},
      {"escape", U'\x1b', NO_KEY, KEY_ESC},
      {"delete", U'\x7f', NO_KEY, NO_KEY},
      {"euro", U'€', NO_KEY, NO_KEY},
      {"replacement character", U'\uFFFD', NO_KEY, NO_KEY},
  };
  for (const case_t& c : cases) {
    EXPECT_EQ(key_of_character(c.c), c.typed) << c.name;
    EXPECT_EQ(key_of_byte_character(c.c), c.script) << c.name;
  }
}

TEST(TextKeys, CharactersBecomeCodePageKeys) {
  struct case_t {
    const char* text;
    std::vector<int> keys;
  };
  const case_t cases[] = {
      {"a", {0x1E61}},
      {"A", {0x1E41}},
      {"(", {0x0A28}},
      {"^", {0x075E}},
      {"ä", {0x2884}},          // from any layout: the Finnish key's code
      {"ö", {0x2794}},
      {"Ä", {0x288E}},
      {"é", {0x0082}},          // no key of its own on the PC: code only
      {"x²", {0x2D78, 0x00FD}},
      {"€", {}},                // no code page 437 form: dropped
      {"a€b", {0x1E61, 0x3062}},
      {"☺", {}},                // the glyph of byte 1 is no Ctrl-A
      {"♪", {}},                // nor that of 13 an Enter
      {"⌂", {}},
      {"", {}},
  };
  for (const case_t& c : cases) {
    EXPECT_EQ(keys_of_text(c.text).keys, c.keys) << c.text;
  }
}

TEST(TextKeys, PasteTypesPrintableTextWithLineBreaksAsEnter) {
  struct case_t {
    const char* text;
    std::vector<int> keys;
  };
  const case_t cases[] = {
      {"x\n", {0x2D78, KEY_ENTER}},
      {"x\r\ny", {0x2D78, KEY_ENTER, 0x1579}},   // CR LF is one break
      {"x\ry", {0x2D78, KEY_ENTER, 0x1579}},
      {"\n\n", {KEY_ENTER, KEY_ENTER}},          // an empty line is a key of its own
      {"a\tb\x1b\x08" "c", {0x1E61, 0x3062, 0x2E63}},  // no Tab, Esc or Backspace from a paste
      {"ä€x", {0x2884, 0x2D78}},
      {"", {}},
  };
  for (const case_t& c : cases) {
    EXPECT_EQ(keys_of_paste(c.text).keys, c.keys) << c.text;
  }
}

TEST(TextKeys, PasteTypesAtMostTheFirst4096Characters) {
  std::string text(MAX_PASTED_CHARACTERS - 1, 'x');
  text += "ä\nyyy";  // the 4096th character is ä; the break and the rest are beyond
  const text_keys pasted = keys_of_paste(text);
  ASSERT_EQ(pasted.keys.size(), MAX_PASTED_CHARACTERS);
  EXPECT_EQ(pasted.keys.back(), 0x2884);
  EXPECT_EQ(pasted.characters, MAX_PASTED_CHARACTERS + 4);
  EXPECT_EQ(pasted.beyond_limit, 4u);
  EXPECT_EQ(pasted.without_key, 0u);
}

TEST(TextKeys, WhatIsDroppedIsCounted) {
  struct case_t {
    const char* text;
    std::size_t limit, characters, without_key, beyond_limit, keys;
  };
  const case_t cases[] = {
      {"a€b\tc", 100, 5, 2, 0, 3},
      {"x\r\ny", 2, 3, 0, 1, 2},    // CR LF counts as one character
      {"♪☺⌂", 100, 3, 3, 0, 0},     // the control glyphs are no keys
      {"abcd", 0, 4, 0, 4, 0},
      {"€abc", 2, 4, 1, 2, 1},      // a dropped character still counts to the limit
      {"\xff\xfe", 100, 2, 2, 0, 0},  // malformed UTF-8: no keys
  };
  for (const case_t& c : cases) {
    const text_keys typed = keys_of_text(c.text, c.limit);
    EXPECT_EQ(typed.characters, c.characters) << c.text;
    EXPECT_EQ(typed.without_key, c.without_key) << c.text;
    EXPECT_EQ(typed.beyond_limit, c.beyond_limit) << c.text;
    EXPECT_EQ(typed.keys.size(), c.keys) << c.text;
  }
}

}  // namespace
