// The program's icon: square at every size, in the graph view's colours, with
// both curves and the axes still there at the smallest size.
#include "platform/app_icon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

TEST(AppIcon, EverySizeIsSquareWithItsCurvesAxesAndFrame) {
  for (int size : platform::APP_ICON_SIZES) {
    const platform::picture icon = platform::app_icon(size);
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    ASSERT_EQ(icon.pixels.size(), static_cast<std::size_t>(size * size));
    const std::set<int> colours(icon.pixels.begin(), icon.pixels.end());
    EXPECT_EQ(colours, (std::set<int>{0, 7, 8, 9, 15})) << size;
    EXPECT_EQ(icon.pixels.front(), 8) << size << ": the frame's corner";
    // The curves take a fair share of the icon, never most of it.
    const auto curve_pixels = std::count_if(icon.pixels.begin(), icon.pixels.end(), [](int c) { return c == 9 || c == 15; });
    EXPECT_GT(curve_pixels, size * size / 20) << size;
    EXPECT_LT(curve_pixels, size * size / 3) << size;
  }
}

TEST(AppIcon, TheSameSizeGivesTheSamePixels) {
  EXPECT_EQ(platform::app_icon(48).pixels, platform::app_icon(48).pixels);
}

TEST(AppIcon, ImpossibleSizesGiveNoPicture) {
  for (int size : {0, -16, 1025}) EXPECT_TRUE(platform::app_icon(size).pixels.empty()) << size;
}
