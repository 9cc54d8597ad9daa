// The graph screen: switching to graphics and back, and the curves of the
// seven slots sampled one x per pixel column.
#pragma once

#include <cstdint>

enum pen_state : int {
  PEN_NONE = 0,    // no previous point
  PEN_INSIDE = 1,  // previous point on the screen
  PEN_ABOVE = 2,   // previous point above the top edge
  PEN_BELOW = 3,   // previous point below the bottom edge
};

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

// Draws the curves of slots 1 to 7 over the graphics screen: fresh (column 0
// to max_x, filling column_cache) where recompute is 1, else from column_cache
// (column 0 to max_x - 1, evaluating nothing). Every slot's recompute becomes 0.
// A slot whose recompute is 1 must have a tree.
void draw_curves();

// Plots every slot (fresh where recompute is 1, else from column_cache),
// waits for a key and returns to the unchanged text screen.
void show_graphs();
// Saves the text screen into screen_save, enters graph_mode, draws the axes.
void enter_graph_screen();
// Back to text mode with the cursor hidden and screen_save put back.
void leave_graph_screen();
