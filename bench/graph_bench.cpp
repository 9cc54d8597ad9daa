// The graph view's cost: a whole show_graphs with seven fresh curves, the
// same from the column caches, and the parts (axes alone, curves from cache);
// the sound of the seven curves, from the caches, against them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "formula/evaluate.h"
#include "formula/tokens.h"
#include "formula/tree.h"
#include "frontend/menu.h"
#include "frontend/records/state.h"
#include "graph/axes.h"
#include "graph/curve_sound.h"
#include "graph/plot.h"
#include "platform/backend.h"
#include "platform/bgi.h"
#include "platform/screen_state.h"

namespace {

// Every wait for a key is answered at once with Esc.
class endless_escape final : public platform::backend {
 public:
  // The value is the BIOS key pair for Esc, scan code 1 in the high byte and ASCII 27 in the low.
  // Returning it at once keeps any real waiting for a key out of the measured time.
  int wait_key() override { return 0x011B; }
  void restore() override {}
};

const char* const FORMULAS[SLOT_COUNT] = {
    "sin(x)", "x^2/4", "tan(x)", "sqrt(x)", "1/x", "ln(abs(x))", "2*cos(3*x)+x/2",
};

// Parses through the global formula_cursor and token_state, so both are set again for every
// formula before build_tree reads them. The text is prepared in place in the slot, and the cursor
// then walks that same buffer.
bool parse_into(function_slot& slot, const char* text) {
  std::snprintf(slot.text, sizeof slot.text, "%s", text);
  if (prepare_formula(slot.text) != 0) return false;
  formula_cursor = slot.text;
  token_state = AFTER_OPERATOR;
  expr_node* tree = build_tree();
  if (tree == nullptr) return false;
  // The slot's tree is assigned only once build_tree has succeeded; after a failure it keeps its
  // former value.
  slot.tree = fold_constants(tree);
  return true;
}

// Start-up as the program does it, with seven formulas; false when the
// formula engine cannot parse them.
bool prepare_program() {
  // The adapter is chosen before start_up runs, and the Esc backend is in place before show_graphs
  // can ask for a key.
  platform::set_adapter(bgi::VGA);
  platform::install_backend(std::make_unique<endless_escape>());
  start_up();
  for (int n = 0; n < SLOT_COUNT; ++n)
    if (!parse_into(slots[n], FORMULAS[n])) return false;
  return true;
}

// Sets the flag on every slot, so that the next drawing computes all the curves again instead of
// using their cached columns.
void mark_all_stale() {
  for (function_slot& slot : slots) slot.recompute = 1;
}

void BM_ShowGraphsFresh(benchmark::State& state) {
  if (!prepare_program()) {
    state.SkipWithError("the formulas do not parse");
    return;
  }
  for (auto _ : state) {
    // Marking belongs inside the loop: without it only the first iteration would be a fresh pass
    // and the rest would measure the caches.
    mark_all_stale();
    show_graphs();
    benchmark::DoNotOptimize(platform::framebuffer().pixels.data());
  }
}
BENCHMARK(BM_ShowGraphsFresh)->Unit(benchmark::kMicrosecond);

void BM_ShowGraphsFromCache(benchmark::State& state) {
  if (!prepare_program()) {
    state.SkipWithError("the formulas do not parse");
    return;
  }
  // One untimed drawing fills the column caches, so the first timed iteration already finds them
  // ready.
  mark_all_stale();
  show_graphs();
  for (auto _ : state) {
    show_graphs();
    benchmark::DoNotOptimize(platform::framebuffer().pixels.data());
  }
}
BENCHMARK(BM_ShowGraphsFromCache)->Unit(benchmark::kMicrosecond);

void BM_DrawAxes(benchmark::State& state) {
  if (!prepare_program()) {
    state.SkipWithError("the formulas do not parse");
    return;
  }
  // draw_axes is called here without show_graphs around it, so the graphics mode is entered by
  // hand. The screen is not cleared between iterations; each one draws over the same axes.
  bgi::setgraphmode(graph_mode);
  for (auto _ : state) {
    draw_axes();
    benchmark::DoNotOptimize(platform::framebuffer().pixels.data());
  }
}
BENCHMARK(BM_DrawAxes)->Unit(benchmark::kMicrosecond);

void BM_CurvesFromCache(benchmark::State& state) {
  if (!prepare_program()) {
    state.SkipWithError("the formulas do not parse");
    return;
  }
  bgi::setgraphmode(graph_mode);
  // As in the whole-view benchmark, an untimed pass computes the columns first; the loop then
  // measures drawing alone.
  mark_all_stale();
  draw_curves();
  for (auto _ : state) {
    draw_curves();
    benchmark::DoNotOptimize(platform::framebuffer().pixels.data());
  }
}
BENCHMARK(BM_CurvesFromCache)->Unit(benchmark::kMicrosecond);

// The 23 seconds of sound that --sound, .wav and Listen start from.
void BM_CurveSoundFromCache(benchmark::State& state) {
  if (!prepare_program()) {
    state.SkipWithError("the formulas do not parse");
    return;
  }
  mark_all_stale();
  show_graphs();
  for (auto _ : state) {
    platform::graph_sound sound = sound_of_graph();
    benchmark::DoNotOptimize(sound.samples.data());
  }
}
BENCHMARK(BM_CurveSoundFromCache)->Unit(benchmark::kMicrosecond);

}  // namespace
