// The registered maker of the graph's sound.
#include "platform/sound_link.h"

namespace platform {

static graph_sound_maker registered_maker = nullptr;

void register_graph_sound(graph_sound_maker maker) { registered_maker = maker; }

graph_sound current_graph_sound() { return registered_maker != nullptr ? registered_maker() : graph_sound{}; }

}  // namespace platform
