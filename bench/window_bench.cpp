// The desktop window's frame path on SDL's video driver (the dummy driver,
// a window surface in memory, unless SDL_VIDEODRIVER names another, such as
// x11 under Xvfb): a keystroke in the formula field, and the graphics screen
// of seven curves put up after the text screen, each as a wait for a key does
// it (the picture of the screen, the changed rows drawn at the window's scale,
// sent to the display). The reference is one copy of a whole window surface.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "graph/plot.h"
#include "platform/backend.h"
#include "platform/screen_state.h"
#include "support/bench_screens.h"
#include "platform/picture/text_picture.h"
#include "platform/window/sdl_library.h"
#include "platform/window/window_view.h"

namespace {

using bench_screens::show_field;
using bench_screens::show_main_screen;
using bench_screens::type_seven_formulas;

constexpr int WINDOW_WIDTH = 1280, WINDOW_HEIGHT = 960;  // the opening size: twice 640 x 480

// A window of the opening size; none (and the benchmark skipped) without video.
std::unique_ptr<platform::window_view> open_view(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  std::string error;
  std::unique_ptr<platform::window_view> view;
  if (platform::load_sdl(error) == nullptr) {
    state.SkipWithError(("no SDL: " + error).c_str());
    return nullptr;
  }
  // Video starts once for the whole run: X11 does not always take a second start.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0 || SDL_Init(SDL_INIT_VIDEO) == 0) view = platform::window_view::open("bench", 640, 480, error);
  if (!view) {
    state.SkipWithError(("no window: " + error + SDL_GetError()).c_str());
    return nullptr;
  }
  SDL_SetWindowSize(view->window(), WINDOW_WIDTH, WINDOW_HEIGHT);
  return view;
}

void BM_WindowKeystroke(benchmark::State& state) {
  show_main_screen();
  auto view = open_view(state);
  if (!view) return;
  show_field("sin(x)");
  view->show(platform::current_picture(true));
  const char* texts[] = {"sin(x)+", "sin(x)"};  // a key typed, then taken back
  int i = 0;
  for (auto _ : state) {
    show_field(texts[i++ & 1]);
    view->show(platform::current_picture(true));
  }
}
BENCHMARK(BM_WindowKeystroke)->Unit(benchmark::kMicrosecond);

void BM_WindowBlink(benchmark::State& state) {
  show_main_screen();
  auto view = open_view(state);
  if (!view) return;
  show_field("sin(x)");
  bool lit = true;
  for (auto _ : state) view->show(platform::current_picture(lit = !lit));
}
BENCHMARK(BM_WindowBlink)->Unit(benchmark::kMicrosecond);

void BM_WindowEnterGraphics(benchmark::State& state) {
  type_seven_formulas();
  platform::picture text = platform::current_picture(true);
  enter_graph_screen();
  draw_curves();
  auto view = open_view(state);
  if (!view) return;
  for (auto _ : state) {
    state.PauseTiming();
    view->show(text);
    state.ResumeTiming();
    view->show(platform::current_picture(true));
  }
}
BENCHMARK(BM_WindowEnterGraphics)->Unit(benchmark::kMicrosecond);

// The reference: one copy of a whole 32-bit window surface of the opening size.
void BM_CopyWholeWindowSurface(benchmark::State& state) {
  std::vector<std::uint32_t> from(WINDOW_WIDTH * WINDOW_HEIGHT, 0x00AA00u), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof from[0]);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyWholeWindowSurface)->Unit(benchmark::kMicrosecond);

}  // namespace
