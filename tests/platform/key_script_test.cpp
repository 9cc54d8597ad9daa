// Key scripts: characters, named keys, raw values and snapshots.
#include "platform/headless/key_script.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct KeyCase {
  const char* script;
  std::vector<int> keys;
};

TEST(KeyScript, CharactersAndNamedKeysBecomePcKeys) {
  // The high byte is the PC scan code and the low byte the character: "a" is 0x1E with 0x61, and
  // <C-a> keeps 0x1E with control code 0x01. Keys without a character, such as the arrows, have a
  // low byte of 0. Umlauts carry their code page 437 byte, 0x84 for "ä".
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
    std::vector<platform::script_step> steps;
    std::string error;
    ASSERT_TRUE(platform::parse_key_script(c.script, steps, error)) << c.script << ": " << error;
    std::vector<int> keys;
    for (const auto& step : steps) {
      // A step is either a key or a snapshot, so key is meaningful here only because none of these
      // scripts asks for a snapshot.
      EXPECT_FALSE(step.is_snapshot);
      keys.push_back(step.key);
    }
    EXPECT_EQ(keys, c.keys) << c.script;
  }
}

TEST(KeyScript, SnapshotStepsKeepTheirPlaceAndPath) {
  std::vector<platform::script_step> steps;
  std::string error;
  ASSERT_TRUE(platform::parse_key_script("N<snap out dir/g.png>P", steps, error)) << error;
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_TRUE(steps[1].is_snapshot);
  // The space belongs to the path: only the first one, after snap, separates.
  EXPECT_EQ(steps[1].path, "out dir/g.png");
  EXPECT_EQ(steps[2].key, 0x1950);
}

TEST(KeyScript, MalformedScriptsAreRefusedWithAReason) {
  // "<0x12345>" needs more than 16 bits, and "\xC3" is the first byte of a two-byte UTF-8
  // character whose second is absent.
  const char* bad[] = {"<Enter", "<Bogus>", "<snap x.jpg>", "<snap >", "€", "<0x12345>",
                       "<0xZZ>", "<C-1>", "\xC3"};
  for (const char* script : bad) {
    std::vector<platform::script_step> steps;
    std::string error;
    EXPECT_FALSE(platform::parse_key_script(script, steps, error)) << script;
    EXPECT_FALSE(error.empty()) << script;
  }
}

}  // namespace
