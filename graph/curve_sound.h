// The curves as sound: each slot's curve in turn, left to right in three
// seconds, its pitch following the drawn row. Made from the same column rows
// that the graph draws, so sound and picture agree.
//
// Pitch rises logarithmically from LOW_PITCH_HZ at the bottom row (max_y) to
// LOW_PITCH_HZ * 2^PITCH_OCTAVES at the top row (0). A point above or below the
// window sounds at its edge's pitch at half loudness; a column without a point
// is silent; a step that crosses the row of y = 0 inside the window clicks.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/sound_link.h"

inline constexpr int SOUND_RATE = 22050;               // samples a second
inline constexpr int CURVE_SAMPLES = 3 * SOUND_RATE;   // one curve, all its columns
inline constexpr int PAUSE_SAMPLES = SOUND_RATE * 2 / 5;  // between two curves
inline constexpr int FADE_SAMPLES = SOUND_RATE / 400;  // a change of loudness, silence to full
inline constexpr double LOW_PITCH_HZ = 200.0;
inline constexpr int PITCH_OCTAVES = 3;                // so the top row is at 1600 Hz
inline constexpr int NO_ZERO_ROW = -1;                 // y = 0 lies outside the window

// One slot's curve: its pixel row in each column, or NO_POINT.
struct heard_curve {
  int slot;  // 1 to 7
  std::vector<std::int16_t> rows;
};

// The pitch of a row on the screen (0 to max_y), in hertz.
double pitch_of_row(int row);

// The sound of curves, one after another with a pause between two, over a
// screen of rows 0 to max_y whose row of y = 0 is zero_row (or NO_ZERO_ROW).
platform::graph_sound sound_of_curves(const std::vector<heard_curve>& curves, int zero_row);

// The curves of the slots that hold a formula, in slot order, over columns 0
// to max_x - 1 (the columns every drawing of the graph shows: a redraw from
// the cache stops short of max_x): fresh where recompute is 1, without
// touching column_cache, else from column_cache.
std::vector<heard_curve> heard_curves();

// sound_of_curves of heard_curves over the present view_window: the routine
// the program registers for its hosts.
platform::graph_sound sound_of_graph();
