// What the command line asks of the host: read by the host unit, passed to
// the backend it picks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/keys/key_script.h"

namespace platform {

struct host_options {
  std::string adapter = "vga";        // what graphics detection reports
  std::string graphics = "auto";      // how the terminal shows graphics
  bool headless = false;              // keys from a script, no terminal
  std::string display;                // "window", "terminal", or empty: chosen at start
  key_script script;                  // the parsed script of a headless run
  std::vector<std::uint16_t> typed;   // keys typed first in the terminal or window (--type)
  int png_scale = 1;                  // .png snapshots this many times as large
  bool sound = false;                 // the window plays the curves each time the graph shows
};

}  // namespace platform
