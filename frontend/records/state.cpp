// The global records and their reset.
#include "frontend/records/state.h"

#include "formula/tree.h"

// Static storage starts each slot with a null tree, so the reset works on the first start as well
// as on filled slots.
function_slot slots[SLOT_COUNT];
view_rectangle view_window = DEFAULT_VIEW_WINDOW;
std::int16_t max_x = 639;
std::int16_t max_y = 479;
std::int16_t graph_mode = 0;
unsigned char* screen_save = nullptr;
cursor_shape saved_cursor = {6, 7};

void reset_slots_and_window() {
  for (function_slot& slot : slots) {
    // Freed before the pointer is cleared, or the nodes would leak.
    if (slot.tree != nullptr) free_tree(slot.tree);
    slot.text[0] = '\0';
    slot.tree = nullptr;
    slot.recompute = 0;
    for (std::int16_t& row : slot.column_cache) row = NO_POINT;
  }
  view_window = DEFAULT_VIEW_WINDOW;
}
