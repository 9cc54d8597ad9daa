// The built-in font: every character it has is its own, everything else is
// the box, and the marked letters sit on their code page 437 codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/font8x8.h"

namespace {

using glyph_rows = std::vector<std::uint8_t>;

glyph_rows rows_of(unsigned char c) {
  const std::uint8_t* g = platform::font_glyph(c);
  return {g, g + 8};
}

glyph_rows box() {
  const std::uint8_t* g = platform::missing_glyph();
  return {g, g + 8};
}

bool blank(const glyph_rows& rows) {
  return std::all_of(rows.begin(), rows.end(), [](std::uint8_t r) { return r == 0; });
}

// The eight letters beyond ASCII: code page 437 code and the letter each is
// marked from.
struct marked_letter {
  const char* name;
  unsigned char code;
  char base;
};
const marked_letter marked[] = {{"ä", 132, 'a'}, {"ö", 148, 'o'}, {"å", 134, 'a'}, {"Ä", 142, 'A'},
                                {"Ö", 153, 'O'}, {"Å", 143, 'A'}, {"é", 130, 'e'}, {"ü", 129, 'u'}};

bool is_marked(int code) {
  return std::any_of(std::begin(marked), std::end(marked), [code](const marked_letter& l) { return l.code == code; });
}

std::vector<int> drawn_codes() {
  std::vector<int> codes;
  for (int c = '!'; c <= '~'; ++c) codes.push_back(c);
  for (const marked_letter& l : marked) codes.push_back(l.code);
  return codes;
}

TEST(Font8x8, EveryDrawnCharacterIsItsOwnAndNotTheBox) {
  ASSERT_FALSE(blank(box()));
  std::vector<int> codes = drawn_codes();
  for (std::size_t i = 0; i < codes.size(); ++i) {
    auto c = static_cast<unsigned char>(codes[i]);
    EXPECT_FALSE(blank(rows_of(c))) << "code " << codes[i];
    EXPECT_NE(rows_of(c), box()) << "code " << codes[i];
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_NE(rows_of(c), rows_of(static_cast<unsigned char>(codes[j]))) << "codes " << codes[j] << " and " << codes[i];
  }
}

TEST(Font8x8, EveryOtherCharacterIsTheBoxAndTheBlanksAreBlank) {
  for (int c = 0; c < 256; ++c) {
    bool drawn = (c >= '!' && c <= '~') || is_marked(c);
    bool blank_on_the_pc = c == 0 || c == ' ' || c == 255;
    auto code = static_cast<unsigned char>(c);
    if (blank_on_the_pc) {
      EXPECT_TRUE(blank(rows_of(code))) << "code " << c;
    } else if (!drawn) {
      EXPECT_EQ(rows_of(code), box()) << "code " << c;
    }
  }
}

// A marked letter keeps the lower half of the letter it is marked from and
// carries its mark on the top row, so a letter on the wrong code shows.
TEST(Font8x8, MarkedLettersStandOnTheirBaseLetters) {
  for (const marked_letter& l : marked) {
    glyph_rows letter = rows_of(l.code), base = rows_of(static_cast<unsigned char>(l.base));
    EXPECT_TRUE(std::equal(letter.begin() + 4, letter.end(), base.begin() + 4)) << l.name;
    EXPECT_NE(letter[0], 0) << l.name;
    EXPECT_NE(letter, base) << l.name;
  }
}

// Column 7 stays dark so that characters side by side never run together;
// only the underscore joins its neighbours.
TEST(Font8x8, NeighbouringCharactersNeverTouch) {
  for (int c : drawn_codes()) {
    if (c == '_') continue;
    for (std::uint8_t row : rows_of(static_cast<unsigned char>(c))) EXPECT_EQ(row & 0x01, 0) << "code " << c;
  }
}

}  // namespace
