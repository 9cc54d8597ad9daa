// Curves column by column: the far rule as the curves meet it, the pen across
// the screen edges, the column cache, and the round trip through the graph view.
#include "graph/plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "console/console_helpers.h"
#include "formula/evaluate.h"
#include "frontend/menu.h"
#include "frontend/records/state.h"
#include "graph/axes.h"
#include "graph/frame_image.h"
#include "platform/bgi.h"
#include "platform/conio.h"
#include "platform/screen_state.h"
#include "support/test_host.h"

namespace {

using graph_test::frame_image;

// ---------------------------------------------------------------- Trees by hand

expr_node* node_of(node_kind kind) {
  // Value-initialised, so whatever a builder below does not set starts from its default rather
  // than from garbage.
  expr_node* node = new expr_node{};
  node->kind = kind;
  return node;
}

expr_node* x_node() { return node_of(NODE_X); }

expr_node* number_node(double value) {
  expr_node* node = node_of(NODE_NUMBER);
  node->value = value;
  return node;
}

// The operand goes on the right, as the second operand of an operator does. Its parent link is
// overwritten here, so it must not be null, and a node can sit in one tree only.
expr_node* function_node(math_routine routine, expr_node* operand) {
  expr_node* node = node_of(NODE_FUNCTION);
  node->routine = routine;
  node->right = operand;
  operand->parent = node;
  return node;
}

expr_node* operator_node(char op, expr_node* left, expr_node* right) {
  expr_node* node = node_of(NODE_OPERATOR);
  node->op = op;
  node->left = left;
  node->right = right;
  left->parent = node;
  right->parent = node;
  return node;
}

// Global because a routine receives nothing but x and has nowhere else to keep a count.
int routine_calls = 0;

// The factor 3 keeps the curve between -3 and 3, well inside the default -6..6, so it has a
// visible point in every column, the last one included.
double counted_sine(double x) {
  ++routine_calls;
  return 3.0 * std::sin(x);
}

// sqrt as the engine treats it: undefined left of 0.
double sqrt_or_undefined(double x) {
  // The flag carries the news, not the 0.0: taken as a value, 0.0 would give row 239 instead of
  // NO_POINT.
  if (x < 0) {
    undefined_flag = 1;
    return 0.0;
  }
  return std::sqrt(x);
}

// Defined only in the column just right of x = 0 (column 320 by default).
double defined_in_one_column(double x) {
  // Column c stands for x = -8 + 16c/639, so columns 319, 320 and 321 give about -0.0125, 0.0125
  // and 0.0376. Only the middle one falls within 0..0.02.
  if (x < 0 || x > 0.02) undefined_flag = 1;
  return 1.0;
}

// Jumps from near the bottom edge to near the top edge at x = 0.
double jump_at_zero(double x) { return x < 0 ? -5.9 : 5.9; }

void give_slot(int index, expr_node* tree) {
  // Stores the pointer without freeing or copying anything, so each slot needs a tree of its own.
  slots[index].tree = tree;
  // Marks the column cache as stale, which makes the next plot evaluate the tree.
  slots[index].recompute = 1;
}

class CurvePlot : public ::testing::Test {
 protected:
  void SetUp() override {
    test_host::reset();
    test_host::start_program();
    bgi::setgraphmode(graph_mode);  // a cleared screen: only curves will show
    routine_calls = 0;
  }
  void TearDown() override { test_host::reset(); }

  // Both end rows count, and the defaults cover the whole column.
  static bool column_has(const frame_image& plot, int column, int colour, int from = 0, int to = 479) {
    for (int row = from; row <= to; ++row)
      if (plot.at(column, row) == colour) return true;
    return false;
  }
};

// The far rule as the fresh pass applies it: the cache says which.
TEST_F(CurvePlot, AConstantCurveStoresItsRowOrNoPointInEveryColumn) {
  // The window is 12 high, so 42 = 6 + 3 * 12 and -42 = -6 - 3 * 12. Each limit itself gives no
  // point, while the nearest double towards 0 still gets a row, far off the screen though it is.
  const double values[] = {42.0, std::nextafter(42.0, 0.0), -42.0, std::nextafter(-42.0, 0.0)};
  for (int n = 0; n < 4; ++n) give_slot(n, number_node(values[n]));
  draw_curves();
  const std::int16_t rows[] = {NO_POINT, -1437, NO_POINT, 1916};
  for (int n = 0; n < 4; ++n)
    for (int column = 0; column < 640; ++column)
      ASSERT_EQ(slots[n].column_cache[column], rows[n]) << "slot " << n << " column " << column;
}

// ---------------------------------------------------------------- The pen

TEST_F(CurvePlot, TheLineXEntersFromBelowAndLeavesAtTheTop) {
  give_slot(0, x_node());
  draw_curves();
  const frame_image plot = graph_test::current_frame();
  const std::int16_t* cache = slots[0].column_cache;
  EXPECT_EQ(cache[0], 559);  // below the screen
  // The row is 479 minus the rounded (y + 6) * 479 / 12. Column 79 has y of about -6.022, giving
  // -0.87, which rounds to -1 and so row 480; column 80 has about -5.997, giving 0.12 and the
  // bottom row 479.
  EXPECT_EQ(cache[79], 480);
  EXPECT_EQ(cache[80], 479);
  EXPECT_EQ(cache[320], 239);
  EXPECT_EQ(cache[559], 0);
  EXPECT_EQ(cache[560], -1);
  EXPECT_EQ(cache[639], -80);
  for (int column = 0; column < 80; ++column) EXPECT_FALSE(column_has(plot, column, 15)) << column;
  EXPECT_EQ(plot.at(80, 479), 15);  // the line from (79, 480) comes onto the bottom row
  for (int column = 80; column <= 559; ++column) EXPECT_TRUE(column_has(plot, column, 15)) << column;
  EXPECT_EQ(plot.at(559, 0), 15);
  for (int column = 560; column < 640; ++column) EXPECT_FALSE(column_has(plot, column, 15)) << column;
}

TEST_F(CurvePlot, AfterAGapTheFirstPointIsALonePixelAndThenJoined) {
  give_slot(0, function_node(sqrt_or_undefined, x_node()));
  give_slot(1, function_node(defined_in_one_column, x_node()));
  draw_curves();
  // Slot 1 raises the flag in every column but 320, so a 0 here shows that the plot lowers it
  // again.
  EXPECT_EQ(undefined_flag, 0);
  const frame_image plot = graph_test::current_frame();
  for (int column = 0; column < 320; ++column) {
    ASSERT_EQ(slots[0].column_cache[column], NO_POINT) << column;
    ASSERT_FALSE(column_has(plot, column, 15)) << column;
  }
  // x is about 0.0125 and its root 0.112, so (0.112 + 6) * 479 / 12 is about 243.97, and 479 - 244
  // = 235.
  EXPECT_EQ(slots[0].column_cache[320], 235);
  EXPECT_EQ(plot.at(320, 235), 15);
  EXPECT_EQ(slots[0].column_cache[321], 232);
  EXPECT_EQ(plot.at(321, 232), 15);
  EXPECT_EQ(slots[0].column_cache[639], 127);  // sqrt(8)
  // A run of one point shows as one pixel in the slot's own colour.
  EXPECT_EQ(graph_test::count_colour(plot, slot_colours[1]), 1);
  EXPECT_EQ(plot.at(320, 200), slot_colours[1]);
}

// With k = 0.2, columns 319 and 320 have values of about -16 and 16: off the screen, yet within
// the far limit of 42, so both are real points in the cache. The pen has to leave out the stroke
// between them because they lie beyond opposite edges. Columns 318 and 321, at about -5.3 and 5.3,
// are visible. A negative k mirrors this.
TEST_F(CurvePlot, APoleIsNeverJoinedAcrossTheScreen) {
  for (double k : {0.2, -0.2}) {
    // Repeats the fixture's setup, so the second k starts with an empty screen and fresh slots.
    test_host::reset();
    test_host::start_program();
    bgi::setgraphmode(graph_mode);
    give_slot(0, operator_node('/', number_node(k), x_node()));
    draw_curves();
    const frame_image plot = graph_test::current_frame();
    // Column 319 lies beyond one edge and column 320 beyond the other.
    EXPECT_NE(slots[0].column_cache[319], NO_POINT) << k;
    EXPECT_NE(slots[0].column_cache[320], NO_POINT) << k;
    EXPECT_FALSE(column_has(plot, 319, 15, 30, 450)) << k;
    EXPECT_FALSE(column_has(plot, 320, 15, 30, 450)) << k;
    // Both branches still come onto the screen next to the pole.
    EXPECT_TRUE(column_has(plot, k > 0 ? 318 : 321, 15, 451, 479)) << k;
    EXPECT_TRUE(column_has(plot, k > 0 ? 321 : 318, 15, 0, 29)) << k;
  }
}

TEST_F(CurvePlot, TwoPointsOnTheScreenAreJoinedHoweverFarApart) {
  give_slot(0, function_node(jump_at_zero, x_node()));
  draw_curves();
  const frame_image plot = graph_test::current_frame();
  const int low = slots[0].column_cache[319], high = slots[0].column_cache[320];
  // The values -5.9 and 5.9 land on rows 475 and 4.
  ASSERT_GT(low, 460);
  ASSERT_LT(high, 20);
  // A steep line between neighbouring columns changes column somewhere on the way, so a row may be
  // lit in either one.
  for (int row = high; row <= low; ++row)
    EXPECT_TRUE(plot.at(319, row) == 15 || plot.at(320, row) == 15) << row;
}

TEST_F(CurvePlot, LaterSlotsAreDrawnOverEarlierOnes) {
  give_slot(0, x_node());
  give_slot(4, x_node());
  draw_curves();
  const frame_image plot = graph_test::current_frame();
  // Both slots hold the same line, so the later one must cover every pixel of the earlier.
  EXPECT_EQ(graph_test::count_colour(plot, slot_colours[0]), 0);
  EXPECT_EQ(plot.at(320, 239), slot_colours[4]);
}

// ---------------------------------------------------------------- The cache

TEST_F(CurvePlot, ASecondPlotDrawsFromTheCacheUpToTheLastColumnButOne) {
  give_slot(0, function_node(counted_sine, x_node()));
  draw_curves();
  // One evaluation for each column.
  EXPECT_EQ(routine_calls, 640);
  const frame_image fresh = graph_test::current_frame();
  const int last_row = slots[0].column_cache[639];
  ASSERT_EQ(fresh.at(639, last_row), 15);

  // With the screen cleared, whatever shows next was drawn by the second plot.
  bgi::cleardevice();
  draw_curves();
  EXPECT_EQ(routine_calls, 640) << "a redraw evaluates nothing";
  const frame_image redrawn = graph_test::current_frame();
  // The redraw ends at column 638. The fresh plot did light column 639, as asserted above, so its
  // absence here is a real difference.
  EXPECT_FALSE(column_has(redrawn, 639, 15));
  for (int row = 0; row < 480; ++row)
    for (int column = 0; column < 639; ++column)
      ASSERT_EQ(redrawn.at(column, row), fresh.at(column, row)) << column << "," << row;
}

TEST_F(CurvePlot, EverySlotHasRecomputeZeroAfterAPlot) {
  give_slot(0, x_node());
  give_slot(3, function_node(sqrt_or_undefined, x_node()));
  // Set directly, since give_slot would also mark the slot stale.
  slots[5].tree = x_node();  // a cached formula, not to be recomputed
  draw_curves();
  for (int n = 0; n < SLOT_COUNT; ++n) EXPECT_EQ(slots[n].recompute, 0) << n;
  EXPECT_EQ(undefined_flag, 0);
}

// ---------------------------------------------------------------- The whole view

TEST(GraphView, TheTextScreenComesBackByteForByteWithTheCursorHidden) {
  // There is no fixture here, so the test resets the host itself at both ends.
  test_host::reset();
  test_host::start_program();
  conio::textattr(31);
  conio::gotoxy(5, 22);
  conio::cputs("kentt\x84 ja v\x94ri");
  conio::textattr(0x4E);
  conio::gotoxy(70, 25);
  conio::cputs("reuna");
  set_cursor_shape(saved_cursor.start, saved_cursor.end);  // visible before the view
  const auto before = platform::text_screen().cells;
  give_slot(2, x_node());
  const std::string snapshot = ::testing::TempDir() + "graph_view_during_wait.png";
  // The snapshot is taken while the view waits for its key; 'a' then closes the view and 'b' stays
  // in the queue for the check below.
  test_host::feed_keys("<snap " + snapshot + ">ab");
  show_graphs();

  EXPECT_TRUE(platform::text_screen().cells == before);
  // Only the hidden bit is added; the shape's start and end lines are kept.
  EXPECT_EQ(platform::text_screen().cursor_start, saved_cursor.start | CURSOR_HIDDEN);
  EXPECT_EQ(platform::text_screen().cursor_end, saved_cursor.end);
  EXPECT_FALSE(platform::framebuffer().graphics_showing);
  EXPECT_EQ(slots[2].recompute, 0);
  EXPECT_EQ(conio::bioskey(0) & 0xFF, 'b') << "the view takes exactly one key";

  frame_image during;
  std::string error;
  ASSERT_TRUE(graph_test::read_png(snapshot, during, error)) << error;
  EXPECT_EQ(during.at(320, 239), slot_colours[2]) << "the curve over the axes";
  EXPECT_EQ(during.at(0, 239), 7) << "the x axis";
  graph_test::expect_matches_golden(during, "view_line_x");
  test_host::reset();
}

TEST(GraphView, MenuKeyNShowsTheCurvesAndReturnsToTheMainScreen) {
  test_host::reset();
  test_host::start_program();
  give_slot(0, x_node());
  const auto before = platform::text_screen().cells;
  const std::string snapshot = ::testing::TempDir() + "graph_view_from_menu.png";
  // 'n' opens the view, Esc is the one key it takes, and P is left for the menu, which must return
  // for the test to go on.
  test_host::feed_keys("n<snap " + snapshot + "><Esc>P");
  run_menu();
  EXPECT_TRUE(platform::text_screen().cells == before);
  EXPECT_EQ(slots[0].recompute, 0);
  frame_image during;
  std::string error;
  ASSERT_TRUE(graph_test::read_png(snapshot, during, error)) << error;
  EXPECT_EQ(during.at(320, 239), slot_colours[0]);
  EXPECT_EQ(during.at(80, 479), slot_colours[0]);
  test_host::reset();
}

// The checked build stops a fresh pass over a slot that has no tree to evaluate.
#ifndef NDEBUG
TEST(CurvePlotDeathTest, AStaleSlotWithoutATreeIsRefused) {
  // In this style the child process runs the test again from its start, so the setup below happens
  // there too.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  test_host::reset();
  slots[2].recompute = 1;
  // The plot dies in the child only; in this process slot 2 is still marked stale, hence the reset
  // that follows.
  EXPECT_DEATH(draw_curves(), "slot.tree != nullptr");
  test_host::reset();
}
#endif

}  // namespace
