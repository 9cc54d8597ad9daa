// Fonts written as pictures: each glyph is drawn in the source as rows of 'X'
// (a lit pixel) and '.' (a dark one), eight glyphs side by side in a band, one
// string per pixel row, and turned into bit rows at compile time, so a person
// can see and mend the glyphs and a malformed picture stops the build.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform::font_sheet {

template <std::size_t Rows>
using glyph = std::array<std::uint8_t, Rows>;

inline constexpr std::size_t GLYPHS_PER_BAND = 8;
// Eight pictures of eight pixels with a space between each two.
inline constexpr std::size_t BAND_ROW_LENGTH = GLYPHS_PER_BAND * 9 - 1;

constexpr std::size_t length_of(const char* s) {
  std::size_t n = 0;
  while (s[n] != '\0') ++n;
  return n;
}

// The row of picture `index` in one row of a band; bit 7 is the leftmost pixel.
constexpr std::uint8_t picture_row(const char* band_row, std::size_t index) {
  if (length_of(band_row) != BAND_ROW_LENGTH) throw "a band row of the font has the wrong length";
  std::uint8_t bits = 0;
  for (std::size_t column = 0; column < 8; ++column) {
    char pixel = band_row[index * 9 + column];
    if (pixel != 'X' && pixel != '.') throw "a font picture holds something other than X and .";
    if (pixel == 'X') bits = static_cast<std::uint8_t>(bits | (0x80 >> column));
  }
  return bits;
}

// Every picture of a sheet of glyphs `Rows` pixels high, counted across its
// bands; a sheet that does not fill its last band stops the build.
template <std::size_t Rows, std::size_t Count, std::size_t SheetRows>
constexpr std::array<glyph<Rows>, Count> pictures(const char* const (&sheet)[SheetRows]) {
  static_assert(SheetRows == Count / GLYPHS_PER_BAND * Rows && Count % GLYPHS_PER_BAND == 0,
                "a font sheet holds whole bands of its glyphs");
  std::array<glyph<Rows>, Count> glyphs{};
  for (std::size_t index = 0; index < Count; ++index) {
    std::size_t band = index / GLYPHS_PER_BAND;
    for (std::size_t row = 0; row < Rows; ++row)
      glyphs[index][row] = picture_row(sheet[band * Rows + row], index % GLYPHS_PER_BAND);
  }
  return glyphs;
}

}  // namespace platform::font_sheet
