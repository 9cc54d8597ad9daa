// The screens as pixels.
#include "platform/picture/text_picture.h"

#include <algorithm>
#include <cstddef>

#include "platform/font8x16.h"
#include "platform/screen_state.h"

namespace platform {

namespace {

// Turns character cells into one palette index a pixel, and picks which screen a host shows. The
// text path walks the cells, finds each one's top-left pixel in a single row-major image and
// paints its glyph there; the cursor goes on last, since it overwrites glyph pixels. Graphics
// pixels are copied as they stand. Nothing is kept between calls: the screen state is read afresh
// for each picture.
constexpr int COLUMNS = conio::SCREEN_COLUMNS, ROWS = conio::SCREEN_ROWS;
static_assert(TEXT_CELL_HEIGHT == TEXT_FONT_HEIGHT, "a cell shows one glyph of the text font, row for row");

// Row and column count from 0 and are not checked: row 1, column 2 gives 16 * 640 + 16 = 10256.
std::uint8_t* cell_origin(std::vector<std::uint8_t>& image, int row, int column) {
  std::size_t offset = static_cast<std::size_t>(row * TEXT_CELL_HEIGHT) * TEXT_PICTURE_WIDTH +
                       static_cast<std::size_t>(column * TEXT_CELL_WIDTH);
  return image.data() + offset;
}

// One cell: the text font's glyph, foreground in bits 0 to 3 of the attribute,
// background in bits 4 to 6.
void render_cell(unsigned char c, std::uint8_t attribute, bool lit, std::uint8_t* top_left) {
  const std::uint8_t* glyph = text_font_glyph(c);
  auto foreground = static_cast<std::uint8_t>(attribute & 0x0F);
  auto background = static_cast<std::uint8_t>((attribute >> 4) & 0x07);
  for (int y = 0; y < TEXT_CELL_HEIGHT; ++y) {
    // Zero bits in the dark phase paint the whole cell as background, so the character vanishes
    // but its box stays.
    std::uint8_t bits = lit ? glyph[y] : 0;
    std::uint8_t* out = top_left + static_cast<std::ptrdiff_t>(y) * TEXT_PICTURE_WIDTH;
    for (int x = 0; x < TEXT_CELL_WIDTH; ++x) out[x] = (bits & (0x80 >> x)) != 0 ? foreground : background;
  }
}

std::vector<std::uint8_t> render_cells(const std::uint8_t* cells, bool blink_lit) {
  std::vector<std::uint8_t> image(static_cast<std::size_t>(TEXT_PICTURE_WIDTH) * TEXT_PICTURE_HEIGHT, 0);
  for (int row = 0; row < ROWS; ++row) {
    for (int column = 0; column < COLUMNS; ++column) {
      const std::uint8_t* cell = cells + (row * COLUMNS + column) * 2;
      bool lit = blink_lit || (cell[1] & conio::BLINK) == 0;
      render_cell(cell[0], cell[1], lit, cell_origin(image, row, column));
    }
  }
  return image;
}

void draw_cursor(const text_screen_state& screen, std::vector<std::uint8_t>& image) {
  int first = 0, last = 0;
  if (!cursor_rows(screen.cursor_start, screen.cursor_end, first, last)) return;
  // The stored cursor counts from 1; clamping keeps the cell index and the pixel writes inside
  // their arrays whatever position is stored.
  int row = std::clamp(screen.cursor_y, 1, ROWS) - 1;
  int column = std::clamp(screen.cursor_x, 1, COLUMNS) - 1;
  auto colour = static_cast<std::uint8_t>(screen.cells[static_cast<std::size_t>((row * COLUMNS + column) * 2 + 1)] & 0x0F);
  std::uint8_t* origin = cell_origin(image, row, column);
  for (int y = first; y <= last; ++y)
    std::fill_n(origin + static_cast<std::ptrdiff_t>(y) * TEXT_PICTURE_WIDTH, TEXT_CELL_WIDTH, colour);
}

}  // namespace

std::vector<std::uint8_t> render_text_screen(const std::uint8_t* cells) { return render_cells(cells, true); }

bool cursor_rows(int start, int end, int& first, int& last) {
  if ((start & conio::CURSOR_HIDDEN) != 0) return false;
  start &= 0x1F;
  end &= 0x1F;
  if (start > end || start > 7) return false;
  first = start * 2;
  // Each shape line covers two rows: 6 to 7 gives 12 to 15. An end above 7 is cut to row 15, so
  // the cursor stays inside its cell.
  last = std::min(end * 2 + 1, TEXT_CELL_HEIGHT - 1);
  return true;
}

picture current_picture(bool blink_lit) {
  const framebuffer_state& frame = framebuffer();
  if (frame.graphics_showing) return {frame.width, frame.height, frame.pixels};
  const text_screen_state& screen = text_screen();
  picture p{TEXT_PICTURE_WIDTH, TEXT_PICTURE_HEIGHT, render_cells(screen.cells.data(), blink_lit)};
  if (blink_lit) draw_cursor(screen, p.pixels);
  return p;
}

}  // namespace platform
