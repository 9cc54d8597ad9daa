// The backend of the user's terminal.
#pragma once

#include <memory>

#include "platform/backend.h"
#include "platform/host.h"

namespace platform {

// Takes the terminal over (raw mode, alternate screen, signal handlers) and
// returns the backend that shows the screens and reads keys there. Returns
// none, with a message on stderr, when standard input is not a terminal.
std::unique_ptr<backend> make_terminal_backend(const host_options& options);

}  // namespace platform
