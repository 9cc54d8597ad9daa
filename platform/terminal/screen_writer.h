// Terminal update: the 80 x 25 text screen drawn in the terminal by sending
// only what changed since the last update.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen_state.h"
#include "platform/terminal/charset.h"
#include "platform/terminal/colours.h"

namespace platform {

// How the terminal shows the text cursor of a given start scan line: hidden
// with conio::CURSOR_HIDDEN; an underline for a shape that starts low in the
// cell (the overwrite shape 6, 7), a block for a taller one (the insert shape 4, 7).
enum class cursor_look { hidden, underline, block };
cursor_look cursor_look_of(int start_line);

// How the terminal is told the cursor's style: DECSCUSR (xterm and nearly all
// others), or the Linux console's own CSI ? n c, as it prints DECSCUSR's final byte.
enum class cursor_dialect { decscusr, linux_console };

class screen_writer {
 public:
  // The cells' characters go out in charset (UTF-8 unless told otherwise).
  screen_writer(colour_depth depth, cursor_dialect dialect, const terminal_charset& charset = {})
      : depth_(depth), dialect_(dialect), charset_(charset) {}

  // Appends to out what turns the terminal's picture into state: the cells
  // that differ from the last update (all of them after forget), then the
  // cursor's place, style and visibility where they changed.
  void update(const text_screen_state& state, std::string& out);

  // The terminal no longer shows what was sent (it was cleared, resized or
  // showed an image): the next update draws everything and sets the cursor.
  void forget();

  // The rows of the screen the terminal shows from its top row: rows
  // first_row + 1 to first_row + rows (all 25 from row 1 unless told). A
  // change draws everything anew; a cursor outside these rows is hidden.
  void show_rows(int first_row, int rows);

 private:
  void draw_cell(int row, int column, std::uint8_t character, std::uint8_t attribute, std::string& out);
  void move_to(int row, int column, std::string& out);
  void set_attribute(int attribute, std::string& out);
  void place_cursor(const text_screen_state& state, std::string& out);

  colour_depth depth_;
  cursor_dialect dialect_;
  terminal_charset charset_;
  std::array<std::uint8_t, conio::SCREEN_BYTES> shown_{};  // the cells the terminal shows
  bool shown_valid_ = false;                // shown_ is what the terminal shows
  int row_ = -1, column_ = -1;              // terminal cursor, 0-based; -1 unknown
  int attribute_ = -1;                      // attribute of the terminal's SGR; -1 unknown
  int visible_ = -1;                        // cursor shown (1), hidden (0), unknown (-1)
  int style_ = -1;                          // underline (0), block (1), unknown (-1)
  int first_row_ = 0, rows_ = 25;           // the screen's rows shown, 0-based, from the terminal's top
};

// The first of the screen's rows (0-based) that a terminal of terminal_rows
// shows: 0 where all 25 fit; in a terminal of 24 rows, 0 (rows 1 to 24)
// unless row 25 is in use, holding the visible cursor or any text or
// colour, then 1 (rows 2 to 25), so that what is typed or read is in view.
int first_row_shown(const text_screen_state& state, int terminal_rows);

// Appends what turns every cell of a terminal of columns x rows black
// (colours of the given depth), whatever the terminal's own background: the
// screen is erased in black, and where the terminal's erase takes its
// default colour instead (erase_fills false), painted with black spaces.
// Images are wiped with it. With text_follows, the 80 x 25 cells may be left
// unpainted, for the text screen drawn next.
void append_black_terminal(int columns, int rows, colour_depth depth, std::string& out,
                           bool text_follows = false, bool erase_fills = true);

// The smallest terminal the screen is shown in: 80 x 24 shows 24 of its 25 rows.
inline constexpr int SMALLEST_COLUMNS = 80, SMALLEST_ROWS = 24;

// The lines of the notice that a terminal of columns x rows is smaller than
// 80 x 24 and that Ctrl-C quits, in code page 437: the sentence in the
// language of the run and, unless that is English, the English one under it,
// each broken at its spaces to fit the width, as many as the rows hold.
std::vector<std::string> size_notice_lines(int columns, int rows);

// Appends that notice in charset, grey on a black screen with the cursor hidden.
void append_size_notice(int columns, int rows, colour_depth depth, std::string& out, bool erase_fills = true,
                        const terminal_charset& charset = {});

}  // namespace platform
