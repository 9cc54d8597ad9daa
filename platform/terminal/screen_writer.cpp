// Terminal update: the diff of the text screen, the cursor, the size notice.
#include "platform/terminal/screen_writer.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

#include "platform/cp437.h"
#include "platform/texts.h"

namespace platform {

namespace {

constexpr int COLUMNS = 80, ROWS = 25;

// The cursor styles, one line per dialect: underline, block.
constexpr const char* cursor_styles[][2] = {
    {"\x1b[4 q", "\x1b[2 q"},  // DECSCUSR steady underline, steady block
    {"\x1b[?2c", "\x1b[?6c"},  // Linux console underline, full block
};

void append_cup(std::string& out, int row, int column) {
  out += "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
}

}  // namespace

cursor_look cursor_look_of(int start_line) {
  if ((start_line & conio::CURSOR_HIDDEN) != 0) return cursor_look::hidden;
  return (start_line & 0x1F) >= 5 ? cursor_look::underline : cursor_look::block;
}

void screen_writer::update(const text_screen_state& state, std::string& out) {
  for (int row = first_row_; row < first_row_ + rows_; ++row) {
    for (int column = 0; column < COLUMNS; ++column) {
      int i = (row * COLUMNS + column) * 2;
      if (shown_valid_ && shown_[i] == state.cells[i] && shown_[i + 1] == state.cells[i + 1]) continue;
      draw_cell(row - first_row_, column, state.cells[i], state.cells[i + 1], out);
    }
  }
  shown_ = state.cells;
  shown_valid_ = true;
  place_cursor(state, out);
}

void screen_writer::forget() {
  shown_valid_ = false;
  row_ = column_ = -1;
  attribute_ = visible_ = style_ = -1;
}

void screen_writer::show_rows(int first_row, int rows) {
  rows = std::clamp(rows, 1, ROWS);
  first_row = std::clamp(first_row, 0, ROWS - rows);
  if (first_row == first_row_ && rows == rows_) return;
  first_row_ = first_row;
  rows_ = rows;
  forget();
}

namespace {

bool blank_cell(std::uint8_t character, std::uint8_t attribute) {
  return (character == 0 || character == ' ' || character == 0xFF) && (attribute & 0x70) == 0;
}

}  // namespace

int first_row_shown(const text_screen_state& state, int terminal_rows) {
  if (terminal_rows >= ROWS) return 0;
  if (cursor_look_of(state.cursor_start) != cursor_look::hidden && state.cursor_y >= ROWS) return 1;
  for (int column = 0; column < COLUMNS; ++column) {
    int i = ((ROWS - 1) * COLUMNS + column) * 2;
    if (!blank_cell(state.cells[i], state.cells[i + 1])) return 1;
  }
  return 0;
}

void screen_writer::draw_cell(int row, int column, std::uint8_t character, std::uint8_t attribute,
                              std::string& out) {
  move_to(row, column, out);
  set_attribute(attribute, out);
  charset_.append(out, character);
  // After the last column a terminal of exactly 80 columns holds a pending
  // wrap, others stand one further: either way the next cell needs a move.
  column_ = column + 1 < COLUMNS ? column + 1 : -1;
}

void screen_writer::move_to(int row, int column, std::string& out) {
  if (row == row_ && column == column_) return;
  if (row == row_ && column_ >= 0) {  // along the row: shorter than a full position
    int gap = column - column_;
    int steps = gap > 0 ? gap : -gap;
    out += "\x1b[" + (steps == 1 ? std::string() : std::to_string(steps)) + (gap > 0 ? 'C' : 'D');
  } else {
    append_cup(out, row, column);
  }
  row_ = row;
  column_ = column;
}

void screen_writer::set_attribute(int attribute, std::string& out) {
  attribute &= 0x7F;  // the blink bit is not shown
  if (attribute == attribute_) return;
  int foreground = attribute & 0x0F, background = attribute >> 4;
  bool new_foreground = attribute_ < 0 || foreground != (attribute_ & 0x0F);
  bool new_background = attribute_ < 0 || background != (attribute_ >> 4);
  out += "\x1b[";
  if (new_foreground) append_colour(out, depth_, foreground, false);
  if (new_foreground && new_background) out += ';';
  if (new_background) append_colour(out, depth_, background, true);
  out += 'm';
  attribute_ = attribute;
}

void screen_writer::place_cursor(const text_screen_state& state, std::string& out) {
  cursor_look look = cursor_look_of(state.cursor_start);
  if (look == cursor_look::hidden) {
    if (visible_ != 0) out += "\x1b[?25l";
    visible_ = 0;
    return;
  }
  int row = std::clamp(state.cursor_y, 1, ROWS) - 1 - first_row_;
  if (row < 0 || row >= rows_) {  // out of view: it would stand on another row
    if (visible_ != 0) out += "\x1b[?25l";
    visible_ = 0;
    return;
  }
  move_to(row, std::clamp(state.cursor_x, 1, COLUMNS) - 1, out);
  int style = look == cursor_look::underline ? 0 : 1;
  if (style != style_) out += cursor_styles[static_cast<int>(dialect_)][style];
  if (visible_ != 1) out += "\x1b[?25h";
  style_ = style;
  visible_ = 1;
}

// ---------------------------------------------------------------- Size notice

namespace {

// Breaks text into lines of at most width characters at its spaces (a word
// longer than the width is cut).
std::vector<std::string> wrap_words(const std::string& text, int width) {
  std::vector<std::string> lines(1);
  std::istringstream words(text);
  std::string word;
  auto limit = static_cast<std::size_t>(std::max(width, 1));
  while (words >> word) {
    word = word.substr(0, limit);
    if (!lines.back().empty() && lines.back().size() + 1 + word.size() > limit) lines.emplace_back();
    if (!lines.back().empty()) lines.back() += ' ';
    lines.back() += word;
  }
  return lines;
}

}  // namespace

void append_black_terminal(int columns, int rows, colour_depth depth, std::string& out, bool text_follows,
                           bool erase_fills) {
  // Grey on black, as the PC's screen is cleared.
  out += "\x1b[0;";
  append_colour(out, depth, 7, false);
  out += ';';
  append_colour(out, depth, 0, true);
  out += "m\x1b[2J";
  if (erase_fills) return;  // the erase took the black background
  for (int row = 0; row < rows; ++row) {
    int first = text_follows && row < ROWS ? COLUMNS : 0;
    if (first >= columns) continue;
    append_cup(out, row, first);  // a fresh position each row: the last cell leaves a pending wrap
    out.append(static_cast<std::size_t>(columns - first), ' ');
  }
}

namespace {

// The notice's sentence in lang, with the terminal's size.
std::string size_notice(language lang, const std::string& size) {
  char sentence[160];
  std::snprintf(sentence, sizeof sentence, text(text_id::TOO_SMALL_NOTICE, lang), size.c_str());
  return sentence;
}

}  // namespace

std::vector<std::string> size_notice_lines(int columns, int rows) {
  std::string size = std::to_string(columns) + " x " + std::to_string(rows);
  std::vector<std::string> lines = wrap_words(size_notice(current_language(), size), columns);
  // A user who does not read the language the program was asked to speak
  // can still find out how to go on.
  if (current_language() != language::ENGLISH) {
    std::vector<std::string> english = wrap_words(size_notice(language::ENGLISH, size), columns);
    lines.insert(lines.end(), english.begin(), english.end());
  }
  if (lines.size() > static_cast<std::size_t>(std::max(rows, 0))) lines.resize(static_cast<std::size_t>(std::max(rows, 0)));
  return lines;
}

void append_size_notice(int columns, int rows, colour_depth depth, std::string& out, bool erase_fills,
                        const terminal_charset& charset) {
  out += "\x1b[?25l";
  append_black_terminal(columns, rows, depth, out, false, erase_fills);
  std::vector<std::string> lines = size_notice_lines(columns, rows);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    append_cup(out, static_cast<int>(i), 0);
    for (char c : lines[i]) charset.append(out, static_cast<unsigned char>(c));
  }
}

}  // namespace platform
