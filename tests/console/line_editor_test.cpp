// The line editor driven by key scripts against the in-memory text screen.
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console_helpers.h"
#include "platform/backend.h"
#include "platform/conio.h"
#include "platform/cp437.h"
#include "platform/keys/key_script.h"
#include "platform/screen_state.h"
#include "support/test_host.h"

namespace {

// What the user could see each time the editor waited for a key.
struct wait_view {
  int x, y;            // cursor, window coordinates
  int start, end;      // cursor shape
  std::string row;     // the cursor's screen row, code page 437
};

// Plays a key script and records the screen at every wait. With smudging on,
// the cursor's row is overwritten with '#' after each wait, so a row that is
// whole again at the next wait has been redrawn.
class recording_backend : public platform::backend {
 public:
  recording_backend(std::vector<int> keys, std::vector<wait_view>& views, bool smudge)
      : keys_(std::move(keys)), views_(views), smudge_(smudge) {}

  // The view is recorded first, before the script is checked for a next key and before the row is
  // smudged, so each record holds what the editor itself had drawn, and a wait past the end of the
  // script is recorded too.
  int wait_key() override {
    const auto& screen = platform::text_screen();
    views_.push_back({conio::wherex(), conio::wherey(), screen.cursor_start, screen.cursor_end,
                      test_host::row_text(screen.cursor_y)});
    // A script that ends before the editor does becomes an exception instead of an endless wait; a
    // script normally has to finish with <Enter>.
    if (next_ == keys_.size()) throw std::runtime_error("the editor wants more keys");
    if (smudge_) smudge_row(screen.cursor_y);
    return keys_[next_++];
  }
  void restore() override {}

 private:
  // Covers the full screen width, not just the field, so a test can also see that a redraw leaves
  // the cells on either side of the field alone.
  static void smudge_row(int row) {
    auto& cells = platform::text_screen().cells;
    for (int col = 1; col <= conio::SCREEN_COLUMNS; ++col) cells[conio::cell_offset(col, row)] = '#';
  }

  std::vector<int> keys_;
  std::size_t next_ = 0;
  // The fixture's own vector: the backend is handed over to the platform, so the records have to
  // live outside it for a test to read them.
  std::vector<wait_view>& views_;
  bool smudge_;
};

// A script that does not parse throws, so a typing mistake in a test fails it rather than playing
// other keys than those written.
std::vector<int> keys_of(const std::string& script) {
  platform::key_script parsed;
  std::string error;
  if (!platform::parse_key_script(script, parsed, error)) throw std::invalid_argument(error);
  return {parsed.keys.begin(), parsed.keys.end()};
}

class LineEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    test_host::reset();
    // A filler that shows stray writes: a byte past the text's terminator that is no longer '@'
    // was written by the editor.
    buffer.fill('@');
  }

  // Each call installs a new backend that starts at the script's first key, but views keeps
  // growing; a test that plays several scripts and looks at waits by number clears it in between.
  void play(const std::string& script, bool smudge = false) {
    platform::install_backend(
        std::make_unique<recording_backend>(keys_of(script), views, smudge));
  }

  // Edits initial in a field of length cells at (x, y) of the current window.
  std::string edit(const std::string& initial, int length, const std::string& script,
                   int x = 5, int y = 3) {
    // Copies the terminator too and leaves the bytes after it as they were. The initial text may
    // have at most 99 characters, as the buffer holds 100 bytes.
    std::memcpy(buffer.data(), initial.c_str(), initial.size() + 1);
    play(script);
    // The editor takes its field's first cell from the cursor, so the cursor is placed just before
    // the call.
    conio::gotoxy(x, y);
    edit_line(buffer.data(), static_cast<std::int16_t>(length));
    return buffer.data();
  }

  // Cursor index in the field at the n-th wait (fields start in column 5).
  int index_at(std::size_t n) const { return views.at(n).x - 5; }
  // Read after edit_line has returned: the editor leaves the cursor where it stood at Enter.
  int index_now() const { return conio::wherex() - 5; }

  std::array<char, 100> buffer{};
  std::vector<wait_view> views;
};

// ---------------------------------------------------------------------------
// Field preparation and the finished text

TEST_F(LineEditor, LengthOutsideOneToEightyChangesNothing) {
  conio::gotoxy(7, 4);
  conio::textattr(31);
  // A copy, where the later `after` is a reference to the live screen; with a reference here the
  // comparisons would compare the screen with itself.
  const auto before = platform::text_screen();
  // 0 and 81 lie just outside the accepted range, and -32768 is the lowest value the 16-bit
  // parameter can take.
  for (int length : {0, -1, 81, -32768}) {
    std::strcpy(buffer.data(), "abc");
    play("");  // any key read would throw
    edit_line(buffer.data(), static_cast<std::int16_t>(length));
    EXPECT_STREQ(buffer.data(), "abc") << length;
    EXPECT_EQ(buffer[4], '@') << length;
    EXPECT_TRUE(views.empty()) << length;
    const auto& after = platform::text_screen();
    EXPECT_EQ(after.cells, before.cells) << length;
    EXPECT_EQ(after.cursor_x, before.cursor_x) << length;
    EXPECT_EQ(after.cursor_start, before.cursor_start) << length;
  }
}

TEST_F(LineEditor, LongInitialTextIsShownAndReturnedCutToTheField) {
  conio::textattr(31);
  EXPECT_EQ(edit("abcdefghijkl", 10, "<Enter>"), "abcdefghij");
  EXPECT_EQ(test_host::row_text(3, 5, 15), "abcdefghij ");
  EXPECT_EQ(test_host::attribute_at(14, 3), 31);
  EXPECT_EQ(test_host::attribute_at(15, 3), 7);  // nothing beyond the field
  // Strings count from 0 and columns from 1, so offset 4 is column 5, the field's first cell. Wait
  // 0 comes before any key: the text is cut already at the first drawing.
  EXPECT_EQ(views.at(0).row.substr(4, 10), "abcdefghij");
}

TEST_F(LineEditor, ShortTextIsPaddedInTheCurrentAttributeAndTrailingSpacesGo) {
  conio::textattr(31);
  EXPECT_EQ(edit("abc  ", 8, "<Enter>"), "abc");
  EXPECT_EQ(test_host::row_text(3, 5, 12), "abc     ");
  for (int col = 5; col <= 12; ++col) EXPECT_EQ(test_host::attribute_at(col, 3), 31) << col;
  EXPECT_EQ(platform::text_screen().attribute, 31);
  // Eight cells take bytes 0 to 7 and the terminator at most byte 8, so byte 9 is the first that
  // must stay untouched.
  EXPECT_EQ(buffer[9], '@');  // nothing written past cell length
}

TEST_F(LineEditor, LeadingAndInnerSpacesStay) {
  EXPECT_EQ(edit(" a  b ", 10, "<Enter>"), " a  b");
  EXPECT_EQ(edit("", 10, "<Enter>"), "");
  EXPECT_EQ(edit("      ", 10, "<Enter>"), "");
}

TEST_F(LineEditor, FieldLivesInWindowCoordinates) {
  // The window's top row is screen row 21, so the field's y of 2 is screen row 22, where the text
  // and the cursor are looked for below.
  conio::window(1, 21, 80, 23);
  conio::textattr(14);
  EXPECT_EQ(edit("12", 10, "<Right>3<Enter>", 5, 2), "13");
  EXPECT_EQ(test_host::row_text(22, 5, 14), "13        ");
  EXPECT_EQ(test_host::attribute_at(5, 22), 14);
  EXPECT_EQ(views.at(1).y, 2);
  EXPECT_EQ(index_at(1), 1);
  EXPECT_EQ(platform::text_screen().cursor_y, 22);
}

// ---------------------------------------------------------------------------
// Typing, deleting, clearing

TEST_F(LineEditor, EditingKeysChangeTheCellsShown) {
  struct edit_case {
    const char* name;
    const char* initial;
    int length;
    const char* script;
    const char* result;
    int cursor;  // index when Enter is pressed
  };
  // Where a row is less plain: in "esc keeps the mode" z is inserted before xy, while overwriting
  // would have left "zy". In the movement row End goes to cell 4, Left and 1 change cell 3, Home
  // and 2 change cell 0, two Rights and 3 change cell 3 again, and three Rights stop at cell 4,
  // where 4 is typed. The scan codes 0x47 and 0x53 belong to Home and Del, yet x and y are typed,
  // because the low byte is not 0.
  const edit_case cases[] = {
      {"overwrite replaces and moves", "abcde", 5, "xy<Enter>", "xycde", 2},
      {"insert into a full field loses the last", "abcde", 5, "<Ins>x<Enter>", "xabcd", 1},
      {"insert in the middle shifts the rest", "abcde", 5, "<Right><Right><Ins>x<Enter>", "abxcd", 3},
      {"overwrite on the last cell stays there", "abcde", 5, "<End>xy<Enter>", "abcdy", 4},
      {"insert on the last cell replaces it", "abcde", 5, "<Ins><End>xy<Enter>", "abcdy", 4},
      {"a field of one cell holds one character", "", 1, "xyz<Enter>", "z", 0},
      {"backspace at cell 0 does nothing", "abc", 5, "<BS><Enter>", "abc", 0},
      {"backspace closes the gap", "abcde", 5, "<Right><Right><BS><Enter>", "acde", 1},
      {"backspace on the last cell", "abcde", 5, "<End><BS><Enter>", "abce", 3},
      {"delete closes the gap and stays", "abcde", 5, "<Right><Del><Enter>", "acde", 1},
      {"delete on the last cell only blanks it", "abcde", 5, "<End><Del><Enter>", "abcd", 4},
      {"esc then enter empties", "abcde", 5, "<Right><Esc><Enter>", "", 0},
      {"esc keeps the mode", "abc", 5, "<Ins><Esc>xy<Home>z<Enter>", "zxy", 1},
      {"other control keys do nothing", "abc", 5, "<Right><Tab><C-a><C-z><Enter>", "abc", 1},
      {"unlisted extended keys do nothing", "abc", 5, "<Right><Up><PgDn><F1><F12><0x0A00><Enter>", "abc", 1},
      {"home, left and right", "abcde", 5, "<End><Left>1<Home>2<Right><Right>3<Right><Right><Right>4<Enter>", "2bc34", 4},
      {"a character key's scan code is not looked at", "abc", 5, "<0x4778><0x5379><Enter>", "xyc", 2},
      {"codes 127 and 255 are typed", "", 5, "<0x007F><0x00FF><Enter>", "\x7f\xff", 2},
  };
  for (const auto& c : cases) {
    views.clear();
    EXPECT_EQ(edit(c.initial, c.length, c.script), c.result) << c.name;
    EXPECT_EQ(index_now(), c.cursor) << c.name;
    // The returned text has lost its trailing spaces but the screen still shows them, so the
    // expected row is padded back to the field's length.
    std::string shown = c.result;
    shown.resize(static_cast<std::size_t>(c.length), ' ');
    EXPECT_EQ(test_host::row_text(3, 5, 4 + c.length), shown) << c.name;
  }
}

TEST_F(LineEditor, EveryKeyIsFollowedByARedrawEnterToo) {
  std::memcpy(buffer.data(), "abc", 4);
  play("<Up><PgDn><F1>x<Enter>", true);
  conio::gotoxy(5, 3);
  edit_line(buffer.data(), 6);
  ASSERT_EQ(views.size(), 5u);
  EXPECT_EQ(views[0].row.substr(4, 6), "abc   ");  // the first drawing
  // Wait n shows the redraw after key n: 1 to 3 follow the keys that change nothing, 4 follows x.
  // Offset 3 is column 4, so the '#' at both ends are the cells beside the six-cell field, which a
  // redraw must not touch.
  for (std::size_t n = 1; n < views.size(); ++n)
    EXPECT_EQ(views[n].row.substr(3, 8), n < 4 ? "#abc   #" : "#xbc   #") << n;
  // The row was smudged once more as Enter was handed over, so a whole field here can only come
  // from a redraw after it.
  EXPECT_EQ(test_host::row_text(3, 4, 11), "#xbc   #");  // redrawn after Enter
}

// ---------------------------------------------------------------------------
// Cursor movement

TEST_F(LineEditor, WordStepsOverSinXPlusTwo) {
  edit("sin(x) + 2", 60,
       "<C-Right><C-Right><C-Right><C-Right><C-Left><C-Left><C-Left><C-Left><End><Enter>");
  // Entry n is the cursor after n keys. The steps stop at x (4) and 2 (9), then at the end of the
  // text (10), where a further step stays; going left they return over the same stops to 0.
  const int expected[] = {0, 4, 9, 10, 10, 9, 4, 0, 0, 10};
  ASSERT_EQ(views.size(), std::size(expected));
  for (std::size_t n = 0; n < views.size(); ++n) EXPECT_EQ(index_at(n), expected[n]) << n;
}

TEST_F(LineEditor, CodePageLettersBelongToWordsAndPunctuationStops) {
  // In code page 437 each letter is one byte, so byte positions equal cells: ö is at 5, x at 10
  // and the end at 12.
  const std::string text = "päät.öljy(x)"_cp;
  EXPECT_EQ(edit(text, 20,
                 "<C-Right><C-Right><C-Right><C-Left><C-Left><C-Left><C-Left><Enter>"),
            text);
  const int expected[] = {0, 5, 10, 12, 10, 5, 0, 0};
  ASSERT_EQ(views.size(), std::size(expected));
  for (std::size_t n = 0; n < views.size(); ++n) EXPECT_EQ(index_at(n), expected[n]) << n;
}

TEST_F(LineEditor, EveryPrintableAsciiPunctuationCharacterSeparatesWords) {
  const std::string punctuation = " !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
  // Starts at 32, since the codes below it are control codes and 0 would end the C string.
  for (int code = 32; code <= 255; ++code) {
    std::string text = "a";
    text += static_cast<char>(code);
    text += "b";
    views.clear();
    edit(text, 4, "<C-Right><Enter>");
    bool separator = punctuation.find(static_cast<char>(code)) != std::string::npos;
    // A separator stops the step on the b; a word character carries it to the end.
    EXPECT_EQ(index_at(1), separator ? 2 : 3) << code;
  }
}

TEST_F(LineEditor, EndLooksForTheLastNonSpace) {
  struct end_case {
    const char* text;
    int length;
    const char* script;
    int cursor;
  };
  // End goes to the cell after the last non-space, but never past the last cell: "abc" in 8 cells
  // gives 3, while "abcde" in 5 would give 5 and is held at 4. A word step with no further word
  // ends in the same place.
  const end_case cases[] = {
      {"abc", 8, "<End>", 3},
      {"", 8, "<End>", 0},
      {"abcde", 5, "<End>", 4},
      {"abcd.", 5, "<End>", 4},         // punctuation in the last cell keeps it
      {"ab cd.", 6, "<C-Right><C-Right>", 5},
      {"a b", 8, "<C-Right><C-Right>", 3},
      {"", 8, "<C-Right>", 0},
  };
  for (const auto& c : cases) {
    views.clear();
    edit(c.text, c.length, std::string(c.script) + "<Enter>");
    EXPECT_EQ(index_now(), c.cursor) << c.text << " " << c.script;
  }
}

// ---------------------------------------------------------------------------
// Modes and cursor shapes

TEST_F(LineEditor, CursorShapeFollowsTheModeAndTheEntryShapeComesBack) {
  // A hidden cursor at entry shows that the hidden flag is restored along with the lines.
  set_cursor_shape(6 | CURSOR_HIDDEN, 7);
  edit("abc", 5, "<Ins><Ins><Ins><Enter>");
  // One shape for each wait: before any key, then after each <Ins>. Enter is pressed in insert
  // mode, so the entry shape has to come back from there too.
  const int starts[] = {OVERWRITE_CURSOR_START, INSERT_CURSOR_START, OVERWRITE_CURSOR_START,
                        INSERT_CURSOR_START};
  ASSERT_EQ(views.size(), std::size(starts));
  for (std::size_t n = 0; n < views.size(); ++n) {
    EXPECT_EQ(views[n].start, starts[n]) << n;
    EXPECT_EQ(views[n].end, 7) << n;
  }
  EXPECT_EQ(platform::text_screen().cursor_start, 6 | CURSOR_HIDDEN);
  EXPECT_EQ(platform::text_screen().cursor_end, 7);

  // In the run above the end line was 7 at entry and at each wait, so it could not tell a restored
  // end from one left alone; 12 can.
  set_cursor_shape(2, 12);
  edit("abc", 5, "<Enter>");
  EXPECT_EQ(platform::text_screen().cursor_start, 2);
  EXPECT_EQ(platform::text_screen().cursor_end, 12);
}

TEST_F(LineEditor, EveryCallStartsInOverwriteMode) {
  EXPECT_EQ(edit("abc", 5, "<Ins><Enter>"), "abc");
  // Makes wait 0 below the second call's first. Had insert mode survived the first call, x would
  // have given "xabc".
  views.clear();
  EXPECT_EQ(edit("abc", 5, "x<Enter>"), "xbc");
  EXPECT_EQ(views.at(0).start, OVERWRITE_CURSOR_START);
}

}  // namespace
