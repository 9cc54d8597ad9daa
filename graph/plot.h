// The graph screen: switching to graphics and back, and the curves of the
// seven slots sampled one x per pixel column.
#pragma once

#include <cstdint>

#include "formula/tokens.h"

enum pen_state : int {
  PEN_NONE = 0,    // no previous point
  PEN_INSIDE = 1,  // previous point on the screen
  PEN_ABOVE = 2,   // previous point above the top edge
  PEN_BELOW = 3,   // previous point below the bottom edge
};

// Whether the pen joins a point at row from_row to the next column's point at
// row to_row: always from a point on the screen, never from beyond one edge to
// the opposite edge or beyond it (a pole shows no line across the screen).
bool rows_joined(int from_row, int to_row);

// The rows of a fresh pass (columns 0 to max_x, at most CACHE_COLUMNS of
// them) written to rows, NO_POINT where a column has none; draws nothing and
// leaves undefined_flag clear.
void sample_rows(const expr_node* tree, std::int16_t* rows);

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
