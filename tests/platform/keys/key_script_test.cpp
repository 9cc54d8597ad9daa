// Key scripts: characters, named keys, raw values and snapshots.
#include "platform/keys/key_script.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct KeyCase {
  const char* script;
  std::vector<int> keys;
};

TEST(KeyScript, CharactersAndNamedKeysBecomePcKeys) {
  // Shift changes only the low byte, so "a" and "A" share scan code 0x1E, while Ctrl gives
  // <C-Left> a code of its own, 0x73 against 0x4B for <Left>. A bare "<" opens a name, which is
  // why the character itself is written <lt>.
  const KeyCase cases[] = {
      {"a", {0x1E61}},
      {"A1 ", {0x1E41, 0x0231, 0x3920}},
      {"(x)", {0x0A28, 0x2D78, 0x0B29}},
      {"ä", {0x2884}},
      {"Ö", {0x2799}},
      {"<Enter><Esc><BS><Tab>", {0x1C0D, 0x011B, 0x0E08, 0x0F09}},
      {"<Home><End><Left><Right><Up><Down>", {0x4700, 0x4F00, 0x4B00, 0x4D00, 0x4800, 0x5000}},
      {"<PgUp><PgDn><Ins><Del>", {0x4900, 0x5100, 0x5200, 0x5300}},
      {"<C-Left><C-Right>", {0x7300, 0x7400}},
      {"<F1><F10><F11><F12>", {0x3B00, 0x4400, 0x8500, 0x8600}},
      {"<C-a><C-z><C-c>", {0x1E01, 0x2C1A, 0x2E03}},
      {"<lt>", {0x333C}},
      {"<0x4B00><0x0001>", {0x4B00, 0x0001}},
      {"<enter>", {0x1C0D}},
      {"☺⌂", {0x0001, 0x007F}},  // the glyphs a .txt snapshot shows for bytes 1 and 127
  };
  for (const KeyCase& c : cases) {
    platform::key_script parsed;
    std::string error;
    ASSERT_TRUE(platform::parse_key_script(c.script, parsed, error)) << c.script << ": " << error;
    EXPECT_TRUE(parsed.snapshots.empty()) << c.script;
    EXPECT_EQ(std::vector<int>(parsed.keys.begin(), parsed.keys.end()), c.keys) << c.script;
  }
}

TEST(KeyScript, SnapshotsKeepTheirPlaceAndPath) {
  platform::key_script parsed;
  std::string error;
  // A snapshot's place is the number of keys before it. With the keys N and P, a.txt has 0, the
  // two between them share 1 and keep their order, and z.png has 2, one past the last key's index.
  ASSERT_TRUE(platform::parse_key_script("<snap a.txt>N<snap out dir/g.png><snap b.cells>P<snap z.png>",
                                         parsed, error))
      << error;
  EXPECT_EQ(std::vector<int>(parsed.keys.begin(), parsed.keys.end()), (std::vector<int>{0x314E, 0x1950}));
  struct Expected {
    std::uint32_t before_key;
    const char* path;
  } expected[] = {{0, "a.txt"}, {1, "out dir/g.png"}, {1, "b.cells"}, {2, "z.png"}};
  // Must hold before the loop, which indexes the parsed snapshots by the expected count.
  ASSERT_EQ(parsed.snapshots.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(parsed.snapshots[i].before_key, expected[i].before_key) << i;
    EXPECT_EQ(parsed.path_of(parsed.snapshots[i]), expected[i].path) << i;
  }
}

// A long script stays small: its keys take two bytes each, whatever names
// they were written with.
TEST(KeyScript, AScriptCostsTwoBytesAKey) {
  std::string script;
  // Each round adds 17 bytes of script but only 4 keys, so 100000 rounds make 400000 keys.
  for (int i = 0; i < 100000; ++i) script += "1<Enter><C-Left>x";
  platform::key_script parsed;
  std::string error;
  ASSERT_TRUE(platform::parse_key_script(script, parsed, error)) << error;
  ASSERT_EQ(parsed.keys.size(), 400000u);
  // Capacity is measured, not size, so room left over from growing the list counts too: with
  // two-byte keys it may not exceed 400000 entries.
  EXPECT_LE(parsed.keys.capacity() * sizeof parsed.keys[0], 2 * parsed.keys.size());
  EXPECT_EQ(parsed.keys[1], 0x1C0D);
  EXPECT_EQ(parsed.keys[2], 0x7300);
}

TEST(KeyScript, AScriptBeyond64MiBIsRefused) {
  // One byte over the limit, and every byte a valid key, so length is the only ground for refusal.
  std::string script(platform::MAX_SCRIPT_BYTES + 1, 'x');
  platform::key_script parsed;
  std::string error;
  EXPECT_FALSE(platform::parse_key_script(script, parsed, error));
  EXPECT_NE(error.find("64 MiB"), std::string::npos) << error;
}

TEST(KeyScript, MalformedScriptsAreRefusedWithAReason) {
  const char* bad[] = {"<Enter", "<Bogus>", "<snap x.jpg>", "<snap >", "€", "<0x12345>",
                       "<0xZZ>", "<C-1>", "\xC3"};
  for (const char* script : bad) {
    platform::key_script parsed;
    std::string error;
    EXPECT_FALSE(platform::parse_key_script(script, parsed, error)) << script;
    EXPECT_FALSE(error.empty()) << script;
  }
}

// A fault is placed by the script's characters (as a user counts them, an
// ä one), from 1, in the message and for the caller.
TEST(KeyScript, AFaultIsPlacedAtItsCharacter) {
  struct case_t {
    const char* script;
    const char* error;  // how the message begins
    std::size_t character;
  };
  // In "äö€" the fault is the third character although it starts at the fifth byte, so a count of
  // bytes would fail. In "ä<Enter><Ent" the name <Enter> takes characters 2 to 8, which puts the
  // unclosed bracket at 9.
  const case_t cases[] = {
      {"1x<Bogus>", "unknown key name <Bogus>", 3},
      {"äö€", "character without a code page 437 form", 3},
      {"ä<Enter><Ent", "unclosed '<'", 9},
      {"x<snap a.jpg>", "snapshot path must end in ", 2},
      {"€", "character without a code page 437 form", 1},
  };
  for (const case_t& c : cases) {
    platform::key_script parsed;
    std::string error;
    // Places count from 1, so a 0 left here would show that the parser never wrote one.
    std::size_t character = 0;
    EXPECT_FALSE(platform::parse_key_script(c.script, parsed, error, &character)) << c.script;
    const std::string place = " at character " + std::to_string(c.character);
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the message begins with the reason.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;  // the reason first
    // The length is compared first because the subtraction is unsigned and would wrap for a
    // message shorter than the place.
    EXPECT_TRUE(error.size() > place.size() && error.compare(error.size() - place.size(), place.size(), place) == 0)
        << error;
    EXPECT_EQ(character, c.character) << c.script;
  }
}

// A script typed while the user watches: its keys, or why not.
TEST(TypedScript, KeysOrTheReasonNone) {
  using platform::typed_script_fault;
  struct case_t {
    const char* script;
    typed_script_fault fault;
    std::vector<std::uint16_t> keys;
  };
  // A script with a snapshot yields no keys at all, not even the two before it, and the same goes
  // for a malformed one.
  const case_t cases[] = {
      {"1x<Enter>", typed_script_fault::none, {0x0231, 0x2D78, 0x1C0D}},
      {"", typed_script_fault::none, {}},
      {"1x<snap a.png><Enter>", typed_script_fault::has_snapshots, {}},
      {"1x<Bogus>", typed_script_fault::malformed, {}},
  };
  for (const case_t& c : cases) {
    std::vector<std::uint16_t> keys = {99};  // what was there goes
    std::string error;
    EXPECT_EQ(platform::parse_typed_script(c.script, keys, error), c.fault) << c.script;
    EXPECT_EQ(keys, c.keys) << c.script;
    // Only a malformed script comes with a message; for snapshots the returned fault says it all
    // and the text stays empty.
    EXPECT_EQ(error.empty(), c.fault != typed_script_fault::malformed) << c.script;
  }
}

}  // namespace
