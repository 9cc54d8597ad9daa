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

// Draws the curves of slots 1 to 7 over the graphics screen: fresh (column 0
// to max_x, filling column_cache) where recompute is 1, else from column_cache
// (column 0 to max_x - 1, evaluating nothing). Every slot's recompute becomes 0.
// A slot whose recompute is 1 must have a tree (asserted).
void draw_curves();

// Plots every slot (fresh where recompute is 1, else from column_cache),
// waits for a key and returns to the unchanged text screen.
void show_graphs();
// Saves the text screen into screen_save, enters graph_mode, draws the axes.
void enter_graph_screen();
// Back to text mode with the cursor hidden and screen_save put back.
void leave_graph_screen();
