// The one narrow interface between the platform layer and the host that shows
// the screens and delivers keystrokes: the headless backend (key scripts and
// snapshots), the user's terminal, the desktop window or the browser page.
// Nothing outside platform/ sees it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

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
  // one line) or none; should it return, the process ends all the same. Every
  // host but the page ends the process, with the message on standard output
  // as UTF-8 (this default, in program_exit.cpp); the page shows the message
  // under its last screen and never returns.
  virtual void end(int code, std::optional<std::string_view> message);
  // Told of each key handed out without a wait (typed first, or already at
  // hand): the page lets the browser show its progress now and then; the
  // other hosts do nothing.
  virtual void key_at_hand() {}
};

// The shown backend with keys typed first (--type, a page's link). They are
// taken without showing anything, so the first picture the user sees already
// holds the formulas they made; then the shown backend's own keys follow.
std::unique_ptr<backend> typing_first(std::unique_ptr<backend> shown, std::vector<std::uint16_t> keys);

// Makes b the backend of later bioskey calls (none: keys cannot be read).
void install_backend(std::unique_ptr<backend> b);
backend* current_backend();

}  // namespace platform
