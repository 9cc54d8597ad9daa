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

#include "frontend/formula_entry.h"
#include "frontend/menu.h"
#include "frontend/state.h"
#include "graph/plot.h"
#include "platform/backend.h"
#include "platform/bgi.h"
#include "platform/conio.h"
#include "platform/headless/headless_backend.h"
#include "platform/screen_state.h"
#include "platform/text_picture.h"
#include "platform/window/sdl_library.h"
#include "platform/window/window_view.h"

namespace {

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

void show_main_screen() {
  platform::reset_text_screen();
  platform::reset_graphics();
  platform::set_adapter(bgi::VGA);
  start_up();
  draw_main_screen();
}

// Slot 1's field as formula entry shows it, text typed so far, cursor after it.
void show_field(const char* text) {
  conio::gotoxy(12, 6);
  conio::textattr(31);
  conio::cprintf("%-60s", text);
  conio::gotoxy(12 + static_cast<int>(std::string(text).size()), 6);
  platform::text_screen().cursor_start = 6;  // the overwrite shape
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

// The seven formulas of the plot, typed into slots 1 to 7.
constexpr const char* seven_formulas =
    "sin(x)<Enter>3*cos(x)<Enter>x^2/4-3<Enter>x/2<Enter>e^(x/4)-2<Enter>2*sin(2*x)<Enter>4/x<Enter>";

void BM_WindowEnterGraphics(benchmark::State& state) {
  show_main_screen();
  platform::key_script script;
  std::string error;
  platform::parse_key_script(seven_formulas, script, error);
  platform::install_backend(platform::make_headless_backend(std::move(script), [] {}));
  for (int slot = 0; slot < SLOT_COUNT; ++slot) edit_formula(slot);
  platform::install_backend(nullptr);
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
