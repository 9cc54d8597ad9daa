// Axes, tick marks, labels and the dot grid behind every graph view, drawn in
// a fixed order: axes, x ticks and labels, y ticks and labels, dots.
#include "graph/axes.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "frontend/records/state.h"
#include "graph/pixel_mapping.h"
#include "platform/bgi.h"

double tick_step(double range) {
  const double p = std::pow(10.0, std::floor(std::log10(range)));
  const double quotient = range / p;
  // In exact arithmetic 1..9; rounding at the ends (and a power of ten that
  // underflows for the tiniest ranges) may give anything, which counts as 5.
  const int k = quotient >= 1.0 && quotient < 10.0 ? static_cast<int>(quotient) : 5;
  if (k == 1) return p / 10.0;
  if (k == 2 || k == 3) return 2.0 * p / 10.0;
  return 5.0 * p / 10.0;
}

namespace {

constexpr int AXIS_COLOUR = 7;
constexpr int TICK_REACH = 2;          // a tick mark reaches this far each side of its axis
constexpr int LABEL_GAP = 4;           // between an axis and its labels
constexpr int ROOM_BELOW_X_AXIS = 14;  // rows the x labels need below their axis
constexpr int ROOM_LEFT_OF_Y_AXIS = 68;

// The ticks of one direction: index i stands at i * step. The indices are
// 64-bit, so a window far from 0 compared with its width (x from 1e15 to
// 1e15 + 1) has its true index range: the ticks inside and the one beyond
// each end, never a wrapped-around range of thousands.
struct tick_range {
  std::int64_t first, last;
  double step;
};

// Clamping to +-2^62 keeps the conversion defined and ++ clear of overflow;
// the indices of a sound window stay below about 2e17.
constexpr double INDEX_LIMIT = 4611686018427387904.0;

// Fewer than 20 steps fit in a window, so more indices than this mean that the
// arithmetic broke down; that window gets no ticks rather than an endless loop.
constexpr std::int64_t MOST_TICKS = 64;

std::int64_t nearest_index(double quotient) {
  const double rounded = round_half_away(quotient);
  if (!(rounded > -INDEX_LIMIT)) return static_cast<std::int64_t>(-INDEX_LIMIT);
  if (rounded > INDEX_LIMIT) return static_cast<std::int64_t>(INDEX_LIMIT);
  return static_cast<std::int64_t>(rounded);
}

tick_range ticks_between(double low, double high) {
  const double step = tick_step(high - low);
  // A range so narrow that its step underflows to 0 has no ticks at all.
  if (!(step > 0.0)) return {0, -1, step};
  const tick_range ticks = {nearest_index(low / step), nearest_index(high / step), step};
  if (ticks.last - ticks.first > MOST_TICKS) return {0, -1, step};
  return ticks;
}

int tick_column(std::int64_t i, double step) {
  const view_rectangle& w = view_window;
  const double offset = static_cast<double>(i) * step - w.x_min;
  return round_to_pixel(scale_to_pixels(max_x, offset, w.x_max - w.x_min));
}

int tick_row(std::int64_t j, double step) {
  const view_rectangle& w = view_window;
  const double offset = static_cast<double>(j) * step - w.y_min;
  return max_y - round_to_pixel(scale_to_pixels(max_y, offset, w.y_max - w.y_min));
}

int x_axis_row() {
  const view_rectangle& w = view_window;
  if (w.y_min > 0) return max_y;
  if (w.y_max < 0) return 0;
  return max_y - round_to_pixel(scale_to_pixels(max_y, std::fabs(w.y_min), w.y_max - w.y_min));
}

int y_axis_column() {
  const view_rectangle& w = view_window;
  if (w.x_min > 0) return 0;
  if (w.x_max < 0) return max_x;
  return round_to_pixel(scale_to_pixels(max_x, std::fabs(w.x_min), w.x_max - w.x_min));
}

// "%lg" needs at most 13 characters here, as in -1.23457e-100.
struct label_text {
  char text[16];
};

label_text format_label(std::int64_t index, double step) {
  label_text label;
  std::snprintf(label.text, sizeof label.text, "%lg", static_cast<double>(index) * step);
  return label;
}

// ---------------------------------------------------------------- x ticks

struct x_label_layout {
  int interval;   // 1: every tick labelled, 2: even indices only
  int vertical;   // justification of every label
  int row;        // where every label stands
};

x_label_layout x_labels_for(const tick_range& xs, int axis_row) {
  x_label_layout layout;
  layout.interval = (view_window.x_max - view_window.x_min) / xs.step >= 10.0 ? 2 : 1;
  const bool above = axis_row + ROOM_BELOW_X_AXIS > max_y;
  layout.vertical = above ? bgi::BOTTOM_TEXT : bgi::TOP_TEXT;
  layout.row = above ? axis_row - LABEL_GAP : axis_row + LABEL_GAP;
  return layout;
}

void draw_x_label(std::int64_t i, double step, int column, const x_label_layout& layout) {
  const label_text label = format_label(i, step);
  const int half = bgi::textwidth(label.text) / 2;
  int horizontal = bgi::CENTER_TEXT;
  if (column - half < 0)
    horizontal = bgi::LEFT_TEXT;
  else if (column + half > max_x)
    horizontal = bgi::RIGHT_TEXT;
  bgi::settextjustify(horizontal, layout.vertical);
  bgi::outtextxy(column, layout.row, label.text);
}

void draw_x_ticks(const tick_range& xs, int axis_row, int axis_column) {
  const x_label_layout layout = x_labels_for(xs, axis_row);
  for (std::int64_t i = xs.first; i <= xs.last; ++i) {
    const int c = tick_column(i, xs.step);
    bgi::line(c, axis_row - TICK_REACH, c, axis_row + TICK_REACH);
    if ((layout.interval == 2 && i % 2 != 0) || c == axis_column) continue;
    draw_x_label(i, xs.step, c, layout);
  }
}

// ---------------------------------------------------------------- y ticks

struct y_label_layout {
  int horizontal;  // justification of every label
  int column;      // where every label stands
};

y_label_layout y_labels_for(int axis_column) {
  const bool left = axis_column >= ROOM_LEFT_OF_Y_AXIS;
  return {left ? bgi::RIGHT_TEXT : bgi::LEFT_TEXT,
          left ? axis_column - LABEL_GAP : axis_column + LABEL_GAP};
}

void draw_y_label(std::int64_t j, double step, int row, const y_label_layout& layout) {
  const label_text label = format_label(j, step);
  const int half = bgi::textheight(label.text) / 2;
  int vertical = bgi::CENTER_TEXT;
  if (row - half < 0)
    vertical = bgi::TOP_TEXT;
  else if (row + half > max_y)
    vertical = bgi::BOTTOM_TEXT;
  bgi::settextjustify(layout.horizontal, vertical);
  bgi::outtextxy(layout.column, row, label.text);
}

void draw_y_ticks(const tick_range& ys, int axis_row, int axis_column) {
  const y_label_layout layout = y_labels_for(axis_column);
  for (std::int64_t j = ys.first; j <= ys.last; ++j) {
    const int r = tick_row(j, ys.step);
    bgi::line(axis_column - TICK_REACH, r, axis_column + TICK_REACH, r);
    if (r != axis_row) draw_y_label(j, ys.step, r, layout);
  }
}

// ---------------------------------------------------------------- Dots

void draw_dot_grid(const tick_range& xs, const tick_range& ys) {
  for (std::int64_t i = xs.first; i <= xs.last; ++i) {
    const int c = tick_column(i, xs.step);
    for (std::int64_t j = ys.first; j <= ys.last; ++j)
      bgi::putpixel(c, tick_row(j, ys.step), AXIS_COLOUR);
  }
}

}  // namespace

void draw_axes() {
  bgi::cleardevice();
  bgi::setcolor(AXIS_COLOUR);
  bgi::settextstyle(0, 0, 1);
  const int axis_row = x_axis_row();
  bgi::line(0, axis_row, max_x, axis_row);
  const int axis_column = y_axis_column();
  bgi::line(axis_column, 0, axis_column, max_y);
  const tick_range xs = ticks_between(view_window.x_min, view_window.x_max);
  const tick_range ys = ticks_between(view_window.y_min, view_window.y_max);
  draw_x_ticks(xs, axis_row, axis_column);
  draw_y_ticks(ys, axis_row, axis_column);
  draw_dot_grid(xs, ys);
}
