// The one narrow interface between the platform layer and the host that shows
// the screens and delivers keystrokes: the headless backend (key scripts and
// snapshots), the user's terminal, the desktop window or the browser page.
// Nothing outside platform/ sees it.
#pragma once

#include <memory>

namespace platform {

class backend {
 public:
  virtual ~backend() = default;
  // Shows whichever screen is active (the text screen, or the framebuffer while
  // graphics is showing) and waits for one keystroke: its bioskey value.
  virtual int wait_key() = 0;
  // Gives the host back exactly as it was found. Called once on every way out,
  // possibly from a signal handler.
  virtual void restore() = 0;
};

// Makes b the backend of later bioskey calls (none: keys cannot be read).
void install_backend(std::unique_ptr<backend> b);
backend* current_backend();

}  // namespace platform
