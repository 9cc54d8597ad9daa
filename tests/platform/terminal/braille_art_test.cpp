// Braille art: dots lit by any lit pixel, cell colours by majority, and the
// text a terminal emulator shows for it.
#include "platform/terminal/braille_art.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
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

TEST(BrailleArt, LonePixelsAreToldFromLines) {
  struct LoneCase {
    const char* name;
    std::vector<std::pair<int, int>> lit;  // pixels of colour 7 in an 8 x 8 image, one cell of 4 x 2 dots
    bool lone;
  };
  const LoneCase cases[] = {
      {"one pixel", {{3, 3}}, true},
      {"two apart", {{0, 0}, {5, 6}}, true},
      {"two side by side", {{3, 3}, {4, 3}}, false},
      {"two corner to corner", {{3, 3}, {4, 4}}, false},
      {"a short line", {{1, 5}, {2, 5}, {3, 5}, {4, 5}}, false},
      {"nothing lit", {}, false},
  };
  for (const LoneCase& c : cases) {
    std::vector<std::uint8_t> pixels(64, 0);
    for (auto [x, y] : c.lit) pixels[static_cast<std::size_t>(y * 8 + x)] = 7;
    std::vector<platform::braille_cell> cells = platform::braille_cells(pixels, 8, 8, {2, 4});
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].lone_pixels, c.lone) << c.name;
  }
  // A dot next to a lit pixel of the neighbouring cell is no lone one either.
  std::vector<std::uint8_t> pixels(64, 0);
  pixels[3 * 8 + 3] = 7;
  pixels[3 * 8 + 4] = 12;
  std::vector<platform::braille_cell> cells = platform::braille_cells(pixels, 8, 8, {4, 4});
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_FALSE(cells[0].lone_pixels);
  EXPECT_FALSE(cells[1].lone_pixels);
}

TEST(BrailleArt, PlainCellsShowLinesAsHashesLoneDotsAsPointsAndTextAsItself) {
  std::vector<platform::braille_cell> cells = {
      {0x47, 15},               // a line: #
      {0x01, 7, true},          // a lone dot above: .
      {0x40, 7, true},          // a lone dot below: .
      {0x09 | 0x40, 7, true},   // lone dots above and below: :
      {0x00, 7, false, '8'},    // a label's character over nothing
      {0xFF, 7, false, '-'},    // ... and over a line
      {0x00, 0},                // nothing: a space
  };
  std::string out;
  platform::append_braille_art(cells, 7, platform::colour_depth::direct, out, true);
  emulator::terminal t(25, 80);
  t.feed(out);
  EXPECT_EQ(t.row_text(0, 0, 7), "#..:8- ");
  for (int column : {1, 3, 4, 5}) EXPECT_EQ(t.colour(0, column, false), platform::ega_palette[7]) << column;
  EXPECT_EQ(t.colour(0, 0, false), platform::ega_palette[15]);
  std::string braille;
  platform::append_braille_art(cells, 7, platform::colour_depth::direct, braille, false);
  emulator::terminal u(25, 80);
  u.feed(braille);
  EXPECT_EQ(u.cell(0, 1).chars[0], 0x2801u) << "braille shows the dot as it is";
  EXPECT_EQ(u.cell(0, 4).chars[0], static_cast<std::uint32_t>('8'));
  EXPECT_EQ(u.cell(0, 5).chars[0], static_cast<std::uint32_t>('-'));
}

// The graph's texts in the cells where they stand: a grid of one cell per
// 2 x 4 pixels, so that a text of 8 x 8 pixel characters spans four cells
// a character and shows in fewer.
TEST(BrailleArt, GraphTextsStandInTheirCellsByTheirJustification) {
  platform::framebuffer_state frame;
  frame.width = 64;
  frame.height = 48;
  frame.pixels.assign(64 * 48, 0);
  for (int x = 0; x < 64; ++x) frame.pixels[static_cast<std::size_t>(20 * 64 + x)] = 7;  // an axis on row 20
  auto label = [&](int left, int top, const char* text, int justification) {
    for (int k = 0; text[k] != '\0'; ++k)
      for (int y = top; y < top + 8; ++y)
        for (int x = left + 8 * k + 1; x < left + 8 * k + 7; x += 2) frame.pixels[static_cast<std::size_t>(y * 64 + x)] = 7;
    frame.texts.push_back({left, top, text, 7, justification});
  };
  label(0, 24, "-8", 0);   // left-justified at the left edge: cells 0 and 1 of 32
  label(48, 24, "8", 2);   // right-justified at column 55: ends in cell 27
  label(24, 36, "12", 1);  // centred on column 32: cells 15 and 16
  frame.pixels[static_cast<std::size_t>(39 * 64 + 30)] = 12;  // a curve's pixel over the last label
  std::vector<platform::braille_cell> cells = platform::graph_cells(frame, {64, 48});
  auto cell = [&](int column, int row) { return cells[static_cast<std::size_t>(row * 32 + column)]; };
  auto row_text = [&](int row) {
    std::string text;
    for (int column = 0; column < 32; ++column)
      text += cell(column, row).text != 0 ? cell(column, row).text : cell(column, row).dots != 0 ? '*' : ' ';
    return text;
  };
  // The boxes of the first two labels cover cell rows 6 and 7, the last's 9 and 10.
  EXPECT_EQ(row_text(6), std::string(32, ' ')) << "the labels' strokes left no dots behind";
  EXPECT_EQ(row_text(7), "-8                         8    ");
  EXPECT_EQ(row_text(9), "               *                ") << "the curve's pixel drawn over a label stays";
  EXPECT_EQ(row_text(10), "               12               ");
  EXPECT_EQ(cell(0, 7).colour, 7);
  EXPECT_EQ(cell(3, 5).dots, 0x01 | 0x08) << "the axis's cells are as before";
  // The same frame without its texts shows the strokes as dots.
  frame.texts.clear();
  EXPECT_NE(platform::graph_cells(frame, {64, 48})[7 * 32].dots, 0);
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
