// The curves as sound, heard through the program's .wav snapshots and judged
// by analysis of the samples: the pitch and loudness of each column, where it
// is silent and where it clicks.
#include "graph/curve_sound.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int COLUMNS = 639;  // a redraw's columns on the 640-column screen
constexpr double EDGE_HIGH_HZ = LOW_PITCH_HZ * 8;

std::vector<std::uint8_t> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct run_result {
  int exit_code = -1;
  std::string errors;
  std::vector<std::uint8_t> wav;
};

// The program run headless on keys, with <snap SOUND> in them standing for a
// snapshot path of its own.
run_result run_keys(std::string keys) {
  const std::string base = ::testing::TempDir() + "curve_sound_" + std::to_string(getpid());
  const std::string wav = base + ".wav", errors = base + ".err";
  for (std::size_t at; (at = keys.find("SOUND")) != std::string::npos;) keys.replace(at, 5, wav);
  const std::string command = std::string(VERTOLAN_BINARY) + " --keys '" + keys + "' 2>" + errors;
  const int status = std::system(command.c_str());
  run_result result;
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  result.wav = read_bytes(wav);
  const std::vector<std::uint8_t> message = read_bytes(errors);
  result.errors.assign(message.begin(), message.end());
  std::remove(wav.c_str());
  std::remove(errors.c_str());
  return result;
}

std::uint32_t le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | b[at + static_cast<std::size_t>(i)];
  return value;
}

// The samples of a canonical 44-byte-header PCM WAV, its header checked.
std::vector<int> samples_of(const std::vector<std::uint8_t>& wav) {
  EXPECT_GE(wav.size(), 44u);
  if (wav.size() < 44) return {};
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(le(wav, 4, 4), wav.size() - 8);
  EXPECT_EQ(le(wav, 20, 2), 1u) << "PCM";
  EXPECT_EQ(le(wav, 22, 2), 1u) << "mono";
  EXPECT_EQ(le(wav, 24, 4), static_cast<std::uint32_t>(SOUND_RATE));
  EXPECT_EQ(le(wav, 34, 2), 16u) << "bits";
  EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
  EXPECT_EQ(le(wav, 40, 4), wav.size() - 44);
  std::vector<int> samples;
  for (std::size_t at = 44; at + 1 < wav.size(); at += 2)
    samples.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(le(wav, at, 2))));
  return samples;
}

std::vector<int> sound_after(const std::string& keys) {
  run_result run = run_keys(keys + "<snap SOUND>");
  EXPECT_EQ(run.exit_code, 3) << run.errors;  // 3: the script is used up
  return samples_of(run.wav);
}

// ---------------------------------------------------------------- Analysis

std::size_t column_start(std::size_t curve_start, int column) {
  return curve_start + static_cast<std::size_t>(column) * CURVE_SAMPLES / COLUMNS;
}

// The pitch and loudness (of a full tone, 1) of one column, read where its
// fade is over: for a sine, s[n-1] + s[n+1] = 2 cos(w) s[n], and
// s[n]^2 - s[n-1] s[n+1] = (A sin w)^2.
struct heard_column {
  bool silent = true;  // every sample 0
  double hz = 0, level = 0;
};

heard_column hear(const std::vector<int>& s, std::size_t curve_start, int column) {
  const std::size_t end = column_start(curve_start, column + 1);
  const std::size_t first = std::max(column_start(curve_start, column) + FADE_SAMPLES, column_start(curve_start, column));
  heard_column heard;
  std::vector<double> pitches, levels;
  for (std::size_t n = first; n < end; ++n) {
    if (s[n] != 0) heard.silent = false;
    if (n + 1 >= s.size() || std::abs(s[n]) < 1000) continue;
    const double c = (s[n - 1] + s[n + 1]) / (2.0 * s[n]);
    if (c <= -1 || c >= 1) continue;
    const double energy = static_cast<double>(s[n]) * s[n] - static_cast<double>(s[n - 1]) * s[n + 1];
    pitches.push_back(std::acos(c) * SOUND_RATE / (2 * M_PI));
    levels.push_back(std::sqrt(std::max(0.0, energy)) / std::sqrt(1 - c * c));
  }
  if (pitches.empty()) return heard;
  std::sort(pitches.begin(), pitches.end());
  std::sort(levels.begin(), levels.end());
  heard.hz = pitches[pitches.size() / 2];
  heard.level = levels[levels.size() / 2] / 12000.0;
  return heard;
}

std::vector<heard_column> hear_curve(const std::vector<int>& s, std::size_t curve_start) {
  std::vector<heard_column> columns;
  for (int column = 0; column < COLUMNS; ++column) columns.push_back(hear(s, curve_start, column));
  return columns;
}

// Where the wave bends more sharply than any tone of a curve can: the second
// difference of a sine is w^2 A, under 2500 for the highest, loudest tone.
std::vector<std::size_t> sharp_bends(const std::vector<int>& s) {
  std::vector<std::size_t> at;
  for (std::size_t n = 1; n + 1 < s.size(); ++n)
    if (std::abs(s[n + 1] - 2 * s[n] + s[n - 1]) > 3000) at.push_back(n);
  return at;
}

// Separate clicks among the sharp bends: runs more than a column apart.
std::vector<std::size_t> clicks(const std::vector<int>& s) {
  std::vector<std::size_t> starts;
  for (std::size_t n : sharp_bends(s))
    if (starts.empty() || n > starts.back() + 2 * CURVE_SAMPLES / COLUMNS) starts.push_back(n);
  return starts;
}

int column_of(std::size_t sample, std::size_t curve_start) {
  return static_cast<int>((sample - curve_start) * COLUMNS / CURVE_SAMPLES);
}

bool near_hz(double got, double want) { return std::abs(got - want) < want * 0.02; }

// ---------------------------------------------------------------- Tests

TEST(CurveSound, PitchRisesColumnByColumnForXAndFallsForMinusX) {
  for (const auto& [formula, rising] : {std::pair{"x", true}, std::pair{"-x", false}}) {
    SCOPED_TRACE(formula);
    const std::vector<int> s = sound_after(std::string("1") + formula + "<Enter>N");
    ASSERT_EQ(s.size(), static_cast<std::size_t>(CURVE_SAMPLES + FADE_SAMPLES));
    const std::vector<heard_column> heard = hear_curve(s, 0);
    // x = -6 and 6, the window's bottom and top, at columns 80 and 559.
    int full = 0;
    for (int column = 0; column < COLUMNS; ++column) {
      const heard_column& h = heard[static_cast<std::size_t>(column)];
      ASSERT_FALSE(h.silent) << column;
      const bool inside = column > 80 && column < 559;
      if (!inside && (column < 78 || column > 561)) {
        const bool low = (column < 80) == rising;
        EXPECT_TRUE(near_hz(h.hz, low ? LOW_PITCH_HZ : EDGE_HIGH_HZ)) << column << ": " << h.hz;
        EXPECT_NEAR(h.level, 0.5, 0.02) << column;
      }
      if (!inside) continue;
      ++full;
      EXPECT_NEAR(h.level, 1.0, 0.02) << column;
      const double before = heard[static_cast<std::size_t>(column - 1)].hz;
      if (column > 81) {
        EXPECT_TRUE(rising ? h.hz >= before * 0.998 : h.hz <= before * 1.002) << column;
      }
    }
    EXPECT_EQ(full, 478);
    const double first = heard[82].hz, last = heard[557].hz;
    EXPECT_GT(rising ? last / first : first / last, 7.5) << "three octaves across the window";
  }
}

TEST(CurveSound, UndefinedLeftHalfOfSquareRootIsSilent) {
  const std::vector<int> s = sound_after("1sqrt(x)<Enter>N");
  ASSERT_EQ(s.size(), static_cast<std::size_t>(CURVE_SAMPLES + FADE_SAMPLES));
  const auto first_sound = static_cast<std::size_t>(std::find_if(s.begin(), s.end(), [](int v) { return v != 0; }) - s.begin());
  // x < 0 up to column 319 (x = -0.0125); column 320 is the first with a value.
  EXPECT_EQ(column_of(first_sound, 0), 320);
  const heard_column near_zero = hear(s, 0, 330), far_right = hear(s, 0, 630);
  EXPECT_NEAR(near_zero.level, 1.0, 0.02);
  EXPECT_NEAR(far_right.level, 1.0, 0.02);
  EXPECT_LT(near_zero.hz * 1.2, far_right.hz) << "sqrt(x) rises";
  EXPECT_TRUE(sharp_bends(s).empty()) << "the fade in at the gap's end does not click";
}

TEST(CurveSound, PoleOfReciprocalIsSilentBetweenTheEdgesPitches) {
  const std::vector<int> s = sound_after("11/x<Enter>N");
  const std::vector<heard_column> heard = hear_curve(s, 0);
  int last_left = -1, first_right = -1;
  for (int column = 0; column < COLUMNS; ++column) {
    if (heard[static_cast<std::size_t>(column)].silent) {
      if (last_left < 0) last_left = column - 1;
    } else if (last_left >= 0 && first_right < 0) {
      first_right = column;
    }
  }
  ASSERT_GT(last_left, 300);
  ASSERT_GT(first_right, last_left + 1) << "a silent pole";
  ASSERT_LT(first_right, 340);
  // Left of the pole the curve leaves the window at the bottom, right of it
  // it comes back from above.
  const heard_column left = heard[static_cast<std::size_t>(last_left - 2)];
  const heard_column right = heard[static_cast<std::size_t>(first_right + 2)];
  EXPECT_TRUE(near_hz(left.hz, LOW_PITCH_HZ)) << left.hz;
  EXPECT_NEAR(left.level, 0.5, 0.02);
  EXPECT_TRUE(near_hz(right.hz, EDGE_HIGH_HZ)) << right.hz;
  EXPECT_NEAR(right.level, 0.5, 0.02);
  EXPECT_NEAR(heard[0].level, 1.0, 0.02) << "1/-8 lies inside the window";
  EXPECT_TRUE(sharp_bends(s).empty()) << "no click: the branches never cross y = 0";
}

TEST(CurveSound, SlotsPlayInSlotOrderWithASilentPauseBetween) {
  // Entered as slot 3 first: the order of the slots counts, not of entry.
  const std::vector<int> s = sound_after("3x<Enter>1-x<Enter>N");
  ASSERT_EQ(s.size(), static_cast<std::size_t>(2 * CURVE_SAMPLES + PAUSE_SAMPLES + FADE_SAMPLES));
  const std::size_t second = CURVE_SAMPLES + PAUSE_SAMPLES;
  for (std::size_t n = CURVE_SAMPLES + FADE_SAMPLES; n < second; ++n) ASSERT_EQ(s[n], 0) << n;
  const std::vector<heard_column> first_curve = hear_curve(s, 0), second_curve = hear_curve(s, second);
  EXPECT_GT(first_curve[200].hz, first_curve[400].hz) << "slot 1, -x, falls";
  EXPECT_LT(second_curve[200].hz, second_curve[400].hz) << "slot 3, x, rises";
}

TEST(CurveSound, ClicksWhereTheCurveCrossesZeroInsideTheWindow) {
  struct click_case {
    const char* keys;
    std::vector<double> zeros;  // x of each crossing
  };
  const double pi = M_PI;
  const click_case cases[] = {
      {"1x<Enter>N", {0}},
      {"1sin(x)<Enter>N", {-2 * pi, -pi, 0, pi, 2 * pi}},
      {"1x^2-1<Enter>N", {-1, 1}},
      {"1x<Enter>K<Enter><Enter><Esc>1<Enter><Esc>6<Enter>N", {}},  // y = 0 below the window
      {"1tan(x)<Enter>N", {-2 * pi, -pi, 0, pi, 2 * pi}},    // none at the poles
  };
  for (const click_case& c : cases) {
    SCOPED_TRACE(c.keys);
    const std::vector<int> s = sound_after(c.keys);
    const std::vector<std::size_t> heard = clicks(s);
    ASSERT_EQ(heard.size(), c.zeros.size());
    for (std::size_t i = 0; i < heard.size(); ++i) {
      const double column = (c.zeros[i] + 8) / 16 * 639;
      EXPECT_NEAR(column_of(heard[i], 0), column, 2.0) << i;
    }
  }
}

TEST(CurveSound, SameSoundFreshOrFromTheCacheAndEveryRun) {
  const std::string keys = "1sin(x)*3<Enter>2sqrt(x)<Enter>N<snap SOUND>";
  const run_result fresh = run_keys(keys);
  const run_result cached = run_keys(keys + "<Esc>N<snap SOUND>");  // the second showing draws from the cache
  ASSERT_EQ(fresh.exit_code, 3);
  ASSERT_FALSE(fresh.wav.empty());
  EXPECT_EQ(fresh.wav, cached.wav);
  EXPECT_EQ(fresh.wav, run_keys(keys).wav);
}

TEST(CurveSound, NoFormulaIsAnEmptySound) {
  EXPECT_TRUE(sound_after("N").empty());
}

TEST(CurveSound, RefusedOnTheTextScreen) {
  const run_result run = run_keys("1x<Enter><snap SOUND>P");
  EXPECT_EQ(run.exit_code, 4);
  EXPECT_NE(run.errors.find("cannot write snapshot "), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find(".wav: only the graph screen has one"), std::string::npos) << run.errors;
  EXPECT_TRUE(run.wav.empty()) << "no file written";
}

}  // namespace
