// Snapshots at a whole scale: the program run with --scale N writes .png
// snapshots that are its scale-1 pictures with every pixel an N x N square,
// still 4-bit palette PNGs, the same bytes on every run.
#include "platform/picture/snapshot_png.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/image_decoding.h"

namespace {

struct scale_case {
  // Becomes the end of the test's name, so it must be unique and hold only letters, digits or
  // underscores, as GoogleTest demands.
  const char* name;
  const char* keys;  // typed before the snapshot
  int scale;
};

// The final N brings up the graph; without it the snapshot shows the text screen. Each screen is
// taken at both ends of the accepted range, 1 and 8, and at 2.
const scale_case scale_cases[] = {
    {"Text1", "1sin(x)<Enter>2x^2/4<Enter>", 1}, {"Text2", "1sin(x)<Enter>2x^2/4<Enter>", 2},
    {"Text8", "1sin(x)<Enter>2x^2/4<Enter>", 8}, {"Graph1", "1sin(x)<Enter>2x^2/4<Enter>N", 1},
    {"Graph2", "1sin(x)<Enter>2x^2/4<Enter>N", 2}, {"Graph8", "1sin(x)<Enter>2x^2/4<Enter>N", 8},
};

// A file that cannot be opened gives an empty vector, not an error, so callers check the size
// themselves.
std::vector<std::uint8_t> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The bytes of the snapshot after keys, from the program run with options.
std::vector<std::uint8_t> snapshot_bytes(const std::string& options, const std::string& keys) {
  // The process id keeps test processes that run at the same time from sharing a file.
  const std::string path = ::testing::TempDir() + "snapshot_png_" + std::to_string(getpid()) + ".png";
  // The single quotes keep the shell from taking < and > as redirections, so keys must not contain
  // a single quote.
  const std::string command = std::string(VERTOLAN_BINARY) + " " + options + " --keys '" + keys + "<snap " + path +
                              ">' 2>/dev/null";
  const int status = std::system(command.c_str());
  // EXPECT, because ASSERT cannot be used in a function that returns a value; after a failure the
  // file is still read and removed.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << command;  // 3: the script is used up
  std::vector<std::uint8_t> bytes = read_bytes(path);
  // Every call in this process uses the same path, so a file left behind could pass for the
  // picture of a later run that wrote none.
  std::remove(path.c_str());
  return bytes;
}

struct decoded {
  std::vector<std::uint32_t> rgb;
  int width = 0, height = 0;
};

decoded decode(const std::vector<std::uint8_t>& png) {
  decoded d;
  d.rgb = image_decoding::decode_png(png, d.width, d.height);
  return d;
}

class SnapshotScale : public testing::TestWithParam<scale_case> {};

TEST_P(SnapshotScale, EveryPixelBecomesASquareOfItsColour) {
  const scale_case& c = GetParam();
  const decoded small = decode(snapshot_bytes("", c.keys));
  const std::vector<std::uint8_t> png = snapshot_bytes("--scale " + std::to_string(c.scale), c.keys);
  // The reads below need bytes 24 and 25: after the 8-byte signature, the chunk's length and type,
  // and the width and height, 4 bytes each.
  ASSERT_GT(png.size(), 26u);
  EXPECT_EQ(png[24], 4) << "bit depth";
  EXPECT_EQ(png[25], 3) << "colour type: palette";
  const decoded large = decode(png);
  ASSERT_FALSE(small.rgb.empty());
  // The sizes must agree before the loop, which indexes both pictures by the large one's
  // coordinates.
  ASSERT_EQ(large.width, small.width * c.scale);
  ASSERT_EQ(large.height, small.height * c.scale);
  int differing = 0;
  for (int y = 0; y < large.height; ++y) {
    for (int x = 0; x < large.width; ++x) {
      // Dividing before multiplying rounds down to the small picture's row: at scale 2, large
      // pixel (5, 3) comes from small pixel (2, 1).
      const std::uint32_t want = small.rgb[static_cast<std::size_t>(y / c.scale * small.width + x / c.scale)];
      const std::uint32_t got = large.rgb[static_cast<std::size_t>(y * large.width + x)];
      // Every differing pixel is counted, but only the first five are reported one by one.
      if (got != want && differing++ < 5) ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
    }
  }
  EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, SnapshotScale, testing::ValuesIn(scale_cases),
                         [](const testing::TestParamInfo<scale_case>& param) { return std::string(param.param.name); });

TEST(SnapshotPng, TheSameKeysGiveTheSameBytesOnEveryRun) {
  const char* keys = "1sin(x)<Enter>3tan(x)<Enter>N";
  const std::vector<std::uint8_t> first = snapshot_bytes("--scale 3", keys);
  // Without this check, two runs that both wrote nothing would compare equal.
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(snapshot_bytes("--scale=3", keys), first);
  EXPECT_EQ(snapshot_bytes("--scale 1", keys), snapshot_bytes("", keys)) << "scale 1 is the default";
}

TEST(SnapshotPng, ScalesOutsideOneToEightMakeNoPicture) {
  for (int scale : {0, -1, 9, 100}) EXPECT_TRUE(platform::snapshot_png(scale).empty()) << scale;
}

}  // namespace
