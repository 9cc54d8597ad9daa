// The headless backend: keys from a script, the screens written to snapshot
// files, no terminal touched.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/keys/key_script.h"

namespace platform {

// Called when the program waits for a key and the script is used up; tests
// may throw. Without one, the run ends with a message and exit code 3.
using script_end_action = std::function<void()>;

// A backend that plays script, its .png snapshots enlarged by png_scale
// (platform/picture/snapshot_png.h). A snapshot that cannot be written ends the
// program with a message on stderr and exit code 4.
std::unique_ptr<backend> make_headless_backend(key_script script, script_end_action on_end = {},
                                               int png_scale = 1);

// Why a snapshot of the graph alone is refused while the text screen shows.
inline constexpr const char* GRAPH_ONLY_REASON = "only the graph screen has one";

// Whether path names a snapshot kind that only the graph screen has (.svg,
// its vector picture, and .wav, the sound of its curves).
bool shows_graph_only(const std::string& path);

// Writes the showing screen to path, whole or not at all (platform/file_output.h),
// in the format its extension names, a .png enlarged by png_scale, a .svg the
// graph's vector picture (platform/picture/snapshot_svg.h), a .wav the sound
// of the curves (platform/sound_link.h) whatever is showing; false with errno
// telling why when it cannot be written, also for want of memory (ENOMEM),
// for a png_scale outside 1..8 and for a .svg of the text screen (EINVAL).
bool write_snapshot(const std::string& path, int png_scale = 1);

}  // namespace platform
