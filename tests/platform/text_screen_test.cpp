// The text console's writing, wrapping, scrolling and window rules.
#include <gtest/gtest.h>

#include "platform/bgi.h"
#include "platform/conio.h"
#include "platform/screen_state.h"
#include "support/test_host.h"

namespace {

// Each test begins from test_host::reset(), and the expectations count on what it leaves: the
// window over all 80 by 25 cells, attribute 7 and mode C80. The test_host calls take screen
// coordinates, while gotoxy, wherex and wherey count from the window's own corner.
class TextScreen : public ::testing::Test {
 protected:
  void SetUp() override { test_host::reset(); }
};

TEST_F(TextScreen, LineFeedKeepsColumnAndCarriageReturnGoesToColumnOne) {
  conio::gotoxy(5, 2);
  // The line feed after "ab" leaves the cursor in column 7, so "cd" lands in columns 7 and 8 of
  // row 3; only the carriage return brings "ef" to column 1.
  conio::cputs("ab\ncd\r\nef");
  EXPECT_EQ(test_host::row_text(2, 5, 6), "ab");
  EXPECT_EQ(test_host::row_text(3, 7, 8), "cd");
  EXPECT_EQ(test_host::row_text(4, 1, 2), "ef");
  EXPECT_EQ(conio::wherex(), 3);
  EXPECT_EQ(conio::wherey(), 4);
}

TEST_F(TextScreen, WritingPastTheRightEdgeWrapsInsideTheWindow) {
  conio::window(10, 5, 14, 7);
  conio::cputs("abcdefg");
  EXPECT_EQ(test_host::row_text(5, 10, 14), "abcde");
  EXPECT_EQ(test_host::row_text(6, 10, 11), "fg");
  EXPECT_EQ(test_host::char_at(15, 5), ' ');
  // Relative to the window: screen column 12 is 12 - 10 + 1 = 3, and screen row 6 is 6 - 5 + 1 =
  // 2.
  EXPECT_EQ(conio::wherex(), 3);
  EXPECT_EQ(conio::wherey(), 2);
}

TEST_F(TextScreen, BelowTheBottomRowOnlyTheWindowScrolls) {
  conio::gotoxy(1, 18);
  conio::cputs("outside");
  conio::window(1, 19, 80, 21);
  conio::textattr(14);
  // Four lines go into three rows, so the third line feed scrolls once and "one" is lost.
  conio::cputs("one\n\rtwo\n\rthree\n\rfour");
  EXPECT_EQ(test_host::row_text(18, 1, 7), "outside");
  EXPECT_EQ(test_host::row_text(19, 1, 3), "two");
  EXPECT_EQ(test_host::row_text(20, 1, 5), "three");
  EXPECT_EQ(test_host::row_text(21, 1, 4), "four");
  // No text reached column 80, so its attribute 14 can only come from the scroll's fill.
  EXPECT_EQ(test_host::attribute_at(80, 21), 14);  // the new row is blank in the attribute
  EXPECT_EQ(conio::wherey(), 3);
}

TEST_F(TextScreen, GotoxyOutsideTheWindowIsIgnored) {
  conio::window(1, 21, 80, 23);
  conio::gotoxy(4, 2);
  // Each pair breaks one limit of the 80 by 3 window. Row 4 would exist on the screen, so the
  // check has to be against the window.
  const int outside[][2] = {{0, 1}, {1, 0}, {81, 1}, {1, 4}, {-3, 2}};
  for (const auto& p : outside) {
    conio::gotoxy(p[0], p[1]);
    EXPECT_EQ(conio::wherex(), 4);
    EXPECT_EQ(conio::wherey(), 2);
  }
}

TEST_F(TextScreen, ClreolAndClrscrBlankInTheCurrentAttribute) {
  conio::cputs("xxxxxxxxxx");
  conio::textattr(31);
  conio::gotoxy(4, 1);
  conio::clreol();
  EXPECT_EQ(test_host::row_text(1, 1, 4), "xxx ");
  EXPECT_EQ(test_host::attribute_at(4, 1), 31);
  EXPECT_EQ(test_host::attribute_at(80, 1), 31);
  // Column 3 lies just left of the cursor and keeps attribute 7: clreol starts at the cursor's own
  // cell.
  EXPECT_EQ(test_host::attribute_at(3, 1), 7);
  EXPECT_EQ(conio::wherex(), 4);
  conio::window(2, 2, 3, 3);
  conio::textattr(14);
  conio::clrscr();
  EXPECT_EQ(test_host::attribute_at(2, 2), 14);
  EXPECT_EQ(test_host::attribute_at(3, 3), 14);
  EXPECT_EQ(test_host::attribute_at(4, 3), 7);
}

TEST_F(TextScreen, TextcolorChangesOnlyTheForeground) {
  conio::textattr(31);
  conio::textcolor(12);
  conio::cputs("a");
  // 31 is 0x1F, background 1 and foreground 15; colour 12 replaces the low four bits and leaves
  // 0x1C.
  EXPECT_EQ(test_host::attribute_at(1, 1), 0x1C);
}

TEST_F(TextScreen, GettextAndPuttextCopyTheWholeScreen) {
  conio::textattr(14);
  conio::cputs("hello");
  // 80 * 25 cells of two bytes each, the character first and then its attribute.
  unsigned char saved[4000];
  ASSERT_EQ(conio::gettext(1, 1, 80, 25, saved), 1);
  EXPECT_EQ(saved[0], 'h');
  EXPECT_EQ(saved[1], 14);
  conio::clrscr();
  ASSERT_EQ(conio::puttext(1, 1, 80, 25, saved), 1);
  EXPECT_EQ(test_host::row_text(1, 1, 5), "hello");
  EXPECT_EQ(conio::gettext(0, 1, 80, 25, saved), 0);
}

TEST_F(TextScreen, SettingTheModeInForceDoesNothing) {
  conio::cputs("kept");
  conio::textmode(conio::C80);
  EXPECT_EQ(test_host::row_text(1, 1, 4), "kept");
  // Going by way of BW80 makes both calls real mode changes, which clear the screen.
  conio::textmode(conio::BW80);
  conio::textmode(conio::C80);
  EXPECT_EQ(test_host::row_text(1, 1, 4), "    ");
}

TEST_F(TextScreen, WritingTheBottomRightCellOfAWindowScrollsAtOnce) {
  conio::window(1, 20, 10, 21);
  // Twenty characters fill the 10 by 2 window exactly. The scroll comes with the last one, not
  // with the next character, so the first ten are gone and the cursor waits on a blank bottom row.
  conio::cputs("0123456789abcdefghij");
  EXPECT_EQ(test_host::row_text(20, 1, 10), "abcdefghij");
  EXPECT_EQ(test_host::row_text(21, 1, 10), "          ");
  EXPECT_EQ(conio::wherex(), 1);
  EXPECT_EQ(conio::wherey(), 2);
}

TEST_F(TextScreen, ARealModeSetResetsWindowAttributeCursorAndShape) {
  conio::window(5, 5, 20, 10);
  conio::textattr(31);
  conio::gotoxy(3, 3);
  // The start line must differ from the 6 expected below, or the test could not tell a reset from
  // a shape left alone. The end line is 7 both before and after.
  conio::bios_set_cursor_shape(0x26, 7);
  conio::textmode(conio::BW80);
  conio::text_info info;
  conio::gettextinfo(&info);
  EXPECT_EQ(info.winleft, 1);
  EXPECT_EQ(info.wintop, 1);
  EXPECT_EQ(info.winright, 80);
  EXPECT_EQ(info.winbottom, 25);
  EXPECT_EQ(info.attribute, 7);
  EXPECT_EQ(info.curx, 1);
  EXPECT_EQ(info.cury, 1);
  int start = 0, end = 0;
  conio::bios_read_cursor_shape(start, end);
  EXPECT_EQ(start, 6);
  EXPECT_EQ(end, 7);
}

TEST_F(TextScreen, ImpossibleWindowsAreIgnored) {
  conio::window(2, 3, 40, 12);
  // One broken rule per entry: left below 1, right past 80, bottom past 25, left beyond right, top
  // beyond bottom. The earlier window must survive each of them.
  const int impossible[][4] = {{0, 1, 80, 25}, {1, 1, 81, 25}, {1, 1, 80, 26}, {10, 1, 9, 25}, {1, 10, 80, 9}};
  for (const auto& w : impossible) {
    conio::window(w[0], w[1], w[2], w[3]);
    conio::text_info info;
    conio::gettextinfo(&info);
    EXPECT_EQ(info.winleft, 2);
    EXPECT_EQ(info.wintop, 3);
    EXPECT_EQ(info.winright, 40);
    EXPECT_EQ(info.winbottom, 12);
  }
}

TEST_F(TextScreen, AModeSetEndsGraphics) {
  test_host::enter_graphics(bgi::VGA);
  conio::cputs("text");
  conio::textmode(conio::C80);  // the mode in force, but graphics is showing
  EXPECT_FALSE(platform::framebuffer().graphics_showing);
  EXPECT_EQ(test_host::row_text(1, 1, 4), "    ");
}

TEST_F(TextScreen, CprintfFormatsWithThePointWhateverTheNumbers) {
  // The # flag keeps trailing zeros, so -8.0 with four significant digits prints as -8.000, while
  // 0.1 without the flag stays short.
  conio::cprintf("%#.4g|%.15lg|%-5s|", -8.0, 0.1, "ab");
  EXPECT_EQ(test_host::row_text(1, 1, 23), "-8.000|0.1|ab   |      ");
}

}  // namespace

namespace {

// A row as UTF-8: whole for a .txt snapshot, without its blank end for a
// reader, a byte 0 inside it a space there.
TEST(TextRow, WholeOrWithoutItsBlankEnd) {
  test_host::reset();
  conio::gotoxy(1, 3);
  conio::cputs("\x84x");  // ä
  auto& cells = platform::text_screen().cells;
  // Byte 0 would end a string given to cputs, so it is stored straight into the cells. Column 3
  // stays blank, which makes two spaces between x and y.
  cells[static_cast<std::size_t>(conio::cell_offset(4, 3))] = 0;
  cells[static_cast<std::size_t>(conio::cell_offset(5, 3))] = 'y';
  // A 0 in the last column must count as blank too, or trimming would stop there and keep the
  // whole row.
  cells[static_cast<std::size_t>(conio::cell_offset(80, 3))] = 0;
  const std::string whole = platform::text_row_utf8(3, false);
  // Three bytes cover two cells, since ä takes two bytes in UTF-8.
  EXPECT_EQ(whole.substr(0, 3), "\xC3\xA4x");
  EXPECT_EQ(platform::text_row_utf8(3, true), "\xC3\xA4x  y");
  EXPECT_EQ(platform::text_row_utf8(4, true), "");
  EXPECT_EQ(platform::text_row_utf8(4, false), std::string(80, ' '));
}

}  // namespace
