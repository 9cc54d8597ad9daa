// The headless backend: keys from a script, the screens written to snapshot
// files, no terminal touched.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/key_script.h"

namespace platform {

// Called when the program waits for a key and the script is used up; tests
// may throw. Without one, the run ends with a message and exit code 3.
using script_end_action = std::function<void()>;

std::unique_ptr<backend> make_headless_backend(std::vector<script_step> steps,
                                               script_end_action on_end = {});

// Writes the showing screen to path in the format its extension names;
// false when the file cannot be written.
bool write_snapshot(const std::string& path);

}  // namespace platform
