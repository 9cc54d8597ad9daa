// One showing of the graphics screen in each protocol, decoded again: the
// sixel image by libsixel, the kitty and iTerm2 payloads by libpng, the
// braille art by a terminal emulator.
#include "platform/terminal/graphics_frame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "emulator.h"
#include "platform/picture/png_image.h"
#include "support/image_decoding.h"

namespace {

using image_decoding::unbase64;
using image_decoding::decode_png;
using image_decoding::decode_sixel;

// The graphics screen with something of every colour: 1-pixel lines in all
// directions, a dot grid, a filled band.
platform::framebuffer_state plot_like_frame(int height) {
  platform::framebuffer_state frame;
  frame.width = 640;
  frame.height = height;
  frame.graphics_showing = true;
  // Pixels are palette indices, row after row, and start at 0, so whatever the loops below leave
  // out stays unlit.
  frame.pixels.assign(static_cast<std::size_t>(640) * height, 0);
  auto set = [&](int x, int y, int c) {
    if (x >= 0 && x < 640 && y >= 0 && y < height) frame.pixels[static_cast<std::size_t>(y) * 640 + x] = static_cast<std::uint8_t>(c);
  };
  // The axis lies at row 240 of 480 or 175 of 350. The slanted line falls three rows a column,
  // wraps at the bottom and cycles through colours 9 to 15, so a swapped axis or a shifted row
  // shows up as a wrong pixel.
  for (int x = 0; x < 640; ++x) {
    set(x, height / 2, 7);
    set(x, (x * 3) % height, 9 + x % 7);
  }
  for (int y = 0; y < height; ++y) set(320, y, 7);
  for (int x = 0; x < 640; x += 40)
    for (int y = 0; y < height; y += 40) set(x, y, 8);
  // Drawn last so that no line or dot overwrites it: 16 runs of 40 pixels fill the bottom row, and
  // every palette index occurs at least once. Colour 4, for example, covers x 160 to 199.
  for (int c = 0; c < 16; ++c)
    for (int x = c * 40; x < c * 40 + 40; ++x) set(x, height - 1, c);
  return frame;
}

::testing::AssertionResult pixels_match(const std::vector<std::uint32_t>& rgb, const platform::framebuffer_state& frame,
                                        int tolerance) {
  // Comes before the loop because one index runs through both vectors; a failed decode with no
  // pixels ends here too.
  if (rgb.size() != frame.pixels.size()) return ::testing::AssertionFailure() << "size " << rgb.size();
  for (std::size_t i = 0; i < rgb.size(); ++i) {
    std::uint32_t want = platform::ega_palette[frame.pixels[i]];
    for (int shift = 0; shift <= 16; shift += 8) {
      // Both channels become int before the subtraction, since an unsigned difference would wrap
      // instead of going negative.
      int d = static_cast<int>((rgb[i] >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF);
      if (d > tolerance || d < -tolerance)
        return ::testing::AssertionFailure() << "pixel " << i % 640 << ", " << i / 640 << ": " << std::hex << rgb[i]
                                             << " for colour " << std::dec << int(frame.pixels[i]);
    }
  }
  return ::testing::AssertionSuccess();
}

// The base64 payload of kitty's chunks or of iTerm2's sequence.
std::string payload_of(const std::string& bytes, platform::graphics_protocol protocol) {
  std::string payload;
  if (protocol == platform::graphics_protocol::iterm2) {
    // The first colon ends the arguments and BEL ends the sequence; what lies between is the
    // payload.
    std::size_t colon = bytes.find(':');
    return bytes.substr(colon + 1, bytes.find('\x07') - colon - 1);
  }
  for (std::size_t pos = 0; (pos = bytes.find("\x1b_G", pos)) != std::string::npos;) {
    std::size_t semicolon = bytes.find(';', pos), end = bytes.find("\x1b\\", pos);
    payload += bytes.substr(semicolon + 1, end - semicolon - 1);
    // Moves to the terminator, which does not match the chunk opener, so the next search finds the
    // following chunk.
    pos = end;
  }
  return payload;
}

TEST(GraphicsFrame, KittyAndIterm2PayloadsDecodeToTheFramebuffer) {
  for (int height : {480, 350}) {
    platform::framebuffer_state frame = plot_like_frame(height);
    for (auto protocol : {platform::graphics_protocol::kitty, platform::graphics_protocol::iterm2}) {
      std::string bytes = platform::graphics_frame(protocol, frame, {80, 25, 0, 0}, platform::colour_depth::direct);
      int width = 0, got_height = 0;
      std::vector<std::uint32_t> rgb = decode_png(unbase64(payload_of(bytes, protocol)), width, got_height);
      ASSERT_EQ(width, 640);
      ASSERT_EQ(got_height, height) << "the terminal scales it to 4:3";
      EXPECT_TRUE(pixels_match(rgb, frame, 0)) << (protocol == platform::graphics_protocol::kitty ? "kitty" : "iTerm2");
    }
  }
}

TEST(GraphicsFrame, SixelDecodesToTheFramebufferAtFourByThree) {
  platform::framebuffer_state frame = plot_like_frame(480);
  std::string bytes = platform::graphics_frame(platform::graphics_protocol::sixel, frame, {80, 25, 0, 0},
                                               platform::colour_depth::direct);
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb = decode_sixel(bytes, width, height);
  ASSERT_FALSE(rgb.empty()) << "libsixel cannot read the image";
  ASSERT_EQ(width, 640);
  ASSERT_EQ(height, 480);
  EXPECT_TRUE(pixels_match(rgb, frame, 1));  // sixel colours are whole percents
}

TEST(GraphicsFrame, EgaScreenShownAtFourByThreeInSixel) {
  // The 350 rows are stretched to 480, so the decoded image no longer matches the frame pixel for
  // pixel and only its size is checked.
  platform::framebuffer_state frame = plot_like_frame(350);
  std::string bytes = platform::graphics_frame(platform::graphics_protocol::sixel, frame, {80, 25, 0, 0},
                                               platform::colour_depth::direct);
  int width = 0, height = 0;
  ASSERT_FALSE(decode_sixel(bytes, width, height).empty()) << "libsixel cannot read the image";
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
}

TEST(GraphicsFrame, BrailleArtFillsTheTerminalAtFourByThree) {
  platform::framebuffer_state frame = plot_like_frame(480);
  std::string bytes = platform::graphics_frame(platform::graphics_protocol::symbols, frame, {80, 25, 0, 0},
                                               platform::colour_depth::direct);
  // The emulator takes rows before columns, the other way round from the terminal size above.
  emulator::terminal t(25, 80);
  t.feed(bytes);
  // 128 x 96 dots: 64 x 24 cells; the horizontal axis at pixel row 240 is in dot row 48, cell row 12.
  for (int column = 0; column < 64; ++column) {
    // 0x2800 is the empty braille cell, so the range from 0x2801 demands at least one raised dot.
    std::uint32_t c = t.cell(12, column).chars[0];
    EXPECT_GE(c, 0x2801u) << "axis gap at column " << column;
    EXPECT_LE(c, 0x28FFu);
  }
  EXPECT_EQ(t.row_text(0, 64, 80), std::string(16, ' ')) << "nothing right of the image";
  EXPECT_EQ(t.row_text(24), std::string(80, ' ')) << "nothing below it";
  // Cell column 16 holds dot columns 32 and 33, which are pixels 160 to 169 at five pixels a dot,
  // inside the run of colour 4; cell row 23 ends with dot row 95, which takes in pixel row 479.
  EXPECT_EQ(t.colour(23, 16, false), platform::ega_palette[4]) << "the bottom band of colours";
}

}  // namespace
