// The text console and keyboard: an 80 x 25 screen of cells (character byte in
// code page 437, attribute byte), with the window, cursor, attribute and
// formatted output of the PC console library, and blocking keystroke reads.
//
// Positions are 1-based columns and rows of the current window, except for
// window(), gettext() and puttext(), which take screen coordinates.
#pragma once

#include <cstdint>

namespace conio {

inline constexpr int SCREEN_COLUMNS = 80;
inline constexpr int SCREEN_ROWS = 25;
inline constexpr int SCREEN_BYTES = SCREEN_COLUMNS * SCREEN_ROWS * 2;

inline constexpr int BW80 = 2;   // 80 x 25 monochrome text
inline constexpr int C80 = 3;    // 80 x 25 colour text

// The text attributes in use: foreground colour in bits 0 to 3, background in
// bits 4 to 6.
inline constexpr int GREY_ON_BLACK = 7;     // a fresh mode's own; left behind at the end
inline constexpr int YELLOW_ON_BLACK = 14;  // titles, prompts, highlighted menu letters, messages
inline constexpr int WHITE_ON_BLACK = 15;   // ordinary text
inline constexpr int WHITE_ON_BLUE = 31;    // input fields
inline constexpr int BLINK = 0x80;          // the attribute bit of a blinking cell

// The bit of the cursor's start scan line that hides the cursor.
inline constexpr int CURSOR_HIDDEN = 0x20;

// Where the cell at screen column, row (1-based) starts in a buffer of the
// whole screen, as gettext(1, 1, 80, 25, ...) fills it: its character byte,
// then its attribute byte.
constexpr int cell_offset(int column, int row) { return ((row - 1) * SCREEN_COLUMNS + column - 1) * 2; }

struct text_info {
  int winleft, wintop;       // window's top-left corner, screen coordinates
  int winright, winbottom;   // window's bottom-right corner, screen coordinates
  int attribute;             // attribute of later output
  int curx, cury;            // cursor, window coordinates
};

// Sets a text mode; setting the mode already in force does nothing. A real
// mode set blanks the screen, resets the window to the whole screen and the
// cursor shape to the mode's default.
void textmode(int mode);
// Sets the output window (screen coordinates); an impossible window is ignored.
void window(int left, int top, int right, int bottom);
void clrscr();                      // window blank in the attribute, cursor to (1,1)
void clreol();                      // cursor to right edge blank; cursor stays
void gotoxy(int x, int y);          // outside the window: ignored
int wherex();
int wherey();
void textattr(int attribute);
void textcolor(int colour);         // foreground only
// Write at the cursor: "\n" one row down (same column), "\r" to column 1,
// wrap at the right edge, scroll the window below its bottom row.
void cputs(const char* text);
int cprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Copies a rectangle of cells to or from buf, two bytes a cell, rows from the
// top. Returns 1, or 0 for a rectangle that is not on the screen.
int gettext(int left, int top, int right, int bottom, void* buf);
int puttext(int left, int top, int right, int bottom, const void* buf);
void gettextinfo(text_info* info);

// Video BIOS cursor services: read the cursor's start and end scan lines (the
// start line carries CURSOR_HIDDEN when the cursor is hidden), and set them.
void bios_read_cursor_shape(int& start, int& end);
void bios_set_cursor_shape(int start, int end);

// bioskey(0): waits for one keystroke; scan code in the high byte, character
// code in the low byte (0 for extended keys).
int bioskey(int command);

}  // namespace conio
