// What the terminal backend sends and how long it takes: a keystroke in the
// formula field, the whole main screen, the whole terminal drawn anew at
// two sizes, and one graph frame in each graphics protocol. The bytes counter is the size of one update or frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graph/plot.h"
#include "platform/screen_state.h"
#include "support/bench_screens.h"
#include "platform/terminal/graphics_frame.h"
#include "platform/terminal/screen_writer.h"

namespace {

using bench_screens::show_field;
using bench_screens::show_main_screen;
using bench_screens::type_seven_formulas;

void BM_KeystrokeInFormulaField(benchmark::State& state) {
  show_main_screen();
  platform::screen_writer writer(platform::colour_depth::direct, platform::cursor_dialect::decscusr);
  std::string out;
  show_field("sin(x)");
  writer.update(platform::text_screen(), out);
  const char* texts[] = {"sin(x)+", "sin(x)"};  // a key typed, then taken back
  std::size_t bytes = 0;
  int i = 0;
  for (auto _ : state) {
    show_field(texts[i++ & 1]);
    out.clear();
    writer.update(platform::text_screen(), out);
    bytes = std::max(bytes, out.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);  // the larger of the two
}
BENCHMARK(BM_KeystrokeInFormulaField)->Unit(benchmark::kMicrosecond);

void BM_WholeMainScreen(benchmark::State& state) {
  show_main_screen();
  platform::colour_depth depth = static_cast<platform::colour_depth>(state.range(0));
  platform::screen_writer writer(depth, platform::cursor_dialect::decscusr);
  std::string out;
  for (auto _ : state) {
    writer.forget();
    out.clear();
    writer.update(platform::text_screen(), out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_WholeMainScreen)
    ->Arg(static_cast<int>(platform::colour_depth::direct))
    ->Arg(static_cast<int>(platform::colour_depth::xterm256))
    ->Arg(static_cast<int>(platform::colour_depth::ansi16))
    ->ArgName("depth")
    ->Unit(benchmark::kMicrosecond);

// The whole terminal drawn anew, as after a resize or a stop: black around
// the screen, then every cell of the main screen. Arguments: columns, rows,
// and whether the black is made by erases (1) or painted with spaces (0).
void BM_FullRedraw(benchmark::State& state) {
  show_main_screen();
  auto columns = static_cast<int>(state.range(0)), rows = static_cast<int>(state.range(1));
  bool erase_fills = state.range(2) != 0;
  platform::screen_writer writer(platform::colour_depth::direct, platform::cursor_dialect::decscusr);
  std::string out;
  for (auto _ : state) {
    out.clear();
    platform::append_black_terminal(columns, rows, platform::colour_depth::direct, out, true, erase_fills);
    writer.forget();
    writer.update(platform::text_screen(), out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_FullRedraw)
    ->Args({80, 25, 1})
    ->Args({200, 60, 1})
    ->Args({200, 60, 0})
    ->ArgNames({"columns", "rows", "erase"})
    ->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- Graph frames

// A plot of seven curves over the default window, drawn by the graph view
// itself: axes, ticks, labels, the dot grid and a curve in each slot colour.
void draw_seven_curve_plot() {
  type_seven_formulas();
  enter_graph_screen();
  draw_curves();
}

void graph_frame(benchmark::State& state, platform::graphics_protocol protocol, platform::terminal_size size) {
  draw_seven_curve_plot();
  std::string out;
  for (auto _ : state) {
    out = platform::graphics_frame(protocol, platform::framebuffer(), size, platform::colour_depth::direct);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}

const platform::terminal_size terminal_80x25 = {80, 25, 0, 0};
const platform::terminal_size terminal_200x60 = {200, 60, 1600, 960};

BENCHMARK_CAPTURE(graph_frame, sixel_640x480, platform::graphics_protocol::sixel, terminal_80x25)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(graph_frame, sixel_1280x960, platform::graphics_protocol::sixel,
                  platform::terminal_size{200, 60, 1800, 1200})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(graph_frame, kitty_png, platform::graphics_protocol::kitty, terminal_80x25)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(graph_frame, iterm2_png, platform::graphics_protocol::iterm2, terminal_80x25)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(graph_frame, braille_80x25, platform::graphics_protocol::symbols, terminal_80x25)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(graph_frame, braille_200x60, platform::graphics_protocol::symbols, terminal_200x60)
    ->Unit(benchmark::kMillisecond);

}  // namespace
