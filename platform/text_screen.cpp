// The text console on the in-memory 80 x 25 screen.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "platform/backend.h"
#include "platform/conio.h"
#include "platform/cp437.h"
#include "platform/program_exit.h"
#include "platform/screen_state.h"

namespace platform {

// Both namespaces work on this one object. Window edges are inclusive, 1-based screen positions;
// cursor_x and cursor_y are screen positions too, not window ones, and every routine that moves
// them keeps them inside the window. Each cell is two bytes, the character and then its attribute.
static text_screen_state screen;

text_screen_state& text_screen() { return screen; }

std::string text_row_utf8(int row, bool trim_blanks) {
  std::string bytes;
  for (int column = 1; column <= conio::SCREEN_COLUMNS; ++column)
    bytes += static_cast<char>(screen.cells[static_cast<std::size_t>(conio::cell_offset(column, row))]);
  // A 0 cell counts as blank here: trailing ones go with the spaces and inner ones become spaces,
  // so A, 0, B, 0 gives "A B". Without trimming, zeros reach the conversion as they are.
  if (trim_blanks) {
    while (!bytes.empty() && (bytes.back() == ' ' || bytes.back() == '\0')) bytes.pop_back();
    std::replace(bytes.begin(), bytes.end(), '\0', ' ');
  }
  return cp437::to_utf8(bytes);
}

// Both edges are inclusive and nothing is clipped, so callers pass positions that lie on the
// screen.
static void blank_cells(int left, int top, int right, int bottom, int attribute) {
  for (int row = top; row <= bottom; ++row)
    for (int col = left; col <= right; ++col) {
      int at = conio::cell_offset(col, row);
      screen.cells[at] = ' ';
      screen.cells[at + 1] = static_cast<std::uint8_t>(attribute);
    }
}

// A BIOS mode set: blank screen, whole-screen window, default cursor.
static void set_mode(int mode) {
  screen.mode = mode;
  screen.win_left = 1;
  screen.win_top = 1;
  screen.win_right = conio::SCREEN_COLUMNS;
  screen.win_bottom = conio::SCREEN_ROWS;
  screen.attribute = conio::GREY_ON_BLACK;
  screen.cursor_x = 1;
  screen.cursor_y = 1;
  screen.cursor_start = DEFAULT_CURSOR_START;
  screen.cursor_end = DEFAULT_CURSOR_END;
  blank_cells(1, 1, conio::SCREEN_COLUMNS, conio::SCREEN_ROWS, conio::GREY_ON_BLACK);
}

void reset_text_screen() { set_mode(conio::C80); }

// The graphics kit's return to text mode blanks the screen the way a mode set
// does, but the console keeps its own window and attribute.
void blank_for_text_mode() {
  blank_cells(1, 1, conio::SCREEN_COLUMNS, conio::SCREEN_ROWS, conio::GREY_ON_BLACK);
  screen.cursor_start = DEFAULT_CURSOR_START;
  screen.cursor_end = DEFAULT_CURSOR_END;
}

// Runs the reset during static initialisation, so the screen is blank and in C80 before main
// starts. The order against other source files is not fixed: text drawn from another file's static
// initialiser could be wiped here.
static const bool initialised = (reset_text_screen(), true);

}  // namespace platform

namespace conio {

using platform::screen;

static int window_width() { return screen.win_right - screen.win_left + 1; }
static int window_height() { return screen.win_bottom - screen.win_top + 1; }

// Rows are copied from the top down, so each is read before it is overwritten. In a window one row
// high the loop does nothing and the row is just blanked.
static void scroll_window_up() {
  for (int row = screen.win_top; row < screen.win_bottom; ++row) {
    int to = cell_offset(screen.win_left, row);
    int from = to + SCREEN_COLUMNS * 2;
    std::memmove(&screen.cells[to], &screen.cells[from], window_width() * 2);
  }
  platform::blank_cells(screen.win_left, screen.win_bottom, screen.win_right, screen.win_bottom,
                        screen.attribute);
}

// One row down inside the window, scrolling at its bottom row.
static void line_feed() {
  // The column stays as it is: a new line from the left edge takes "\r\n".
  if (screen.cursor_y < screen.win_bottom)
    ++screen.cursor_y;
  else
    scroll_window_up();
}

// Backspace moves without erasing and stops at the window's left edge. Control codes not listed
// here are stored as characters.
static void put_char(unsigned char c) {
  switch (c) {
    case '\n': line_feed(); return;
    case '\r': screen.cursor_x = screen.win_left; return;
    case '\a': return;
    case '\b':
      if (screen.cursor_x > screen.win_left) --screen.cursor_x;
      return;
    default: break;
  }
  int at = cell_offset(screen.cursor_x, screen.cursor_y);
  screen.cells[at] = c;
  screen.cells[at + 1] = static_cast<std::uint8_t>(screen.attribute);
  // The wrap comes at once, not with the next character: on the full screen, a character put at
  // column 80 of row 25 scrolls the screen and leaves the cursor at column 1 of row 25.
  if (++screen.cursor_x > screen.win_right) {
    screen.cursor_x = screen.win_left;
    line_feed();
  }
}

// A mode set also ends graphics: the floating-point fault path relies on it to
// bring the text screen back from a plot.
void textmode(int mode) {
  platform::framebuffer_state& frame = platform::framebuffer();
  // Asking for the mode already set keeps the text, window and colours, unless graphics are
  // showing.
  if (mode == screen.mode && !frame.graphics_showing) return;
  frame.graphics_showing = false;
  platform::set_mode(mode);
}

// A rectangle that does not fit is ignored whole, leaving the old window. A valid one moves the
// cursor to its top left corner but leaves the cells alone.
void window(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > SCREEN_COLUMNS || bottom > SCREEN_ROWS || left > right ||
      top > bottom)
    return;
  screen.win_left = left;
  screen.win_top = top;
  screen.win_right = right;
  screen.win_bottom = bottom;
  screen.cursor_x = left;
  screen.cursor_y = top;
}

void clrscr() {
  platform::blank_cells(screen.win_left, screen.win_top, screen.win_right, screen.win_bottom,
                        screen.attribute);
  screen.cursor_x = screen.win_left;
  screen.cursor_y = screen.win_top;
}

void clreol() {
  platform::blank_cells(screen.cursor_x, screen.cursor_y, screen.win_right, screen.cursor_y,
                        screen.attribute);
}

// Positions count from the window's corner: after window(10, 5, 40, 20), gotoxy(3, 2) puts the
// cursor at screen column 12, row 6, and wherex() gives 3 again. Positions outside the window are
// ignored.
void gotoxy(int x, int y) {
  if (x < 1 || y < 1 || x > window_width() || y > window_height()) return;
  screen.cursor_x = screen.win_left + x - 1;
  screen.cursor_y = screen.win_top + y - 1;
}

int wherex() { return screen.cursor_x - screen.win_left + 1; }
int wherey() { return screen.cursor_y - screen.win_top + 1; }

void textattr(int attribute) { screen.attribute = attribute & 0xFF; }

// Replaces the low four bits and keeps the background half: 0x1F with colour 4 becomes 0x14.
void textcolor(int colour) { screen.attribute = (screen.attribute & 0xF0) | (colour & 0x0F); }

void cputs(const char* text) {
  for (const char* p = text; *p != '\0'; ++p) put_char(static_cast<unsigned char>(*p));
}

// The program's texts fit the stack buffer; a longer one gets a buffer of its
// own, and when no memory is left for that, only what fitted is written (a
// console routine fails silently).
int cprintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The first vsnprintf uses up args, so a second formatting pass needs its own copy, taken
  // beforehand.
  va_list again;
  va_copy(again, args);
  char local[512];
  int size = std::vsnprintf(local, sizeof local, format, args);
  va_end(args);
  const char* text = local;
  std::unique_ptr<char[]> longer;
  // size leaves out the terminator: 511 characters still fit, 512 do not.
  if (size >= static_cast<int>(sizeof local)) {
    longer.reset(new (std::nothrow) char[static_cast<std::size_t>(size) + 1]);
    if (longer) {
      std::vsnprintf(longer.get(), static_cast<std::size_t>(size) + 1, format, again);
      text = longer.get();
    }
  }
  va_end(again);
  if (size < 0) return size;
  // Without the longer buffer 511 characters are shown, yet the full length is returned.
  int shown = longer || size < static_cast<int>(sizeof local) ? size : static_cast<int>(sizeof local) - 1;
  for (int i = 0; i < shown; ++i) put_char(static_cast<unsigned char>(text[i]));
  return size;
}

static bool on_screen(int left, int top, int right, int bottom) {
  return left >= 1 && top >= 1 && right <= SCREEN_COLUMNS && bottom <= SCREEN_ROWS &&
         left <= right && top <= bottom;
}

// Takes screen positions, whatever the window. buf must hold two bytes a cell, 4000 for the whole
// screen; a rectangle off the screen returns 0 and leaves buf untouched.
int gettext(int left, int top, int right, int bottom, void* buf) {
  if (!on_screen(left, top, right, bottom)) return 0;
  auto* out = static_cast<unsigned char*>(buf);
  int row_bytes = (right - left + 1) * 2;
  for (int row = top; row <= bottom; ++row, out += row_bytes)
    std::memcpy(out, &screen.cells[cell_offset(left, row)], row_bytes);
  return 1;
}

// Cells are copied raw, so control codes are not acted on, and neither the cursor nor the current
// attribute changes.
int puttext(int left, int top, int right, int bottom, const void* buf) {
  if (!on_screen(left, top, right, bottom)) return 0;
  const auto* in = static_cast<const unsigned char*>(buf);
  int row_bytes = (right - left + 1) * 2;
  for (int row = top; row <= bottom; ++row, in += row_bytes)
    std::memcpy(&screen.cells[cell_offset(left, row)], in, row_bytes);
  return 1;
}

// The edges are screen positions, but the cursor is given relative to the window, as gotoxy takes
// it.
void gettextinfo(text_info* info) {
  info->winleft = screen.win_left;
  info->wintop = screen.win_top;
  info->winright = screen.win_right;
  info->winbottom = screen.win_bottom;
  info->attribute = screen.attribute;
  info->curx = wherex();
  info->cury = wherey();
}

void bios_read_cursor_shape(int& start, int& end) {
  start = screen.cursor_start;
  end = screen.cursor_end;
}

void bios_set_cursor_shape(int start, int end) {
  screen.cursor_start = start & 0x3F;
  screen.cursor_end = end & 0x1F;
}

// The argument is ignored: each call waits for a key. With no backend the program has to end here,
// as the next line uses host unchecked.
int bioskey(int) {
  platform::backend* host = platform::current_backend();
  if (host == nullptr) platform::exit_program(platform::EXIT_SCRIPT_ENDED);
  return host->wait_key() & 0xFFFF;
}

}  // namespace conio
