// PNG images of the screens: 4-bit palette PNGs of the 16 EGA/VGA colours,
// encoded in memory with libpng, and the text screen drawn in the built-in
// font for them.
#include "platform/png_image.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include "platform/font8x8.h"

namespace platform {

const std::array<std::uint32_t, 16> ega_palette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// ---------------------------------------------------------------------------
// Encoding
// ---------------------------------------------------------------------------

namespace {

void append_to_buffer(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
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
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
  std::vector<png_byte> row(static_cast<std::size_t>(width + 1) / 2);
  bool ok = info != nullptr && write_image(png, info, width, height, pixels.data(), row, out);
  png_destroy_write_struct(&png, &info);
  if (!ok) out.clear();
  return out;
}

// ---------------------------------------------------------------------------
// The text screen as an image
// ---------------------------------------------------------------------------

namespace {

constexpr int TEXT_COLUMNS = 80, TEXT_ROWS = 25;
constexpr int CELL_WIDTH = 8, CELL_HEIGHT = 16;
constexpr int TEXT_IMAGE_WIDTH = TEXT_COLUMNS * CELL_WIDTH;

// One cell: each of the glyph's rows twice, foreground in bits 0 to 3 of the
// attribute, background in bits 4 to 6 (bit 7, blinking, is not shown).
void render_cell(unsigned char c, std::uint8_t attribute, std::uint8_t* top_left) {
  const std::uint8_t* glyph = font_glyph(c);
  auto foreground = static_cast<std::uint8_t>(attribute & 0x0F);
  auto background = static_cast<std::uint8_t>((attribute >> 4) & 0x07);
  for (int y = 0; y < CELL_HEIGHT; ++y) {
    std::uint8_t bits = glyph[y / 2];
    std::uint8_t* out = top_left + static_cast<std::ptrdiff_t>(y) * TEXT_IMAGE_WIDTH;
    for (int x = 0; x < CELL_WIDTH; ++x) out[x] = (bits & (0x80 >> x)) != 0 ? foreground : background;
  }
}

}  // namespace

std::vector<std::uint8_t> render_text_screen(const std::uint8_t* cells) {
  std::vector<std::uint8_t> image(static_cast<std::size_t>(TEXT_IMAGE_WIDTH) * TEXT_ROWS * CELL_HEIGHT, 0);
  for (int row = 0; row < TEXT_ROWS; ++row) {
    for (int column = 0; column < TEXT_COLUMNS; ++column) {
      const std::uint8_t* cell = cells + (row * TEXT_COLUMNS + column) * 2;
      std::size_t offset = static_cast<std::size_t>(row * CELL_HEIGHT) * TEXT_IMAGE_WIDTH +
                           static_cast<std::size_t>(column * CELL_WIDTH);
      render_cell(cell[0], cell[1], image.data() + offset);
    }
  }
  return image;
}

bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace platform
