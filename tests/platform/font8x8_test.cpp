// The graphics kit's built-in font: every code page 437 code has a glyph of its
// own, lines and blocks join, and the marked letters sit on their codes.
#include "platform/font8x8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "support/font_checks.h"

namespace {

const font_checks::font kit_font{"8 x 8", 8, platform::font_glyph};

std::vector<std::uint8_t> rows_of(unsigned char c) { return font_checks::rows_of(kit_font, c); }

// The small box that the font once showed for every character it lacked.
const std::vector<std::uint8_t> old_placeholder_box = {0x00, 0x00, 0x7C, 0x44, 0x44, 0x44, 0x7C, 0x00};

TEST(Font8x8, EveryCodeHasAGlyphOfItsOwn) {
  font_checks::expect_every_code_has_its_own_glyph(kit_font, old_placeholder_box);
}

TEST(Font8x8, LinesAndBlocksJoinFromCellToCell) { font_checks::expect_lines_and_blocks_join(kit_font); }

TEST(Font8x8, ShadesTileWithoutSeams) { font_checks::expect_shades_tile(kit_font); }

// The letters with a mark over them: code page 437 code and the letter each is
// marked from.
struct marked_letter {
  const char* name;
  unsigned char code;
  char base;
};
const marked_letter marked[] = {
    {"ä", 132, 'a'}, {"ö", 148, 'o'}, {"å", 134, 'a'}, {"Ä", 142, 'A'}, {"Ö", 153, 'O'}, {"Å", 143, 'A'},
    {"é", 130, 'e'}, {"ü", 129, 'u'}, {"â", 131, 'a'}, {"à", 133, 'a'}, {"ê", 136, 'e'}, {"ë", 137, 'e'},
    {"è", 138, 'e'}, {"ï", 139, 'i'}, {"î", 140, 'i'}, {"ì", 141, 'i'}, {"É", 144, 'E'}, {"ô", 147, 'o'},
    {"ò", 149, 'o'}, {"û", 150, 'u'}, {"ù", 151, 'u'}, {"ÿ", 152, 'y'}, {"Ü", 154, 'U'}, {"á", 160, 'a'},
    {"í", 161, 'i'}, {"ó", 162, 'o'}, {"ú", 163, 'u'}, {"ñ", 164, 'n'}, {"Ñ", 165, 'N'},
};

// A marked letter keeps the lower half of the letter it is marked from and
// carries its mark on the top row, so a letter on the wrong code shows.
TEST(Font8x8, MarkedLettersStandOnTheirBaseLetters) {
  for (const marked_letter& l : marked) {
    std::vector<std::uint8_t> letter = rows_of(l.code), base = rows_of(static_cast<unsigned char>(l.base));
    EXPECT_TRUE(std::equal(letter.begin() + 4, letter.end(), base.begin() + 4)) << l.name;
    EXPECT_NE(letter[0], 0) << l.name;
    EXPECT_NE(letter, base) << l.name;
  }
}

// Column 7 stays dark so that characters side by side never run together;
// only the characters made to join do not: the underscore, the lines, blocks
// and shades, and the inverse bullet and circle, which fill their cells.
TEST(Font8x8, NeighbouringCharactersNeverTouch) {
  for (int c = 0; c < 256; ++c) {
    if (c == '_' || c == 8 || c == 10 || (c >= 0xB0 && c <= 0xDF)) continue;
    for (std::uint8_t row : rows_of(static_cast<unsigned char>(c))) EXPECT_EQ(row & 0x01, 0) << "code " << c;
  }
}

}  // namespace
