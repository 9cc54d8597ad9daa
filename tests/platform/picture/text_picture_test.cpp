/*
 * Checks the picture built from the emulated screen, in text and graphics modes and in both blink
 * phases. Each test sets up the shared screen state through conio or bgi calls, takes a picture
 * with current_picture and compares its colour indices with render_text_screen, the framebuffer or
 * fixed values. That state outlives a test, so each setup starts by resetting it or entering
 * graphics.
 */
#include "platform/picture/text_picture.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/bgi.h"
#include "platform/conio.h"
#include "platform/screen_state.h"
#include "support/test_host.h"

namespace {

// Rows lie one after another without padding; x and y are not checked, so callers keep them inside
// the picture.
std::uint8_t pixel(const platform::picture& p, int x, int y) {
  return p.pixels[static_cast<std::size_t>(y * p.width + x)];
}

// The text screen with 'A' in white on blue at column 3, row 2 and the cursor there.
void cursor_over_a(int start, int end) {
  test_host::reset();
  conio::gotoxy(3, 2);
  conio::textattr(0x1F);
  conio::cputs("A");
  // Writing the A moved the cursor on to column 4, so it is put back.
  conio::gotoxy(3, 2);
  conio::bios_set_cursor_shape(start, end);
}

// Columns and rows count from 1 and cells are 8 x 16 pixels, so column 3, row 2 starts at (16,
// 16). With rows 12 to 15 the cursor fills y 28 to 31.
bool inside_cursor(int x, int y, bool shown, int first, int last) {
  return shown && x >= 16 && x < 24 && y >= 16 + first && y <= 16 + last;
}

TEST(TextPicture, CursorCoversItsScaledScanLinesInTheForeground) {
  struct shape_case {
    int start, end;
    bool shown;
    int first, last;
  };
  // Shapes count 8 scan lines, each two pixel rows high: 6 to 7 becomes 2 * 6 = 12 to 2 * 7 + 1 =
  // 15.
  const shape_case cases[] = {
      {6, 7, true, 12, 15},    // the overwrite underline
      {4, 7, true, 8, 15},     // the insert block
      {0, 7, true, 0, 15},
      {0x26, 7, false, 0, 0},  // hidden
      {7, 6, false, 0, 0},     // start beyond end shows nothing
  };
  for (const shape_case& c : cases) {
    int first = -1, last = -1;
    EXPECT_EQ(platform::cursor_rows(c.start, c.end, first, last), c.shown) << c.start << "," << c.end;
    if (c.shown) {
      EXPECT_EQ(first, c.first);
      EXPECT_EQ(last, c.last);
    }
    cursor_over_a(c.start, c.end);
    platform::picture lit = platform::current_picture(true);
    ASSERT_EQ(lit.width, 640);
    ASSERT_EQ(lit.height, 400);
    // Off the cursor the picture is the steady text screen; on it, the foreground.
    std::vector<std::uint8_t> steady = platform::render_text_screen(platform::text_screen().cells.data());
    // Mismatches are counted so that a bad shape gives one failure, not thousands.
    int wrong = 0;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 640; ++x) {
        std::uint8_t expected = inside_cursor(x, y, c.shown, c.first, c.last)
                                    ? std::uint8_t{15}
                                    : steady[static_cast<std::size_t>(y * 640 + x)];
        wrong += pixel(lit, x, y) != expected ? 1 : 0;
      }
    EXPECT_EQ(wrong, 0) << c.start << "," << c.end;
    EXPECT_EQ(platform::current_picture(false).pixels, steady) << "no cursor in the dark phase";
  }
}

TEST(TextPicture, BlinkingCharactersShowOnlyInTheLitPhase) {
  test_host::reset();
  conio::textattr(0x9E);  // blinking yellow on blue
  conio::cputs("H");
  // A visible cursor would break the whole-screen comparison at the end.
  conio::bios_set_cursor_shape(0x26, 7);
  platform::picture lit = platform::current_picture(true);
  platform::picture dark = platform::current_picture(false);
  int lit_foreground = 0, dark_foreground = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      lit_foreground += pixel(lit, x, y) == 14 ? 1 : 0;
      dark_foreground += pixel(dark, x, y) == 14 ? 1 : 0;
    }
  EXPECT_GT(lit_foreground, 0);
  EXPECT_EQ(dark_foreground, 0);
  // Only the glyph goes dark; the blue background stays.
  EXPECT_EQ(pixel(dark, 0, 0), 1);
  EXPECT_EQ(lit.pixels, platform::render_text_screen(platform::text_screen().cells.data()));
}

TEST(TextPicture, GraphicsShowTheFramebufferWithoutCursor) {
  test_host::enter_graphics(bgi::EGA);
  bgi::putpixel(5, 7, 12);
  platform::picture p = platform::current_picture(true);
  ASSERT_EQ(p.width, 640);
  ASSERT_EQ(p.height, 350);
  EXPECT_EQ(p.pixels, platform::framebuffer().pixels);
  EXPECT_EQ(pixel(p, 5, 7), 12);
}

}  // namespace
