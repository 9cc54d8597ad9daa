// Where images go in the terminal, and resampling by lit pixels.
#include "platform/terminal/image_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using platform::pixel_size;
using platform::terminal_size;

std::vector<std::uint8_t> frame(int width, int height) {
  return std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, 0);
}

TEST(ImageLayout, ScaledImagesTakeTheLargestFourByThreeAreaAboveTheBottomRow) {
  // Unknown pixels: cells of 1:2, so 64 x 24 cells of 8 x 16 are 512 x 384.
  platform::cell_area plain = platform::scaled_image_cells(terminal_size{80, 25, 0, 0});
  EXPECT_EQ(plain.columns, 64);
  EXPECT_EQ(plain.rows, 24);
  const terminal_size sizes[] = {
      {80, 25, 800, 500}, {200, 50, 2000, 1000}, {100, 60, 900, 1200}, {81, 26, 0, 0}, {300, 40, 2400, 640},
  };
  for (const terminal_size& t : sizes) {
    platform::cell_area a = platform::scaled_image_cells(t);
    double cell_w = t.pixel_width > 0 ? double(t.pixel_width) / t.columns : 8;
    double cell_h = t.pixel_height > 0 ? double(t.pixel_height) / t.rows : 16;
    EXPECT_LE(a.columns, t.columns);
    EXPECT_LE(a.rows, t.rows - 1);
    EXPECT_TRUE(a.columns == t.columns || a.rows == t.rows - 1) << "not as large as it could be";
    // 4:3 within the rounding to whole cells
    EXPECT_NEAR(a.columns * cell_w * 3, a.rows * cell_h * 4, 3 * cell_w + 4 * cell_h) << t.columns << " x " << t.rows;
  }
}

TEST(ImageLayout, SixelImagesScaleByWholeFactorsOrShrinkToFit) {
  struct SixelCase {
    terminal_size size;
    int frame_width;
    pixel_size expected;
  };
  const SixelCase cases[] = {
      {{80, 25, 0, 0}, 640, {640, 480}},          // pixels unknown: the frame's own width
      {{80, 25, 1280, 800}, 640, {640, 480}},     // 1024 x 768 fit: factor 1
      {{120, 40, 1920, 1200}, 640, {1280, 960}},  // 1536 x 1152 fit: factor 2
      {{80, 25, 600, 400}, 640, {512, 384}},      // below the frame: shrunk, still 4:3
      {{80, 25, 0, 0}, 320, {320, 240}},
  };
  for (const SixelCase& c : cases) {
    pixel_size got = platform::sixel_image_size(c.size, c.frame_width);
    EXPECT_EQ(got.width, c.expected.width) << c.size.pixel_width << " x " << c.size.pixel_height;
    EXPECT_EQ(got.height, c.expected.height) << c.size.pixel_width << " x " << c.size.pixel_height;
  }
}

TEST(ImageLayout, SixelImagesStayWithinTheLargestImageTheTerminalDraws) {
  struct LimitCase {
    const char* name;
    terminal_size size;
    pixel_size limit;
    pixel_size expected;  // {0, 0}: no sixel image at all
  };
  const LimitCase cases[] = {
      // xterm -ti vt340 at 200 x 60 (9 x 19 cells), at its default limit of 1000 x 1000
      {"twice is too large, once fits", {200, 60, 1804, 1144}, {1000, 1000}, {640, 480}},
      {"three times down to twice", {240, 80, 2400, 1600}, {1400, 1000}, {1280, 960}},
      {"the window's own factor within the limit", {120, 40, 1920, 1200}, {2000, 2000}, {1280, 960}},
      {"exactly at the limit", {120, 40, 1920, 1200}, {1280, 960}, {1280, 960}},
      {"a limit only in height", {120, 40, 1920, 1200}, {0, 700}, {640, 480}},
      {"even once is too large", {120, 40, 1920, 1200}, {600, 1000}, {0, 0}},
      {"pixels unknown, the frame too large", {80, 25, 0, 0}, {512, 512}, {0, 0}},
      {"shrunk to the window, within the limit", {100, 40, 604, 524}, {620, 500}, {604, 453}},
      {"shrunk to the window, beyond the limit", {100, 40, 604, 524}, {600, 600}, {0, 0}},
  };
  for (const LimitCase& c : cases) {
    pixel_size got = platform::sixel_image_size(c.size, 640, c.limit);
    EXPECT_EQ(got.width, c.expected.width) << c.name;
    EXPECT_EQ(got.height, c.expected.height) << c.name;
  }
}

TEST(ImageLayout, BrailleGridsShowFourByThreeInWholeFractionsOfTheFrame) {
  struct BrailleCase {
    terminal_size size;
    pixel_size expected;
  };
  const BrailleCase cases[] = {
      {{80, 25, 0, 0}, {128, 96}},      // 160 x 100 dots at most: a fifth of 640 x 480
      {{100, 30, 0, 0}, {160, 120}},    // a quarter
      {{200, 60, 0, 0}, {320, 240}},    // a half
      {{80, 25, 800, 600}, {160, 100}}, // dots of 5 x 6 pixels: 160 x 100 shows 800 x 600
      {{400, 130, 0, 0}, {640, 480}},   // room for every pixel
  };
  for (const BrailleCase& c : cases) {
    pixel_size got = platform::braille_dot_grid(c.size, 640);
    EXPECT_EQ(got.width, c.expected.width) << c.size.columns << " x " << c.size.rows;
    EXPECT_EQ(got.height, c.expected.height) << c.size.columns << " x " << c.size.rows;
    EXPECT_LE((got.width + 1) / 2, c.size.columns);
    EXPECT_LE((got.height + 3) / 4, c.size.rows);
  }
}

TEST(Resample, ThinLinesSurviveShrinking) {
  std::vector<std::uint8_t> pixels = frame(640, 480);
  for (int x = 0; x < 640; ++x) pixels[237 * 640 + x] = 12;  // a 1-pixel horizontal line
  for (int y = 0; y < 480; ++y) pixels[y * 640 + 333] = 10;  // a 1-pixel vertical line
  std::vector<std::uint8_t> small = platform::resample(pixels, 640, 480, {128, 96});
  ASSERT_EQ(small.size(), 128u * 96u);
  for (int x = 0; x < 128; ++x)
    if (x != 333 / 5) {
      EXPECT_EQ(small[(237 / 5) * 128 + x], 12) << "column " << x;
    }
  for (int y = 0; y < 96; ++y)
    if (y != 237 / 5) {
      EXPECT_EQ(small[y * 128 + 333 / 5], 10) << "row " << y;
    }
  int lit = 0;
  for (std::uint8_t p : small) lit += p != 0;
  EXPECT_EQ(lit, 128 + 96 - 1) << "nothing else lit";
}

TEST(Resample, EachNewPixelTakesTheColourMostOfItsLitPixelsHave) {
  std::vector<std::uint8_t> pixels = frame(4, 2);  // two blocks of 2 x 2
  pixels[0] = 9;
  pixels[1] = 9;
  pixels[4] = 12;  // block 1: 9, 9, 12 and one dark
  pixels[2] = 14;
  pixels[7] = 3;   // block 2: a tie of 14 and 3
  std::vector<std::uint8_t> two = platform::resample(pixels, 4, 2, {2, 1});
  EXPECT_EQ(two[0], 9);
  EXPECT_EQ(two[1], 3) << "the lower colour of a tie";
}

TEST(Resample, GrowsByRepeatingPixels) {
  std::vector<std::uint8_t> pixels = {1, 2, 3, 4};  // 2 x 2
  std::vector<std::uint8_t> big = platform::resample(pixels, 2, 2, {4, 4});
  const std::vector<std::uint8_t> expected = {1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4};
  EXPECT_EQ(big, expected);
  std::vector<std::uint8_t> ega = frame(640, 350);
  for (int x = 0; x < 640; ++x) ega[349 * 640 + x] = 15;  // the bottom row of the EGA screen
  std::vector<std::uint8_t> tall = platform::resample(ega, 640, 350, {640, 480});
  EXPECT_EQ(tall[479 * 640 + 17], 15) << "the last row stays the last";
  EXPECT_EQ(tall[0], 0);
}

}  // namespace
