// The page's "Listen": the curves' sound laid out for the page's script.
#include "platform/browser/browser_sound.h"

#include <emscripten.h>

#include <vector>

#include "platform/sound_link.h"

namespace {

// The last sound made and its description, kept for the page to read.
platform::graph_sound last_sound;
std::vector<std::int32_t> description;

std::int32_t as_int(std::size_t value) { return static_cast<std::int32_t>(value); }

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const std::int32_t* vertolan_sound() {
  last_sound = platform::current_graph_sound();
  description = {last_sound.rate, as_int(last_sound.samples.size()),
                 static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(last_sound.samples.data())),
                 as_int(last_sound.parts.size())};
  for (const platform::sound_part& part : last_sound.parts)
    description.insert(description.end(), {part.slot, as_int(part.first), as_int(part.end)});
  return description.data();
}
