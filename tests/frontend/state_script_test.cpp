// The key script of the present state: typed into a fresh start, it must give
// back the same slots, the same window to the last bit, and the same screen.
#include "frontend/state_script.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "frontend/number_field.h"
#include "frontend/records/state.h"
#include "platform/screen_state.h"
#include "platform/picture/text_picture.h"
#include "staged_keys.h"
#include "support/test_host.h"

namespace {

struct program_state {
  std::vector<std::string> texts;
  view_rectangle window;
  std::array<std::uint8_t, 4000> cells;
};

program_state current_state() {
  program_state s{{}, view_window, platform::text_screen().cells};
  for (const function_slot& slot : slots) s.texts.emplace_back(slot.text);
  return s;
}

class StateScript : public staged_keys::dialogue_test {
 protected:
  // Sets the state with keys, then checks that its script re-creates it.
  static void expect_recreated_after(const std::string& keys) {
    run({keys});
    program_state before = current_state();
    std::string script = script_recreating_state();
    test_host::reset();
    test_host::start_program();
    run({script});
    program_state after = current_state();
    EXPECT_EQ(after.texts, before.texts) << script;
    EXPECT_EQ(after.window.x_min, before.window.x_min) << script;
    EXPECT_EQ(after.window.x_max, before.window.x_max) << script;
    EXPECT_EQ(after.window.y_min, before.window.y_min) << script;
    EXPECT_EQ(after.window.y_max, before.window.y_max) << script;
    // An emptied slot keeps its colour on blank cells, which no one can see.
    EXPECT_TRUE(platform::render_text_screen(after.cells.data()) ==
                platform::render_text_screen(before.cells.data()))
        << script;
    for (const function_slot& slot : slots)
      EXPECT_EQ(slot.tree != nullptr, slot.text[0] != '\0') << slot.text;
  }
};

TEST_F(StateScript, AFreshStartNeedsNoKeys) { EXPECT_EQ(script_recreating_state(), ""); }

TEST_F(StateScript, SlotsAreTypedInTheirOrderAndTheDefaultWindowIsLeftAlone) {
  run({"3 SIN ( X )<Enter>1x^2<Enter>"});
  EXPECT_EQ(script_recreating_state(), "1<Esc>x^2<Enter>3<Esc>sin(x)<Enter>");
}

TEST_F(StateScript, ChangedWindowIsTypedValueByValue) {
  run({"K<Esc>-10<Enter><Enter><Esc>-0.5<Enter><Esc>1.2<Enter>"});
  EXPECT_EQ(script_recreating_state(), "K<Esc>-10<Enter><Esc>8<Enter><Esc>-0.5<Enter><Esc>1.2<Enter>");
}

TEST_F(StateScript, SevenFormulasAndAWindowAreRecreated) {
  expect_recreated_after(
      "1sin(x)<Enter>23*cos(x)<Enter>3x^2/4-3<Enter>4x/2<Enter>5e^(x/4)-2<Enter>"
      "62*sin(2*x)<Enter>74/x<Enter>"
      "K<Esc>-1234567e-9<Enter><Esc>0.1<Enter><Esc>-1e-300<Enter><Esc>179768e303<Enter>");
}

TEST_F(StateScript, AnEmptiedSlotAndAFullLengthFormulaAreRecreated) {
  expect_recreated_after(
      "2x<Enter>2<Esc><Enter>"
      "6x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x<Enter>"
      "K<Esc>3.14159<Enter><Esc>9<Enter><Enter><Enter>");
}

// The link is asked for at every wait for a key, in the middle of dialogues too.
TEST_F(StateScript, InTheMiddleOfADialogueOnlyWhatIsInForceIsTyped) {
  run({"1x<Enter>2sin(",
       [] { EXPECT_EQ(script_recreating_state(), "1<Esc>x<Enter>"); },
       "x)<Enter>K<Esc>10<Enter>",
       [] { EXPECT_EQ(script_recreating_state(), "1<Esc>x<Enter>2<Esc>sin(x)<Enter>"); },
       "<Esc>20<Enter>",
       [] {
         EXPECT_EQ(script_recreating_state(),
                   "1<Esc>x<Enter>2<Esc>sin(x)<Enter>K<Esc>10<Enter><Esc>20<Enter><Esc>-6<Enter><Esc>6<Enter>");
       },
       "<Enter><Enter>"});
}

// A link taken while a slot is edited, even while the edit is refused, keeps
// the formula the slot held; the edit counts once it is accepted.
TEST_F(StateScript, ASlotBeingEditedCountsWithItsTextFromBeforeTheEdit) {
  const std::string both = "1<Esc>sin(x)<Enter>2<Esc>cos(x)<Enter>";
  run({"1sin(x)<Enter>2cos(x)<Enter>1<End>+1",
       [&] { EXPECT_EQ(script_recreating_state(), both); },
       "<Esc>",
       [&] { EXPECT_EQ(script_recreating_state(), both) << "the field emptied"; },
       "x+<Enter>",
       [&] { EXPECT_EQ(script_recreating_state(), both) << "the formula refused"; },
       "<Esc>x+1<Enter>",
       [] { EXPECT_EQ(script_recreating_state(), "1<Esc>x+1<Enter>2<Esc>cos(x)<Enter>"); },
       "2<Esc><Enter>",
       [] { EXPECT_EQ(script_recreating_state(), "1<Esc>x+1<Enter>") << "slot 2 emptied"; }});
}

TEST_F(StateScript, NineDecimalsOfAWindowValueComeBackInTheTenCells) {
  expect_recreated_after("K<Esc>.123456789<Enter><Enter><Esc>-.12345678<Enter><Enter>");
  EXPECT_EQ(script_recreating_state(), "K<Esc>.123456789<Enter><Esc>8<Enter><Esc>-.12345678<Enter><Esc>6<Enter>");
}

// Texts of the field's 10 cells read back exactly with at most 10 characters.
TEST(ExactNumberText, GivesTheShortestTextThatReadsBackExactly) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {-8.0, "-8"},         {0.1, "0.1"},        {1234567e-9, "1234567e-9"},
      {1e-300, "1e-300"},   {-1.5e300, "-15e299"}, {179768e303, "179768e303"},
      {0.0, "0"},           {-0.0, "-0"},        {1.0 / 3.0, "0.3333333333333333"},
      {123456789.0, "123456789"}, {2.5e-5, "25e-6"},
  };
  for (const Case& c : cases) EXPECT_EQ(exact_number_text(c.value, 40), c.text) << c.value;
}

// The leading zero goes only where the field needs its cell for a digit.
TEST(ExactNumberText, DropsTheLeadingZeroOnlyToFit) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.5, "0.5"},           {-0.25, "-0.25"},          {0.12345678, "0.12345678"},
      {0.123456789, ".123456789"}, {-0.12345678, "-.12345678"}, {-0.123456789, "-.12345679"},
  };
  for (const Case& c : cases) EXPECT_EQ(exact_number_text(c.value, 10), c.text) << c.value;
}

TEST(ExactNumberText, AnyTextOfTenCellsComesBackInTenCells) {
  std::mt19937 random(20261223);
  const std::string alphabet = "0123456789";
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    if (random() % 2 != 0) text += '-';
    int digits = 1 + static_cast<int>(random() % 6);
    for (int d = 0; d < digits; ++d) text += alphabet[random() % 10];
    if (random() % 2 != 0) text.insert(text.size() - random() % static_cast<unsigned>(digits), ".");
    if (random() % 2 != 0) text += "e" + std::to_string(static_cast<int>(random() % 600) - 300);
    text = text.substr(0, 10);
    double value = 0.0;
    if (!read_finite_number(text.c_str(), value)) continue;
    std::string exact = exact_number_text(value, 10);
    double back = 0.0;
    ASSERT_TRUE(read_finite_number(exact.c_str(), back)) << text;
    EXPECT_EQ(back, value) << text << " -> " << exact;
    EXPECT_LE(exact.size(), 10u) << text << " -> " << exact;
  }
}

}  // namespace
