// The backend of the desktop window (SDL2).
#pragma once

#include <memory>

#include "platform/backend.h"

namespace platform {

// The backend that shows the screens in a desktop window and reads its keys.
// The window opens at the first wait for a key, so a start-up refusal shows
// none. Returns none, with a one-line message on stderr, when there is no
// display to open a window on. With sound, the curves are played each time the
// graph shows (platform/window/window_sound.h).
std::unique_ptr<backend> make_window_backend(bool sound = false);

}  // namespace platform
