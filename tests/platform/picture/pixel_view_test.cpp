// Pictures scaled onto a host's pixels: the whole factor and the centring, the
// drawing (each picture pixel a square, black around, clipped), the packing of
// colours and the rows that changed.
#include "platform/picture/pixel_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/palette.h"

namespace {

using namespace platform;

TEST(PixelView, LargestWholeFactorCentred) {
  struct case_t {
    int picture_width, picture_height, surface_width, surface_height;
    view_rect expected;
  };
  const case_t cases[] = {
      {640, 400, 1280, 960, {2, 0, 80, 1280, 800}},     // the text screen in the opening window
      {640, 480, 1280, 960, {2, 0, 0, 1280, 960}},      // the graphics screen fills it
      {640, 480, 2000, 1500, {3, 40, 30, 1920, 1440}},
      {640, 480, 1279, 960, {1, 319, 240, 640, 480}},   // a pixel short of twice
      {640, 350, 1920, 1080, {3, 0, 15, 1920, 1050}},   // EGA, height decides
      {640, 400, 3000, 400, {1, 1180, 0, 640, 400}},    // width to spare, height decides
      {640, 480, 600, 300, {1, -20, -90, 640, 480}},    // too small: the middle shows
      {640, 480, 0, 0, {1, -320, -240, 640, 480}},
  };
  for (const case_t& c : cases) {
    view_rect got = fit_view(c.picture_width, c.picture_height, c.surface_width, c.surface_height);
    EXPECT_EQ(got.scale, c.expected.scale) << c.surface_width << "x" << c.surface_height;
    EXPECT_EQ(got.x, c.expected.x) << c.surface_width << "x" << c.surface_height;
    EXPECT_EQ(got.y, c.expected.y) << c.surface_width << "x" << c.surface_height;
    EXPECT_EQ(got.width, c.expected.width);
    EXPECT_EQ(got.height, c.expected.height);
  }
}

TEST(PixelView, PalettePackedInEitherOrder) {
  packed_palette argb = pack_palette(pixel_order::argb32);
  EXPECT_EQ(argb[0], 0xFF000000u);
  EXPECT_EQ(argb[1], 0xFF0000AAu);
  EXPECT_EQ(argb[6], 0xFFAA5500u);
  EXPECT_EQ(argb[15], 0xFFFFFFFFu);
  packed_palette rgba = pack_palette(pixel_order::rgba_bytes);
  unsigned char bytes[4];
  std::memcpy(bytes, &rgba[6], 4);  // brown: AA 55 00, opaque
  EXPECT_EQ(bytes[0], 0xAA);
  EXPECT_EQ(bytes[1], 0x55);
  EXPECT_EQ(bytes[2], 0x00);
  EXPECT_EQ(bytes[3], 0xFF);
  std::memcpy(bytes, &rgba[9], 4);  // light blue: 55 55 FF
  EXPECT_EQ(bytes[0], 0x55);
  EXPECT_EQ(bytes[2], 0xFF);
  EXPECT_EQ(packed_black(pixel_order::rgba_bytes), rgba[0]);
}

// A picture whose every pixel is its own colour of (x + 3 y) mod 16.
picture pattern(int width, int height) {
  picture p{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height))};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) p.pixels[static_cast<std::size_t>(y * width + x)] = static_cast<std::uint8_t>((x + 3 * y) % 16);
  return p;
}

// Surface pixel (x, y) as the definition says: the picture pixel it lies in
// at the view, or black.
std::uint32_t expected_at(const picture& p, const view_rect& v, int x, int y, const packed_palette& palette) {
  if (x < v.x || y < v.y || x >= v.x + v.width || y >= v.y + v.height) return palette[0];
  int px = (x - v.x) / v.scale, py = (y - v.y) / v.scale;
  return palette[p.pixels[static_cast<std::size_t>(py * p.width + px)]];
}

TEST(PixelView, FittedPictureIsSquaresOnBlackClippedAtTheEdges) {
  struct case_t {
    int surface_width, surface_height;
  };
  // Margins on both sides, exact fit, odd margins, and a surface too small.
  const case_t cases[] = {{40, 30}, {36, 24}, {55, 41}, {13, 7}, {12, 8}};
  picture p = pattern(12, 8);
  packed_palette palette = pack_palette(pixel_order::argb32);
  for (const case_t& c : cases) {
    std::vector<std::uint32_t> surface(static_cast<std::size_t>(c.surface_width * c.surface_height), 0x12345678u);
    draw_fitted(p, pixel_order::argb32, surface.data(), c.surface_width, c.surface_height);
    view_rect v = fit_view(p.width, p.height, c.surface_width, c.surface_height);
    int wrong = 0;
    for (int y = 0; y < c.surface_height; ++y)
      for (int x = 0; x < c.surface_width; ++x)
        wrong += surface[static_cast<std::size_t>(y * c.surface_width + x)] != expected_at(p, v, x, y, palette) ? 1 : 0;
    EXPECT_EQ(wrong, 0) << c.surface_width << "x" << c.surface_height << " at scale " << v.scale;
  }
}

TEST(PixelView, RowsDrawnOnlyWhereAskedWithinThePitch) {
  picture p = pattern(4, 5);
  packed_palette palette = pack_palette(pixel_order::argb32);
  view_rect v = fit_view(4, 5, 10, 12);  // scale 2 at (1, 1)
  constexpr std::size_t pitch = 16;     // wider than the surface: the rest is never touched
  std::vector<std::uint32_t> surface(pitch * 12, 7u);
  draw_rows(p, palette, v, 2, 3, surface.data(), 10, 12, pitch);
  for (int y = 0; y < 12; ++y)
    for (std::size_t x = 0; x < pitch; ++x) {
      bool drawn = y >= 1 + 2 * 2 && y < 1 + 4 * 2 && x >= 1 && x < 9;
      std::uint32_t want = drawn ? expected_at(p, v, static_cast<int>(x), y, palette) : 7u;
      ASSERT_EQ(surface[static_cast<std::size_t>(y) * pitch + x], want) << x << "," << y;
    }
}

TEST(PixelView, ChangedRowsAreTheFirstAndLastThatDiffer) {
  picture before = pattern(8, 10);
  int first = -1, last = -1;
  EXPECT_FALSE(changed_rows(before, before, first, last));
  picture after = before;
  after.pixels[3 * 8 + 5] ^= 1;
  EXPECT_TRUE(changed_rows(before, after, first, last));
  EXPECT_EQ(first, 3);
  EXPECT_EQ(last, 3);
  after.pixels[9 * 8 + 0] ^= 1;
  after.pixels[1 * 8 + 7] ^= 1;
  EXPECT_TRUE(changed_rows(before, after, first, last));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 9);
  picture other_size = pattern(8, 12);
  EXPECT_TRUE(changed_rows(before, other_size, first, last));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 11);
  EXPECT_TRUE(changed_rows(picture{}, before, first, last)) << "nothing shown yet";
}

}  // namespace
