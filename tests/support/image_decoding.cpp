// Test support: base64 and PNG decoding.
#include "support/image_decoding.h"

#include <png.h>
#include <sixel.h>

#include <cstdlib>

namespace image_decoding {

// Collects six bits per character and emits a byte as soon as eight are waiting. For "TWE=" the
// values 19 and 22 make 1238, and 1238 >> 4 is 77; the value 4 then makes 79236, and 79236 >> 2
// cut to a byte is 97. The two bits left at the end are dropped.
std::vector<std::uint8_t> unbase64(const std::string& text) {
  std::vector<std::uint8_t> out;
  std::uint32_t group = 0;
  int bits = 0;
  for (char c : text) {
    int v = c >= 'A' && c <= 'Z' ? c - 'A' : c >= 'a' && c <= 'z' ? c - 'a' + 26
          : c >= '0' && c <= '9' ? c - '0' + 52 : c == '+' ? 62 : c == '/' ? 63 : -1;
    if (v < 0) continue;  // padding
    // Bits already emitted stay in group and move upwards; the cast to a byte cuts them off, and
    // unsigned overflow discards them harmlessly.
    group = (group << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>(group >> bits));
    }
  }
  return out;
}

// Sets width and height only on success, so a caller must check for an empty result before using
// them.
std::vector<std::uint32_t> decode_png(const std::vector<std::uint8_t>& file, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (file.empty() || !png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
  // Has to be set between the two libpng calls: it asks for three bytes per pixel whatever the
  // file holds, and PNG_IMAGE_SIZE computes the buffer size from it.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
    out.push_back(std::uint32_t{rgb[i]} << 16 | std::uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
  return out;
}

std::vector<std::uint32_t> decode_sixel(const std::string& bytes, int& width, int& height) {
  // When no start is found, the second search begins at npos and finds nothing either, so both
  // cases end in the empty return.
  std::size_t start = bytes.find("\x1bP"), end = bytes.find("\x1b\\", start);
  if (start == std::string::npos || end == std::string::npos) return {};
  // The + 2 keeps the two-byte terminator (ESC and backslash) in the data handed to libsixel.
  std::vector<unsigned char> data(bytes.begin() + static_cast<long>(start), bytes.begin() + static_cast<long>(end) + 2);
  unsigned char *pixels = nullptr, *palette = nullptr;
  int colours = 0;
  if (SIXEL_FAILED(sixel_decode_raw(data.data(), static_cast<int>(data.size()), &pixels, &width, &height, &palette,
                                    &colours, nullptr)))
    return {};
  std::vector<std::uint32_t> rgb;
  for (int i = 0; i < width * height; ++i) {
    // Each pixel is an index into a palette of three bytes per colour: index 2 reads bytes 6, 7
    // and 8.
    const unsigned char* c = palette + pixels[i] * 3;
    rgb.push_back(std::uint32_t{c[0]} << 16 | std::uint32_t{c[1]} << 8 | c[2]);
  }
  // libsixel allocated both buffers and leaves them to the caller; with the null allocator passed
  // above it uses malloc, hence free.
  std::free(pixels);
  std::free(palette);
  return rgb;
}

}  // namespace image_decoding
