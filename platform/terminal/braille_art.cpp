// Braille art.
#include "platform/terminal/braille_art.h"

namespace platform {

namespace {

// The bit of the dot in column dx (0, 1) and row dy (0 to 3) of a cell.
constexpr std::uint8_t dot_bits[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

// Three-byte UTF-8: U+2809 becomes E2 A0 89. A smaller c would come out as an overlong, invalid
// sequence.
void append_code_point(std::string& out, char32_t c) {  // U+0800 to U+FFFF
  out += static_cast<char>(0xE0 | (c >> 12));
  out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out += static_cast<char>(0x80 | (c & 0x3F));
}

// Counts the colours of the block behind one dot; true when any is lit.
bool count_block(const std::vector<std::uint8_t>& pixels, int width, block_span rows, block_span cols,
                 int (&counts)[16]) {
  bool lit = false;
  for (int y = rows.first; y < rows.last; ++y) {
    const std::uint8_t* row = pixels.data() + static_cast<std::size_t>(y) * width;
    for (int x = cols.first; x < cols.last; ++x) {
      int colour = row[x] & 15;
      ++counts[colour];
      // No early return once a lit pixel is found: the caller needs the whole block in counts to
      // choose the cell's colour.
      lit = lit || colour != 0;
    }
  }
  return lit;
}

}  // namespace

std::vector<braille_cell> braille_cells(const std::vector<std::uint8_t>& pixels, int width, int height,
                                        pixel_size dots) {
  // Rounded up, so leftover dots still get a cell: 5 x 5 dots take 3 columns and 2 rows.
  int columns = (dots.width + 1) / 2, rows = (dots.height + 3) / 4;
  std::vector<braille_cell> cells(static_cast<std::size_t>(columns) * rows);
  // Column spans are the same for every dot row, so they are worked out once here.
  std::vector<block_span> spans(static_cast<std::size_t>(dots.width));
  for (int x = 0; x < dots.width; ++x) spans[static_cast<std::size_t>(x)] = block_of(x, dots.width, width);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      // One tally for all the cell's dots, up to eight, unlit pixels included, because a cell has
      // a single colour.
      int counts[16] = {};
      braille_cell& cell = cells[static_cast<std::size_t>(row) * columns + column];
      // Dots past the edge of the grid are skipped and their bits stay clear.
      for (int dy = 0; dy < 4 && row * 4 + dy < dots.height; ++dy) {
        block_span span_y = block_of(row * 4 + dy, dots.height, height);
        for (int dx = 0; dx < 2 && column * 2 + dx < dots.width; ++dx)
          if (count_block(pixels, width, span_y, spans[static_cast<std::size_t>(column * 2 + dx)], counts))
            cell.dots |= dot_bits[dy][dx];
      }
      cell.colour = static_cast<std::uint8_t>(majority_colour(counts));
    }
  }
  return cells;
}

void append_braille_art(const std::vector<braille_cell>& cells, int columns, colour_depth depth,
                        std::string& out, bool plain) {
  out += "\x1b[0;";
  append_colour(out, depth, 0, true);
  out += 'm';
  // Matches no cell colour, so the first lit cell always writes its own.
  int colour = -1;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // Rows start with a cursor move, not a newline: with 80 columns, cell 160 gives row 3. columns
    // must not be 0.
    if (i % static_cast<std::size_t>(columns) == 0)
      out += "\x1b[" + std::to_string(i / static_cast<std::size_t>(columns) + 1) + ";1H";
    const braille_cell& cell = cells[i];
    if (cell.dots == 0) {  // a space needs no colour
      out += ' ';
      continue;
    }
    // Written only on a change; the colour carries over spaces and row moves.
    if (cell.colour != colour) {
      out += "\x1b[";
      append_colour(out, depth, cell.colour, false);
      out += 'm';
      colour = cell.colour;
    }
    // The dot bits follow Unicode's braille order, so adding them to U+2800 gives the character.
    if (plain)
      out += '#';
    else
      append_code_point(out, 0x2800 + cell.dots);
  }
}

}  // namespace platform
