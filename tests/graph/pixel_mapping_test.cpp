// The mapping of the plane onto pixels: the rounding, and the rows of values
// with the far rule.
#include "graph/pixel_mapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "frontend/records/state.h"
#include "support/test_host.h"

namespace {

// The default window on VGA: 640 x 480 pixels over -8..8 and -6..6.
class PixelMapping : public ::testing::Test {
 protected:
  void SetUp() override {
    test_host::reset();
    test_host::start_program();
  }
  void TearDown() override { test_host::reset(); }
};

TEST(RoundToPixel, HalvesGoAwayFromZeroAndTheRangeIsClamped) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double t;
    int pixel;
  } cases[] = {
      {2.5, 3},         {-2.5, -3},       {0.49, 0},        {-0.5, -1},      {0, 0},
      {0.5, 1},         {-0.49, 0},       {1916.4, 1916},   {-1436.6, -1437}, {32766.5, 32767},
      {32767.4, 32767}, {1e9, 32767},     {-32768.4, -32768}, {-1e9, -32768}, {inf, 32767},
      {-inf, -32768},   {std::nan(""), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(round_to_pixel(c.t), c.pixel) << c.t;
}

TEST_F(PixelMapping, RowsOfValuesAndTheFarRuleAtThreeWindowHeights) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double y;
    int row;
  } cases[] = {
      {42.0, NO_POINT},                      // exactly 3 heights above y_max
      {std::nextafter(42.0, 0.0), -1437},    // just inside: -3 max_y
      {-42.0, NO_POINT},                     // exactly 3 heights below y_min
      {std::nextafter(-42.0, 0.0), 1916},    // just inside: 4 max_y
      {-6.0, 479},                           // t of 0: the bottom row
      {6.0, 0},
      {0.0, 239},                            // t of 239.5 rounds up
      {inf, NO_POINT},
      {-inf, NO_POINT},
      {std::nan(""), NO_POINT},
  };
  for (const Case& c : cases) EXPECT_EQ(value_to_row(c.y), c.row) << c.y;
}

}  // namespace
