// Axes, tick marks, labels and the dot grid, checked on the framebuffer for
// the worked windows and against one golden picture each.
#include "graph/axes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "frontend/records/state.h"
#include "graph/frame_image.h"
#include "platform/bgi.h"
#include "support/test_host.h"

namespace {

using graph_test::frame_image;
using bgi::BOTTOM_TEXT;
using bgi::CENTER_TEXT;
using bgi::LEFT_TEXT;
using bgi::RIGHT_TEXT;
using bgi::TOP_TEXT;

// ---------------------------------------------------------------- tick_step

TEST(TickStep, OneTwoOrFiveTimesAPowerOfTen) {
  // The pairs sit on both sides of the points where the step changes: 1.99 still takes 0.1 but 2
  // takes 0.2, 3.5 takes 0.2 (17.5 steps, where 0.5 would give only 7) but 4 takes 0.5, and 9.99
  // takes 0.5 but 10 takes 1.
  struct Case {
    double range, step;
  } cases[] = {
      {16, 1},       {12, 1},      {4, 0.5},     {10, 1},     {1, 0.1},   {2, 0.2},
      {3.5, 0.2},    {9.99, 0.5},  {100, 10},    {250, 20},   {0.004, 0.0005},
      {1e-7, 1e-8},  {7e12, 5e11}, {1.99, 0.1},  {19.9, 1},
  };
  // DOUBLE_EQ allows a few units in the last place, because a step such as 0.1 has no exact binary
  // form.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(tick_step(c.range), c.step) << c.range;
}

// The factor 1.0137 samples about 169 ranges in each power of ten, some 2200 in all, so the bounds
// are checked well away from the hand-picked pairs above.
TEST(TickStep, DividesEveryRangeIntoEightToUnderTwentySteps) {
  for (double range = 1e-6; range < 1e7; range *= 1.0137) {
    const double steps = range / tick_step(range);
    // Range 4 with step 0.5 gives exactly 8 steps, so the lower bound needs a little slack for
    // rounding; the upper bound is strict.
    EXPECT_GE(steps, 8.0 * (1 - 1e-12)) << range;
    EXPECT_LT(steps, 20.0) << range;
  }
}

TEST(TickStep, TheTiniestRangesGiveAFiniteStep) {
  for (double range : {std::numeric_limits<double>::denorm_min(), 1e-322, 1e-310, 1e308}) {
    const double step = tick_step(range);
    EXPECT_TRUE(std::isfinite(step)) << range;
    // A step of 0 is allowed: a tenth of the smallest denormal is not representable and rounds to
    // 0. Callers must therefore cope with a zero step, as
    // AWindowNarrowerThanAnyStepShowsOnlyTheAxes checks.
    EXPECT_GE(step, 0.0) << range;
  }
}

// ---------------------------------------------------------------- Worked windows

struct label_check {
  // The text alone does not identify a label. "6" stands on both axes of the default window, and
  // in the million window different ticks all read "1e+06", so the anchor decides which one is
  // meant.
  const char* text;
  int x, y;                  // where the label is anchored
  int horizontal, vertical;  // with which justification
  bool drawn;                // false: this label must not be there
};

struct axes_case {
  const char* name;
  const char* adapter;
  view_rectangle window;
  // Where 0 lies outside the window the axis is expected on the nearest edge: column 0 for x from
  // 2 to 18, row 479 for y from 1 to 13.
  int axis_row, axis_column;
  // Keep these ascending and at least three long: the grid test takes entries 1 and 2 as
  // neighbours.
  std::vector<int> x_ticks;  // columns, including the off-screen ones' none
  // Listed from the bottom of the window up, so the first entry is the lowest row.
  std::vector<int> y_ticks;  // rows
  std::vector<label_check> labels;
};

// Failing cases show by name rather than as bytes.
void PrintTo(const axes_case& c, std::ostream* out) { *out << c.name; }

// Tick k stands at k * 639 / 16, rounded: tick 1 at 39.94 gives 40, tick 8 at 319.5 gives 320,
// tick 9 at 359.4 gives 359, hence the one gap of 39. Both vectors must stay above AXES_CASES,
// which copies them during static initialisation.
const std::vector<int> SIXTEEN_STEP_COLUMNS = {0,   40,  80,  120, 160, 200, 240, 280, 320,
                                               359, 399, 439, 479, 519, 559, 599, 639};
// The rounding is done on the distance from the bottom, 479 / 12 per step. For y = 0 that is
// 239.5, rounded to 240, which puts the axis at 479 - 240 = 239 and not at 240.
const std::vector<int> TWELVE_STEP_ROWS = {479, 439, 399, 359, 319, 279, 239,
                                           200, 160, 120, 80,  40,  0};

// Labels are anchored 4 pixels from the axis, below and to the left of it (243, 316), or on the
// other side when the axis lies on the bottom or left edge (475, 4). At the screen's edges the
// justification turns inward so that the text stays visible. The tick where the axes cross gets no
// label. Along x, ticks 40 or 64 columns apart have only every second one labelled, while ticks 80
// apart are all labelled.
const axes_case AXES_CASES[] = {
    {"default_vga", "vga", {-8, 8, -6, 6}, 239, 320, SIXTEEN_STEP_COLUMNS, TWELVE_STEP_ROWS,
     {{"-8", 0, 243, LEFT_TEXT, TOP_TEXT, true},     {"-6", 80, 243, CENTER_TEXT, TOP_TEXT, true},
      {"-4", 160, 243, CENTER_TEXT, TOP_TEXT, true}, {"-2", 240, 243, CENTER_TEXT, TOP_TEXT, true},
      {"2", 399, 243, CENTER_TEXT, TOP_TEXT, true},  {"4", 479, 243, CENTER_TEXT, TOP_TEXT, true},
      {"6", 559, 243, CENTER_TEXT, TOP_TEXT, true},  {"8", 639, 243, RIGHT_TEXT, TOP_TEXT, true},
      {"0", 320, 243, CENTER_TEXT, TOP_TEXT, false}, {"-7", 40, 243, CENTER_TEXT, TOP_TEXT, false},
      {"1", 359, 243, CENTER_TEXT, TOP_TEXT, false}, {"6", 316, 0, RIGHT_TEXT, TOP_TEXT, true},
      {"5", 316, 40, RIGHT_TEXT, CENTER_TEXT, true}, {"1", 316, 200, RIGHT_TEXT, CENTER_TEXT, true},
      {"-1", 316, 279, RIGHT_TEXT, CENTER_TEXT, true},
      {"-5", 316, 439, RIGHT_TEXT, CENTER_TEXT, true},
      {"-6", 316, 479, RIGHT_TEXT, BOTTOM_TEXT, true},
      {"0", 316, 239, RIGHT_TEXT, CENTER_TEXT, false}}},
    {"default_ega", "ega", {-8, 8, -6, 6}, 174, 320, SIXTEEN_STEP_COLUMNS,
     {349, 320, 291, 262, 233, 204, 174, 145, 116, 87, 58, 29, 0},
     {{"-8", 0, 178, LEFT_TEXT, TOP_TEXT, true},     {"2", 399, 178, CENTER_TEXT, TOP_TEXT, true},
      {"8", 639, 178, RIGHT_TEXT, TOP_TEXT, true},   {"0", 320, 178, CENTER_TEXT, TOP_TEXT, false},
      {"6", 316, 0, RIGHT_TEXT, TOP_TEXT, true},     {"1", 316, 145, RIGHT_TEXT, CENTER_TEXT, true},
      {"-6", 316, 349, RIGHT_TEXT, BOTTOM_TEXT, true},
      {"0", 316, 174, RIGHT_TEXT, CENTER_TEXT, false}}},
    {"width_four", "vga", {-2, 2, -6, 6}, 239, 320, {0, 80, 160, 240, 320, 399, 479, 559, 639},
     TWELVE_STEP_ROWS,
     {{"-2", 0, 243, LEFT_TEXT, TOP_TEXT, true},       {"-1.5", 80, 243, CENTER_TEXT, TOP_TEXT, true},
      {"-1", 160, 243, CENTER_TEXT, TOP_TEXT, true},   {"-0.5", 240, 243, CENTER_TEXT, TOP_TEXT, true},
      {"0.5", 399, 243, CENTER_TEXT, TOP_TEXT, true},  {"1", 479, 243, CENTER_TEXT, TOP_TEXT, true},
      {"1.5", 559, 243, CENTER_TEXT, TOP_TEXT, true},  {"2", 639, 243, RIGHT_TEXT, TOP_TEXT, true},
      {"0", 320, 243, CENTER_TEXT, TOP_TEXT, false}}},
    {"right_of_zero", "vga", {2, 18, -6, 6}, 239, 0, SIXTEEN_STEP_COLUMNS, TWELVE_STEP_ROWS,
     {{"4", 80, 243, CENTER_TEXT, TOP_TEXT, true},    {"16", 559, 243, CENTER_TEXT, TOP_TEXT, true},
      {"18", 639, 243, RIGHT_TEXT, TOP_TEXT, true},   {"2", 0, 243, LEFT_TEXT, TOP_TEXT, false},
      {"3", 40, 243, CENTER_TEXT, TOP_TEXT, false},   {"6", 4, 0, LEFT_TEXT, TOP_TEXT, true},
      {"1", 4, 200, LEFT_TEXT, CENTER_TEXT, true},    {"-6", 4, 479, LEFT_TEXT, BOTTOM_TEXT, true},
      {"0", 4, 239, LEFT_TEXT, CENTER_TEXT, false}}},
    {"above_zero", "vga", {-8, 8, 1, 13}, 479, 320, SIXTEEN_STEP_COLUMNS, TWELVE_STEP_ROWS,
     {{"-8", 0, 475, LEFT_TEXT, BOTTOM_TEXT, true},   {"2", 399, 475, CENTER_TEXT, BOTTOM_TEXT, true},
      {"8", 639, 475, RIGHT_TEXT, BOTTOM_TEXT, true}, {"0", 320, 475, CENTER_TEXT, BOTTOM_TEXT, false},
      {"13", 316, 0, RIGHT_TEXT, TOP_TEXT, true},     {"7", 316, 239, RIGHT_TEXT, CENTER_TEXT, true},
      {"2", 316, 439, RIGHT_TEXT, CENTER_TEXT, true}, {"1", 316, 479, RIGHT_TEXT, BOTTOM_TEXT, false}}},
    {"zero_to_ten", "vga", {0, 10, 0, 10}, 479, 0, {0, 64, 128, 192, 256, 320, 383, 447, 511, 575, 639},
     {479, 431, 383, 335, 287, 239, 192, 144, 96, 48, 0},
     {{"2", 128, 475, CENTER_TEXT, BOTTOM_TEXT, true},  {"6", 383, 475, CENTER_TEXT, BOTTOM_TEXT, true},
      {"10", 639, 475, RIGHT_TEXT, BOTTOM_TEXT, true},  {"0", 0, 475, LEFT_TEXT, BOTTOM_TEXT, false},
      {"1", 64, 475, CENTER_TEXT, BOTTOM_TEXT, false},  {"10", 4, 0, LEFT_TEXT, TOP_TEXT, true},
      {"1", 4, 431, LEFT_TEXT, CENTER_TEXT, true},      {"5", 4, 239, LEFT_TEXT, CENTER_TEXT, true},
      {"0", 4, 479, LEFT_TEXT, BOTTOM_TEXT, false}}},
    {"million", "vga", {1e6, 1e6 + 1, -6, 6}, 239, 0, {0, 64, 128, 192, 256, 320, 383, 447, 511, 575, 639},
     TWELVE_STEP_ROWS,
     {{"1e+06", 128, 243, CENTER_TEXT, TOP_TEXT, true}, {"1e+06", 639, 243, RIGHT_TEXT, TOP_TEXT, true},
      {"1e+06", 64, 243, CENTER_TEXT, TOP_TEXT, false}, {"1e+06", 0, 243, LEFT_TEXT, TOP_TEXT, false}}},
};

// Draws one case of AXES_CASES afresh for each test. The window reaches draw_axes through the
// global view_window, so it has to be set before the call, and the reset on both sides keeps it
// from leaking into other tests.
class WorkedWindow : public ::testing::TestWithParam<axes_case> {
 protected:
  void SetUp() override {
    test_host::reset();
    test_host::start_program(GetParam().adapter);
    view_window = GetParam().window;
    bgi::setgraphmode(graph_mode);
    draw_axes();
    plot = graph_test::current_frame();
  }
  void TearDown() override { test_host::reset(); }

  // A copy of the pixels, not a view of the screen: text_stamp clears the screen while the label
  // test still needs the axes picture.
  frame_image plot;
};

// Adds the crossing axis to the expected ticks, since it lights its own pixel in the probed line.
// In the table the axis always falls on a tick, so the duplicate must go: columns_with and
// rows_with report each position once. unique drops only neighbours, hence the sort first.
std::vector<int> sorted_with(std::vector<int> values, int extra) {
  values.push_back(extra);
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

TEST_P(WorkedWindow, AxesRunTheWholeScreen) {
  const axes_case& c = GetParam();
  // The helper returns each matching column once, so a count equal to the width means an unbroken
  // line.
  EXPECT_EQ(graph_test::columns_with(plot, c.axis_row, 7).size(), static_cast<std::size_t>(plot.width));
  EXPECT_EQ(graph_test::rows_with(plot, c.axis_column, 7).size(), static_cast<std::size_t>(plot.height));
}

// Two pixels off each axis only the tick marks (and the other axis) show.
TEST_P(WorkedWindow, TickMarksStandAtTheirColumnsAndRows) {
  const axes_case& c = GetParam();
  // Probes towards the top, 239 to 237, but downwards from rows 0 and 1, where going up would
  // leave the screen and find nothing. At 2 pixels the probe is still clear of the labels, which
  // start at 4.
  const int probe_row = c.axis_row >= 2 ? c.axis_row - 2 : c.axis_row + 2;
  EXPECT_EQ(graph_test::columns_with(plot, probe_row, 7), sorted_with(c.x_ticks, c.axis_column));
  const int probe_column = c.axis_column >= 2 ? c.axis_column - 2 : c.axis_column + 2;
  std::vector<int> rows = c.y_ticks;
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(graph_test::rows_with(plot, probe_column, 7), sorted_with(rows, c.axis_row));
}

TEST_P(WorkedWindow, AGridDotAtEveryTickCrossing) {
  const axes_case& c = GetParam();
  for (int column : c.x_ticks)
    for (int row : c.y_ticks) EXPECT_EQ(plot.at(column, row), 7) << column << "," << row;
  // For the default window this is column 60 in row 439. Entry 1 of y_ticks is used because entry
  // 0 is the bottom row, which the axis itself fills in some cases.
  const int between = (c.x_ticks[1] + c.x_ticks[2]) / 2;
  EXPECT_EQ(plot.at(between, c.y_ticks[1]), 0) << "no dot between ticks";
}

// Each label shows exactly as the kit draws it alone with the expected
// anchor and justification; a missing label leaves its place dark.
TEST_P(WorkedWindow, LabelsStandWhereAndHowTheyShould) {
  const axes_case& c = GetParam();
  for (const label_check& l : c.labels) {
    const frame_image stamp = graph_test::text_stamp(l.text, l.x, l.y, l.horizontal, l.vertical);
    int ink = 0, shown = 0;
    for (int y = 0; y < stamp.height; ++y)
      for (int x = 0; x < stamp.width; ++x) {
        // Axis pixels are lit whether or not the label is there, so counting them would make a
        // missing label look partly drawn.
        if (stamp.at(x, y) == 0 || x == c.axis_column || y == c.axis_row) continue;
        ++ink;
        shown += plot.at(x, y) == 7;
      }
    // Without any ink both comparisons below would hold trivially as 0 == 0.
    ASSERT_GT(ink, 0) << l.text << " at " << l.x << "," << l.y;
    // A drawn label needs every one of its pixels; a missing one fails on a single lit pixel, even
    // one from a tick mark or grid dot.
    if (l.drawn)
      EXPECT_EQ(shown, ink) << l.text << " at " << l.x << "," << l.y;
    else
      EXPECT_EQ(shown, 0) << l.text << " at " << l.x << "," << l.y << " must not be drawn";
  }
}

TEST_P(WorkedWindow, MatchesItsGoldenPicture) {
  // Compares every pixel, so it also catches stray ink that the targeted tests do not look for.
  graph_test::expect_matches_golden(plot, std::string("axes_") + GetParam().name);
}

// GoogleTest accepts only letters, digits and underscores here and needs each name to be unique.
// The same name picks the golden file, so renaming a case means renaming its picture.
std::string case_name(const ::testing::TestParamInfo<axes_case>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(Axes, WorkedWindow, ::testing::ValuesIn(AXES_CASES), case_name);

// ---------------------------------------------------------------- Far windows

class FarWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    test_host::reset();
    test_host::start_program();
  }
  void TearDown() override { test_host::reset(); }
};

// However far from 0 a narrow window lies, the tick indices keep their true
// range: the drawing ends at once and shows no more than its own ticks. (Where
// doubles are 8 apart, as at 5e16, neighbouring tick values coincide, so as
// few as the two end ticks may show.)
TEST_F(FarWindow, ANarrowWindowFarFromZeroDrawsOnlyItsOwnTicks) {
  const double huge = 1e300;
  struct Case {
    view_rectangle window;
    // Zero can lie beyond any edge: a window left of it puts the axis in column 639, one below it
    // puts the axis in row 0.
    int axis_row, axis_column;
  } cases[] = {
      {{1e6, 1e6 + 1, -6, 6}, 239, 0},
      {{1e15, 1e15 + 1, -6, 6}, 239, 0},
      {{-1e15 - 1, -1e15, -6, 6}, 239, 639},
      {{1e17, 1e17 + 16, -6, 6}, 239, 0},
      {{huge, huge * (1 + 1e-15), -6, 6}, 239, 0},
      {{-8, 8, 1e15, 1e15 + 1}, 479, 320},
      {{-8, 8, -1e15 - 1, -1e15}, 0, 320},
      {{5e15, 5e15 + 3, 1e12, 1e12 + 0.001}, 479, 0},
  };
  for (const Case& c : cases) {
    view_window = c.window;
    // Each case needs a cleared screen, or the ticks of the case before would be counted with its
    // own.
    bgi::setgraphmode(graph_mode);
    const auto start = std::chrono::steady_clock::now();
    draw_axes();
    const auto took = std::chrono::steady_clock::now() - start;
    // At 1e15 with step 0.1 the tick index is about 1e16, beyond 2^53, where adding 1 to a double
    // can leave it unchanged. Counting up from 0 would take far too long as well. Only draw_axes
    // is timed.
    EXPECT_LT(took, std::chrono::milliseconds(200)) << c.window.x_min << " " << c.window.y_min;
    const frame_image plot = graph_test::current_frame();
    const int probe_row = c.axis_row >= 2 ? c.axis_row - 2 : c.axis_row + 2;
    const std::size_t x_ticks = graph_test::columns_with(plot, probe_row, 7).size();
    EXPECT_GE(x_ticks, 2u) << c.window.x_min;
    // Fewer than 20 steps hold at most 20 ticks, and the crossing axis may add one more position;
    // 22 leaves one to spare. The lower bound of 2 fits 1e17, where doubles are 16 apart and the
    // window holds nothing but its two ends.
    EXPECT_LE(x_ticks, 22u) << c.window.x_min;
    const int probe_column = c.axis_column >= 2 ? c.axis_column - 2 : c.axis_column + 2;
    const std::size_t y_ticks = graph_test::rows_with(plot, probe_column, 7).size();
    EXPECT_GE(y_ticks, 2u) << c.window.y_min;
    EXPECT_LE(y_ticks, 22u) << c.window.y_min;
  }
}

// Near the end of the double range max_x * x overflows; the axes and ticks
// must still land where the window puts them.
TEST_F(FarWindow, AWindowSpanningMostOfTheDoubleRangeKeepsItsAxesOnTheScreen) {
  // The span of 1.6e308 is still finite, but 639 * 8e307 is not. The proportions are those of the
  // default window, so the same axis row, axis column and tick columns are expected.
  view_window = {-8e307, 8e307, -6e307, 6e307};
  bgi::setgraphmode(graph_mode);
  draw_axes();
  const frame_image plot = graph_test::current_frame();
  EXPECT_EQ(graph_test::columns_with(plot, 239, 7).size(), 640u);
  EXPECT_EQ(graph_test::rows_with(plot, 320, 7).size(), 480u);
  EXPECT_EQ(graph_test::columns_with(plot, 237, 7), SIXTEEN_STEP_COLUMNS);
}

// A window so small that no step exists draws the axes and nothing more.
TEST_F(FarWindow, AWindowNarrowerThanAnyStepShowsOnlyTheAxes) {
  const double tiny = std::numeric_limits<double>::denorm_min();
  view_window = {0, tiny, 0, tiny};
  bgi::setgraphmode(graph_mode);
  draw_axes();
  const frame_image plot = graph_test::current_frame();
  EXPECT_EQ(graph_test::rows_with(plot, 0, 7).size(), 480u);
  EXPECT_EQ(graph_test::columns_with(plot, 479, 7).size(), 640u);
  // The column of 480 and the row of 640 share the corner pixel (0, 479), which must be counted
  // once. Any tick, dot or label would raise the total.
  EXPECT_EQ(graph_test::count_colour(plot, 7), 480 + 639);
}

TEST_F(FarWindow, LeavesColourSevenForTheCurvesToReplace) {
  view_window = {-8, 8, -6, 6};
  bgi::setgraphmode(graph_mode);
  draw_axes();
  // The current colour is shared drawing state that outlives draw_axes, so a change that ends the
  // drawing in another colour fails here.
  EXPECT_EQ(bgi::getcolor(), 7);
}

}  // namespace
