// Sixel images: libsixel decodes what we send back to the framebuffer's
// pixels in the 16 colours, as exact as sixel's colour registers (whole
// percents of each channel) can hold them.
#include "platform/terminal/sixel_image.h"

#include <gtest/gtest.h>
#include <sixel.h>

#include <cstdlib>
#include <vector>

#include "platform/png_image.h"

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

TEST(SixelImage, DecodesBackToTheFrameInTheSixteenColours) {
  for (auto [width, height] : {std::pair{640, 480}, std::pair{640, 350}, std::pair{37, 13}}) {
    std::vector<std::uint8_t> frame = test_frame(width, height);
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
}

}  // namespace
