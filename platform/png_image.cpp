// PNG images of the screens: 4-bit palette PNGs of the 16 EGA/VGA colours,
// encoded in memory with libpng.
#include "platform/png_image.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <new>


namespace platform {

// ---------------------------------------------------------------------------
// Encoding
// ---------------------------------------------------------------------------

namespace {

void append_to_buffer(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  bool stored = true;
  try {
    out->insert(out->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    stored = false;
  }
  // No exception may cross libpng's C frames: its own error path ends the
  // encoding instead (outside the handler, as it does not return).
  if (!stored) png_error(png, "out of memory");
}

void no_flush(png_structp) {}

void set_ega_header(png_structp png, png_infop info, int width, int height) {
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color colours[16];
  for (std::size_t i = 0; i < ega_palette.size(); ++i) {
    colours[i].red = static_cast<png_byte>(ega_palette[i] >> 16);
    colours[i].green = static_cast<png_byte>(ega_palette[i] >> 8);
    colours[i].blue = static_cast<png_byte>(ega_palette[i]);
  }
  png_set_PLTE(png, info, colours, 16);
  // Palette images compress best unfiltered.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
}

// Two pixels a byte, the left one in the high half.
void pack_row(const std::uint8_t* pixels, int width, std::vector<png_byte>& row) {
  std::fill(row.begin(), row.end(), png_byte{0});
  for (int x = 0; x < width; ++x) {
    auto index = static_cast<png_byte>(pixels[x] & 0x0F);
    row[static_cast<std::size_t>(x / 2)] |= static_cast<png_byte>(x % 2 == 0 ? index << 4 : index);
  }
}

// Writes the whole image; false when libpng reports an error. Nothing with a
// destructor is created after the setjmp, so libpng's longjmp skips none.
bool write_image(png_structp png, png_infop info, int width, int height, const std::uint8_t* pixels,
                 std::vector<png_byte>& row, std::vector<std::uint8_t>& out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &out, append_to_buffer, no_flush);
  set_ega_header(png, info, width, height);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    pack_row(pixels + static_cast<std::ptrdiff_t>(y) * width, width, row);
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

std::vector<std::uint8_t> encode_png(int width, int height, const std::vector<std::uint8_t>& pixels) {
  std::vector<std::uint8_t> out;
  if (width <= 0 || height <= 0 ||
      pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return out;
  // Made before libpng's structures, which would leak if this threw.
  std::vector<png_byte> row(static_cast<std::size_t>(width + 1) / 2);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
  bool ok = info != nullptr && write_image(png, info, width, height, pixels.data(), row, out);
  png_destroy_write_struct(&png, &info);
  if (!ok) out.clear();
  return out;
}

}  // namespace platform
