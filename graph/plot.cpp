// The graph screen: the switch between text and graphics, and the curves
// drawn column by column through the pen.
#include "graph/plot.h"

#include <cassert>

#include "console/console_helpers.h"
#include "formula/evaluate.h"
#include "formula/flat_formula.h"
#include "frontend/records/state.h"
#include "graph/axes.h"
#include "graph/pixel_mapping.h"
#include "platform/bgi.h"
#include "platform/conio.h"

// ---------------------------------------------------------------- The pen

namespace {

struct pen {
  int state;   // a pen_state
  int colour;  // the slot's colour, for the lone first pixel of a run
};

int state_of_row(int row) { return row < 0 ? PEN_ABOVE : row > max_y ? PEN_BELOW : PEN_INSIDE; }

bool joins(int state, int row) {
  return state == PEN_INSIDE || (state == PEN_BELOW && row > 0) ||
         (state == PEN_ABOVE && row < max_y);
}

// A step from beyond one edge to the opposite edge or beyond is never drawn,
// so a pole shows no line across the screen.
void pen_step(pen& p, int column, int row) {
  if (p.state == PEN_NONE) {
    if (row >= 0 && row <= max_y) bgi::putpixel(column, row, p.colour);
    bgi::moveto(column, row);
  } else if (joins(p.state, row)) {
    bgi::lineto(column, row);
  } else {
    bgi::moveto(column, row);
  }
  p.state = state_of_row(row);
}

// ---------------------------------------------------------------- Curves

// max_x is 639 in both modes; the bound only keeps a wider screen from
// writing past column_cache.
int last_cached_column() { return max_x < CACHE_COLUMNS ? max_x : CACHE_COLUMNS - 1; }

// The rows of columns 0 to last_cached_column(), each evaluation starting with
// the flag clear: the columns go through the tree's flat form in one pass (a
// slot's tree always has one, formula/flat_formula.h).
void sample_columns(const expr_node* tree, std::int16_t* rows) {
  const int columns = last_cached_column() + 1;
  int first = 0;
  if (undefined_flag != 0) {  // a stale flag costs the first column, as one evaluation would
    rows[first++] = NO_POINT;
    undefined_flag = 0;
  }
  double xs[CACHE_COLUMNS], values[CACHE_COLUMNS];
  std::uint8_t undefined[CACHE_COLUMNS];
  for (int column = first; column < columns; ++column) xs[column] = column_to_x(column);
  flat_formula form;
  [[maybe_unused]] const bool fits = flatten(tree, form);
  assert(fits);
  evaluate_flat_columns(form, xs + first, columns - first, values + first, undefined + first);
  for (int column = first; column < columns; ++column)
    rows[column] = undefined[column] != 0 ? NO_POINT : value_to_row(values[column]);
}

void fresh_pass(function_slot& slot, pen& p) {
  assert(slot.tree != nullptr);
  sample_columns(slot.tree, slot.column_cache);
  for (int column = 0; column <= last_cached_column(); ++column) {
    const std::int16_t row = slot.column_cache[column];
    if (row == NO_POINT)
      p.state = PEN_NONE;
    else
      pen_step(p, column, row);
  }
}

// Stops short of max_x: the last column is drawn by a fresh pass only.
void redraw_from_cache(const function_slot& slot, pen& p) {
  for (int column = 0; column < last_cached_column(); ++column) {
    const std::int16_t row = slot.column_cache[column];
    if (row == NO_POINT)
      p.state = PEN_NONE;
    else
      pen_step(p, column, row);
  }
}

}  // namespace

bool rows_joined(int from_row, int to_row) { return joins(state_of_row(from_row), to_row); }

void sample_rows(const expr_node* tree, std::int16_t* rows) { sample_columns(tree, rows); }

void draw_curves() {
  for (int n = 0; n < SLOT_COUNT; ++n) {
    function_slot& slot = slots[n];
    pen p{PEN_NONE, slot_colours[n]};
    bgi::setcolor(p.colour);
    if (slot.recompute == 1)
      fresh_pass(slot, p);
    else
      redraw_from_cache(slot, p);
    slot.recompute = 0;
  }
}

// ---------------------------------------------------------------- Screens

void enter_graph_screen() {
  conio::gettext(1, 1, conio::SCREEN_COLUMNS, conio::SCREEN_ROWS, screen_save);
  bgi::setgraphmode(graph_mode);
  draw_axes();
}

void leave_graph_screen() {
  bgi::restorecrtmode();
  set_cursor_shape(static_cast<std::int16_t>(saved_cursor.start | CURSOR_HIDDEN), saved_cursor.end);
  conio::puttext(1, 1, conio::SCREEN_COLUMNS, conio::SCREEN_ROWS, screen_save);
}

void show_graphs() {
  enter_graph_screen();
  draw_curves();
  // The keyboard buffer is not emptied first: a key typed during the drawing
  // ends the view as soon as the drawing is complete.
  conio::bioskey(0);
  leave_graph_screen();
}
