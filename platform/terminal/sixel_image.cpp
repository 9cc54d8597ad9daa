// Sixel images through libsixel, with the palette fixed rather than
// quantised, so every colour is exact and no time goes into a histogram.
#include "platform/terminal/sixel_image.h"

#include <sixel.h>

#include <array>

#include "platform/png_image.h"

namespace platform {

namespace {

int append_to_string(char* data, int size, void* target) {
  static_cast<std::string*>(target)->append(data, static_cast<std::size_t>(size));
  return size;
}

std::array<unsigned char, 48> palette_bytes() {
  std::array<unsigned char, 48> bytes{};
  for (std::size_t i = 0; i < 16; ++i) {
    bytes[i * 3] = static_cast<unsigned char>(ega_palette[i] >> 16);
    bytes[i * 3 + 1] = static_cast<unsigned char>(ega_palette[i] >> 8);
    bytes[i * 3 + 2] = static_cast<unsigned char>(ega_palette[i]);
  }
  return bytes;
}

}  // namespace

std::string encode_sixel(const std::vector<std::uint8_t>& pixels, int width, int height) {
  std::string out;
  sixel_output_t* output = nullptr;
  sixel_dither_t* dither = nullptr;
  if (SIXEL_FAILED(sixel_output_new(&output, append_to_string, &out, nullptr))) return {};
  if (SIXEL_FAILED(sixel_dither_new(&dither, 16, nullptr))) {
    sixel_output_unref(output);
    return {};
  }
  // Sized for the line: each band starts with one run of black and the
  // colours' runs are not cut at 255 (every sixel terminal of today reads
  // longer repeats), which keeps a plot near half the size of the default.
  sixel_output_set_encode_policy(output, SIXEL_ENCODEPOLICY_SIZE);
  sixel_output_set_gri_arg_limit(output, 0);
  std::array<unsigned char, 48> palette = palette_bytes();
  sixel_dither_set_palette(dither, palette.data());
  sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
  std::vector<unsigned char> indexes(pixels.begin(), pixels.end());  // libsixel takes them writable
  bool ok = SIXEL_SUCCEEDED(sixel_encode(indexes.data(), width, height, 0, dither, output));
  sixel_dither_unref(dither);
  sixel_output_unref(output);
  return ok ? out : std::string();
}

}  // namespace platform
