// Test support: the checks that both fonts (the graphics kit's 8 x 8 and the
// text font's 8 x 16) must pass: a glyph of its own for every code, and box
// drawing, block and shade characters that join from cell to cell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace font_checks {

struct font {
  const char* name;
  std::size_t rows;                                // pixel rows of a glyph
  const std::uint8_t* (*glyph)(unsigned char c);   // the font's lookup
};

// The rows of code c, top row first.
std::vector<std::uint8_t> rows_of(const font& f, unsigned char c);

// No two of the 256 glyphs are equal except the blank ones (0, 32 and 255,
// which must be blank), and none is `placeholder`.
void expect_every_code_has_its_own_glyph(const font& f, const std::vector<std::uint8_t>& placeholder);

// For every box drawing and block character, and for the two halves of the
// integral sign: each edge of the cell holds what the character's table entry
// says it has there (nothing, a line reaching the edge, the whole edge, a
// half of it), and wherever two characters can stand side by side or one
// above the other with the same kind of line on the facing edges, their lit
// edge pixels meet exactly.
void expect_lines_and_blocks_join(const font& f);

// The three shades fill the cell with a pattern that repeats within it both
// ways, so that shaded cells side by side or stacked show no seam, lighting a
// quarter, a half and three quarters of the pixels.
void expect_shades_tile(const font& f);

}  // namespace font_checks
