// Start-up, the main screen, the menu loop and shutdown.
#include "frontend/menu.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "console/console_helpers.h"
#include "frontend/records/state.h"
#include "platform/bgi.h"
#include "platform/conio.h"
#include "platform/screen_state.h"
#include "platform/texts.h"
#include "support/test_host.h"

namespace {

// Every test here begins with the program already started on a reset host, so the cells and
// globals are those start-up left behind. The failure tests stay outside this fixture because they
// must arrange things between the reset and start_up.
class MainScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    test_host::reset();
    test_host::start_program();
  }
};

TEST_F(MainScreen, RowsAsTheProgramDrawsThem) {
  struct Row {
    int row;
    const char* text;  // UTF-8, from column 1
  } rows[] = {
      {1, "                                V E R T O L A N"},
      {2, "                                   Versio 1.3"},
      {14, "  Koordinaatisto: X: -8.000 - 8.000  Y: -6.000 - 6.000"},
      {17, "  Näytä kuvaajat   1-7 muuta yhtälöä   Koordinaatiston muutos   Laske arvoja"},
      {18, "                                     Poistu"},
  };
  for (const Row& r : rows) {
    // The comparison is by bytes, not columns: "ä" takes two bytes in UTF-8, so the length comes
    // from the expected string itself. Whatever follows the text on the row goes unchecked.
    std::string shown = test_host::row_utf8(r.row);
    EXPECT_EQ(shown.substr(0, std::string(r.text).size()), r.text) << "row " << r.row;
  }
  // Rows 4 and 6 to 12 are missing from this list because the notice and the slot labels stand
  // there, and other tests check them.
  for (int row : {3, 5, 13, 15, 16, 19, 20, 21, 22, 23, 24, 25})
    EXPECT_EQ(test_host::row_text(row), std::string(80, ' ')) << "row " << row;
}

// 14 is yellow and 15 is white. On rows 17 and 18 the yellow cells are the keys to press, such as
// N in column 3 and both ends of "1-7" in columns 20 and 22, with the white dash between them.
TEST_F(MainScreen, AttributesOfTitlesSlotsAndMenuLetters) {
  struct Cell {
    int column, row, attribute;
  } cells[] = {
      {33, 1, 14}, {36, 2, 14}, {3, 14, 15}, {4, 17, 15}, {3, 17, 14},  {20, 17, 14},
      {21, 17, 15}, {22, 17, 14}, {40, 17, 14}, {41, 17, 15}, {65, 17, 14}, {38, 18, 14},
      {39, 18, 15}, {43, 18, 15},
  };
  for (const Cell& c : cells)
    EXPECT_EQ(test_host::attribute_at(c.column, c.row), c.attribute) << c.column << "," << c.row;
  const int colours[] = {15, 9, 12, 10, 14, 11, 13};
  // Slot n stands on row n + 5, so slot 1 is on row 6 and slot 7 on row 12. The label fills
  // columns 8 to 11, but only the first three have their colour checked.
  for (int n = 1; n <= 7; ++n) {
    char label[8];
    std::snprintf(label, sizeof label, " %d) ", n);
    EXPECT_EQ(test_host::row_text(n + 5, 8, 11), label);
    for (int column = 8; column <= 10; ++column)
      EXPECT_EQ(test_host::attribute_at(column, n + 5), colours[n - 1]);
  }
}

TEST_F(MainScreen, NoticeIsCentredOnRowFourInWhite) {
  std::string row = test_host::row_text(4);
  std::size_t first = row.find_first_not_of(' ');
  std::size_t last = row.find_last_not_of(' ');
  ASSERT_NE(first, std::string::npos);
  std::size_t length = last - first + 1;
  // An odd remainder goes to the right: a notice of 45 characters leaves 35 blanks, 17 of them
  // before it. first counts from 0 and columns from 1, hence the + 1 below.
  EXPECT_EQ(first, (80 - length) / 2);
  EXPECT_EQ(test_host::attribute_at(static_cast<int>(first) + 1, 4), 15);
}

TEST_F(MainScreen, StartUpHidesTheCursorAndLearnsTheScreen) {
  EXPECT_EQ(max_x, 639);
  EXPECT_EQ(max_y, 479);
  EXPECT_EQ(saved_cursor.start, 6);
  EXPECT_EQ(saved_cursor.end, 7);
  // Hiding only adds a flag to the start line. The plain shape, 6 to 7, stays in saved_cursor, and
  // shutdown must bring it back.
  EXPECT_EQ(platform::text_screen().cursor_start, 6 | CURSOR_HIDDEN);
  for (const function_slot& slot : slots) {
    EXPECT_EQ(slot.text[0], '\0');
    EXPECT_EQ(slot.tree, nullptr);
    EXPECT_EQ(slot.recompute, 0);
    // ASSERT rather than EXPECT, so that a cache filled wrongly stops at its first bad entry
    // instead of reporting every column.
    for (std::int16_t row : slot.column_cache) ASSERT_EQ(row, NO_POINT);
  }
}

TEST(StartUp, EgaReportsA639By349Screen) {
  test_host::reset();
  test_host::start_program("ega");
  EXPECT_EQ(max_x, 639);
  EXPECT_EQ(max_y, 349);
}

// The start-up messages go to standard output; the death tests read them
// from standard error.
void messages_to_stderr() { dup2(2, 1); }

// Each way start-up can fail: what is arranged before it, then its message
// and exit code.
struct start_up_failure {
  // Called after the reset and just before start_up. A plain function pointer suffices because the
  // lambdas capture nothing.
  void (*arrange)();
  int code;
  const char* message;  // the whole of standard output
};

// The order matters: the language test below picks its arrangements from this table by index, 0 to
// 3.
const start_up_failure start_up_failures[] = {
    {[] { platform::set_adapter(bgi::CGA); }, 1, "Tämä ohjelma toimii vain EGA:lla tai VGA:lla"},
    {[] { platform::set_graphics_failures(true, false); }, 1, "En saa grafiikkaohjainta käyttöön"},
    {[] { platform::set_graphics_failures(false, true); }, 1, "En pysty vaihtamaan grafiikkaa päälle"},
    {[] { fail_screen_save_allocation = true; }, 2, "Liian vähän muistia"},
};

TEST(StartUpDeathTest, EachFailureEndsWithItsMessageAndExitCode) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const start_up_failure& f : start_up_failures) {
    // The statement runs in a child process, so an arranged failure can't reach the next case. The
    // pattern wants the message as the complete last line and tolerates earlier output. The
    // message enters it unescaped, so one with regex characters would need escaping.
    EXPECT_EXIT(
        {
          messages_to_stderr();
          test_host::reset();
          f.arrange();
          start_up();
        },
        ::testing::ExitedWithCode(f.code), std::string("(^|\n)") + f.message + "\n$");
  }
}

TEST(StartUpDeathTest, EachFailureSpeaksTheLanguageOfTheRun) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    platform::language lang;
    const start_up_failure failure;
  } cases[] = {
      {platform::language::ENGLISH, {start_up_failures[0].arrange, 1, "This program runs only on an EGA or a VGA"}},
      {platform::language::ENGLISH, {start_up_failures[1].arrange, 1, "Cannot load the graphics driver"}},
      {platform::language::ENGLISH, {start_up_failures[2].arrange, 1, "Cannot switch the graphics on"}},
      {platform::language::ENGLISH, {start_up_failures[3].arrange, 2, "Not enough memory"}},
      {platform::language::SWEDISH, {start_up_failures[0].arrange, 1, "Det här programmet fungerar bara med EGA eller VGA"}},
      {platform::language::SWEDISH, {start_up_failures[1].arrange, 1, "Kan inte ladda grafikdrivrutinen"}},
      {platform::language::SWEDISH, {start_up_failures[2].arrange, 1, "Kan inte slå på grafiken"}},
      {platform::language::SWEDISH, {start_up_failures[3].arrange, 2, "För lite minne"}},
  };
  for (const auto& c : cases) {
    EXPECT_EXIT(
        {
          messages_to_stderr();
          test_host::reset();
          platform::set_language(c.lang);
          c.failure.arrange();
          start_up();
        },
        ::testing::ExitedWithCode(c.failure.code), std::string("(^|\n)") + c.failure.message + "\n$");
  }
}

TEST_F(MainScreen, KeysOutsideTheMenuChangeNothing) {
  // 80 columns by 25 rows, with two bytes a cell: the character and its attribute.
  unsigned char before[4000];
  conio::gettext(1, 1, 80, 25, before);
  // Only the closing p ends the menu. The digits 0, 8 and 9 lie just outside the slots 1 to 7.
  test_host::feed_keys("xyzä0889+<Esc><F1><F12><Left><Home><C-Left><Enter><BS><Tab><C-c>p");
  run_menu();
  unsigned char after[4000];
  conio::gettext(1, 1, 80, 25, after);
  EXPECT_EQ(std::string(before, before + 4000), std::string(after, after + 4000));
}

TEST_F(MainScreen, LowerCasePEndsTheMenuLikeUpperCase) {
  for (const char* quit : {"p", "P"}) {
    test_host::feed_keys(quit);
    EXPECT_NO_THROW(run_menu()) << quit;
  }
  // A key that means nothing leaves run_menu asking for another, and the empty queue then throws.
  // This shows that it was p that ended the loop above, not just any key.
  test_host::feed_keys("o");
  EXPECT_THROW(run_menu(), test_host::keys_used_up);  // still waiting for a menu key
}

TEST_F(MainScreen, ShutDownClearsInGreyAndShowsTheCursor) {
  // A small window is left active on purpose: the clearing must still reach row 1, outside it.
  conio::window(1, 19, 80, 25);
  shut_down();
  EXPECT_EQ(test_host::row_text(1), std::string(80, ' '));
  EXPECT_EQ(test_host::attribute_at(1, 1), 7);
  EXPECT_EQ(test_host::attribute_at(80, 25), 7);
  EXPECT_EQ(platform::text_screen().cursor_start, 6);
  EXPECT_EQ(platform::text_screen().cursor_end, 7);
  EXPECT_EQ(conio::wherey(), 1);
}

}  // namespace
