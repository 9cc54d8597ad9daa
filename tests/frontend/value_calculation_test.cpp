// Value calculation behind menu key L, driven by keys through the menu with
// formulas typed in by formula entry, checked on the screen cells.
#include "frontend/value_calculation.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "formula/evaluate.h"
#include "frontend/menu.h"
#include "frontend/records/state.h"
#include "platform/conio.h"
#include "staged_keys.h"
#include "support/test_host.h"

namespace {

using screen_cells = std::array<unsigned char, 4000>;

// Holds characters and attributes alike, so comparing two snapshots also catches a change of
// colour alone.
screen_cells current_screen() {
  screen_cells cells{};
  conio::gettext(1, 1, 80, 25, cells.data());
  return cells;
}

// The text of a row from column 1 up to the last non-space.
std::string shown(int row) {
  std::string text = test_host::row_utf8(row);
  // On a blank row find_last_not_of gives npos, and adding 1 wraps it to 0, so the result is an
  // empty string.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

using ValueCalculation = staged_keys::dialogue_test;

// The line expected for the formula x^2: 3 gives "  f(3) = 9".
std::string answer_line(int n) {
  return "  f(" + std::to_string(n) + ") = " + std::to_string(n * n);
}

TEST_F(ValueCalculation, WithoutFormulasOnlyTheMessageShows) {
  const screen_cells before = current_screen();
  run({"L",
       [&before] {
         const std::string message = "Yhtään funktiota ei ole määritelty. Paina jotain näppäintä.";
         EXPECT_EQ(test_host::row_utf8(21, 11, 69), message);
         EXPECT_EQ(test_host::attribute_at(11, 21), 14);
         screen_cells during = current_screen();
         // A row takes 160 bytes, so row 21 is bytes 3200 to 3359. Putting the old row back leaves
         // any other difference to fail the comparison.
         for (int byte = 20 * 160; byte < 21 * 160; ++byte) during[byte] = before[byte];
         EXPECT_EQ(during, before);  // nothing but row 21 changed
       },
       "<F1>"});
  EXPECT_EQ(current_screen(), before);
}

TEST_F(ValueCalculation, TheDialogAreaWhileASlotIsChosen) {
  run({"1x^2<Enter>L",
       [] {
         EXPECT_EQ(shown(17), "             Paina sen funktion numeroa, jonka arvoja haluat laskea");
         EXPECT_EQ(test_host::attribute_at(14, 17), 14);
         for (int row = 18; row <= 25; ++row) EXPECT_EQ(shown(row), "") << row;
         EXPECT_EQ(test_host::attribute_at(1, 25), 15);
         EXPECT_EQ(shown(6), "        1) x^2");  // the main screen above stays
       },
       "1<Enter>"});
}

TEST_F(ValueCalculation, AnEmptySlotIsRefusedWithAMessageOnRowNineteen) {
  // Only slot 2 holds a formula, so the 1 after L picks an empty slot. The space dismisses the
  // message, x and F1 are then ignored, and 2 makes the choice.
  run({"2x^2<Enter>L1",
       [] {
         EXPECT_EQ(shown(19), "              Funktiota ei ole määritelty. Paina jotain näppäintä.");
         EXPECT_EQ(test_host::attribute_at(15, 19), 14);
       },
       " ",
       [] {
         EXPECT_EQ(shown(19), "");
         EXPECT_EQ(test_host::attribute_at(15, 19), 15);
         // find counts from 0, so 13 means column 14.
         EXPECT_EQ(shown(17).find("Paina sen funktion numeroa"), 13u);  // still choosing
       },
       "x<F1>2",
       [] {
         EXPECT_EQ(shown(17), "  Anna x:n arvoksi tyhjä, kun haluat lopettaa");
         EXPECT_EQ(shown(18), "  Funktio: x^2");
         EXPECT_EQ(shown(19), "  Anna x:n arvo:");
       },
       "<Enter>"});
}

TEST_F(ValueCalculation, PromptAndFieldAreYellowAndTheAnswerReplacesThePrompt) {
  // In "L13" the 1 chooses the slot and the 3 is already the value of x. The other key strings
  // here run together in the same way.
  run({"1x^2<Enter>L13<Enter>",
       [] {
         EXPECT_EQ(shown(19), "  f(3) = 9");
         EXPECT_EQ(test_host::attribute_at(3, 19), 15);
         EXPECT_EQ(shown(20), "  Anna x:n arvo:");
         EXPECT_EQ(test_host::attribute_at(3, 20), 14);
         for (int column = 18; column < 18 + 25; ++column)
           EXPECT_EQ(test_host::attribute_at(column, 20), 14) << column;
         EXPECT_EQ(test_host::attribute_at(3, 17), 14);
         EXPECT_EQ(test_host::attribute_at(3, 18), 15);
       },
       "<Enter>"});
}

TEST_F(ValueCalculation, AnUndefinedValueDoesNotSpoilTheNext) {
  // Typed as slot 1 followed by the formula 1/x. undefined_flag is a global, so the test looks
  // both at the answer after the undefined one and at the flag itself.
  run({"11/x<Enter>L10<Enter>2<Enter>",
       [] {
         EXPECT_EQ(shown(19), "  f(0) ei ole määritelty");
         EXPECT_EQ(shown(20), "  f(2) = 0.5");
         EXPECT_EQ(undefined_flag, 0);
       },
       "<Enter>"});
}

TEST_F(ValueCalculation, TextThatIsNoFiniteNumberStaysInTheField) {
  // Nothing resets the host between runs, so the formula typed once serves every text in the loop.
  run({"1x^2<Enter>"});
  for (const char* text : {"abc", "-", "inf", "nan", "1e999", "-infinity"}) {
    SCOPED_TRACE(text);
    run({std::string("L1") + text + "<Enter>",
         [text] {
           EXPECT_EQ(shown(19), std::string("  Anna x:n arvo: ") + text);
           EXPECT_EQ(shown(20), "");
         },
         "<Esc>2<Enter>", [] { EXPECT_EQ(shown(19), "  f(2) = 4"); }, "<Enter>"});
  }
}

TEST_F(ValueCalculation, TheLeadingNumberOfATextCounts) {
  // The leading space is skipped and "abc" dropped, which gives 5. "-0.5e1x" reads as -0.5 times
  // 10, or -5.
  run({"1x^2<Enter>L1 5abc<Enter>-0.5e1x<Enter>",
       [] {
         EXPECT_EQ(shown(19), "  f(5) = 25");
         EXPECT_EQ(shown(20), "  f(-5) = 25");
       },
       "<Enter>"});
}

// Six answers fill rows 19 to 24 and the prompt takes row 25. From the seventh on, each answer
// pushes the oldest off row 19, while the two heading rows above stay put.
TEST_F(ValueCalculation, TheSeventhAnswerIsTheFirstToScroll) {
  run({"1x^2<Enter>L11<Enter>2<Enter>3<Enter>4<Enter>5<Enter>6<Enter>",
       [] {
         for (int n = 1; n <= 6; ++n) EXPECT_EQ(shown(18 + n), answer_line(n));
         EXPECT_EQ(shown(25), "  Anna x:n arvo:");
       },
       "7<Enter>",
       [] {
         for (int n = 2; n <= 7; ++n) EXPECT_EQ(shown(17 + n), answer_line(n));
         EXPECT_EQ(shown(25), "  Anna x:n arvo:");
         EXPECT_EQ(shown(17), "  Anna x:n arvoksi tyhjä, kun haluat lopettaa");  // no scrolling
         EXPECT_EQ(shown(18), "  Funktio: x^2");
       },
       "8<Enter>",
       [] { for (int n = 3; n <= 8; ++n) EXPECT_EQ(shown(16 + n), answer_line(n)); },
       "<Enter>"});
}

TEST_F(ValueCalculation, AnEmptyOrBlankAnswerRestoresTheWholeScreen) {
  run({"1x^2<Enter>4sin(x)<Enter>"});
  const screen_cells before = current_screen();
  for (const char* end : {"<Enter>", "   <Enter>", "<Esc><Enter>"}) {
    SCOPED_TRACE(end);
    // Slot 5 is empty, so its refusal is shown and dismissed before slot 4 is chosen with x = 1.
    // Seven answers also make the area scroll, so the restored screen has to undo both.
    run({std::string("L5 41<Enter>2<Enter>3<Enter>4<Enter>5<Enter>6<Enter>7<Enter>") + end});
    EXPECT_EQ(current_screen(), before);
  }
}

// The value rules of the formula engine, end to end: formula, x, line shown.
struct EndToEnd {
  // Becomes part of the test's name, so it must be unique and made of letters and digits only.
  const char* name;
  const char* formula;
  const char* x;
  const char* line;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing case by
// formula and x.
void PrintTo(const EndToEnd& c, std::ostream* out) { *out << c.formula << " at " << c.x; }

class ValueLines : public ::testing::TestWithParam<EndToEnd> {
 protected:
  void SetUp() override {
    test_host::reset();
    test_host::start_program();
  }
};

TEST_P(ValueLines, AnswerAsShown) {
  const EndToEnd& c = GetParam();
  // P comes in the last stage because play, unlike run, doesn't add it. Without it run_menu would
  // run out of keys and throw.
  staged_keys::play({std::string("1") + c.formula + "<Enter>L1" + c.x + "<Enter>",
                     [&c] {
                       EXPECT_EQ(shown(19), c.line);
                       EXPECT_EQ(undefined_flag, 0);
                     },
                     "<Enter>P"});
  ASSERT_NO_THROW(run_menu());
}

// A negative base has a value here for whole exponents such as 3 and -1, but not for 0.5, 1/3 or
// 32768. Overflow depends on the operation: x*1e308 at 10 is undefined, while sinh and powers stop
// at the largest double. The sign survives, so (-10)^309, an odd power, shows the negative one.
const EndToEnd kEndToEnd[] = {
    {"ReciprocalAtZero", "1/x", "0", "  f(0) ei ole määritelty"},
    {"UndefinedOperand", "ln(x)+1", "0", "  f(0) ei ole määritelty"},
    {"SquareOfNegative", "x^2", "-3", "  f(-3) = 9"},
    {"CubeOfNegative", "x^3", "-2", "  f(-2) = -8"},
    {"NegativeExponent", "x^-1", "-2", "  f(-2) = -0.5"},
    {"RootOfNegative", "x^0.5", "-1", "  f(-1) ei ole määritelty"},
    {"CubeRootOfNegative", "x^(1/3)", "-8", "  f(-8) ei ole määritelty"},
    {"ExponentBeyondSixteenBits", "(x-1)^32768", "0", "  f(0) ei ole määritelty"},
    {"ZeroToTheZero", "x^0", "0", "  f(0) ei ole määritelty"},
    {"TwoToTheZero", "x^0", "2", "  f(2) = 1"},
    {"ZeroToNegative", "0^x", "-1", "  f(-1) ei ole määritelty"},
    {"ZeroToPositive", "0^x", "2", "  f(2) = 0"},
    {"SqrtOfNegative", "sqrt(x)", "-1", "  f(-1) ei ole määritelty"},
    {"LogOfZero", "log(x)", "0", "  f(0) ei ole määritelty"},
    {"ArcsinBeyondOne", "arcsin(x)", "2", "  f(2) ei ole määritelty"},
    {"ArcsinOfOne", "arcsin(x)", "1", "  f(1) = 1.5707963267949"},
    {"SineOfHugeArgument", "sin(x)", "1e16", "  f(1e+16) = 0"},
    {"SinhOverflowIsLargest", "sinh(x)", "1000", "  f(1000) = 1.79769313486232e+308"},
    {"FifteenDigits", "x/3", "1", "  f(1) = 0.333333333333333"},
    {"OverflowIsUndefined", "x*1e308", "10", "  f(10) ei ole määritelty"},
    {"PowerOverflowKeepsSign", "x^309", "-10", "  f(-10) = -1.79769313486232e+308"},
    {"UnfoldedUndefinedConstant", "1/0+x", "1", "  f(1) ei ole määritelty"},
    {"NegativeZero", "x", "-0", "  f(-0) = -0"},
};

INSTANTIATE_TEST_SUITE_P(FormulaEngine, ValueLines, ::testing::ValuesIn(kEndToEnd),
                         [](const ::testing::TestParamInfo<EndToEnd>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace
