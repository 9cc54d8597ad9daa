// Messages, key choice, centred text and the cursor shape.
#include "console/console_helpers.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/conio.h"
#include "platform/cp437.h"
#include "support/test_host.h"

namespace {

// Checks the console helpers through the screen they leave behind: scripted keys go in, and row
// text, attributes and cursor are read back. The host is reset before each test, so each one lays
// out its own window and old text. Keys have to be fed before the call that waits for them, and a
// callback fed along with them sees the screen at the wait, before the helper clears it.
class ConsoleHelpers : public ::testing::Test {
 protected:
  void SetUp() override { test_host::reset(); }
};

TEST_F(ConsoleHelpers, CentreTextPlacesByTheWindowWidth) {
  // The column is (80 - length) / 2 + 1, rounded down: 23 characters give 57 / 2 + 1 = 29, the
  // same as 24. Text of 81 characters does not fit and is not cut.
  struct Case {
    int length;
    int column;  // 0: not written
  } cases[] = {{23, 29}, {24, 29}, {80, 1}, {1, 40}, {81, 0}};
  for (const Case& c : cases) {
    test_host::reset();
    std::string text(static_cast<std::size_t>(c.length), 'a');
    centre_text(3, text.c_str());
    std::string row = test_host::row_text(3);
    std::size_t first = row.find('a');
    if (c.column == 0) {
      EXPECT_EQ(first, std::string::npos) << c.length;
    } else {
      EXPECT_EQ(static_cast<int>(first) + 1, c.column) << c.length;
      EXPECT_EQ(row.rfind('a') - first + 1, static_cast<std::size_t>(c.length));
    }
  }
}

TEST_F(ConsoleHelpers, CentreTextBeyondTheWindowHeightWritesNothingAndKeepsTheCursor) {
  conio::window(1, 21, 80, 23);
  // Row 4 of this three-row window would be screen row 24, so the loop below looks beyond the
  // window as well.
  conio::gotoxy(5, 2);
  centre_text(4, "abc");
  EXPECT_EQ(conio::wherex(), 5);
  EXPECT_EQ(conio::wherey(), 2);
  for (int row = 21; row <= 25; ++row) EXPECT_EQ(test_host::row_text(row).find('a'), std::string::npos);
}

TEST_F(ConsoleHelpers, ShowMessageCentresInYellowThenClearsTheRowAfterAKey) {
  std::string shown;
  int shown_attribute = 0;
  // The callback keeps the row as it was at the wait; once show_message returns, the message is
  // gone.
  test_host::feed_keys("x", [&](int) {
    shown = test_host::row_utf8(21);
    shown_attribute = test_host::attribute_at(18, 21);
  });
  conio::textattr(31);
  conio::gotoxy(1, 21);
  conio::cputs("old");
  // The prompt adds 24 characters to the 21, and (80 - 45) / 2 + 1 puts the line at column 18,
  // after "old" and 14 spaces.
  show_message(21, "Virheellinen funktio."_cp);  // 21 characters: a line of 45
  // The row is not cleared before the message: the old text stays left of it.
  std::string expected = "old" + std::string(14, ' ') + "Virheellinen funktio. Paina jotain näppäintä.";
  EXPECT_EQ(shown.substr(0, expected.size()), expected);
  EXPECT_EQ(shown_attribute, 14);
  EXPECT_EQ(test_host::row_text(21), std::string(80, ' '));
  EXPECT_EQ(test_host::attribute_at(1, 21), 15);
  EXPECT_EQ(test_host::attribute_at(80, 21), 15);
  EXPECT_EQ(conio::wherex(), 1);
  EXPECT_EQ(conio::wherey(), 21);
}

TEST_F(ConsoleHelpers, ShowMessageTooWideForTheWindowStillWaitsAndClears) {
  test_host::feed_keys("");
  // With the prompt's 24 characters this makes 81, one too many for the row.
  std::string text(57, 'm');
  conio::gotoxy(1, 21);
  conio::cputs("old");
  EXPECT_THROW(show_message(21, text.c_str()), test_host::keys_used_up);  // it waits for a key
  test_host::feed_keys("<F1>");
  show_message(21, text.c_str());
  EXPECT_EQ(test_host::row_text(21), std::string(80, ' '));
}

TEST_F(ConsoleHelpers, ChooseKeyIgnoresOtherKeysAndUpperCasesLetters) {
  // Key value 0 must be passed over too, though a search of the allowed string that counted its
  // terminator would find it.
  struct Case {
    const char* keys;
    int expected;
  } cases[] = {
      {"x<Esc><F1><Left>k", 'K'}, {"7", '7'}, {"n", 'N'}, {"<0x0000>ä1", '1'}, {"P", 'P'},
  };
  for (const Case& c : cases) {
    test_host::feed_keys(c.keys);
    EXPECT_EQ(choose_key("1234567NKLP"), c.expected) << c.keys;
  }
}

TEST_F(ConsoleHelpers, SetCursorShapeIgnoresShapesOutOfRange) {
  set_cursor_shape(6, 7);
  // Each pair has one value out of range beside one that is in range; a single bad value refuses
  // the call.
  const std::int16_t refused[][2] = {{64, 7}, {6, 32}, {-1, 7}, {6, -1}};
  for (const auto& shape : refused) {
    set_cursor_shape(shape[0], shape[1]);
    std::int16_t start = 0, end = 0;
    get_cursor_shape(start, end);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(end, 7);
  }
  set_cursor_shape(38, 7);
  std::int16_t start = 0, end = 0;
  get_cursor_shape(start, end);
  EXPECT_EQ(start, 38);
  EXPECT_TRUE(start & CURSOR_HIDDEN);
}

}  // namespace
