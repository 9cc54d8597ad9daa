// The coordinate window dialog behind menu key K, driven by keys through the
// menu and checked on the screen cells and in view_window.
#include "frontend/coordinate_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frontend/menu.h"
#include "frontend/records/state.h"
#include "staged_keys.h"
#include "support/test_host.h"

namespace {

const std::string BLANK_ROW(80, ' ');

class CoordinateWindow : public staged_keys::dialogue_test {
 protected:

  static void expect_window(double x_min, double x_max, double y_min, double y_max) {
    EXPECT_EQ(view_window.x_min, x_min);
    EXPECT_EQ(view_window.x_max, x_max);
    EXPECT_EQ(view_window.y_min, y_min);
    EXPECT_EQ(view_window.y_max, y_max);
  }
};

// The text of a row from column 1 up to the last non-space.
std::string shown(int row) {
  std::string text = test_host::row_utf8(row);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string field(int row, int column) { return test_host::row_text(row, column, column + 9); }

TEST_F(CoordinateWindow, FourEntersKeepTheDefaultWindowAndClearTheDialogRows) {
  run({"K<Enter><Enter><Enter><Enter>"});
  expect_window(-8.0, 8.0, -6.0, 6.0);
  EXPECT_EQ(shown(14), "  Koordinaatisto: X: -8.000 - 8.000  Y: -6.000 - 6.000");
  for (int row = 21; row <= 23; ++row) {
    EXPECT_EQ(test_host::row_text(row), BLANK_ROW) << row;
    for (int column : {1, 3, 23, 32, 80}) EXPECT_EQ(test_host::attribute_at(column, row), 15);
  }
}

// What rows 21 to 23 show while each of the four values is being edited.
TEST_F(CoordinateWindow, EachValueShowsItsPromptFieldAndProgress) {
  struct Stage {
    const char* row21;
    const char* row22;
    const char* row23;
    int prompt_row, field_column;
  };
  auto expect = [](const Stage& s) {
    return [s] {
      EXPECT_EQ(shown(21), s.row21);
      EXPECT_EQ(shown(22), s.row22);
      EXPECT_EQ(shown(23), s.row23);
      EXPECT_EQ(test_host::attribute_at(3, s.prompt_row), 14);
      EXPECT_EQ(test_host::attribute_at(s.field_column - 1, s.prompt_row), 14);
      for (int cell = 0; cell < 10; ++cell)
        EXPECT_EQ(test_host::attribute_at(s.field_column + cell, s.prompt_row), 31) << cell;
      EXPECT_NE(test_host::attribute_at(s.field_column + 10, s.prompt_row), 31);
      EXPECT_EQ(test_host::attribute_at(3, 21), 15);
    };
  };
  run({"K",
       expect({"", "  Anna uusi X-minimi: -8", "", 22, 23}),
       "<Enter>",
       expect({"  Koordinaatisto: X: -8.000 - ?  Y: ? - ?", "  Anna uusi X-maksimi: 8", "", 22,
               24}),
       "<Enter>",
       expect({"  Koordinaatisto: X: -8.000 - 8.000  Y: ? - ?",
               "  Suositeltava Y-akselin korkeus 12.", "  Anna uusi Y-minimi: -6", 23, 23}),
       "<Enter>",
       expect({"  Koordinaatisto: X: -8.000 - 8.000  Y: -6.000 - ?",
               "  Suositeltava Y-akselin korkeus 12.", "  Anna uusi Y-maksimi: 6", 23, 24}),
       "<Enter>"});
}

TEST_F(CoordinateWindow, NewValuesAreShownInTheProgressTheRecommendationAndRowFourteen) {
  run({"K<Esc>-10<Enter><Esc>10<Enter><Esc>-7.5<Enter>",
       [] {
         EXPECT_EQ(shown(21), "  Koordinaatisto: X: -10.00 - 10.00  Y: -7.500 - ?");
         EXPECT_EQ(shown(22), "  Suositeltava Y-akselin korkeus 15.");
         EXPECT_EQ(test_host::attribute_at(3, 22), 15);
         EXPECT_EQ(shown(14), "  Koordinaatisto: X: -8.000 - 8.000  Y: -6.000 - 6.000");
       },
       "<Esc>7.5<Enter>"});
  expect_window(-10.0, 10.0, -7.5, 7.5);
  EXPECT_EQ(shown(14), "  Koordinaatisto: X: -10.00 - 10.00  Y: -7.500 - 7.500");
}

TEST_F(CoordinateWindow, AnOfferedValueComesBackToFourSignificantDigits) {
  run({"K<Esc>3.14159<Enter><Esc>9<Enter><Enter><Enter>"});
  EXPECT_EQ(view_window.x_min, 3.14159);
  run({"K", [] { EXPECT_EQ(field(22, 23), "3.142     "); }, "<Enter><Enter><Enter><Enter>"});
  expect_window(3.142, 9.0, -6.0, 6.0);
}

// -1.234e100 takes 11 characters with "%.4g"; cut to the field's 10 it would
// read back as -1.234e10.
TEST_F(CoordinateWindow, ALongExponentIsOfferedWhole) {
  run({"K<Esc>-1234e97<Enter><Enter><Enter><Enter>"});
  EXPECT_EQ(view_window.x_min, -1.234e100);
  EXPECT_EQ(shown(14), "  Koordinaatisto: X: -1.234e+100 - 8.000  Y: -6.000 - 6.000");
  run({"K", [] { EXPECT_EQ(field(22, 23), "-1.23e+100"); }, "<Enter><Enter><Enter><Enter>"});
  EXPECT_EQ(view_window.x_min, -1.23e100);
}

TEST_F(CoordinateWindow, TextAfterTheNumberIsIgnored) {
  run({"K<Esc>5abc<Enter><Esc>7 8<Enter><Esc>-1e0x<Enter><Esc>+2.5.5<Enter>"});
  expect_window(5.0, 7.0, -1.0, 2.5);
}

// A refused text stays in the field, nothing else on the screen changes, and
// a good value still ends the dialog.
TEST_F(CoordinateWindow, RefusedTextsStayInTheFieldWithoutAMessage) {
  struct Refusal {
    const char* keys;   // the values before the refused one are accepted
    const char* field;  // what the field holds afterwards
    int row, column;
    const char* rest;   // a good value for the refused one, and the others
  } refusals[] = {
      {"K<Esc>abc<Enter>", "abc       ", 22, 23, "<Esc>1<Enter><Enter><Enter><Enter>"},
      {"K<Esc><Enter>", "          ", 22, 23, "1<Enter><Enter><Enter><Enter>"},
      {"K<Esc>-<Enter>", "-         ", 22, 23, "<Esc>1<Enter><Enter><Enter><Enter>"},
      {"K<Esc>inf<Enter>", "inf       ", 22, 23, "<Esc>1<Enter><Enter><Enter><Enter>"},
      {"K<Esc>nan<Enter>", "nan       ", 22, 23, "<Esc>1<Enter><Enter><Enter><Enter>"},
      {"K<Esc>-infinity<Enter>", "-infinity ", 22, 23, "<Esc>1<Enter><Enter><Enter><Enter>"},
      {"K<Esc>1e999<Enter>", "1e999     ", 22, 23, "<Esc>1<Enter><Enter><Enter><Enter>"},
      {"K<Enter><Esc>-8<Enter>", "-8        ", 22, 24, "<Esc>1<Enter><Enter><Enter>"},
      {"K<Enter><Esc>-9<Enter>", "-9        ", 22, 24, "<Esc>1<Enter><Enter><Enter>"},
      {"K<Enter><Esc>inf<Enter>", "inf       ", 22, 24, "<Esc>1<Enter><Enter><Enter>"},
      {"K<Esc>10<Enter><Enter>", "8         ", 22, 24, "<Esc>11<Enter><Enter><Enter>"},
      {"K<Esc>-1e308<Enter><Esc>1e308<Enter>", "1e308     ", 22, 24,
       "<Esc>1<Enter><Enter><Enter>"},
      {"K<Esc>179769e303<Enter>", "179769e303", 22, 23, "<Esc>1<Enter><Enter><Enter><Enter>"},
      {"K<Enter><Enter><Esc>nan<Enter>", "nan       ", 23, 23, "<Esc>1<Enter><Esc>2<Enter>"},
      {"K<Enter><Enter><Esc>179769e303<Enter>", "179769e303", 23, 23,
       "<Esc>1<Enter><Esc>2<Enter>"},
      {"K<Enter><Enter><Enter><Esc>-6<Enter>", "-6        ", 23, 24, "<Esc>1<Enter>"},
      {"K<Enter><Enter><Enter><Esc>-6.5<Enter>", "-6.5      ", 23, 24, "<Esc>1<Enter>"},
      {"K<Enter><Enter><Enter><Esc>1e999<Enter>", "1e999     ", 23, 24, "<Esc>1<Enter>"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.keys);
    SetUp();
    run({r.keys,
         [&r] {
           EXPECT_EQ(field(r.row, r.column), r.field);
           for (int row = 24; row <= 25; ++row) EXPECT_EQ(test_host::row_text(row), BLANK_ROW);
         },
         r.rest});
    EXPECT_EQ(test_host::row_text(22), BLANK_ROW);
    EXPECT_LT(view_window.x_min, view_window.x_max);
    EXPECT_LT(view_window.y_min, view_window.y_max);
  }
}

TEST_F(CoordinateWindow, TheDialogFinishesAfterAnyRefusals) {
  run({"K<Esc>inf<Enter><Esc>nan<Enter><Esc>1e999<Enter><Esc>-1e308<Enter>"
       "<Esc>1e308<Enter><Esc>-1e308<Enter><Esc>0<Enter>"
       "<Esc>-inf<Enter><Esc>-2<Enter>"
       "<Esc>-2<Enter><Esc>-3<Enter><Esc>nan<Enter><Esc>2<Enter>"});
  expect_window(-1e308, 0.0, -2.0, 2.0);
  for (int row = 21; row <= 23; ++row) EXPECT_EQ(test_host::row_text(row), BLANK_ROW);
}

// The new x_min is in force at once, so a value at or above the old x_max
// makes the offered x_max unacceptable until a larger one is typed.
TEST_F(CoordinateWindow, TheNewMinimumIsTheBoundForTheMaximum) {
  run({"K<Esc>10<Enter><Enter><Enter>",
       [] {
         EXPECT_EQ(view_window.x_min, 10.0);
         EXPECT_EQ(shown(21), "  Koordinaatisto: X: 10.00 - ?  Y: ? - ?");
         EXPECT_EQ(field(22, 24), "8         ");
       },
       "<Esc>12<Enter><Enter><Enter>"});
  expect_window(10.0, 12.0, -6.0, 6.0);
}

TEST_F(CoordinateWindow, TinyAndHugeFiniteWindowsAreAccepted) {
  run({"K<Esc>0<Enter><Esc>5e-324<Enter><Esc>-1e300<Enter><Esc>1e300<Enter>"});
  expect_window(0.0, 5e-324, -1e300, 1e300);
  run({"K<Esc>1.7e308<Enter><Esc>179769e303<Enter><Esc>-17976e304<Enter><Esc>-1e-300<Enter>"});
  expect_window(1.7e308, 179769e303, -17976e304, -1e-300);
}

// 179769e303 is the largest finite number that 10 cells can hold, so a
// minimum that large would leave no maximum to type: it is refused.
TEST_F(CoordinateWindow, AMinimumMustLeaveRoomForAMaximum) {
  run({"K<Esc>179769e303<Enter><Esc>179768e303<Enter><Esc>179769e303<Enter><Enter><Enter>"});
  expect_window(179768e303, 179769e303, -6.0, 6.0);
}

// Every offered value reads back as a finite number, also at the ends of the
// double range where its four digits rounded to nearest would overflow, so
// Enter keeps a minimum there, and a maximum where rounding leaves it above
// the new minimum. (179768e303 to 179769e303 both show as 1.797e+308: the
// maximum then equals the minimum and must be typed, as in any window
// narrower than four digits.)
TEST_F(CoordinateWindow, OfferedValuesAtTheEndsOfTheRangeAreAccepted) {
  constexpr double LARGEST = 1.7976931348623157e308;
  struct Case {
    view_rectangle window;
    const char* offered[4];  // x_min, x_max, y_min, y_max as the fields show them
    const char* keys[4];     // what is pressed in each field
    view_rectangle kept;
  } cases[] = {
      {{-LARGEST, 0.0, 0.0, LARGEST},
       {"-1.79e+308", "0         ", "0         ", "1.797e+308"},
       {"<Enter>", "<Enter>", "<Enter>", "<Enter>"},
       {-1.79e308, 0.0, 0.0, 1.797e308}},
      {{-179769e303, -1e308, 1e308, 179769e303},
       {"-1.79e+308", "-1e+308   ", "1e+308    ", "1.797e+308"},
       {"<Enter>", "<Enter>", "<Enter>", "<Enter>"},
       {-1.79e308, -1e308, 1e308, 1.797e308}},
      {{179768e303, 179769e303, -179769e303, -179768e303},
       {"1.797e+308", "1.797e+308", "-1.79e+308", "-1.79e+308"},
       {"<Enter>", "<Esc>179769e303<Enter>", "<Enter>", "<Esc>-17e307<Enter>"},
       {1.797e308, 179769e303, -1.79e308, -1.7e308}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offered[0]);
    view_window = c.window;
    run({"K", [&] { EXPECT_EQ(field(22, 23), c.offered[0]); }, c.keys[0],
         [&] { EXPECT_EQ(field(22, 24), c.offered[1]); }, c.keys[1],
         [&] { EXPECT_EQ(field(23, 23), c.offered[2]); }, c.keys[2],
         [&] { EXPECT_EQ(field(23, 24), c.offered[3]); }, c.keys[3]});
    expect_window(c.kept.x_min, c.kept.x_max, c.kept.y_min, c.kept.y_max);
  }
}

TEST_F(CoordinateWindow, EverySlotWithAFormulaIsMarkedForRecomputation) {
  run({"1x<Enter>3sin(x)<Enter>7x^2<Enter>"});
  for (function_slot& slot : slots) slot.recompute = 0;  // as a plot leaves them
  run({"K<Enter><Enter><Enter><Enter>"});
  for (int i = 0; i < SLOT_COUNT; ++i)
    EXPECT_EQ(slots[i].recompute, (i == 0 || i == 2 || i == 6) ? 1 : 0) << "slot " << i + 1;
}

}  // namespace
