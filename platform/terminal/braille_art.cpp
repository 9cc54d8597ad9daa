// Braille art.
#include "platform/terminal/braille_art.h"

#include <algorithm>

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

struct image_view {
  const std::vector<std::uint8_t>& pixels;
  int width, height;

  bool lit(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && (pixels[static_cast<std::size_t>(y) * width + x] & 15) != 0;
  }
  // A lit pixel none of whose eight neighbours is lit.
  bool lone(int x, int y) const {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if ((dx != 0 || dy != 0) && lit(x + dx, y + dy)) return false;
    return true;
  }
};

// Counts the colours of the block behind one dot; true when any is lit.
// all_lone stays true while every lit pixel counted is a lone one.
bool count_block(const image_view& image, block_span rows, block_span cols, int (&counts)[16], bool& all_lone) {
  bool lit = false;
  for (int y = rows.first; y < rows.last; ++y) {
    const std::uint8_t* row = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
    for (int x = cols.first; x < cols.last; ++x) {
      int colour = row[x] & 15;
      ++counts[colour];
      if (colour == 0) continue;
      lit = true;
      all_lone = all_lone && image.lone(x, y);
    }
  }
  return lit;
}

// The plain character of a lit cell: # for lines, . or : for lone dots.
char plain_character(const braille_cell& cell) {
  if (!cell.lone_pixels) return '#';
  constexpr std::uint8_t upper_half = 0x01 | 0x02 | 0x08 | 0x10, lower_half = 0x04 | 0x20 | 0x40 | 0x80;
  return (cell.dots & upper_half) != 0 && (cell.dots & lower_half) != 0 ? ':' : '.';
}

}  // namespace

std::vector<braille_cell> braille_cells(const std::vector<std::uint8_t>& pixels, int width, int height,
                                        pixel_size dots) {
  int columns = (dots.width + 1) / 2, rows = (dots.height + 3) / 4;
  image_view image{pixels, width, height};
  std::vector<braille_cell> cells(static_cast<std::size_t>(columns) * rows);
  std::vector<block_span> spans(static_cast<std::size_t>(dots.width));
  for (int x = 0; x < dots.width; ++x) spans[static_cast<std::size_t>(x)] = block_of(x, dots.width, width);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      int counts[16] = {};
      bool all_lone = true;
      braille_cell& cell = cells[static_cast<std::size_t>(row) * columns + column];
      for (int dy = 0; dy < 4 && row * 4 + dy < dots.height; ++dy) {
        block_span span_y = block_of(row * 4 + dy, dots.height, height);
        for (int dx = 0; dx < 2 && column * 2 + dx < dots.width; ++dx)
          if (count_block(image, span_y, spans[static_cast<std::size_t>(column * 2 + dx)], counts, all_lone))
            cell.dots |= dot_bits[dy][dx];
      }
      cell.colour = static_cast<std::uint8_t>(majority_colour(counts));
      cell.lone_pixels = cell.dots != 0 && all_lone;
    }
  }
  return cells;
}

namespace {

constexpr int GLYPH_SIZE = 8;  // the graphics kit's characters are 8 x 8 pixels

// The frame's pixels with its texts' strokes taken out: what is left of the
// texts' boxes is what was drawn over them (curves, in their own colours).
std::vector<std::uint8_t> pixels_without_texts(const framebuffer_state& frame) {
  std::vector<std::uint8_t> pixels = frame.pixels;
  for (const graph_text& t : frame.texts) {
    int right = std::min(t.left + GLYPH_SIZE * static_cast<int>(t.text.size()), frame.width);
    int bottom = std::min(t.top + GLYPH_SIZE, frame.height);
    for (int y = std::max(t.top, 0); y < bottom; ++y)
      for (int x = std::max(t.left, 0); x < right; ++x) {
        std::uint8_t& p = pixels[static_cast<std::size_t>(y) * frame.width + x];
        if ((p & 15) == t.colour) p = 0;
      }
  }
  return pixels;
}

// The cell (column or row) that pixel p of length pixels stands in, with
// dots_per_cell of count dots over them.
int cell_of(int p, int length, int count, int dots_per_cell) {
  return static_cast<int>(static_cast<long long>(p) * count / length) / dots_per_cell;
}

// Writes a text into the cells: on the row of its middle, from the column
// where its box begins, ends or has its middle, as it was justified, kept
// within the row.
void place_text(std::vector<braille_cell>& cells, int columns, int rows, const graph_text& t, int width,
                int height, pixel_size dots) {
  auto length = static_cast<int>(t.text.size());
  int row = cell_of(std::clamp(t.top + GLYPH_SIZE / 2, 0, height - 1), height, dots.height, 4);
  int first = cell_of(std::clamp(t.left, 0, width - 1), width, dots.width, 2);
  int last = cell_of(std::clamp(t.left + GLYPH_SIZE * length - 1, 0, width - 1), width, dots.width, 2);
  int middle = cell_of(std::clamp(t.left + GLYPH_SIZE * length / 2, 0, width - 1), width, dots.width, 2);
  int start = t.justification == 2 ? last - length + 1 : t.justification == 1 ? middle - length / 2 : first;
  start = std::clamp(start, 0, std::max(columns - length, 0));
  if (row < 0 || row >= rows) return;
  for (int k = 0; k < length && start + k < columns; ++k) {
    braille_cell& cell = cells[static_cast<std::size_t>(row) * columns + start + k];
    cell.text = t.text[static_cast<std::size_t>(k)];
    cell.colour = t.colour;
  }
}

}  // namespace

std::vector<braille_cell> graph_cells(const framebuffer_state& frame, pixel_size dots) {
  if (frame.texts.empty()) return braille_cells(frame.pixels, frame.width, frame.height, dots);
  std::vector<braille_cell> cells = braille_cells(pixels_without_texts(frame), frame.width, frame.height, dots);
  int columns = (dots.width + 1) / 2, rows = (dots.height + 3) / 4;
  for (const graph_text& t : frame.texts) place_text(cells, columns, rows, t, frame.width, frame.height, dots);
  return cells;
}

void append_braille_art(const std::vector<braille_cell>& cells, int columns, colour_depth depth,
                        std::string& out, bool plain) {
  out += "\x1b[0;";
  append_colour(out, depth, 0, true);
  out += 'm';
  int colour = -1;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i % static_cast<std::size_t>(columns) == 0)
      out += "\x1b[" + std::to_string(i / static_cast<std::size_t>(columns) + 1) + ";1H";
    const braille_cell& cell = cells[i];
    if (cell.dots == 0 && cell.text == 0) {  // a space needs no colour
      out += ' ';
      continue;
    }
    if (cell.colour != colour) {
      out += "\x1b[";
      append_colour(out, depth, cell.colour, false);
      out += 'm';
      colour = cell.colour;
    }
    if (cell.text != 0)
      out += cell.text;
    else if (plain)
      out += plain_character(cell);
    else
      append_code_point(out, 0x2800 + cell.dots);
  }
}

}  // namespace platform
