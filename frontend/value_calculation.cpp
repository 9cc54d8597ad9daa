// Value calculation: f(x) of one chosen slot for the x values the user types,
// on rows 17 to 25, with the whole screen put back at the end.
#include "frontend/value_calculation.h"

#include <cassert>
#include <cstdint>

#include "console/console_helpers.h"
#include "console/line_editor.h"
#include "formula/evaluate.h"
#include "formula/flat_formula.h"
#include "frontend/number_field.h"
#include "frontend/records/state.h"
#include "platform/conio.h"
#include "platform/texts.h"

namespace {

constexpr std::int16_t X_FIELD_WIDTH = 25;
constexpr int X_FIELD_COLUMN = 18;  // right after the 17 characters of the Finnish prompt

bool any_slot_has_tree() {
  for (const function_slot& slot : slots)
    if (slot.tree != nullptr) return true;
  return false;
}

// Waits for a slot key until the slot has a formula; returns its index.
int choose_slot() {
  conio::textattr(conio::YELLOW_ON_BLACK);
  centre_text(1, platform::text(platform::text_id::CHOOSE_SLOT));
  for (;;) {
    int index = choose_key("1234567") - '1';
    if (slots[index].tree != nullptr) return index;
    show_message(3, platform::text(platform::text_id::SLOT_EMPTY));
  }
}

void write_headings(const function_slot& slot) {
  conio::gotoxy(3, 1);
  conio::textattr(conio::YELLOW_ON_BLACK);
  conio::clreol();
  conio::cputs(platform::text(platform::text_id::HOW_TO_END));
  conio::gotoxy(3, 2);
  conio::textattr(conio::WHITE_ON_BLACK);
  conio::cprintf(platform::text(platform::text_id::FORMULA_SHOWN), slot.text);
}

// Prompts at the cursor and edits until the field is empty (false) or holds a
// finite number (true, in x). A text that is no number stays for correction.
bool read_x(double& x) {
  conio::textattr(conio::YELLOW_ON_BLACK);
  conio::cputs(platform::text(platform::text_id::X_PROMPT));
  char buffer[X_FIELD_WIDTH + 1] = "";
  for (;;) {
    conio::gotoxy(X_FIELD_COLUMN, conio::wherey());
    conio::clreol();
    edit_line(buffer, X_FIELD_WIDTH);
    if (buffer[0] == '\0') return false;
    if (read_finite_number(buffer, x)) return true;
  }
}

// Replaces the prompt by the answer; the line feed moves on, scrolling the
// window from its last row on.
void answer(const flat_formula& form, double x) {
  conio::textattr(conio::WHITE_ON_BLACK);
  conio::cputs("\r");
  conio::clreol();
  double value = evaluate_flat(form, x);
  if (undefined_flag != 0)
    conio::cprintf("  f(%.15lg) %s\n\r", x, platform::text(platform::text_id::NOT_DEFINED));
  else
    conio::cprintf("  f(%.15lg) = %.15lg\n\r", x, value);
  undefined_flag = 0;
}

}  // namespace

void calculate_values() {
  if (!any_slot_has_tree()) {
    show_message(MESSAGE_ROW, platform::text(platform::text_id::NO_FORMULAS));
    return;
  }
  conio::gettext(1, 1, conio::SCREEN_COLUMNS, conio::SCREEN_ROWS, screen_save);
  conio::window(1, 17, conio::SCREEN_COLUMNS, conio::SCREEN_ROWS);
  conio::textattr(conio::WHITE_ON_BLACK);
  conio::clrscr();
  const function_slot& slot = slots[choose_slot()];
  write_headings(slot);
  conio::window(1, 19, conio::SCREEN_COLUMNS, conio::SCREEN_ROWS);
  flat_formula form;  // a slot's tree always has one (formula/flat_formula.h)
  [[maybe_unused]] const bool fits = flatten(slot.tree, form);
  assert(fits);
  double x = 0.0;
  while (read_x(x)) answer(form, x);
  conio::window(1, 1, conio::SCREEN_COLUMNS, conio::SCREEN_ROWS);
  conio::puttext(1, 1, conio::SCREEN_COLUMNS, conio::SCREEN_ROWS, screen_save);
}
