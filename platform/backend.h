// The one narrow interface between the platform layer and the host that shows
// the screens and delivers keystrokes: the headless backend (key scripts and
// snapshots), the user's terminal, the desktop window or the browser page.
// Nothing outside platform/ sees it.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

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
  // Ends the program, after restore, with code and a message (code page 437,
  // one line) or none. Every host but the page ends the process, with the
  // message on standard output as UTF-8 (this default, in program_exit.cpp);
  // the page shows the message under its last screen.
  [[noreturn]] virtual void end(int code, std::optional<std::string_view> message);
};

// Makes b the backend of later bioskey calls (none: keys cannot be read).
void install_backend(std::unique_ptr<backend> b);
backend* current_backend();

}  // namespace platform
