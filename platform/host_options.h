// What the command line asks of the host: read by the host unit, passed to
// the backend it picks.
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

}  // namespace platform
