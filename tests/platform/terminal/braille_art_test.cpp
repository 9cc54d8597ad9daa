// Braille art: dots lit by any lit pixel, cell colours by majority, and the
// text a terminal emulator shows for it.
#include "platform/terminal/braille_art.h"

#include <gtest/gtest.h>

#include <vector>

#include "emulator.h"
#include "platform/picture/png_image.h"

namespace {

TEST(BrailleArt, EachPixelLightsItsOwnDot) {
  // One pixel per dot: a 2 x 4 image is one cell.
  struct DotCase {
    int x, y;
    std::uint8_t bit;
  };
  const DotCase cases[] = {{0, 0, 0x01}, {0, 1, 0x02}, {0, 2, 0x04}, {1, 0, 0x08},
                           {1, 1, 0x10}, {1, 2, 0x20}, {0, 3, 0x40}, {1, 3, 0x80}};
  for (const DotCase& c : cases) {
    std::vector<std::uint8_t> pixels(8, 0);
    pixels[static_cast<std::size_t>(c.y * 2 + c.x)] = 13;
    std::vector<platform::braille_cell> cells = platform::braille_cells(pixels, 2, 4, {2, 4});
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].dots, c.bit) << "pixel " << c.x << ", " << c.y;
    EXPECT_EQ(cells[0].colour, 13);
  }
}

TEST(BrailleArt, OnePixelLinesLightEveryCellTheyCross) {
  std::vector<std::uint8_t> pixels(640 * 480, 0);
  for (int x = 0; x < 640; ++x) pixels[300 * 640 + x] = 11;
  std::vector<platform::braille_cell> cells = platform::braille_cells(pixels, 640, 480, {128, 96});
  ASSERT_EQ(cells.size(), 64u * 24u);
  int dot_row = 300 / 5;  // blocks of 5 x 5 pixels
  for (int column = 0; column < 64; ++column) {
    const platform::braille_cell& cell = cells[static_cast<std::size_t>(dot_row / 4 * 64 + column)];
    EXPECT_EQ(cell.dots, dot_row % 4 == 3 ? 0xC0 : (0x09 << (dot_row % 4))) << "column " << column;
    EXPECT_EQ(cell.colour, 11);
  }
  int lit_cells = 0;
  for (const platform::braille_cell& cell : cells) lit_cells += cell.dots != 0;
  EXPECT_EQ(lit_cells, 64);
}

TEST(BrailleArt, CellTakesTheColourOfMostOfItsLitPixels) {
  // A cell of 4 x 8 pixels (dots of 2 x 2): three pixels of 9 in one dot,
  // four of 12 spread over four dots; and in a second cell a tie.
  std::vector<std::uint8_t> pixels(8 * 8, 0);
  auto at = [&](int x, int y) -> std::uint8_t& { return pixels[static_cast<std::size_t>(y * 8 + x)]; };
  at(0, 0) = at(1, 0) = at(0, 1) = 9;
  at(3, 2) = at(2, 4) = at(3, 6) = at(2, 7) = 12;
  at(4, 0) = at(5, 5) = 14;
  at(6, 3) = at(7, 7) = 2;
  std::vector<platform::braille_cell> cells = platform::braille_cells(pixels, 8, 8, {4, 4});
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0].colour, 12) << "counted by pixels, not by dots";
  EXPECT_EQ(cells[0].dots, 0x01 | 0x10 | 0x20 | 0x80);
  EXPECT_EQ(cells[1].colour, 2) << "the lower colour of a tie";
}

TEST(BrailleArt, TerminalShowsThePatternsInTheirColours) {
  std::vector<platform::braille_cell> cells = {{0x01, 9}, {0x00, 0}, {0xFF, 12}, {0x47, 9}, {0x80, 15}, {0, 0}};
  std::string out;
  platform::append_braille_art(cells, 3, platform::colour_depth::direct, out);
  emulator::terminal t(25, 80);
  t.feed("xxx\r\nxxx");  // what was there before is covered
  t.feed(out);
  for (int i = 0; i < 6; ++i) {
    int row = i / 3, column = i % 3;
    const platform::braille_cell& c = cells[static_cast<std::size_t>(i)];
    std::uint32_t shown = t.cell(row, column).chars[0];
    EXPECT_EQ(shown, c.dots == 0 ? U' ' : 0x2800u + c.dots) << "cell " << i;
    if (c.dots != 0) {
      EXPECT_EQ(t.colour(row, column, false), platform::ega_palette[c.colour]) << "cell " << i;
    }
    EXPECT_EQ(t.colour(row, column, true), 0) << "black behind cell " << i;
  }
}

}  // namespace
