// Formula entry: the slot's text is edited on its own row until it builds into
// a tree or is emptied.
#include "frontend/formula_entry.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <iterator>

#include "console/console_helpers.h"
#include "console/line_editor.h"
#include "formula/evaluate.h"
#include "formula/tokens.h"
#include "formula/tree.h"
#include "frontend/records/state.h"
#include "platform/conio.h"
#include "platform/texts.h"

namespace {

inline constexpr int TEXT_COLUMN = 12;

// The slot being edited and its formula from before: a link taken in the
// middle of an edit keeps that formula.
int edited_slot = -1;
char edited_slot_old_text[FORMULA_WIDTH + 1];

// Marks slot i as under edit for as long as it lives.
class edit_in_progress {
 public:
  explicit edit_in_progress(const function_slot& slot, int i) {
    std::copy(std::begin(slot.text), std::end(slot.text), std::begin(edited_slot_old_text));
    edited_slot = i;
  }
  ~edit_in_progress() { edited_slot = -1; }
  edit_in_progress(const edit_in_progress&) = delete;
  edit_in_progress& operator=(const edit_in_progress&) = delete;
};

int slot_row(int i) { return i + 6; }

// Edits until the brackets balance; prepare_formula has shown its own
// message each time they do not.
void edit_until_brackets_balance(function_slot& slot, int i) {
  do {
    conio::gotoxy(TEXT_COLUMN, slot_row(i));
    conio::textattr(conio::WHITE_ON_BLUE);
    edit_line(slot.text, FORMULA_WIDTH);
  } while (prepare_formula(slot.text) == -1);
}

// The normalised text in the slot colour on black, over the whole blue field.
void show_slot_text(const function_slot& slot, int i) {
  conio::textattr(conio::WHITE_ON_BLACK);
  conio::textcolor(slot_colours[i]);
  conio::gotoxy(TEXT_COLUMN, slot_row(i));
  conio::cprintf("%-60s", slot.text);
}

void build_slot_tree(function_slot& slot) {
  formula_cursor = slot.text;
  token_state = AFTER_OPERATOR;  // the first token is read as an operand
  slot.tree = build_tree();
  if (slot.tree != nullptr) {
    slot.tree = fold_constants(slot.tree);
    return;
  }
  // The text may be sound when memory runs out, so the user is told which.
  show_message(MESSAGE_ROW,
               platform::text(build_out_of_memory != 0 ? platform::text_id::FORMULA_NO_MEMORY : platform::text_id::INVALID_FORMULA));
}

// The plotter redraws columns 0 to max_x - 1 from the cache; an empty slot
// must draw nothing there.
void clear_slot_curve(function_slot& slot) {
  int columns = std::clamp(static_cast<int>(max_x), 0, CACHE_COLUMNS);
  std::fill(slot.column_cache, slot.column_cache + columns, NO_POINT);
  slot.recompute = 0;
}

}  // namespace

void edit_formula(int i) {
  assert(i >= 0 && i < SLOT_COUNT);
  if (i < 0 || i >= SLOT_COUNT) return;
  function_slot& slot = slots[i];
  edit_in_progress marked(slot, i);
  slot.recompute = 1;
  if (slot.tree != nullptr) {
    free_tree(slot.tree);
    slot.tree = nullptr;
  }
  for (;;) {
    edit_until_brackets_balance(slot, i);
    show_slot_text(slot, i);
    if (slot.text[0] == '\0') {
      clear_slot_curve(slot);
      return;
    }
    build_slot_tree(slot);
    if (slot.tree != nullptr) return;
  }
}

const char* text_before_edit(int i) { return i == edited_slot ? edited_slot_old_text : nullptr; }
