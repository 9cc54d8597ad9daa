// The graphics kit's drawing speed: a whole plot's worth of lines, pixels and
// labels, and lines that reach far beyond the screen.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/bgi.h"
#include "platform/screen_state.h"

namespace {

// The driver is registered before initgraph, because BGI uses a registered driver instead of
// loading one from disk. Driver and mode are variables because initgraph takes their addresses.
void enter_graphics() {
  platform::reset_graphics();
  int driver = bgi::VGA, mode = bgi::VGAHI;
  bgi::registerfarbgidriver(bgi::EGAVGA_driver_far);
  bgi::initgraph(&driver, &mode, "");
}

// Seven curves of 640 segments that leave the screen now and then.
std::vector<int> curve_rows() {
  // The curves lie end to end, so slot s at column c is element s * 640 + c. Slot 0 at column 31
  // gives 300 * sin(1.55), rounded to 300, hence row -61, above the screen; slot 6 swings by up to
  // 2100 rows.
  std::vector<int> rows;
  for (int slot = 0; slot < 7; ++slot)
    for (int column = 0; column < 640; ++column)
      rows.push_back(239 - static_cast<int>(std::lround(300.0 * std::sin(column / (20.0 + 9 * slot)) * (1 + slot))));
  return rows;
}

void draw_axes_and_labels() {
  bgi::setcolor(7);
  bgi::line(0, 239, 639, 239);
  bgi::line(320, 0, 320, 479);
  char text[16];
  // Ticks are 40 pixels apart: i = -8 falls on column 0, and i = 8 on column 640, one past the
  // right edge. The dots likewise run from row 479 (j = -6) to row -1 (j = 6).
  for (int i = -8; i <= 8; ++i) {
    int c = 320 + 40 * i;
    bgi::line(c, 237, c, 241);
    std::snprintf(text, sizeof text, "%d", i);
    bgi::settextjustify(bgi::CENTER_TEXT, bgi::TOP_TEXT);
    bgi::outtextxy(c, 243, text);
    for (int j = -6; j <= 6; ++j) bgi::putpixel(c, 239 - 40 * j, 7);
  }
}

void BM_WholePlot(benchmark::State& state) {
  enter_graphics();
  const std::vector<int> rows = curve_rows();
  for (auto _ : state) {
    bgi::cleardevice();
    draw_axes_and_labels();
    for (int slot = 0; slot < 7; ++slot) {
      bgi::setcolor(9 + slot);
      // lineto draws from the current position, so each curve needs its own moveto; otherwise it
      // would be joined to the end of the one before. The 640 points make 639 segments.
      bgi::moveto(0, rows[static_cast<std::size_t>(slot * 640)]);
      for (int column = 1; column < 640; ++column) bgi::lineto(column, rows[static_cast<std::size_t>(slot * 640 + column)]);
    }
    benchmark::DoNotOptimize(platform::framebuffer().pixels.data());
  }
}
BENCHMARK(BM_WholePlot);

void BM_LineAcrossTheSixteenBitRange(benchmark::State& state) {
  enter_graphics();
  for (auto _ : state) {
    // The first line is y = x and crosses the screen from (0, 0) to (479, 479). The second is x +
    // y = -1, which passes just outside the top left corner. Both have a width and height of
    // 65535, more than 16 bits can hold signed.
    bgi::line(-32768, -32768, 32767, 32767);
    bgi::line(32767, -32768, -32768, 32767);
    benchmark::DoNotOptimize(platform::framebuffer().pixels.data());
  }
}
BENCHMARK(BM_LineAcrossTheSixteenBitRange);

void BM_LineMissingTheScreen(benchmark::State& state) {
  enter_graphics();
  for (auto _ : state) {
    // Both ends have a negative y, so the whole line lies above row 0, although its x range covers
    // the full screen width.
    bgi::line(-32768, -1, 32767, -30000);
    benchmark::DoNotOptimize(platform::framebuffer().pixels.data());
  }
}
BENCHMARK(BM_LineMissingTheScreen);

}  // namespace
