// Test support: framebuffer comparisons.
#include "support/framebuffer_check.h"

#include <cctype>

#include "platform/file_output.h"
#include "platform/picture/png_image.h"
#include "platform/screen_state.h"

namespace test_host {

// Compares the graphics framebuffer, one byte per pixel in rows from the top, with a picture a
// test expects. blank_picture takes its size from the framebuffer at the moment of the call, so a
// picture made before a change of size no longer matches in framebuffer_is.
std::vector<std::uint8_t> blank_picture() {
  const platform::framebuffer_state& frame = platform::framebuffer();
  return std::vector<std::uint8_t>(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height), 0);
}

namespace {

// Names that differ only in punctuation share a path: "a/b 1" and "a_b 1" both end in
// framebuffer_a_b_1.png.
std::string file_name_for(const std::string& name) {
  std::string out;
  for (char c : name) out += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
  return ::testing::TempDir() + "framebuffer_" + out + ".png";
}

}  // namespace

::testing::AssertionResult framebuffer_is(const std::vector<std::uint8_t>& expected, const std::string& name) {
  const platform::framebuffer_state& frame = platform::framebuffer();
  if (frame.pixels == expected) return ::testing::AssertionSuccess();
  // Sizes must agree before the loop, which uses one index for both pictures.
  if (frame.pixels.size() != expected.size())
    return ::testing::AssertionFailure() << name << ": framebuffer has " << frame.pixels.size()
                                         << " pixels, expected " << expected.size();
  auto failure = ::testing::AssertionFailure() << name << ": pixels differ at";
  int shown = 0;
  for (std::size_t i = 0; i < expected.size() && shown < 4; ++i) {
    if (frame.pixels[i] == expected[i]) continue;
    // At width 640, index 1283 is reported as (3, 2).
    failure << " (" << i % static_cast<std::size_t>(frame.width) << ", " << i / static_cast<std::size_t>(frame.width)
            << ") got " << int{frame.pixels[i]} << " expected " << int{expected[i]} << ";";
    ++shown;
  }
  std::string path = file_name_for(name);
  // A failed write only drops the path from the message.
  if (platform::write_file(path, platform::encode_png(frame.width, frame.height, frame.pixels)))
    failure << " picture got: " << path;
  return failure;
}

}  // namespace test_host
