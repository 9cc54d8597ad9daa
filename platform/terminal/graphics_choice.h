// How the terminal shows the graphics screen: from the --graphics option, or
// for "auto" from the environment and the terminal's answer to a DA1 query.
#pragma once

#include <string>

namespace platform {

// kitty_placeholders: kitty graphics through tmux to the terminal it runs in,
// shown by Unicode placeholders that tmux keeps as text.
enum class graphics_protocol { sixel, kitty, iterm2, symbols, kitty_placeholders, undecided };

// The environment variables that tell terminals apart.
struct graphics_environment {
  std::string term;            // TERM
  std::string term_program;    // TERM_PROGRAM
  std::string lc_terminal;     // LC_TERMINAL (iTerm2 sets it, and ssh passes it on)
  bool kitty_window = false;   // KITTY_WINDOW_ID is set
  bool multiplexer = false;    // TMUX or STY is set: tmux or screen stands between
  bool tmux = false;           // TMUX is set: the multiplexer is tmux

  static graphics_environment of_process();
};

// The protocol the option names; for "auto" the one the environment points
// to, or undecided where only the terminal's DA1 answer can tell.
graphics_protocol choose_protocol(const std::string& option, const graphics_environment& env);

// For an undecided choice: kitty's placeholders where the terminal tmux runs
// in answered the kitty query that tmux passed on (so it shows kitty graphics
// and tmux allows passthrough), else sixel where the DA1 answer lists it,
// else braille art (also when no answer came in time).
graphics_protocol protocol_from_answer(bool sixel_listed, bool kitty_through_tmux = false);

}  // namespace platform
