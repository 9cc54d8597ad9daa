// The choice of graphics protocol.
#include "platform/terminal/graphics_choice.h"

#include <cstdlib>

namespace platform {

namespace {

// An unset variable reads as empty, the same as one set to nothing, and no string is built from a
// null pointer.
std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

bool starts_with(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

graphics_environment graphics_environment::of_process() {
  graphics_environment env;
  env.term = variable("TERM");
  env.term_program = variable("TERM_PROGRAM");
  env.lc_terminal = variable("LC_TERMINAL");
  // For this and the next two flags being set is enough, even to an empty value.
  env.kitty_window = std::getenv("KITTY_WINDOW_ID") != nullptr;
  env.tmux = std::getenv("TMUX") != nullptr;
  env.multiplexer = env.tmux || std::getenv("STY") != nullptr;
  return env;
}

// A named protocol wins over everything in the environment, so "kitty" gives plain kitty even
// inside tmux. Any other text, not just "auto", falls through to the environment tests.
graphics_protocol choose_protocol(const std::string& option, const graphics_environment& env) {
  if (option == "sixel") return graphics_protocol::sixel;
  if (option == "kitty") return graphics_protocol::kitty;
  if (option == "iterm2") return graphics_protocol::iterm2;
  if (option == "symbols") return graphics_protocol::symbols;
  // A multiplexer keeps the outer terminal's variables but not its images;
  // what it passes on, its own DA1 answer tells.
  if (env.multiplexer || starts_with(env.term, "screen") || starts_with(env.term, "tmux"))
    return graphics_protocol::undecided;
  // Tested after the multiplexers, because these variables may describe the outer terminal rather
  // than the one that receives the output.
  if (env.kitty_window || env.term == "xterm-kitty" || env.term == "xterm-ghostty" ||
      env.term_program == "ghostty")
    return graphics_protocol::kitty;
  // WezTerm gets the iTerm2 protocol here, unless KITTY_WINDOW_ID or TERM already chose kitty
  // above.
  if (env.term_program == "iTerm.app" || env.lc_terminal == "iTerm2" || env.term_program == "WezTerm")
    return graphics_protocol::iterm2;
  if (env.term == "linux" || env.term == "dumb") return graphics_protocol::symbols;
  return graphics_protocol::undecided;
}

graphics_protocol protocol_from_answer(bool sixel_listed, bool kitty_through_tmux) {
  // The kitty answer outranks sixel when both are true.
  if (kitty_through_tmux) return graphics_protocol::kitty_placeholders;
  return sixel_listed ? graphics_protocol::sixel : graphics_protocol::symbols;
}

}  // namespace platform
