// The built-in 8 x 8 font, drawn here as pictures so that a person can see
// and mend the glyphs: 'X' is a lit pixel, '.' a dark one. Each sheet sets its
// glyphs side by side, eight to a band, one string per pixel row.
//
// Capitals and digits stand on rows 0 to 6 and columns 1 to 5, lower case has
// its x-height on rows 2 to 6 and descenders on row 7. Column 7 stays dark so
// that neighbouring characters never touch, except in '_', whose run of
// underscores should read as one line.
#include "platform/font8x8.h"

#include <array>
#include <cstddef>

namespace platform {

namespace {

using glyph = std::array<std::uint8_t, 8>;

constexpr int GLYPH_ROWS = 8;
constexpr int GLYPHS_PER_BAND = 8;
// Eight pictures of eight pixels with a space between each two.
constexpr std::size_t BAND_ROW_LENGTH = GLYPHS_PER_BAND * 9 - 1;

// Printable ASCII from ' ' (32) to '~' (126), and in 127's place the box that
// stands for every character the font does not have.
constexpr const char* ascii_sheet[] = {
    // ' '      '!'      '"'      '#'      '$'      '%'      '&'      '\''
    "........ ...X.... ..X.X... .X...X.. ...X.... .XX..... ..XX.... ...X....",
    "........ ...X.... ..X.X... .X...X.. ..XXXX.. .XX..X.. .X..X... ...X....",
    "........ ...X.... ..X.X... XXXXXXX. .X.X.... ....X... .X..X... ..X.....",
    "........ ...X.... ........ .X...X.. ..XXX... ...X.... ..XX.... ........",
    "........ ...X.... ........ XXXXXXX. ...X.X.. ..X..... .X..X.X. ........",
    "........ ........ ........ .X...X.. .XXXX... .X..XX.. .X...X.. ........",
    "........ ...X.... ........ .X...X.. ...X.... .....XX. ..XXX.X. ........",
    "........ ........ ........ ........ ........ ........ ........ ........",

    // '('      ')'      '*'      '+'      ','      '-'      '.'      '/'
    "....X... ..X..... ........ ........ ........ ........ ........ ........",
    "...X.... ...X.... .X...X.. ...X.... ........ ........ ........ .....X..",
    "..X..... ....X... ..X.X... ...X.... ........ ........ ........ ....X...",
    "..X..... ....X... .XXXXX.. .XXXXX.. ........ .XXXXX.. ........ ...X....",
    "..X..... ....X... ..X.X... ...X.... ........ ........ ........ ..X.....",
    "...X.... ...X.... .X...X.. ...X.... ..XX.... ........ ..XX.... .X......",
    "....X... ..X..... ........ ........ ...X.... ........ ..XX.... ........",
    "........ ........ ........ ........ ..X..... ........ ........ ........",

    // '0'      '1'      '2'      '3'      '4'      '5'      '6'      '7'
    "..XXX... ...X.... ..XXX... ..XXX... ....X... .XXXXX.. ...XX... .XXXXX..",
    ".X...X.. ..XX.... .X...X.. .X...X.. ...XX... .X...... ..X..... .....X..",
    ".X..XX.. .X.X.... .....X.. .....X.. ..X.X... .XXXX... .X...... ....X...",
    ".X.X.X.. ...X.... ....X... ...XX... .X..X... .....X.. .XXXX... ...X....",
    ".XX..X.. ...X.... ...X.... .....X.. .XXXXX.. .....X.. .X...X.. ..X.....",
    ".X...X.. ...X.... ..X..... .X...X.. ....X... .X...X.. .X...X.. ..X.....",
    "..XXX... .XXXXX.. .XXXXX.. ..XXX... ....X... ..XXX... ..XXX... ..X.....",
    "........ ........ ........ ........ ........ ........ ........ ........",

    // '8'      '9'      ':'      ';'      '<'      '='      '>'      '?'
    "..XXX... ..XXX... ........ ........ ....X... ........ .X...... ..XXX...",
    ".X...X.. .X...X.. ..XX.... ..XX.... ...X.... ........ ..X..... .X...X..",
    ".X...X.. .X...X.. ..XX.... ..XX.... ..X..... .XXXXX.. ...X.... .....X..",
    "..XXX... ..XXXX.. ........ ........ .X...... ........ ....X... ....X...",
    ".X...X.. .....X.. ........ ........ ..X..... .XXXXX.. ...X.... ...X....",
    ".X...X.. ....X... ..XX.... ..XX.... ...X.... ........ ..X..... ........",
    "..XXX... ..XX.... ..XX.... ...X.... ....X... ........ .X...... ...X....",
    "........ ........ ........ ..X..... ........ ........ ........ ........",

    // '@'      'A'      'B'      'C'      'D'      'E'      'F'      'G'
    "..XXX... ...X.... .XXXX... ..XXX... .XXX.... .XXXXX.. .XXXXX.. ..XXX...",
    ".X...X.. ..X.X... .X...X.. .X...X.. .X..X... .X...... .X...... .X...X..",
    ".X.XXX.. .X...X.. .X...X.. .X...... .X...X.. .X...... .X...... .X......",
    ".X.X.X.. .X...X.. .XXXX... .X...... .X...X.. .XXXX... .XXXX... .X.XXX..",
    ".X.XXX.. .XXXXX.. .X...X.. .X...... .X...X.. .X...... .X...... .X...X..",
    ".X...... .X...X.. .X...X.. .X...X.. .X..X... .X...... .X...... .X...X..",
    "..XXXX.. .X...X.. .XXXX... ..XXX... .XXX.... .XXXXX.. .X...... ..XXXX..",
    "........ ........ ........ ........ ........ ........ ........ ........",

    // 'H'      'I'      'J'      'K'      'L'      'M'      'N'      'O'
    ".X...X.. ..XXX... ...XXX.. .X...X.. .X...... .X...X.. .X...X.. ..XXX...",
    ".X...X.. ...X.... ....X... .X..X... .X...... .XX.XX.. .X...X.. .X...X..",
    ".X...X.. ...X.... ....X... .X.X.... .X...... .X.X.X.. .XX..X.. .X...X..",
    ".XXXXX.. ...X.... ....X... .XX..... .X...... .X.X.X.. .X.X.X.. .X...X..",
    ".X...X.. ...X.... ....X... .X.X.... .X...... .X...X.. .X..XX.. .X...X..",
    ".X...X.. ...X.... .X..X... .X..X... .X...... .X...X.. .X...X.. .X...X..",
    ".X...X.. ..XXX... ..XX.... .X...X.. .XXXXX.. .X...X.. .X...X.. ..XXX...",
    "........ ........ ........ ........ ........ ........ ........ ........",

    // 'P'      'Q'      'R'      'S'      'T'      'U'      'V'      'W'
    ".XXXX... ..XXX... .XXXX... ..XXXX.. .XXXXX.. .X...X.. .X...X.. .X...X..",
    ".X...X.. .X...X.. .X...X.. .X...... ...X.... .X...X.. .X...X.. .X...X..",
    ".X...X.. .X...X.. .X...X.. .X...... ...X.... .X...X.. .X...X.. .X...X..",
    ".XXXX... .X...X.. .XXXX... ..XXX... ...X.... .X...X.. .X...X.. .X.X.X..",
    ".X...... .X.X.X.. .X.X.... .....X.. ...X.... .X...X.. .X...X.. .X.X.X..",
    ".X...... .X..X... .X..X... .....X.. ...X.... .X...X.. ..X.X... .X.X.X..",
    ".X...... ..XX.X.. .X...X.. .XXXX... ...X.... ..XXX... ...X.... ..X.X...",
    "........ ........ ........ ........ ........ ........ ........ ........",

    // 'X'      'Y'      'Z'      '['      '\'      ']'      '^'      '_'
    ".X...X.. .X...X.. .XXXXX.. ..XXX... ........ ..XXX... ...X.... ........",
    ".X...X.. .X...X.. .....X.. ..X..... .X...... ....X... ..X.X... ........",
    "..X.X... ..X.X... ....X... ..X..... ..X..... ....X... .X...X.. ........",
    "...X.... ...X.... ...X.... ..X..... ...X.... ....X... ........ ........",
    "..X.X... ...X.... ..X..... ..X..... ....X... ....X... ........ ........",
    ".X...X.. ...X.... .X...... ..X..... .....X.. ....X... ........ ........",
    ".X...X.. ...X.... .XXXXX.. ..XXX... ........ ..XXX... ........ ........",
    "........ ........ ........ ........ ........ ........ ........ XXXXXXXX",

    // '`'      'a'      'b'      'c'      'd'      'e'      'f'      'g'
    "..X..... ........ .X...... ........ .....X.. ........ ...XX... ........",
    "...X.... ........ .X...... ........ .....X.. ........ ..X..X.. ........",
    "........ ..XXX... .XXXX... ..XXXX.. ..XXXX.. ..XXX... ..X..... ..XXXX..",
    "........ .....X.. .X...X.. .X...... .X...X.. .X...X.. .XXXX... .X...X..",
    "........ ..XXXX.. .X...X.. .X...... .X...X.. .XXXXX.. ..X..... .X...X..",
    "........ .X...X.. .X...X.. .X...... .X...X.. .X...... ..X..... ..XXXX..",
    "........ ..XXXX.. .XXXX... ..XXXX.. ..XXXX.. ..XXXX.. ..X..... .....X..",
    "........ ........ ........ ........ ........ ........ ........ ..XXX...",

    // 'h'      'i'      'j'      'k'      'l'      'm'      'n'      'o'
    ".X...... ...X.... ....X... .X...... ..XX.... ........ ........ ........",
    ".X...... ........ ........ .X...... ...X.... ........ ........ ........",
    ".XXXX... ..XX.... ...XX... .X..X... ...X.... .XX.X... .XXXX... ..XXX...",
    ".X...X.. ...X.... ....X... .X.X.... ...X.... .X.X.X.. .X...X.. .X...X..",
    ".X...X.. ...X.... ....X... .XX..... ...X.... .X.X.X.. .X...X.. .X...X..",
    ".X...X.. ...X.... ....X... .X.X.... ...X.... .X.X.X.. .X...X.. .X...X..",
    ".X...X.. ..XXX... .X..X... .X..X... ..XXX... .X...X.. .X...X.. ..XXX...",
    "........ ........ ..XX.... ........ ........ ........ ........ ........",

    // 'p'      'q'      'r'      's'      't'      'u'      'v'      'w'
    "........ ........ ........ ........ ..X..... ........ ........ ........",
    "........ ........ ........ ........ ..X..... ........ ........ ........",
    ".XXXX... ..XXXX.. .X.XX... ..XXXX.. .XXXX... .X...X.. .X...X.. .X...X..",
    ".X...X.. .X...X.. .XX..X.. .X...... ..X..... .X...X.. .X...X.. .X...X..",
    ".X...X.. .X...X.. .X...... ..XXX... ..X..... .X...X.. .X...X.. .X.X.X..",
    ".XXXX... ..XXXX.. .X...... .....X.. ..X..X.. .X..XX.. ..X.X... .X.X.X..",
    ".X...... .....X.. .X...... .XXXX... ...XX... ..XX.X.. ...X.... ..X.X...",
    ".X...... .....X.. ........ ........ ........ ........ ........ ........",

    // 'x'      'y'      'z'      '{'      '|'      '}'      '~'      box
    "........ ........ ........ ....X... ...X.... ..X..... ........ ........",
    "........ ........ ........ ...X.... ...X.... ...X.... ........ ........",
    ".X...X.. .X...X.. .XXXXX.. ...X.... ...X.... ...X.... ..XX..X. .XXXXX..",
    "..X.X... .X...X.. ....X... ..X..... ...X.... ....X... .X..XX.. .X...X..",
    "...X.... .X...X.. ...X.... ...X.... ...X.... ...X.... ........ .X...X..",
    "..X.X... ..XXXX.. ..X..... ...X.... ...X.... ...X.... ........ .X...X..",
    ".X...X.. .....X.. .XXXXX.. ....X... ...X.... ..X..... ........ .XXXXX..",
    "........ ..XXX... ........ ........ ........ ........ ........ ........",
};

// The letters of Finnish and Swedish texts beyond ASCII, and the two accented
// letters of loan words, in the order of letter_codes.
constexpr const char* letters_sheet[] = {
    // 'ä'      'ö'      'å'      'Ä'      'Ö'      'Å'      'é'      'ü'
    "..X.X... ..X.X... ..XXX... .X...X.. .X...X.. ..XXX... ....X... ..X.X...",
    "........ ........ ..X.X... ...X.... ..XXX... ..X.X... ...X.... ........",
    "..XXX... ..XXX... ..XXX... ..X.X... .X...X.. ..XXX... ..XXX... .X...X..",
    ".....X.. .X...X.. .....X.. .X...X.. .X...X.. .X...X.. .X...X.. .X...X..",
    "..XXXX.. .X...X.. ..XXXX.. .XXXXX.. .X...X.. .XXXXX.. .XXXXX.. .X...X..",
    ".X...X.. .X...X.. .X...X.. .X...X.. .X...X.. .X...X.. .X...... .X..XX..",
    "..XXXX.. ..XXX... ..XXXX.. .X...X.. ..XXX... .X...X.. ..XXXX.. ..XX.X..",
    "........ ........ ........ ........ ........ ........ ........ ........",
};

// Code page 437 bytes of the pictures of letters_sheet.
constexpr unsigned char letter_codes[] = {132, 148, 134, 142, 153, 143, 130, 129};

constexpr std::size_t ASCII_FIRST = 32;
constexpr std::size_t BOX_CODE = 127;

static_assert(std::size(ascii_sheet) == (BOX_CODE - ASCII_FIRST + 1) / GLYPHS_PER_BAND * GLYPH_ROWS);
static_assert(std::size(letters_sheet) == GLYPH_ROWS);
static_assert(std::size(letter_codes) == GLYPHS_PER_BAND);

constexpr std::size_t length_of(const char* s) {
  std::size_t n = 0;
  while (s[n] != '\0') ++n;
  return n;
}

// Row `row` of picture `index` of a band; a malformed sheet stops the build.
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

// Picture number `index` of a sheet (counted across its bands).
template <std::size_t Rows>
constexpr glyph picture(const char* const (&sheet)[Rows], std::size_t index) {
  glyph g{};
  std::size_t band = index / GLYPHS_PER_BAND;
  for (std::size_t row = 0; row < GLYPH_ROWS; ++row)
    g[row] = picture_row(sheet[band * GLYPH_ROWS + row], index % GLYPHS_PER_BAND);
  return g;
}

constexpr std::array<glyph, 256> build_font() {
  std::array<glyph, 256> font{};
  const glyph box = picture(ascii_sheet, BOX_CODE - ASCII_FIRST);
  for (glyph& g : font) g = box;
  for (std::size_t code = ASCII_FIRST; code < BOX_CODE; ++code)
    font[code] = picture(ascii_sheet, code - ASCII_FIRST);
  for (std::size_t i = 0; i < std::size(letter_codes); ++i)
    font[letter_codes[i]] = picture(letters_sheet, i);
  // The PC shows byte 0 and the no-break space 255 as blanks, and blank cells
  // of the text screen may hold either.
  font[0] = glyph{};
  font[255] = glyph{};
  return font;
}

constexpr std::array<glyph, 256> font = build_font();

}  // namespace

const std::uint8_t* font_glyph(unsigned char c) { return font[c].data(); }

const std::uint8_t* missing_glyph() { return font[BOX_CODE].data(); }

}  // namespace platform
