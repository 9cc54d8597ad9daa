// Terminal colours: the depth the environment promises and the 16 PC colours
// at each depth.
#include "platform/terminal/colours.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TerminalColours, DepthFollowsColortermThenTerm) {
  struct DepthCase {
    const char* term;
    const char* colorterm;
    platform::colour_depth depth;
  };
  const DepthCase cases[] = {
      {"xterm-256color", "truecolor", platform::colour_depth::direct},
      {"xterm", "24bit", platform::colour_depth::direct},
      {"xterm-256color", nullptr, platform::colour_depth::xterm256},
      {"tmux-256color", "", platform::colour_depth::xterm256},
      {"screen-256color", "yes", platform::colour_depth::xterm256},
      {"xterm", nullptr, platform::colour_depth::ansi16},
      {"linux", nullptr, platform::colour_depth::ansi16},
      {nullptr, nullptr, platform::colour_depth::ansi16},
  };
  for (const DepthCase& c : cases)
    EXPECT_EQ(platform::colour_depth_from(c.term, c.colorterm), c.depth)
        << (c.term ? c.term : "(none)") << " / " << (c.colorterm ? c.colorterm : "(none)");
}

TEST(TerminalColours, PcOrderMapsOntoTheAnsiOrder) {
  // PC: black, blue, green, cyan, red, magenta, brown, grey, then bright.
  // ANSI: black, red, green, yellow, blue, magenta, cyan, white, then bright.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(platform::ansi_colour(pc), expected[pc]) << "PC colour " << pc;
}

TEST(TerminalColours, NearestXterm256EntriesOfThePcColours) {
  // Worked out by hand from the cube levels 0, 95, 135, 175, 215, 255 and the
  // greys 8 + 10 n: AA is nearest 175, 55 nearest 95; the greys AA and 55
  // are nearer the grey ramp's 168 and 88 than the cube.
  const std::uint32_t pc_rgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                    0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                    0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  const int expected[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(platform::nearest_xterm256(pc_rgb[pc]), expected[pc]) << "PC colour " << pc;
}

TEST(TerminalColours, SgrParametersAtEachDepth) {
  struct SgrCase {
    platform::colour_depth depth;
    int pc;
    bool background;
    const char* sgr;
  };
  const SgrCase cases[] = {
      {platform::colour_depth::direct, 14, false, "38;2;255;255;85"},
      {platform::colour_depth::direct, 1, true, "48;2;0;0;170"},
      {platform::colour_depth::direct, 6, false, "38;2;170;85;0"},
      {platform::colour_depth::xterm256, 9, false, "38;5;63"},
      {platform::colour_depth::xterm256, 1, true, "48;5;19"},
      {platform::colour_depth::ansi16, 4, false, "31"},
      {platform::colour_depth::ansi16, 1, true, "44"},
      {platform::colour_depth::ansi16, 14, false, "93"},
      {platform::colour_depth::ansi16, 15, false, "97"},
      {platform::colour_depth::ansi16, 0, true, "40"},
  };
  for (const SgrCase& c : cases) {
    std::string out;
    platform::append_colour(out, c.depth, c.pc, c.background);
    EXPECT_EQ(out, c.sgr) << "PC colour " << c.pc << (c.background ? " as background" : "");
  }
}

}  // namespace
