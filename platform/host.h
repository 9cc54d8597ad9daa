// The program's meeting with the host: its options, the choice of backend,
// and every way out (the host is given back before the process ends).
#pragma once

#include <string>

namespace platform {

struct host_options {
  std::string adapter = "vga";        // what graphics detection reports
  std::string graphics = "auto";      // how the terminal shows graphics
  bool headless = false;              // keys from a script, no terminal
  std::string display;                // "window", "terminal", or empty: chosen at start
  std::string key_script;             // the script's text (UTF-8)
};

inline constexpr int EXIT_USAGE = 64;          // bad option or key script
inline constexpr int EXIT_SCRIPT_ENDED = 3;    // the key script was used up
inline constexpr int EXIT_SNAPSHOT_FAILED = 4; // a snapshot could not be written

// Reads the command line. --help and --version print and exit 0; a wrong
// option prints a line and the usage to stderr and exits 64.
host_options parse_host_options(int argc, char** argv);

// Sets the adapter and installs the backend the options ask for. A malformed
// key script is refused here, before start-up, with exit 64.
void start_host(const host_options& options);

// Ends the program with code: gives the host back first.
[[noreturn]] void exit_program(int code);
// Gives the host back, writes text (code page 437, shown as UTF-8) with one
// newline to standard output, and ends the program with code.
[[noreturn]] void exit_with_message(const char* text, int code);

}  // namespace platform
