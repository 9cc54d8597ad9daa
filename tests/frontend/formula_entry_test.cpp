// Formula entry driven through the program's start-up and key scripts, with
// snapshots of the text screen taken while it waits for keys.
#include "frontend/formula_entry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console_helpers.h"
#include "formula/evaluate.h"
#include "formula/tokens.h"
#include "frontend/records/state.h"
#include "platform/backend.h"
#include "platform/conio.h"
#include "platform/cp437.h"
#include "platform/headless/headless_backend.h"
#include "platform/screen_state.h"
#include "support/test_host.h"

namespace {

// Checks the formula editor from the outside: each script is a list of keys, and the results are
// read from the screen cells, the slot records and the count of live expression nodes. The fixture
// resets the host and starts the program before every test, then run() queues a script and calls
// the editor for one zero-based slot. A snapshot tag inside a script writes the screen to a file
// at that point, and read_snap() loads it once the editor has returned, so states that have since
// been overwritten can still be checked. Slots, the evaluation flag and the allocation limit are
// global, so tests that change them set them again themselves or rely on the reset.
const std::string BLANK_FORMULA(60, ' ');

// The 4000 bytes of a .cells snapshot: character, attribute, rows from the top.
struct cells_view {
  // Two bytes per cell, so a full 80 by 25 screen is 4000 bytes. Columns and rows count from 1,
  // and at() throws on a position past the end instead of reading beyond it.
  std::string bytes;
  std::string row(int r, int first = 1, int last = 80) const {
    std::string out;
    for (int col = first; col <= last; ++col) out += bytes.at(static_cast<std::size_t>(conio::cell_offset(col, r)));
    return out;
  }
  int attribute(int col, int r) const {
    // The attribute follows its character. The cast keeps values above 127 from turning negative
    // where char is signed.
    return static_cast<unsigned char>(bytes.at(static_cast<std::size_t>(conio::cell_offset(col, r) + 1)));
  }
};

// Plays script as feed_keys does and runs hook just before the wait with
// index at_wait.
class hooked_backend : public platform::backend {
 public:
  hooked_backend(const std::string& script, int at_wait, std::function<void()> hook)
      : inner_(headless_for(script)), at_wait_(at_wait), hook_(std::move(hook)) {}
  int wait_key() override {
    // The count starts at 0 and moves on at every wait, so the hook runs at most once, before the
    // key of that wait is handed over.
    if (waits_++ == at_wait_) hook_();
    return inner_->wait_key();
  }
  void restore() override { inner_->restore(); }

 private:
  // A misspelt script throws here instead of playing wrong keys. Running out of keys also throws,
  // so an editor that waits for more than the script holds ends the test rather than hanging it.
  static std::unique_ptr<platform::backend> headless_for(const std::string& script) {
    platform::key_script parsed;
    std::string error;
    if (!platform::parse_key_script(script, parsed, error)) throw std::invalid_argument(error);
    return platform::make_headless_backend(std::move(parsed), [] { throw test_host::keys_used_up(); });
  }

  std::unique_ptr<platform::backend> inner_;
  int waits_ = 0;
  int at_wait_;
  std::function<void()> hook_;
};

// Fills to the 60 cells of columns 12 to 71. The text must not be longer than 60, because the
// subtraction is unsigned.
std::string padded(const std::string& text) { return text + std::string(60 - text.size(), ' '); }

double value_at(const expr_node* tree, double x) {
  // Evaluation reports an undefined result through this global, so it is cleared first to keep an
  // earlier result from leaking in. NaN equals nothing, so an undefined value fails any
  // EXPECT_DOUBLE_EQ.
  undefined_flag = 0;
  double v = evaluate(tree, x);
  return undefined_flag != 0 ? std::nan("") : v;
}

class FormulaEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    test_host::reset();
    test_host::start_program();
  }
  void TearDown() override {
    test_host::reset();
    // Covers snapshots 0 to 3; a test that takes more must raise the limit. Removing a file that
    // was not written just fails, and the result is ignored.
    for (int n = 0; n < 4; ++n) std::remove(snap_path(n).c_str());
  }

  // Named after the test: ctest runs tests side by side.
  static std::string snap_path(int n) {
    const char* test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    return ::testing::TempDir() + "formula_entry_" + test + "_" + std::to_string(n) + ".cells";
  }
  // "<snap PATH>" for the n-th snapshot of a test.
  static std::string snap(int n) { return "<snap " + snap_path(n) + ">"; }

  static cells_view read_snap(int n) {
    std::ifstream in(snap_path(n), std::ios::binary);
    cells_view view{std::string(std::istreambuf_iterator<char>(in), {})};
    EXPECT_EQ(view.bytes.size(), 4000u) << "snapshot " << n;
    // A missing or short file has already been reported by the check above. Padding it lets the
    // later cell checks fail normally instead of throwing from at().
    view.bytes.resize(4000, '\0');
    return view;
  }

  static void run(int i, const std::string& script) {
    test_host::feed_keys(script);
    edit_formula(i);
  }

  // Gives every column a stale row, so that a later check for NO_POINT proves the editor cleared
  // the cache itself.
  static void fill_cache(function_slot& slot, std::int16_t row) {
    for (std::int16_t& entry : slot.column_cache) entry = row;
  }

  // Both shapes a slot may have when formula entry returns.
  static void expect_slot_invariants(int i) {
    const function_slot& slot = slots[i];
    SCOPED_TRACE("slot " + std::to_string(i + 1) + " \"" + slot.text + "\"");
    if (slot.text[0] != '\0') {
      EXPECT_NE(slot.tree, nullptr);
      EXPECT_EQ(slot.recompute, 1);
      return;
    }
    EXPECT_EQ(slot.tree, nullptr);
    EXPECT_EQ(slot.recompute, 0);
    // ASSERT leaves only this helper, at the first bad column; the calling test goes on.
    for (int col = 0; col < max_x; ++col) ASSERT_EQ(slot.column_cache[col], NO_POINT) << col;
  }

  // Row 21 of view holds text + " Paina jotain näppäintä." centred in yellow.
  static void expect_message(const cells_view& view, const std::string& text) {
    std::string line = text + " Paina jotain näppäintä."_cp;
    // The text is in code page 437, one byte per character, so its size is its width in cells.
    // With "Virheellinen funktio." the line is 45 wide, first is (80 - 45) / 2 + 1 = 18, and it
    // ends in column 62.
    int width = static_cast<int>(line.size());
    int first = (80 - width) / 2 + 1;
    std::string row = std::string(static_cast<std::size_t>(first - 1), ' ') + line;
    row.resize(80, ' ');
    EXPECT_EQ(view.row(21), row);
    EXPECT_EQ(view.attribute(first, 21), 14);
    EXPECT_EQ(view.attribute(first + width - 1, 21), 14);
  }

  static void expect_cursor_hidden() {
    // Hiding sets a flag in the start line and leaves the end line alone, so the saved shape can
    // still be recognised.
    EXPECT_EQ(platform::text_screen().cursor_start, saved_cursor.start | CURSOR_HIDDEN);
    EXPECT_EQ(platform::text_screen().cursor_end, saved_cursor.end);
  }
};

// ---------------------------------------------------------------------------
// Accepted formulas

TEST_F(FormulaEntry, TypedFormulaIsNormalisedAndShownInTheSlotColour) {
  run(0, snap(0) + "SIN(X) + 2*X<Enter>");
  // Preparing the text lowers the case and drops the spaces.
  EXPECT_STREQ(slots[0].text, "sin(x)+2*x");
  EXPECT_EQ(test_host::row_text(6, 12, 71), padded("sin(x)+2*x"));
  for (int col = 12; col <= 71; ++col) ASSERT_EQ(test_host::attribute_at(col, 6), 15) << col;
  EXPECT_EQ(test_host::attribute_at(72, 6), 15);  // the main screen's own blank
  ASSERT_NE(slots[0].tree, nullptr);
  EXPECT_DOUBLE_EQ(value_at(slots[0].tree, 1.5), std::sin(1.5) + 3.0);
  expect_slot_invariants(0);
  expect_cursor_hidden();

  // Before the first key the empty field stands blue from column 12.
  cells_view editing = read_snap(0);
  EXPECT_EQ(editing.row(6, 12, 71), BLANK_FORMULA);
  EXPECT_EQ(editing.attribute(12, 6), 31);
  EXPECT_EQ(editing.attribute(71, 6), 31);
  EXPECT_EQ(editing.attribute(72, 6), 15);
}

TEST_F(FormulaEntry, EverySlotLivesOnItsOwnRowInItsOwnColour) {
  const int colours[SLOT_COUNT] = {15, 9, 12, 10, 14, 11, 13};
  for (int i = 0; i < SLOT_COUNT; ++i) {
    std::string text = "x^" + std::to_string(i + 1);
    run(i, text + "<Enter>");
    for (int row = 6; row <= 12; ++row) {
      // Rows up to the current slot keep their formulas and later rows are still blank: after slot
      // 3, rows 6 to 8 hold x^1 to x^3 and rows 9 to 12 nothing. This also shows that editing one
      // slot leaves the others alone.
      std::string expected = row <= i + 6 ? padded("x^" + std::to_string(row - 5)) : BLANK_FORMULA;
      EXPECT_EQ(test_host::row_text(row, 12, 71), expected) << "after slot " << i + 1;
    }
    EXPECT_EQ(test_host::attribute_at(12, i + 6), colours[i]);
    EXPECT_EQ(test_host::attribute_at(71, i + 6), colours[i]);
    EXPECT_EQ(test_host::row_text(i + 6, 8, 11), " " + std::to_string(i + 1) + ") ");
    EXPECT_DOUBLE_EQ(value_at(slots[i].tree, 2.0), std::pow(2.0, i + 1));
    expect_slot_invariants(i);
  }
}

TEST_F(FormulaEntry, EnterOnAnUnchangedFormulaBuildsItAgain) {
  run(2, "2*pii<Enter>");
  // Valid only until the next run, which releases this tree, so it is not used after that.
  const expr_node* first = slots[2].tree;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->kind, NODE_NUMBER);  // folded
  // Cleared so that the 1 expected at the end can only come from the second run.
  slots[2].recompute = 0;               // as a plot leaves it
  run(2, "<Enter>");
  EXPECT_STREQ(slots[2].text, "2*pii");
  ASSERT_NE(slots[2].tree, nullptr);
  EXPECT_DOUBLE_EQ(value_at(slots[2].tree, 0.0), 2 * CONSTANT_PI);
  expect_slot_invariants(2);
  EXPECT_EQ(live_node_count(), 1);  // the old tree was released
}

// ---------------------------------------------------------------------------
// Emptied slots

TEST_F(FormulaEntry, EscThenEnterEmptiesASlot) {
  run(3, "sin(x)<Enter>");
  fill_cache(slots[3], 100);  // as a plot leaves it
  run(3, "<Esc><Enter>");
  EXPECT_STREQ(slots[3].text, "");
  EXPECT_EQ(test_host::row_text(9, 12, 71), BLANK_FORMULA);
  EXPECT_EQ(test_host::attribute_at(12, 9), 10);
  EXPECT_EQ(test_host::attribute_at(71, 9), 10);
  expect_slot_invariants(3);
  EXPECT_EQ(live_node_count(), 0);
  expect_cursor_hidden();
}

TEST_F(FormulaEntry, AnEmptySlotThatStaysEmptyIsClearedAgain) {
  // The slot has no formula, yet its cache holds old rows; leaving it empty must still reset them.
  fill_cache(slots[0], 7);
  run(0, "<Enter>");
  expect_slot_invariants(0);
  EXPECT_EQ(test_host::row_text(6, 12, 71), BLANK_FORMULA);
  EXPECT_EQ(test_host::attribute_at(40, 6), 15);
  // The rest of the screen is the main screen as it was.
  EXPECT_EQ(test_host::row_text(7, 8, 11), " 2) ");
  EXPECT_EQ(test_host::row_text(21), std::string(80, ' '));
}

// ---------------------------------------------------------------------------
// Refused texts

TEST_F(FormulaEntry, UnbalancedBracketsAreEditedAgainAsPrepared) {
  // The first snapshot shows the message, the space answers it, and the second shows the field
  // reopened. End moves behind the text so that the missing bracket is appended.
  run(0, "SIN (X<Enter>" + snap(0) + " " + snap(1) + "<End>)<Enter>");
  cells_view message = read_snap(0);
  expect_message(message, "Sulkuja liikaa auki."_cp);
  EXPECT_EQ(message.row(6, 12, 71), padded("SIN (X"));  // still as typed, in the field
  EXPECT_EQ(message.attribute(12, 6), 31);

  cells_view again = read_snap(1);
  EXPECT_EQ(again.row(21), std::string(80, ' '));
  EXPECT_EQ(again.attribute(40, 21), 15);
  EXPECT_EQ(again.row(6, 12, 71), padded("sin(x"));
  EXPECT_EQ(again.attribute(12, 6), 31);

  EXPECT_STREQ(slots[0].text, "sin(x)");
  expect_slot_invariants(0);
}

TEST_F(FormulaEntry, TooManyClosingBracketsGiveTheirOwnMessage) {
  // Esc and Enter empty the slot at the end, since the editor does not return while the text is
  // refused.
  run(1, "x)<Enter>" + snap(0) + " <Esc><Enter>");
  expect_message(read_snap(0), "Sulkuja liikaa kiinni."_cp);
  expect_slot_invariants(1);
}

TEST_F(FormulaEntry, FormulasThatDoNotBuildAreEditedAgain) {
  // Brackets balance in all of these, so they pass the bracket check and fail only when the tree
  // is built. Among them are missing operands and a multiplication sign left out, as in 2x or
  // 2(-x).
  const char* bad[] = {"x+*2", "x+", "sin", "2^-", "(2*)+1", "2(-x)", "x(+2)", "(x+1)(+2)", "2x", "y"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    run(4, std::string(text) + "<Enter>" + snap(0) + " " + snap(1) + "<Esc><Enter>");
    cells_view message = read_snap(0);
    expect_message(message, "Virheellinen funktio.");
    EXPECT_EQ(message.row(10, 12, 71), padded(text));  // shown in the slot colour meanwhile
    // 14 is the colour of slot 5. A bracket error, by contrast, leaves the field blue while its
    // message shows.
    EXPECT_EQ(message.attribute(12, 10), 14);

    cells_view again = read_snap(1);
    EXPECT_EQ(again.row(21), std::string(80, ' '));
    EXPECT_EQ(again.row(10, 12, 71), padded(text));  // the same text back in the field
    EXPECT_EQ(again.attribute(12, 10), 31);

    expect_slot_invariants(4);
    EXPECT_EQ(live_node_count(), 0);
  }
}

TEST_F(FormulaEntry, ABadFormulaCorrectedIsAccepted) {
  run(5, "x+<Enter> <End>1<Enter>");
  EXPECT_STREQ(slots[5].text, "x+1");
  EXPECT_DOUBLE_EQ(value_at(slots[5].tree, 2.0), 3.0);
  EXPECT_EQ(test_host::attribute_at(12, 11), 11);
  expect_slot_invariants(5);
}

TEST_F(FormulaEntry, NoMemoryForANodeIsToldApartFromABadFormula) {
  // The number of nodes granted before allocation fails. With 0 nothing is built; with 1 or 4 a
  // part exists already and has to be released.
  for (long allowed : {0L, 1L, 4L}) {
    SCOPED_TRACE(allowed);
    fail_node_allocation_after(allowed);
    run(6, "sin(x)+2*x<Enter>" + snap(0) + " " + snap(1) + "<Esc><Enter>");
    // Lifts the limit before the checks, so that a failing one cannot leave it in force.
    fail_node_allocation_after(-1);
    expect_message(read_snap(0), "Liian vähän muistia."_cp);
    cells_view again = read_snap(1);
    EXPECT_EQ(again.row(21), std::string(80, ' '));
    EXPECT_EQ(again.row(12, 12, 71), padded("sin(x)+2*x"));
    EXPECT_EQ(live_node_count(), 0);  // what was built is released
    expect_slot_invariants(6);
  }
}

TEST_F(FormulaEntry, WithMemoryBackTheSameTextBuilds) {
  // Waits 0 to 3 take x, *, x and Enter, and the build fails. Wait 4 is the message's, where the
  // hook lifts the limit; the space answers it and the last Enter submits the unchanged text
  // again.
  fail_node_allocation_after(0);
  // The fifth wait is the message's: memory comes back before its key.
  platform::install_backend(std::make_unique<hooked_backend>(
      "x*x<Enter> <Enter>", 4, [] { fail_node_allocation_after(-1); }));
  // Called directly, because run() would feed a script of its own in place of the hooked one.
  edit_formula(0);
  EXPECT_STREQ(slots[0].text, "x*x");
  EXPECT_DOUBLE_EQ(value_at(slots[0].tree, 3.0), 9.0);
  expect_slot_invariants(0);
}

// The checked build stops a slot index beyond the seven.
#ifndef NDEBUG
TEST(FormulaEntryDeathTest, ASlotBeyondTheSevenIsRefused) {
  // This style starts the test program afresh for the child process instead of continuing from a
  // bare fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  test_host::reset();
  // The nearest indices outside the valid range on either side. The pattern is looked for in the
  // child's error output, so the failed check has to name SLOT_COUNT.
  for (int i : {-1, SLOT_COUNT}) EXPECT_DEATH(edit_formula(i), "SLOT_COUNT") << i;
}
#endif

}  // namespace
