// The page's "Listen": the curves' sound (platform/sound_link.h), the samples
// of a native .wav snapshot, handed to the page's script for Web Audio.
#pragma once

#include <cstdint>

extern "C" {

// Makes the sound of the present slots over the present window, whatever
// screen shows, and returns where its description lies in the module's
// memory, as 32-bit integers (at = pointer >> 2):
//   HEAP32[at]     samples a second
//   HEAP32[at + 1] the number of samples, n
//   HEAP32[at + 2] where the samples lie (16-bit: HEAP16[that >> 1] on)
//   HEAP32[at + 3] the number of parts, one a curve, in the order they play
//   then for each part: its slot (1 to 7), its first sample, its end.
// Valid until the next call.
const std::int32_t* vertolan_sound();

}
