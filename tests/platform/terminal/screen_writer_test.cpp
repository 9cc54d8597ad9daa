// Terminal update: the text screen's changes as a terminal emulator shows
// them, how few bytes a keystroke costs, the cursor styles and the notice.
#include "platform/terminal/screen_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "emulator.h"
#include "platform/cp437.h"
#include "platform/picture/png_image.h"
#include "platform/terminal/charset.h"
#include "platform/texts.h"

namespace {

// Each test builds an 80 x 25 text page in memory, lets the code under test turn it into terminal
// output, feeds that output to an emulator and compares what the emulator then holds. The screen
// tests compare cells, cursor and byte counts, and depend on the writer and the emulator having
// seen the same updates in the same order. The Linux console test searches the raw bytes instead.
// The later tests cover the notice for a terminal that is too small and the black fill, both at
// several sizes and without a writer.
platform::text_screen_state blank_screen() {
  platform::text_screen_state s{};
  for (std::size_t i = 0; i < s.cells.size(); i += 2) {
    s.cells[i] = ' ';
    s.cells[i + 1] = 7;
  }
  s.mode = 3;
  s.win_left = s.win_top = 1;
  s.win_right = 80;
  s.win_bottom = 25;
  s.attribute = 7;
  s.cursor_x = s.cursor_y = 1;
  s.cursor_start = 0x26;  // hidden, as the program keeps it outside fields
  s.cursor_end = 7;
  return s;
}

// Takes 1-based column and row, as the cursor fields do, and writes character and attribute pairs.
// Column 18 of row 6 gives (5 * 80 + 17) * 2 = 834. The index simply runs on, so bytes past column
// 80 land at the start of the next row, and the text must end within the page.
void put(platform::text_screen_state& s, int column, int row, const std::string& bytes, int attribute) {
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    std::size_t i = ((static_cast<std::size_t>(row) - 1) * 80 + column - 1 + k) * 2;
    s.cells[i] = static_cast<std::uint8_t>(bytes[k]);
    s.cells[i + 1] = static_cast<std::uint8_t>(attribute);
  }
}

// Every cell of the emulator against the state: character and both colours.
void expect_emulator_shows(const emulator::terminal& t, const platform::text_screen_state& s) {
  // Rows and columns are 0-based here, while the messages add 1 to match the numbering of put().
  for (int row = 0; row < 25; ++row)
    for (int column = 0; column < 80; ++column) {
      std::size_t i = static_cast<std::size_t>(row * 80 + column) * 2;
      char32_t want = cp437::to_unicode[s.cells[i]];
      // The emulator reports a cell nothing was written to as character 0, which looks the same as
      // a space and is compared as one.
      ASSERT_EQ(t.cell(row, column).chars[0] == 0 ? U' ' : t.cell(row, column).chars[0], want)
          << "character at row " << row + 1 << ", column " << column + 1;
      // The low four bits pick the foreground and the next three the background: 0x4E gives colour
      // 14 on colour 4. Bit 7 takes no part in the comparison.
      ASSERT_EQ(t.colour(row, column, false), platform::ega_palette[s.cells[i + 1] & 15])
          << "foreground at row " << row + 1 << ", column " << column + 1;
      ASSERT_EQ(t.colour(row, column, true), platform::ega_palette[(s.cells[i + 1] >> 4) & 7])
          << "background at row " << row + 1 << ", column " << column + 1;
    }
}

// A formula being typed: the slot row with its 60-cell field in white on blue.
platform::text_screen_state formula_entry_screen() {
  platform::text_screen_state s = blank_screen();
  put(s, 33, 1, "V E R T O L A N", 14);
  put(s, 8, 6, " 1) ", 15);
  // Six characters and 54 blanks fill the 60 cells from column 12 to 71. Attribute 31 is 0x1F,
  // colour 15 on colour 1.
  put(s, 12, 6, "sin(x)" + std::string(54, ' '), 31);
  put(s, 1, 25, "\xc9\xcd\xbb \x84\x94 \x01\x00\x7f\xfe", 0x4E);  // box corners, ä ö, control glyphs
  // The cell right after "sin(x)": 12 + 6.
  s.cursor_x = 18;
  s.cursor_y = 6;
  s.cursor_start = 6;  // the overwrite shape
  return s;
}

// The writer sends differences from what it sent before, so writer and terminal have to stay in
// step. Tests go through update(), which feeds the terminal all the bytes it returns; output that
// never reached the terminal would make later comparisons meaningless.
class ScreenWriter : public testing::Test {
 protected:
  // Sends the writer's update for s to the emulator; the bytes it took.
  std::string update(const platform::text_screen_state& s) {
    std::string out;
    writer.update(s, out);
    terminal.feed(out);
    return out;
  }

  // Direct colour lets the emulator's colours be compared with the palette's exact values.
  platform::screen_writer writer{platform::colour_depth::direct, platform::cursor_dialect::decscusr};
  // Rows come first here, whereas the notice and fill functions take columns first.
  emulator::terminal terminal{25, 80};
};

TEST_F(ScreenWriter, FirstUpdateDrawsEveryCellInCodePage437AndExactColours) {
  platform::text_screen_state s = formula_entry_screen();
  update(s);
  expect_emulator_shows(terminal, s);
}

TEST_F(ScreenWriter, KeystrokeInTheFormulaFieldSendsOnlyItsChange) {
  platform::text_screen_state s = formula_entry_screen();
  update(s);
  put(s, 18, 6, "+", 31);  // overwrite typed '+' after sin(x)
  s.cursor_x = 19;
  std::string bytes = update(s);
  EXPECT_LT(bytes.size(), 200u);
  EXPECT_LT(bytes.size(), 60u) << "one cell and a cursor move";
  expect_emulator_shows(terminal, s);
  // The emulator counts from 0, so row 6, column 19 of the state is 5, 18 here.
  EXPECT_EQ(terminal.cursor().row, 5);
  EXPECT_EQ(terminal.cursor().col, 18);
}

TEST_F(ScreenWriter, InsertAtTheFieldStartShiftsTheFieldWithinTheBudget) {
  platform::text_screen_state s = formula_entry_screen();
  update(s);
  // Typing two characters in front moves the old six along: all eight cells from column 12 to 19
  // change, and the blank tail of the field stays as it was.
  put(s, 12, 6, "2*sin(x)", 31);
  s.cursor_x = 13;
  s.cursor_start = 4;  // the insert shape
  std::string bytes = update(s);
  EXPECT_LT(bytes.size(), 200u);
  expect_emulator_shows(terminal, s);
}

TEST_F(ScreenWriter, NothingChangedSendsNothing) {
  platform::text_screen_state s = formula_entry_screen();
  update(s);
  EXPECT_EQ(update(s), "");
}

TEST_F(ScreenWriter, ForgetDrawsEverythingAgain) {
  platform::text_screen_state s = formula_entry_screen();
  update(s);
  // Clears the terminal behind the writer's back, resetting the attributes first so the erase
  // doesn't use the last colour. Without forget() the writer would see an unchanged state and send
  // nothing.
  terminal.feed("\x1b[0m\x1b[2J");
  writer.forget();
  update(s);
  expect_emulator_shows(terminal, s);
}

// The cases run in order on one writer, so each one also tests the change from the case before,
// such as hidden to shown. Bit 0x20 of the start line hides the cursor; the shape is compared for
// visible cases only, so the 0 in the hidden rows is never read.
TEST_F(ScreenWriter, CursorStyleFollowsTheShapeAndHiddenBit) {
  struct ShapeCase {
    int start;
    bool visible;
    int shape;
  };
  const ShapeCase cases[] = {
      {6, true, VTERM_PROP_CURSORSHAPE_UNDERLINE},  // overwrite
      {4, true, VTERM_PROP_CURSORSHAPE_BLOCK},      // insert
      {0x26, false, 0},                             // overwrite, hidden
      {0x24, false, 0},                             // insert, hidden
      {4, true, VTERM_PROP_CURSORSHAPE_BLOCK},      // shown again
      {0, true, VTERM_PROP_CURSORSHAPE_BLOCK},      // a full-height shape
      {7, true, VTERM_PROP_CURSORSHAPE_UNDERLINE},
  };
  platform::text_screen_state s = formula_entry_screen();
  for (const ShapeCase& c : cases) {
    s.cursor_start = c.start;
    s.cursor_x = 12 + c.start;
    update(s);
    EXPECT_EQ(terminal.cursor_visible, c.visible) << "start line " << c.start;
    if (!c.visible) continue;
    EXPECT_EQ(terminal.cursor_shape, c.shape) << "start line " << c.start;
    EXPECT_FALSE(terminal.cursor_blink) << "steady, as the PC's";
    EXPECT_EQ(terminal.cursor().col, 11 + c.start);
    EXPECT_EQ(update(s), "") << "start line " << c.start << " set twice";
  }
}

TEST(ScreenWriterLinuxConsole, CursorStylesInTheConsolesOwnSequences) {
  platform::screen_writer writer(platform::colour_depth::ansi16, platform::cursor_dialect::linux_console);
  platform::text_screen_state s = blank_screen();
  std::string out;
  s.cursor_start = 6;
  writer.update(s, out);
  EXPECT_NE(out.find("\x1b[?2c"), std::string::npos);
  // Emptied so that the searches below see the second update's bytes alone.
  out.clear();
  s.cursor_start = 4;
  writer.update(s, out);
  EXPECT_NE(out.find("\x1b[?6c"), std::string::npos);
  // The page is all blanks, so a " q" could not come from its text.
  EXPECT_EQ(out.find(" q"), std::string::npos) << "the console would print DECSCUSR's final byte";
}

// The rows of the terminal, trailing blanks cut, the empty ones left out.
std::vector<std::string> shown_lines(const emulator::terminal& t, int rows) {
  std::vector<std::string> lines;
  for (int row = 0; row < rows; ++row) {
    std::string line = t.row_text(row);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// Puts one space between rows, so a sentence comes back whole only if its lines were broken at
// spaces.
std::string joined(const std::vector<std::string>& lines) {
  std::string words;
  for (const std::string& line : lines) words += (words.empty() ? "" : " ") + line;
  return words;
}

TEST(SizeNotice, NamesTheSizeNeededInFinnishThenEnglishInLinesThatFit) {
  struct NoticeCase {
    int columns, rows;
  };
  // The first two miss the needed size by a single column or row. 80 x 3 is just enough: the
  // Finnish sentence has 70 characters and takes one row, the English one has 82 and takes two.
  const NoticeCase cases[] = {{79, 25}, {80, 23}, {60, 20}, {20, 10}, {12, 24}, {80, 3}};
  for (const NoticeCase& c : cases) {
    emulator::terminal t(c.rows, c.columns);
    // Text that must be gone afterwards, or the comparison of all rows below fails.
    t.feed("leftover text from before");
    std::string out;
    platform::append_size_notice(c.columns, c.rows, platform::colour_depth::direct, out);
    t.feed(out);
    std::string size = std::to_string(c.columns) + " x " + std::to_string(c.rows);
    std::string finnish = "Ikkuna on liian pieni: tarvitaan 80 x 24, nyt " + size + ". Ctrl-C lopettaa.";
    std::string english = "The window is too small: VERTOLAN needs 80 x 24, this one is " + size + ". Ctrl-C quits.";
    std::vector<std::string> lines = shown_lines(t, c.rows);
    EXPECT_EQ(joined(lines), finnish + " " + english) << "the notice, nothing else and no word cut, in " << size;
    for (const std::string& line : lines) EXPECT_LE(line.size(), static_cast<std::size_t>(c.columns)) << line;
    // rfind with position 0 is a test for a prefix. "The window" has 10 characters, so it fits on
    // one line even in the narrowest case, 12 columns.
    auto english_start = std::find_if(lines.begin(), lines.end(),
                                      [](const std::string& line) { return line.rfind("The window", 0) == 0; });
    ASSERT_NE(english_start, lines.end()) << "the English sentence starts a line of its own in " << size;
    EXPECT_EQ(joined({lines.begin(), english_start}), finnish);
    EXPECT_FALSE(t.cursor_visible);
    for (int row = 0; row < c.rows; ++row)
      for (int column = 0; column < c.columns; ++column)
        ASSERT_EQ(t.colour(row, column, true), 0x000000) << "background at " << row << ", " << column;
  }
}

TEST(SizeNotice, CutsAtAWordWhereTheTerminalIsTooNarrowOrTooLow) {
  struct CutCase {
    int columns, rows;
    std::vector<std::string> lines;
  };
  // At 30 columns "tarvitaan" would bring the first line to 32 characters, so it wraps, and the
  // second line then fills all 30. At 5 columns "Ikkuna" is longer than a row and loses its last
  // letter. Whatever has no row left is dropped, the English sentence included.
  const CutCase cases[] = {
      {80, 1, {"Ikkuna on liian pieni: tarvitaan 80 x 24, nyt 80 x 1. Ctrl-C lopettaa."}},
      {30, 2, {"Ikkuna on liian pieni:", "tarvitaan 80 x 24, nyt 30 x 2."}},
      {5, 3, {"Ikkun", "on", "liian"}},
  };
  for (const CutCase& c : cases) {
    emulator::terminal t(c.rows, c.columns);
    std::string out;
    platform::append_size_notice(c.columns, c.rows, platform::colour_depth::direct, out);
    t.feed(out);
    EXPECT_EQ(shown_lines(t, c.rows), c.lines) << c.columns << " x " << c.rows;
  }
}

// In English the notice is one sentence; in another language the English one
// follows it. Swedish letters reach a Latin-1 terminal as its own bytes.
TEST(SizeNotice, SpeaksTheLanguageOfTheRunWithEnglishUnderIt) {
  const std::string english = "The window is too small: VERTOLAN needs 80 x 24, this one is 80 x 23. Ctrl-C quits.";
  const struct {
    platform::language lang;
    const char* codeset;
    std::string words;
  } cases[] = {
      {platform::language::ENGLISH, "UTF-8", english},
      {platform::language::SWEDISH, "UTF-8",
       "Fönstret är för litet: VERTOLAN behöver 80 x 24, det här är 80 x 23. Ctrl-C avslutar. " + english},
      {platform::language::SWEDISH, "ISO-8859-1",
       "Fönstret är för litet: VERTOLAN behöver 80 x 24, det här är 80 x 23. Ctrl-C avslutar. " + english},
  };
  for (const auto& c : cases) {
    platform::set_language(c.lang);
    emulator::terminal t(23, 80);
    const bool utf8 = std::string(c.codeset) == "UTF-8";
    // The emulator has to know the encoding before the bytes arrive. The expected words are the
    // same for both Swedish cases, since only the bytes sent differ.
    if (!utf8) t.set_encoding(c.codeset);
    std::string out;
    platform::append_size_notice(80, 23, platform::colour_depth::direct, out, true,
                                 utf8 ? platform::terminal_charset() : platform::terminal_charset::named(c.codeset));
    t.feed(out);
    EXPECT_EQ(joined(shown_lines(t, 23)), c.words) << c.codeset;
  }
  // The language is shared by the whole process, and the notice tests above expect Finnish. The
  // loop uses EXPECT rather than ASSERT, so a mismatch still gets here.
  platform::set_language(platform::language::FINNISH);
}

TEST(BlackTerminal, EveryCellBlackWhateverTheTheme) {
  struct FillCase {
    int rows, columns;
    bool text_follows;
  };
  const FillCase cases[] = {{25, 80, false}, {25, 80, true}, {24, 80, false}, {40, 100, true}, {60, 200, false}};
  // Each size runs with and without erase_fills; the limit on bytes applies only where an erase
  // does the filling.
  for (const FillCase& c : cases) for (bool erase_fills : {true, false}) {
    emulator::terminal t(c.rows, c.columns);
    // Neither default is black, so a cell merely left at the theme's colour can't pass for a
    // filled one.
    t.set_default_colours(0x202020, 0xFFFFDD);
    t.feed("\x1b[1;1Htop row");
    std::string out;
    platform::append_black_terminal(c.columns, c.rows, platform::colour_depth::xterm256, out, c.text_follows,
                                    erase_fills);
    t.feed(out);
    if (erase_fills) {
      EXPECT_LT(out.size(), 40u) << "one erase in black, whatever the size";
    }
    for (int row = 0; row < c.rows; ++row)
      for (int column = 0; column < c.columns; ++column) {
        // With text to follow, the 80 x 25 corner is exempt and the rest must be black: at 40 rows
        // by 100 columns, that is columns 81 to 100 and rows 26 to 40.
        bool left_to_text = c.text_follows && row < 25 && column < 80;
        if (left_to_text) continue;
        ASSERT_EQ(t.colour(row, column, true, true), -1 - 16)
            << c.columns << " x " << c.rows << ", background at " << row << ", " << column;
      }
    // Checked even when text follows, so the old text has to go in the exempt corner too. Eight
    // blanks cover the seven characters of "top row".
    EXPECT_EQ(t.row_text(0).substr(0, 8), std::string(8, ' ')) << "the text from before is left";
  }
}

}  // namespace
