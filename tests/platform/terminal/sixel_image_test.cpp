// Sixel images: libsixel, a decoder written apart from our encoder, decodes what we send back to the framebuffer's
// pixels in the 16 colours, as exact as sixel's colour registers (whole
// percents of each channel) can hold them.
#include "platform/terminal/sixel_image.h"

#include <gtest/gtest.h>
#include <sixel.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "platform/picture/png_image.h"

namespace {

// A frame that uses every colour: bands of all 16, 1-pixel lines, dots.
std::vector<std::uint8_t> test_frame(int width, int height) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t& p = pixels[static_cast<std::size_t>(y) * width + x];
      if (y < 16) p = static_cast<std::uint8_t>(x * 16 / width);
      else if (x == y % width) p = 12;
      else if (y == height / 2) p = 15;
      else if (x % 40 == 0 && y % 40 == 0) p = 7;
    }
  return pixels;
}

struct decoded_image {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB of each pixel
};

decoded_image decode(const std::string& sixel) {
  decoded_image image;
  unsigned char* pixels = nullptr;
  unsigned char* palette = nullptr;
  int colours = 0;
  std::vector<unsigned char> bytes(sixel.begin(), sixel.end());
  SIXELSTATUS status = sixel_decode_raw(bytes.data(), static_cast<int>(bytes.size()), &pixels, &image.width,
                                        &image.height, &palette, &colours, nullptr);
  if (SIXEL_FAILED(status)) return {};
  for (int i = 0; i < image.width * image.height; ++i) {
    const unsigned char* c = palette + pixels[i] * 3;
    image.rgb.push_back(std::uint32_t{c[0]} << 16 | std::uint32_t{c[1]} << 8 | c[2]);
  }
  std::free(pixels);
  std::free(palette);
  return image;
}

// Noise: every colour starts and ends anywhere in a band, so the colours
// sharing a pass and the runs of every length meet each other.
std::vector<std::uint8_t> noise_frame(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
  std::uint8_t colour = 0;
  for (std::uint8_t& p : pixels) {
    if (random() % 3 == 0) colour = static_cast<std::uint8_t>(random() % 16);
    p = colour;
  }
  return pixels;
}

void expect_decodes_to(const std::vector<std::uint8_t>& frame, int width, int height) {
  std::string sixel = platform::encode_sixel(frame, width, height);
  ASSERT_EQ(sixel.substr(0, 2), "\x1bP");
  ASSERT_EQ(sixel.substr(sixel.size() - 2), "\x1b\\");
  decoded_image image = decode(sixel);
  ASSERT_EQ(image.width, width);
  ASSERT_EQ(image.height, height);
  for (std::size_t i = 0; i < frame.size(); ++i)
    for (int shift = 0; shift <= 16; shift += 8)  // AA is 66.7 %, sent as 67 %
      ASSERT_NEAR(int(image.rgb[i] >> shift & 0xFF), int(platform::ega_palette[frame[i]] >> shift & 0xFF), 1)
          << width << " x " << height << ": pixel " << i % width << ", " << i / width;
}

TEST(SixelImage, DecodesBackToTheFrameInTheSixteenColours) {
  for (auto [width, height] : {std::pair{640, 480}, std::pair{640, 350}, std::pair{37, 13}})
    expect_decodes_to(test_frame(width, height), width, height);
}

TEST(SixelImage, DecodesBackNoiseOfEveryColourAndSize) {
  struct size {
    int width, height;
  };
  for (size s : {size{1, 1}, size{1, 7}, size{5, 6}, size{3, 2}, size{64, 12}, size{97, 31}, size{640, 480}})
    for (unsigned seed = 1; seed <= 3; ++seed)
      expect_decodes_to(noise_frame(s.width, s.height, seed), s.width, s.height);
}

TEST(SixelImage, RepeatsOfFourOrMoreAreRunLengthCoded) {
  // One band, 300 columns of colour 9 on the top row after 2 of black: the
  // black band is one run, colour 9 skips two columns and runs uncut past 255.
  std::vector<std::uint8_t> frame(302 * 6, 0);
  for (int x = 2; x < 302; ++x) frame[static_cast<std::size_t>(x)] = 9;
  std::string sixel = platform::encode_sixel(frame, 302, 6);
  EXPECT_NE(sixel.find("#0!302~$#9?" "?!300@"), std::string::npos) << sixel;
}

TEST(SixelImage, NothingForAnEmptyOrShortFrame) {
  EXPECT_EQ(platform::encode_sixel({}, 0, 0), "");
  EXPECT_EQ(platform::encode_sixel(std::vector<std::uint8_t>(10), -2, -5), "");
  EXPECT_EQ(platform::encode_sixel(std::vector<std::uint8_t>(11), 4, 3), "");
}

}  // namespace
