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

// Halves away from zero, as a signed 16-bit pixel coordinate.
std::int16_t round_to_pixel(double t);

// Plots every slot (fresh where recompute is 1, else from column_cache),
// waits for a key and returns to the unchanged text screen.
void show_graphs();
void enter_graph_screen();
void leave_graph_screen();
