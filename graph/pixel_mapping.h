// The mapping of the plane onto pixels, shared by the axes and the curves:
// one rounding for every pixel coordinate, and the columns and rows of
// view_window on the graphics screen.
#pragma once

#include <cstdint>

// t + 0.5 truncated toward zero when t > 0, else t - 0.5 truncated: halves go
// away from zero. Unbounded (a double); NaN stays NaN.
double round_half_away(double t);

// round_half_away as a signed 16-bit pixel coordinate. Values beyond the
// 16-bit range are clamped to -32768 or 32767, and NaN gives 0, so that no
// conversion is undefined; the graph view never feeds it such values except
// for ticks and rows far off the screen.
std::int16_t round_to_pixel(double t);

// pixels * offset / span, computed in that order; where pixels * offset
// overflows (windows near the end of the double range), pixels * (offset / span).
double scale_to_pixels(double pixels, double offset, double span);

// The x sampled at screen column j of view_window: x_min at 0, x_max at max_x.
double column_to_x(int column);

// The pixel row of value y in view_window, or NO_POINT when y lies three window
// heights or more beyond y_max or y_min, is infinite or not a number.
std::int16_t value_to_row(double y);
