// PNG images of the screens: the framebuffer survives encoding pixel for
// pixel in the 16 EGA colours, and the text screen is drawn cell by cell.
#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/bgi.h"
#include "platform/cp437.h"
#include "platform/font8x16.h"
#include "platform/picture/png_image.h"
#include "platform/picture/text_picture.h"
#include "platform/screen_state.h"
#include "support/test_host.h"

namespace {

struct decoded_png {
  bool ok = false;
  int width = 0, height = 0, bit_depth = 0, colour_type = 0;
  std::vector<std::uint32_t> palette;   // 0xRRGGBB
  std::vector<std::uint8_t> pixels;     // palette indexes, rows from the top
};

struct read_cursor {
  const std::vector<std::uint8_t>* bytes;
  std::size_t at;
};

void read_from_memory(png_structp png, png_bytep out, png_size_t length) {
  auto* cursor = static_cast<read_cursor*>(png_get_io_ptr(png));
  if (cursor->at + length > cursor->bytes->size()) png_error(png, "read past the end");
  std::memcpy(out, cursor->bytes->data() + cursor->at, length);
  cursor->at += length;
}

void read_palette(png_structp png, png_infop info, decoded_png& out) {
  png_colorp colours = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &colours, &count) == 0) return;
  for (int i = 0; i < count; ++i)
    out.palette.push_back(std::uint32_t{colours[i].red} << 16 | std::uint32_t{colours[i].green} << 8 | colours[i].blue);
}

// Reads with libpng; out.pixels and out.palette are sized before the setjmp so
// that libpng's longjmp on an error skips no destructor.
bool read_png(png_structp png, png_infop info, read_cursor& cursor, decoded_png& out,
              std::vector<png_bytep>& rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &cursor, read_from_memory);
  png_read_info(png, info);
  out.width = static_cast<int>(png_get_image_width(png, info));
  out.height = static_cast<int>(png_get_image_height(png, info));
  out.bit_depth = png_get_bit_depth(png, info);
  out.colour_type = png_get_color_type(png, info);
  if (static_cast<long>(out.width) * out.height > (1L << 22)) return false;
  read_palette(png, info, out);
  png_set_packing(png);  // one palette index a byte
  out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
  rows.resize(static_cast<std::size_t>(out.height));
  for (int y = 0; y < out.height; ++y) rows[static_cast<std::size_t>(y)] = &out.pixels[static_cast<std::size_t>(y * out.width)];
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  return true;
}

decoded_png decode(const std::vector<std::uint8_t>& bytes) {
  decoded_png out;
  read_cursor cursor{&bytes, 0};
  std::vector<png_bytep> rows;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  out.ok = read_png(png, info, cursor, out, rows);
  png_destroy_read_struct(&png, &info, nullptr);
  return out;
}

const std::uint32_t ega_colours[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

using test_host::enter_graphics;

// A picture with every colour, single pixels and runs of odd length.
void draw_every_colour() {
  for (int c = 0; c < 16; ++c) {
    bgi::setcolor(c);
    bgi::line(c * 40, 0, 639 - c * 40, bgi::getmaxy());
    bgi::putpixel(c * 3 + 1, 5, 15 - c);
  }
  bgi::setcolor(14);
  bgi::outtextxy(100, 100, "Näytä -1.5e+06"_cp);
}

TEST(PngImage, TheFramebufferRoundTripsInTheSixteenEgaColours) {
  for (int adapter : {bgi::VGA, bgi::EGA}) {
    enter_graphics(adapter);
    draw_every_colour();
    const platform::framebuffer_state& frame = platform::framebuffer();
    decoded_png png = decode(platform::encode_png(frame.width, frame.height, frame.pixels));
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, 640);
    EXPECT_EQ(png.height, adapter == bgi::VGA ? 480 : 350);
    EXPECT_EQ(png.colour_type, PNG_COLOR_TYPE_PALETTE);
    EXPECT_TRUE(png.bit_depth == 4 || png.bit_depth == 8) << png.bit_depth;
    EXPECT_EQ(png.palette, std::vector<std::uint32_t>(std::begin(ega_colours), std::end(ega_colours)));
    EXPECT_EQ(png.pixels, frame.pixels);
  }
}

// Odd widths leave half a byte at the end of each packed row.
TEST(PngImage, SmallImagesOfOddWidthRoundTrip) {
  const int sizes[][2] = {{1, 1}, {3, 2}, {5, 3}, {17, 4}};
  for (const auto& size : sizes) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size[0] * size[1]));
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>((i * 7 + 3) % 16);
    decoded_png png = decode(platform::encode_png(size[0], size[1], pixels));
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, size[0]);
    EXPECT_EQ(png.height, size[1]);
    EXPECT_EQ(png.pixels, pixels) << size[0] << " x " << size[1];
  }
}

// Pictures that drive the encoder's every path: long runs of one colour
// (matches of the greatest length, across rows), rows that repeat the row
// above, noise (literals), and widths that leave a part of a packing step.
std::vector<std::uint8_t> pattern_pixels(int kind, int width, int height) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  std::uint32_t noise = 12345;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      noise = noise * 1103515245u + 12345u;
      std::uint8_t v = 0;
      switch (kind) {
        case 0: v = 9; break;                                              // one colour
        case 1: v = static_cast<std::uint8_t>((x / 3 + (x % 97) * (x % 89) / 7) % 16); break;  // each row the same
        case 2: v = static_cast<std::uint8_t>(noise >> 28); break;            // noise
        default: v = static_cast<std::uint8_t>((x == y % width || y % 37 == 0) ? 14 : 0); break;  // lines
      }
      pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = v;
    }
  return pixels;
}

TEST(PngImage, RunsRepeatedRowsNoiseAndLinesRoundTrip) {
  const int sizes[][2] = {{640, 480}, {641, 7}, {39, 40}, {2000, 3}, {1, 600}, {70000, 2}};
  for (int kind = 0; kind < 4; ++kind)
    for (const auto& size : sizes) {
      std::vector<std::uint8_t> pixels = pattern_pixels(kind, size[0], size[1]);
      decoded_png png = decode(platform::encode_png(size[0], size[1], pixels));
      ASSERT_TRUE(png.ok) << "pattern " << kind << ", " << size[0] << " x " << size[1];
      EXPECT_EQ(png.pixels, pixels) << "pattern " << kind << ", " << size[0] << " x " << size[1];
    }
}

TEST(PngImage, ImpossibleImagesGiveNoBytes) {
  EXPECT_TRUE(platform::encode_png(0, 10, {}).empty());
  EXPECT_TRUE(platform::encode_png(10, -1, {}).empty());
  EXPECT_TRUE(platform::encode_png(4, 4, std::vector<std::uint8_t>(15, 1)).empty());
}

// ---------------------------------------------------------------------------
// The text screen
// ---------------------------------------------------------------------------

struct cell_case {
  int column, row;       // 0-based
  unsigned char c;
  std::uint8_t attribute;
  std::uint8_t foreground, background;
};

std::uint8_t image_pixel(const std::vector<std::uint8_t>& image, int x, int y) {
  return image[static_cast<std::size_t>(y * 640 + x)];
}

TEST(PngImage, TextCellsAreGlyphsInTheirColoursAtEightBySixteen) {
  const cell_case cases[] = {
      {0, 0, 'A', 0x1E, 14, 1},               // yellow on blue
      {79, 24, static_cast<unsigned char>("ä"_cp[0]), 0x9C, 12, 1},  // the blink bit is not shown
      {40, 12, '8', 0x70, 0, 7},              // black on light grey
      {10, 3, 0xB3, 0x0F, 15, 0},             // a line that runs to the cell's edges
  };
  std::vector<std::uint8_t> cells(4000);
  for (std::size_t i = 0; i < cells.size(); i += 2) {
    cells[i] = ' ';
    cells[i + 1] = 0x47;  // blank cells: red background
  }
  for (const cell_case& c : cases) {
    cells[static_cast<std::size_t>((c.row * 80 + c.column) * 2)] = c.c;
    cells[static_cast<std::size_t>((c.row * 80 + c.column) * 2 + 1)] = c.attribute;
  }
  std::vector<std::uint8_t> image = platform::render_text_screen(cells.data());
  ASSERT_EQ(image.size(), 640u * 400u);
  for (const cell_case& c : cases) {
    const std::uint8_t* glyph = platform::text_font_glyph(c.c);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x) {
        std::uint8_t expected = (glyph[y] >> (7 - x)) & 1 ? c.foreground : c.background;
        ASSERT_EQ(image_pixel(image, c.column * 8 + x, c.row * 16 + y), expected)
            << "cell " << c.column << "," << c.row << " pixel " << x << "," << y;
      }
  }
  EXPECT_EQ(image_pixel(image, 8, 0), 4);      // the blank cell beside the first
  EXPECT_EQ(image_pixel(image, 631, 399), 4);  // and the one before the last
}

TEST(PngImage, TheTextScreenImageEncodesAt640By400) {
  std::vector<std::uint8_t> cells(4000, 0x1F);
  decoded_png png = decode(platform::encode_png(640, 400, platform::render_text_screen(cells.data())));
  ASSERT_TRUE(png.ok);
  EXPECT_EQ(png.width, 640);
  EXPECT_EQ(png.height, 400);
  EXPECT_EQ(png.pixels, platform::render_text_screen(cells.data()));
}

}  // namespace
