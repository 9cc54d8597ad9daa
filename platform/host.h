// The program's meeting with the host: its options and the choice of backend.
// The ways out are in program_exit.h.
#pragma once

#include "platform/host_options.h"

namespace platform {

// Reads the command line and the key scripts (--keys, --type). --help and
// --version print and exit 0 (1 when the text cannot be written); a wrong
// option (--keys with --keys-file, --type, --window or --terminal), a key file
// that cannot be read or is longer than 64 MiB and a malformed script (for
// --type, one with snapshots) print a line (and for options the usage) to
// stderr and exit 64. --lang sets the language of the texts as it is read.
// May throw std::bad_alloc.
host_options parse_host_options(int argc, char** argv);

// Sets the adapter and installs the backend the options ask for, taking the
// scripts over: the keys of --type come first, then the terminal's or the
// window's. May throw std::bad_alloc.
void start_host(host_options options);

}  // namespace platform
