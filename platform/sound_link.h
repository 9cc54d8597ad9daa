// The sound of the graph's curves, as hosts play or save it. The curves and
// their generator live above platform/, so the program registers the routine
// that makes the sound at start-up, and hosts ask for it through here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// The stretch of samples that plays one slot's curve.
struct sound_part {
  int slot;                 // 1 to 7
  std::size_t first, end;   // samples [first, end)
};

// Mono 16-bit samples at rate, the curves one after another in slot order.
struct graph_sound {
  int rate = 0;                       // samples a second
  std::vector<std::int16_t> samples;
  std::vector<sound_part> parts;      // in the order they play
};

using graph_sound_maker = graph_sound (*)();

// Makes maker the routine behind current_graph_sound (none: no sound).
void register_graph_sound(graph_sound_maker maker);

// The sound of the present slots' curves over the present window; empty
// (rate 0, no samples) when no maker is registered.
graph_sound current_graph_sound();

}  // namespace platform
