// The program's global records, a library of their own between the formula
// engine and the graph view: the front end writes them, the graph view reads
// them (and the screen-save buffer and saved cursor it shares with value
// calculation). Nothing here depends on more than the formula engine.
#pragma once

#include <cstdint>

#include "formula/tokens.h"

inline constexpr int SLOT_COUNT = 7;
inline constexpr int FORMULA_WIDTH = 60;
inline constexpr int CACHE_COLUMNS = 640;
inline constexpr std::int16_t NO_POINT = 32767;

struct function_slot {
  char text[FORMULA_WIDTH + 1];               // normalised formula; "" when empty
  expr_node* tree;                            // folded tree of text, or none
  std::int16_t column_cache[CACHE_COLUMNS];   // pixel row per column, or NO_POINT
  std::int16_t recompute;                     // 1: column_cache is stale
};

struct view_rectangle {
  double x_min, x_max;  // left and right edges of the plot
  double y_min, y_max;  // bottom and top edges of the plot
};

// The window at start: 16 by 12, the shape of the screen.
inline constexpr view_rectangle DEFAULT_VIEW_WINDOW = {-8.0, 8.0, -6.0, 6.0};

struct cursor_shape {
  std::int16_t start, end;  // scan lines
};

// The formulas and the plotted rectangle.
extern function_slot slots[SLOT_COUNT];
extern view_rectangle view_window;     // always x_min < x_max, y_min < y_max

// What start-up learns of the screens, and keeps for the whole run.
extern std::int16_t max_x, max_y;      // largest pixel column and row
extern std::int16_t graph_mode;        // mode code to re-enter graphics
extern unsigned char* screen_save;     // conio::SCREEN_BYTES: the whole text screen
extern cursor_shape saved_cursor;      // the text mode's own cursor shape

// Colours of slots 1 to 7: their labels and texts, and their curves.
inline constexpr int slot_colours[SLOT_COUNT] = {15, 9, 12, 10, 14, 11, 13};

// Empties all slots (freeing their trees) and sets the default window.
void reset_slots_and_window();
