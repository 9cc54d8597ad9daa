// The in-memory screens behind the console and the graphics kit, as the host
// backends read them to show the user what the program has drawn. Only
// platform/ and tests include this.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/conio.h"

namespace platform {

struct text_screen_state {
  std::array<std::uint8_t, conio::SCREEN_BYTES> cells;  // character, attribute; rows from the top
  int mode;                              // text mode in force (2 or 3)
  int win_left, win_top;                 // window, 1-based screen coordinates
  int win_right, win_bottom;
  int attribute;                         // attribute of later output
  int cursor_x, cursor_y;                // cursor, 1-based screen coordinates
  int cursor_start, cursor_end;          // cursor shape; start bit 0x20 hides it
};

// A text the graphics kit drew (outtextxy), kept for hosts that show the
// graphics screen in character cells and draw its texts as text there.
struct graph_text {
  int left = 0, top = 0;                 // the first character's top-left pixel
  std::string text;                      // the characters drawn, 8 x 8 pixels each, side by side
  std::uint8_t colour = 15;
  int justification = 0;                 // horizontal: 0 left, 1 centre, 2 right
};

struct framebuffer_state {
  int width = 640, height = 480;         // of the graphics mode
  std::vector<std::uint8_t> pixels;      // colour 0..15, rows from the top
  bool graphics_showing = false;         // graphics mode in force (text hidden)
  std::vector<graph_text> texts;         // drawn since the pixels were last cleared, in order
};

text_screen_state& text_screen();
framebuffer_state& framebuffer();

// Row (1 to 25) of the text screen as UTF-8 text: all 80 characters, or with
// trim_blanks without the blank cells (spaces, byte 0) at its end and with
// byte 0 inside it as a space, as a reader of the text sees it.
std::string text_row_utf8(int row, bool trim_blanks);

// The cursor shape of a freshly set colour text mode.
inline constexpr int DEFAULT_CURSOR_START = 6;
inline constexpr int DEFAULT_CURSOR_END = 7;

// Puts the text screen back into its power-on state (mode 3, blank in
// attribute 7, whole-screen window, cursor at the top left, default shape).
void reset_text_screen();

// The text screen as the graphics kit's return to text mode leaves it: blank
// in attribute 7 with the default cursor shape (window and attribute stay).
void blank_for_text_mode();

}  // namespace platform

namespace platform {

// What detectgraph reports (a bgi driver code); set from --adapter.
void set_adapter(int driver);
#ifdef VERTOLAN_TEST_HOOKS
// Test hook, built into the tests' copy of the kit only: make driver
// registration or initgraph fail.
void set_graphics_failures(bool registration_fails, bool init_fails);
#endif
// Resets the drawing state of the kit as setgraphmode does: colour 15,
// built-in font, justification (0, 2), position (0, 0).
void reset_drawing_state();
// Puts the whole graphics kit back into its state before initgraph.
void reset_graphics();

}  // namespace platform
