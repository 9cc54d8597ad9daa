// The program's meeting with the host: its options, the choice of backend,
// and every way out (the host is given back before the process ends).
#pragma once

#include <string>

#include "platform/headless/key_script.h"

namespace platform {

struct host_options {
  std::string adapter = "vga";        // what graphics detection reports
  std::string graphics = "auto";      // how the terminal shows graphics
  bool headless = false;              // keys from a script, no terminal
  key_script script;                  // the parsed script of a headless run
};

inline constexpr int EXIT_USAGE = 64;          // bad option or key script
inline constexpr int EXIT_SCRIPT_ENDED = 3;    // the key script was used up
inline constexpr int EXIT_SNAPSHOT_FAILED = 4; // a snapshot could not be written

// Reads the command line and the key script. --help and --version print and
// exit 0 (1 when the text cannot be written); a wrong option, --keys with
// --keys-file, a key file that cannot be read or is longer than 64 MiB and a
// malformed script print a line (and for options the usage) to stderr and
// exit 64. May throw std::bad_alloc.
host_options parse_host_options(int argc, char** argv);

// Sets the adapter and installs the backend the options ask for, taking the
// script over. May throw std::bad_alloc.
void start_host(host_options options);

// Ends the program with code: gives the host back first.
[[noreturn]] void exit_program(int code);
// Gives the host back, writes text (code page 437, shown as UTF-8) with one
// newline to standard output, and ends the program with code.
[[noreturn]] void exit_with_message(const char* text, int code);

}  // namespace platform
