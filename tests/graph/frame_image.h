// Test support for the graph view: copies of the framebuffer, text stamps
// drawn by the kit alone, and golden PNG images compared pixel for pixel.
//
// Goldens live in tests/data/graph/NAME.png (or another folder of tests/data
// that the test names). With VERTOLAN_UPDATE_GOLDEN=1 in
// the environment the comparison writes the picture it got as the new golden
// instead. On a mismatch the picture it got is written to NAME.png.got in the
// working directory (the build's test directory under ctest).
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bgi.h"
#include "platform/picture/png_image.h"
#include "platform/screen_state.h"

namespace graph_test {

struct frame_image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // colour 0..15, rows from the top

  int at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    return pixels[static_cast<std::size_t>(y * width + x)];
  }
};

inline frame_image current_frame() {
  const platform::framebuffer_state& frame = platform::framebuffer();
  return {frame.width, frame.height, frame.pixels};
}

// Columns of row y whose pixel has colour c.
inline std::vector<int> columns_with(const frame_image& image, int y, int c) {
  std::vector<int> columns;
  for (int x = 0; x < image.width; ++x)
    if (image.at(x, y) == c) columns.push_back(x);
  return columns;
}

// Rows of column x whose pixel has colour c.
inline std::vector<int> rows_with(const frame_image& image, int x, int c) {
  std::vector<int> rows;
  for (int y = 0; y < image.height; ++y)
    if (image.at(x, y) == c) rows.push_back(y);
  return rows;
}

inline int count_colour(const frame_image& image, int c) {
  int n = 0;
  for (std::uint8_t p : image.pixels) n += p == c;
  return n;
}

// The pixels text would light, drawn by the kit on a cleared screen with the
// given justification at (x, y) in colour 7. Clears the graphics screen.
inline frame_image text_stamp(const char* text, int x, int y, int horizontal, int vertical) {
  bgi::cleardevice();
  bgi::setcolor(7);
  bgi::settextstyle(0, 0, 1);
  bgi::settextjustify(horizontal, vertical);
  bgi::outtextxy(x, y, text);
  return current_frame();
}

// ---------------------------------------------------------------- PNG files

inline bool write_png(const std::string& path, const frame_image& image) {
  std::array<png_byte, 16 * 3> colours{};
  for (std::size_t i = 0; i < 16; ++i) {
    colours[i * 3] = static_cast<png_byte>(platform::ega_palette[i] >> 16);
    colours[i * 3 + 1] = static_cast<png_byte>(platform::ega_palette[i] >> 8);
    colours[i * 3 + 2] = static_cast<png_byte>(platform::ega_palette[i]);
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB_COLORMAP;
  png.colormap_entries = 16;
  return png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, colours.data()) != 0;
}

inline int palette_index(std::uint32_t rgb) {
  for (int i = 0; i < 16; ++i)
    if (platform::ega_palette[static_cast<std::size_t>(i)] == rgb) return i;
  return -1;
}

// Reads a PNG of the 16 standard colours back into colour indexes.
inline bool read_png(const std::string& path, frame_image& image, std::string& error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
    error = png.message;
    return false;
  }
  png.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr) == 0) {
    error = png.message;
    return false;
  }
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.resize(rgb.size() / 3);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    const std::uint32_t colour =
        (std::uint32_t{rgb[i * 3]} << 16) | (std::uint32_t{rgb[i * 3 + 1]} << 8) | rgb[i * 3 + 2];
    const int index = palette_index(colour);
    if (index < 0) {
      error = "a colour outside the 16 standard colours";
      return false;
    }
    image.pixels[i] = static_cast<std::uint8_t>(index);
  }
  return true;
}

// ---------------------------------------------------------------- Goldens

inline std::string golden_path(const std::string& name, const std::string& folder) {
  return std::string(VERTOLAN_TEST_DATA) + "/" + folder + "/" + name + ".png";
}

inline std::string first_differences(const frame_image& got, const frame_image& want, int& count) {
  std::ostringstream out;
  count = 0;
  for (int y = 0; y < want.height; ++y)
    for (int x = 0; x < want.width; ++x)
      if (got.at(x, y) != want.at(x, y) && ++count <= 8)
        out << " (" << x << ", " << y << ") got " << got.at(x, y) << " want " << want.at(x, y) << ";";
  return out.str();
}

inline void expect_matches_golden(const frame_image& got, const std::string& name,
                                  const std::string& folder = "graph") {
  const std::string path = golden_path(name, folder);
  const char* update = std::getenv("VERTOLAN_UPDATE_GOLDEN");
  if (update != nullptr && std::strcmp(update, "1") == 0) {
    EXPECT_TRUE(write_png(path, got)) << "cannot write " << path;
    return;
  }
  frame_image want;
  std::string error;
  if (!read_png(path, want, error)) {
    ADD_FAILURE() << "golden " << path << ": " << error << " (VERTOLAN_UPDATE_GOLDEN=1 writes it)";
    return;
  }
  int count = 0;
  const std::string differences = got.width == want.width && got.height == want.height
                                      ? first_differences(got, want, count)
                                      : " the size differs;";
  if (count == 0 && differences.empty()) return;
  const std::string got_path = name + ".png.got";
  write_png(got_path, got);
  ADD_FAILURE() << name << ": " << count << " pixels differ from " << path << ":" << differences
                << " the picture got is in " << got_path;
}

}  // namespace graph_test
