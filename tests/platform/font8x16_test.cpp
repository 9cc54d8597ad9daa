// The text font: every code page 437 code has a glyph of its own, lines and
// blocks join, and a screen of all the printable codes looks as a person saw
// it (the golden tests/data/text/all_codes.png).
#include "platform/font8x16.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graph/frame_image.h"
#include "platform/cp437.h"
#include "platform/picture/text_picture.h"
#include "support/font_checks.h"

namespace {

const font_checks::font text_font{"8 x 16", 16, platform::text_font_glyph};

// The box the text screen once showed for every character the doubled 8 x 8
// font lacked.
const std::vector<std::uint8_t> old_placeholder_box = {0x00, 0x00, 0x00, 0x00, 0x7C, 0x7C, 0x44, 0x44,
                                                       0x44, 0x44, 0x44, 0x44, 0x7C, 0x7C, 0x00, 0x00};

TEST(Font8x16, EveryCodeHasAGlyphOfItsOwn) {
  font_checks::expect_every_code_has_its_own_glyph(text_font, old_placeholder_box);
}

TEST(Font8x16, LinesAndBlocksJoinFromCellToCell) { font_checks::expect_lines_and_blocks_join(text_font); }

TEST(Font8x16, ShadesTileWithoutSeams) { font_checks::expect_shades_tile(text_font); }

// ---------------------------------------------------------------------------
// The screen of every printable code
// ---------------------------------------------------------------------------

struct screen_cells {
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(4000, 0);

  // Writes code page 437 text at column, row (0-based) in attribute.
  void put(int column, int row, const std::string& text, std::uint8_t attribute) {
    for (char ch : text) {
      auto at = static_cast<std::size_t>((row * 80 + column++) * 2);
      bytes[at] = static_cast<std::uint8_t>(ch);
      bytes[at + 1] = attribute;
    }
  }
};

// Codes 0x20 to 0xFF, sixteen to a row with a space between them, each row
// labelled with its high digit; then frames and tiles of the joining
// characters, where a seam or a gap would show, in several colours.
screen_cells every_printable_code() {
  screen_cells s;
  for (std::size_t i = 0; i < 4000; i += 2) s.bytes[i + 1] = 0x07;
  s.put(2, 0, "Code page 437, 20 to FF"_cp, 0x0F);
  const char* digits = "0123456789ABCDEF";
  for (int high = 2; high < 16; ++high) {
    int row = high;
    s.put(1, row, std::string{digits[high], 'x'}, 0x0E);
    for (int low = 0; low < 16; ++low)
      s.put(5 + 2 * low, row, std::string(1, static_cast<char>(high * 16 + low)), 0x07);
  }
  const char* frames[] = {
      "┌─┬─┐ ╔═╦═╗ ╒═╤═╕ ╓─╥─╖ ░▒▓█ ▀▄ ▌▐ ⌠"_cp,
      "│ │ │ ║ ║ ║ │ │ │ ║ ║ ║ ░▒▓█ ▄▀ ▐▌ ⌡"_cp,
      "├─┼─┤ ╠═╬═╣ ╞═╪═╡ ╟─╫─╢ ░▒▓█ █▄ ▌█ ≡"_cp,
      "└─┴─┘ ╚═╩═╝ ╘═╧═╛ ╙─╨─╜ ░▒▓█ ▀█ █▐ ■"_cp,
  };
  for (int k = 0; k < 4; ++k) {
    s.put(40, 2 + k, frames[k], 0x1F);
    s.put(40, 7 + k, frames[k], 0x0A);
    s.put(40, 12 + k, frames[k], 0x74);
  }
  s.put(1, 17, "Äänestä! Ω≈3,14 αß: ½ ¼ ±½ £5 ¥9 ¿Qué? «ñ» ÇÉ ∞≥0 √x²"_cp, 0x0B);
  s.put(1, 19, "Piirrä jopa seitsemän funktion kuvaajat samaan koordinaatistoon."_cp, 0x0F);
  s.put(1, 21, " Näytä kuvaajat "_cp, 0x70);
  s.put(20, 21, " f(0) ei ole määritelty "_cp, 0x4E);
  return s;
}

TEST(Font8x16, AScreenOfEveryPrintableCodeMatchesItsGolden) {
  screen_cells screen = every_printable_code();
  graph_test::frame_image got{platform::TEXT_PICTURE_WIDTH, platform::TEXT_PICTURE_HEIGHT,
                              platform::render_text_screen(screen.bytes.data())};
  graph_test::expect_matches_golden(got, "all_codes", "text");
}

}  // namespace
