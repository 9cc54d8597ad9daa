// The curves as sound. Every sample comes from additions, multiplications and
// divisions of doubles and one final rounding, never from the maths library,
// so the page's build computes the very samples of the native program.
#include "graph/curve_sound.h"

#include <cmath>
#include <cstddef>

#include "frontend/records/state.h"
#include "graph/pixel_mapping.h"
#include "graph/plot.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double LN2 = 0.69314718055994530942;
constexpr double TWO_TO_32 = 4294967296.0;

constexpr double TONE_PEAK = 12000.0;     // a full-loudness tone, of 32767
constexpr double EDGE_LEVEL = 0.5;        // beyond the window: half loudness
constexpr double CLICK_PEAK = 9000.0;
constexpr double CLICK_HZ = 4000.0;       // above every pitch of a curve
constexpr int CLICK_SAMPLES = SOUND_RATE / 500;  // 2 ms, rising and falling smoothly

// sin(2 pi phase / 2^32), by its Taylor series over a quarter turn.
double sine_of_phase(std::uint32_t phase) {
  const std::uint32_t quadrant = phase >> 30;
  double quarter = static_cast<double>(phase & 0x3FFFFFFFu) / 1073741824.0;
  if ((quadrant & 1u) != 0) quarter = 1.0 - quarter;
  const double x = quarter * (PI / 2), x2 = x * x;
  // The terms to x^15 / 15!, by Horner's rule: within 1e-11 on [0, pi/2].
  constexpr double c3 = -1.0 / 6, c5 = 1.0 / 120, c7 = -1.0 / 5040, c9 = 1.0 / 362880, c11 = -1.0 / 39916800,
                   c13 = 1.0 / 6227020800.0, c15 = -1.0 / 1307674368000.0;
  const double sum = x * (1 + x2 * (c3 + x2 * (c5 + x2 * (c7 + x2 * (c9 + x2 * (c11 + x2 * (c13 + x2 * c15)))))));
  return quadrant >= 2 ? -sum : sum;
}

// 2^u for u >= 0: whole octaves by doubling, the rest by the series of e^y.
double power_of_two(double u) {
  double whole = 1.0;
  for (; u >= 1.0; u -= 1.0) whole *= 2.0;
  const double y = u * LN2;
  double term = 1.0, sum = 1.0;
  for (int n = 1; n <= 16; ++n) {
    term = term * y / n;
    sum += term;
  }
  return whole * sum;
}

std::uint32_t phase_step(double hz) { return static_cast<std::uint32_t>(std::llround(hz * TWO_TO_32 / SOUND_RATE)); }

// What one column asks of the tone: a loudness of 0 keeps the pitch it had,
// so a fade into silence does not jump.
struct tone {
  double level;
  double hz;
};

tone tone_of_row(int row) {
  if (row == NO_POINT) return {0.0, 0.0};
  if (row < 0) return {EDGE_LEVEL, pitch_of_row(0)};
  if (row > max_y) return {EDGE_LEVEL, pitch_of_row(max_y)};
  return {1.0, pitch_of_row(row)};
}

// A sine whose phase runs on across changes of pitch, and whose loudness moves
// toward its target by at most 1 / FADE_SAMPLES a sample: no step anywhere in
// the wave, so nothing clicks but the clicks.
struct voice {
  std::uint32_t phase = 0, step = 0;
  double level = 0.0;

  void play(const tone& target, std::size_t count, std::vector<double>& out) {
    if (target.level > 0.0) step = phase_step(target.hz);
    constexpr double fade_step = 1.0 / FADE_SAMPLES;
    for (std::size_t i = 0; i < count; ++i) {
      const double gap = target.level - level;
      level = gap > fade_step ? level + fade_step : gap < -fade_step ? level - fade_step : target.level;
      out.push_back(TONE_PEAK * level * sine_of_phase(phase));
      phase += step;
    }
  }
};

// Whether the drawn step from from_row to to_row meets the row of y = 0:
// across it, or onto it from either side.
bool crosses_zero(int from_row, int to_row, int zero_row) {
  if (zero_row == NO_ZERO_ROW || !rows_joined(from_row, to_row)) return false;
  const int from = from_row - zero_row, to = to_row - zero_row;
  return (from < 0 && to > 0) || (from > 0 && to < 0) || (to == 0 && from != 0);
}

// A short burst of CLICK_HZ under a raised-cosine window, added from first on.
void add_click(std::vector<double>& mix, std::size_t first) {
  const std::uint32_t step = phase_step(CLICK_HZ);
  const auto window_step = static_cast<std::uint32_t>(TWO_TO_32 / 2 / CLICK_SAMPLES);  // half a turn in all
  for (std::size_t n = 0; n < CLICK_SAMPLES && first + n < mix.size(); ++n) {
    const double rise = sine_of_phase(static_cast<std::uint32_t>(n) * window_step);
    mix[first + n] += CLICK_PEAK * rise * rise * sine_of_phase(static_cast<std::uint32_t>(n) * step);
  }
}

// The samples of one curve, its columns spread evenly over CURVE_SAMPLES.
void play_curve(const heard_curve& curve, int zero_row, voice& v, std::vector<double>& mix) {
  const std::size_t columns = curve.rows.size(), start = mix.size();
  std::vector<std::size_t> clicks;
  for (std::size_t column = 0; column < columns; ++column) {
    const std::size_t first = start + column * CURVE_SAMPLES / columns;
    const std::size_t end = start + (column + 1) * CURVE_SAMPLES / columns;
    const int row = curve.rows[column];
    const int previous = column > 0 ? curve.rows[column - 1] : NO_POINT;
    if (row != NO_POINT && previous != NO_POINT && crosses_zero(previous, row, zero_row)) clicks.push_back(first);
    v.play(tone_of_row(row), end - first, mix);
  }
  for (std::size_t first : clicks) add_click(mix, first);
}

std::int16_t to_sample(double value) {
  const double bounded = value > 32767.0 ? 32767.0 : value < -32767.0 ? -32767.0 : value;
  return static_cast<std::int16_t>(std::llround(bounded));
}

}  // namespace

double pitch_of_row(int row) {
  const int height = max_y > 0 ? max_y : 1;
  return LOW_PITCH_HZ * power_of_two(static_cast<double>(PITCH_OCTAVES * (max_y - row)) / height);
}

platform::graph_sound sound_of_curves(const std::vector<heard_curve>& curves, int zero_row) {
  platform::graph_sound sound;
  sound.rate = SOUND_RATE;
  std::vector<double> mix;
  voice v;
  for (const heard_curve& curve : curves) {
    if (!sound.parts.empty()) v.play({0.0, 0.0}, PAUSE_SAMPLES, mix);
    const std::size_t first = mix.size();
    if (!curve.rows.empty()) play_curve(curve, zero_row, v, mix);
    sound.parts.push_back({curve.slot, first, mix.size()});
  }
  if (!curves.empty()) v.play({0.0, 0.0}, FADE_SAMPLES, mix);  // the last fade, to silence
  sound.samples.reserve(mix.size());
  for (double value : mix) sound.samples.push_back(to_sample(value));
  return sound;
}

std::vector<heard_curve> heard_curves() {
  std::vector<heard_curve> curves;
  const int columns = max_x < CACHE_COLUMNS ? max_x : CACHE_COLUMNS - 1;
  for (int n = 0; n < SLOT_COUNT; ++n) {
    const function_slot& slot = slots[n];
    if (slot.tree == nullptr) continue;
    heard_curve curve{n + 1, {}};
    if (slot.recompute == 1) {
      std::int16_t fresh[CACHE_COLUMNS];
      sample_rows(slot.tree, fresh);
      curve.rows.assign(fresh, fresh + columns);
    } else {
      curve.rows.assign(slot.column_cache, slot.column_cache + columns);
    }
    curves.push_back(std::move(curve));
  }
  return curves;
}

platform::graph_sound sound_of_graph() {
  const bool zero_inside = view_window.y_min < 0.0 && 0.0 < view_window.y_max;
  return sound_of_curves(heard_curves(), zero_inside ? value_to_row(0.0) : NO_ZERO_ROW);
}
