// The backend of the user's terminal.
#pragma once

#include <memory>

#include "platform/backend.h"
#include "platform/host_options.h"

namespace platform {

// The backend that shows the screens and reads keys in the user's terminal.
// It takes the terminal over (raw mode, alternate screen, signal handlers) at
// its first wait for a key, so nothing before that changes the screen.
// Returns none, with a message on stderr, when standard input is not a terminal.
std::unique_ptr<backend> make_terminal_backend(const host_options& options);

}  // namespace platform
