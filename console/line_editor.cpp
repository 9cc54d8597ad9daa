// The line editor: one fixed-length field on the text screen, edited in
// overwrite or insert mode until Enter.
#include "console/line_editor.h"

#include <cstddef>
#include <cstring>

#include "console/console_helpers.h"
#include "platform/conio.h"
#include "platform/keys/keys.h"

namespace {

inline constexpr std::int16_t MAX_FIELD_LENGTH = 80;

using platform::character_code;
using platform::scan_code;

struct field {
  char* cells;       // length cells, never a NUL, then a NUL
  int last;          // index of the last cell (length - 1)
  int cursor;        // 0..last
  bool insert_mode;  // false: overwrite
  int x0, y0;        // where cell 0 is shown, window coordinates
  bool finished;     // Enter has been pressed
};

// ---------------------------------------------------------------------------
// Cells and cursor shape

std::size_t cell_count(int n) { return static_cast<std::size_t>(n); }

bool is_word_separator(unsigned char c) {
  return (c >= 32 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) ||
         (c >= 123 && c <= 126);
}

bool is_separator_at(const field& f, int i) {
  return is_word_separator(static_cast<unsigned char>(f.cells[i]));
}

void set_mode_cursor(const field& f, int hidden_bit) {
  std::int16_t start = f.insert_mode ? INSERT_CURSOR_START : OVERWRITE_CURSOR_START;
  std::int16_t end = f.insert_mode ? INSERT_CURSOR_END : OVERWRITE_CURSOR_END;
  set_cursor_shape(static_cast<std::int16_t>(start | hidden_bit), end);
}

// Cells from the first NUL on become spaces, so a short text is padded and a
// long one cut at length.
void prepare_cells(char* text, int length) {
  bool padding = false;
  for (int i = 0; i < length; ++i) {
    if (text[i] == '\0') padding = true;
    if (padding) text[i] = ' ';
  }
  text[length] = '\0';
}

// After the last non-space cell, or on cell 0 when every cell is a space.
void cursor_after_last_text(field& f) {
  if (f.cells[f.cursor] != ' ') return;
  while (f.cursor > 0 && f.cells[f.cursor - 1] == ' ') --f.cursor;
}

void redraw(const field& f) {
  set_mode_cursor(f, CURSOR_HIDDEN);
  conio::gotoxy(f.x0, f.y0);
  conio::cprintf("%s", f.cells);
  conio::gotoxy(f.x0 + f.cursor, f.y0);
  set_mode_cursor(f, 0);
}

// ---------------------------------------------------------------------------
// Key actions

void type_character(field& f, char c) {
  if (f.insert_mode && f.cursor < f.last) {
    // The character in the last cell falls off the end.
    std::memmove(&f.cells[f.cursor + 1], &f.cells[f.cursor], cell_count(f.last - f.cursor));
    f.cells[f.cursor++] = c;
    return;
  }
  f.cells[f.cursor] = c;
  if (f.cursor < f.last) ++f.cursor;
}

void delete_before_cursor(field& f) {
  if (f.cursor == 0) return;
  std::memmove(&f.cells[f.cursor - 1], &f.cells[f.cursor], cell_count(f.last - f.cursor + 1));
  f.cells[f.last] = ' ';
  --f.cursor;
}

void finish(field& f) { f.finished = true; }

void clear_field(field& f) {
  std::memset(f.cells, ' ', cell_count(f.last + 1));
  f.cursor = 0;
}

void go_home(field& f) { f.cursor = 0; }

void go_left(field& f) {
  if (f.cursor > 0) --f.cursor;
}

void go_right(field& f) {
  if (f.cursor < f.last) ++f.cursor;
}

void go_end(field& f) {
  f.cursor = f.last;
  cursor_after_last_text(f);
}

void toggle_insert(field& f) {
  f.insert_mode = !f.insert_mode;
  set_mode_cursor(f, 0);
}

void delete_at_cursor(field& f) {
  std::memmove(&f.cells[f.cursor], &f.cells[f.cursor + 1], cell_count(f.last - f.cursor));
  f.cells[f.last] = ' ';
}

void word_left(field& f) {
  while (f.cursor > 0 && is_separator_at(f, f.cursor - 1)) --f.cursor;
  while (f.cursor > 0 && !is_separator_at(f, f.cursor - 1)) --f.cursor;
}

void word_right(field& f) {
  while (f.cursor < f.last && !is_separator_at(f, f.cursor)) ++f.cursor;
  while (f.cursor < f.last && is_separator_at(f, f.cursor)) ++f.cursor;
  if (f.cursor == f.last) cursor_after_last_text(f);
}

// ---------------------------------------------------------------------------
// Key table

using key_action = void (*)(field&);

struct key_binding {
  int code;  // character code of a control key, scan code of an extended key
  key_action action;
};

// Control characters not listed here do nothing.
constexpr key_binding control_keys[] = {
    {character_code(platform::KEY_BACKSPACE), delete_before_cursor},
    {character_code(platform::KEY_ENTER), finish},
    {character_code(platform::KEY_ESC), clear_field},
};

// Extended keys not listed here (Up, Down, PgUp, PgDn, function keys, Alt
// combinations) do nothing.
constexpr key_binding extended_keys[] = {
    {scan_code(platform::KEY_HOME), go_home},
    {scan_code(platform::KEY_LEFT), go_left},
    {scan_code(platform::KEY_RIGHT), go_right},
    {scan_code(platform::KEY_END), go_end},
    {scan_code(platform::KEY_INSERT), toggle_insert},
    {scan_code(platform::KEY_DELETE), delete_at_cursor},
    {scan_code(platform::KEY_CTRL_LEFT), word_left},
    {scan_code(platform::KEY_CTRL_RIGHT), word_right},
};

template <std::size_t N>
void run_binding(const key_binding (&table)[N], int code, field& f) {
  for (const key_binding& binding : table)
    if (binding.code == code) {
      binding.action(f);
      return;
    }
}

void handle_key(field& f, int key) {
  int character = character_code(key);
  if (character == 0)
    run_binding(extended_keys, scan_code(key), f);
  else if (character < 32)
    run_binding(control_keys, character, f);
  else
    type_character(f, static_cast<char>(character));
}

// Trailing spaces become NULs; leading and inner spaces stay.
void strip_trailing_spaces(char* text, int last) {
  for (int i = last; i >= 0 && text[i] == ' '; --i) text[i] = '\0';
}

}  // namespace

void edit_line(char* text, std::int16_t length) {
  if (length < 1 || length > MAX_FIELD_LENGTH) return;
  prepare_cells(text, length);
  std::int16_t saved_start = 0, saved_end = 0;
  get_cursor_shape(saved_start, saved_end);
  set_cursor_shape(OVERWRITE_CURSOR_START, OVERWRITE_CURSOR_END);
  field f{text, length - 1, 0, false, conio::wherex(), conio::wherey(), false};
  conio::cprintf("%s", f.cells);
  conio::gotoxy(f.x0, f.y0);
  while (!f.finished) {
    handle_key(f, conio::bioskey(0));
    redraw(f);
  }
  strip_trailing_spaces(text, f.last);
  set_cursor_shape(saved_start, saved_end);
}
