// The screens as pixels, as a VGA adapter showed them: the text screen drawn
// from its cells at 8 x 16 pixels a cell (640 x 400), and the picture that a
// host showing pixels (the window, the browser) puts up at a given moment: the
// framebuffer while graphics is showing, else the text screen with its cursor
// and blinking characters. Pixels are palette indexes 0..15 of ega_palette.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/conio.h"

namespace platform {

inline constexpr int TEXT_CELL_WIDTH = 8;
inline constexpr int TEXT_CELL_HEIGHT = 16;
inline constexpr int TEXT_PICTURE_WIDTH = conio::SCREEN_COLUMNS * TEXT_CELL_WIDTH;
inline constexpr int TEXT_PICTURE_HEIGHT = conio::SCREEN_ROWS * TEXT_CELL_HEIGHT;

// The text screen (4000 cell bytes) drawn steady, as a snapshot shows it: each
// cell's glyph of the text font (font8x16.h) in the attribute's foreground (bits 0 to 3) on its background
// (bits 4 to 6); bit 7 (blinking) is drawn as if lit; no cursor.
std::vector<std::uint8_t> render_text_screen(const std::uint8_t* cells);

struct picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // width * height indexes, rows from the top
};

// What a pixel host shows now. blink_lit is the phase of the PC's blink: while
// it is false, characters with attribute bit 7 show as their background and the
// cursor is not drawn. While it is true, the cursor (unless hidden by its shape)
// covers the scan lines of its shape, scaled from the 8-line BIOS shape to the
// 16-line cell, in the foreground colour of the cell under it.
picture current_picture(bool blink_lit);

// How long each phase of the blink lasts, as the PC's text mode shows it:
// about twice a second (16 frames of a 60 Hz screen).
inline constexpr int BLINK_PHASE_MS = 267;

// The rows of a 16-row cell that a cursor of BIOS shape (start, end) covers,
// first and last; false when the shape shows no cursor (hidden, or start
// beyond end).
bool cursor_rows(int start, int end, int& first, int& last);

}  // namespace platform
