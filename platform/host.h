// The program's meeting with the host: its options and the choice of backend.
// The ways out are in program_exit.h.
#pragma once

#include "platform/host_options.h"

namespace platform {

// Reads the command line. --help and --version print and exit 0; a wrong
// option prints a line and the usage to stderr and exits 64.
host_options parse_host_options(int argc, char** argv);

// Sets the adapter and installs the backend the options ask for. A malformed
// key script is refused here, before start-up, with exit 64.
void start_host(const host_options& options);

}  // namespace platform
