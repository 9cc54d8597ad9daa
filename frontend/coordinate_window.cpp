// The coordinate window dialog: the four edges of the plotted rectangle, read
// one after another on rows 21 to 23 below the menu.
#include "frontend/coordinate_window.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "console/line_editor.h"
#include "frontend/number_field.h"
#include "frontend/records/state.h"
#include "platform/conio.h"
#include "platform/texts.h"

namespace {

constexpr std::int16_t NUMBER_WIDTH = COORDINATE_FIELD_WIDTH;
constexpr double RECOMMENDED_HEIGHT_FACTOR = 0.75;
constexpr int COORDINATES_ROW = 14, PROGRESS_ROW = 21, X_ROW = 22, Y_ROW = 23;
// The fields start where the Finnish prompts end, in every language.
constexpr int MINIMUM_FIELD_COLUMN = 23, MAXIMUM_FIELD_COLUMN = 24;

// The largest finite number that a field of 10 cells can hold: every larger
// text reads as an infinity.
constexpr double LARGEST_FIELD_NUMBER = 179769e303;

// A maximum must leave a width or height that the graph view can divide by:
// above 0 and finite (-1e308 to 1e308 is refused, its width overflows).
bool spans_from(double minimum, double maximum) {
  double span = maximum - minimum;
  return std::isfinite(span) && span > 0.0;
}

// A minimum must leave room for a maximum that can still be typed, or the
// dialog could never be finished.
bool acceptable(double value, const double* minimum) {
  if (minimum == nullptr) return value < LARGEST_FIELD_NUMBER;
  return spans_from(*minimum, value);
}

// Prompts on row, offers current in the field after the prompt, and edits
// until the field holds an acceptable number, which it returns; minimum is
// the bound of a maximum, none for a minimum. A refusal shows nothing: the
// same text is simply edited again.
double read_value(platform::text_id prompt, int row, double current, const double* minimum) {
  conio::gotoxy(3, row);
  conio::textattr(conio::YELLOW_ON_BLACK);
  conio::cputs(platform::text(prompt));
  const int field_column = minimum == nullptr ? MINIMUM_FIELD_COLUMN : MAXIMUM_FIELD_COLUMN;
  char buffer[NUMBER_WIDTH + 2];
  format_offered_value(current, NUMBER_WIDTH, buffer, sizeof buffer);
  conio::textattr(conio::WHITE_ON_BLUE);
  for (;;) {
    conio::gotoxy(field_column, row);
    edit_line(buffer, NUMBER_WIDTH);
    double value = 0.0;
    if (read_finite_number(buffer, value) && acceptable(value, minimum)) return value;
  }
}

// "Koordinaatisto: X: x_min - x_max  Y: y_min - y_max" on row from column 3
// (in the language of the run),
// with the first known values of view_window and '?' for those not yet read.
void write_window_line(int row, int known) {
  const double values[] = {view_window.x_min, view_window.x_max, view_window.y_min, view_window.y_max};
  char shown[4][16];  // "%#.4g" needs at most 11 characters, as in -1.798e+308
  for (int i = 0; i < 4; ++i) {
    if (i < known)
      std::snprintf(shown[i], sizeof shown[i], "%#.4g", values[i]);
    else
      std::snprintf(shown[i], sizeof shown[i], "?");
  }
  conio::gotoxy(3, row);
  conio::textattr(conio::WHITE_ON_BLACK);
  conio::clreol();
  conio::cprintf(platform::text(platform::text_id::COORDINATES_LINE), shown[0], shown[1], shown[2], shown[3]);
}

void clear_row_from_column_3(int row) {
  conio::gotoxy(3, row);
  conio::clreol();
}

void read_x_range() {
  view_window.x_min = read_value(platform::text_id::X_MIN_PROMPT, X_ROW, view_window.x_min, nullptr);
  write_window_line(PROGRESS_ROW, 1);
  clear_row_from_column_3(X_ROW);
  view_window.x_max =
      read_value(platform::text_id::X_MAX_PROMPT, X_ROW, view_window.x_max, &view_window.x_min);
  write_window_line(PROGRESS_ROW, 2);
}

// Stays on row 22 while the Y values are read.
void recommend_height() {
  clear_row_from_column_3(X_ROW);
  conio::cprintf(platform::text(platform::text_id::HEIGHT_ADVICE),
                 RECOMMENDED_HEIGHT_FACTOR * (view_window.x_max - view_window.x_min));
}

void read_y_range() {
  view_window.y_min = read_value(platform::text_id::Y_MIN_PROMPT, Y_ROW, view_window.y_min, nullptr);
  write_window_line(PROGRESS_ROW, 3);
  clear_row_from_column_3(Y_ROW);
  view_window.y_max =
      read_value(platform::text_id::Y_MAX_PROMPT, Y_ROW, view_window.y_max, &view_window.y_min);
}

void clear_dialog_rows() {
  conio::textattr(conio::WHITE_ON_BLACK);
  conio::window(1, PROGRESS_ROW, conio::SCREEN_COLUMNS, Y_ROW);
  conio::clrscr();
  conio::window(1, 1, conio::SCREEN_COLUMNS, conio::SCREEN_ROWS);
}

}  // namespace

void write_coordinates_line() { write_window_line(COORDINATES_ROW, 4); }

void change_window() {
  read_x_range();
  recommend_height();
  read_y_range();
  clear_dialog_rows();
  write_coordinates_line();
  // Every curve is drawn afresh for the new window, also when nothing changed.
  for (function_slot& slot : slots)
    if (slot.tree != nullptr) slot.recompute = 1;
}
