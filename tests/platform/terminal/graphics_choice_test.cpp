// The choice of graphics protocol from the option and the environment.
#include "platform/terminal/graphics_choice.h"

#include <gtest/gtest.h>

namespace {

using platform::graphics_protocol;

// Checks how a graphics protocol is settled in two steps. choose_protocol takes the option text
// and the terminal's environment: a named protocol is expected to win whatever TERM says, while
// "auto" reads the environment and may come back undecided. protocol_from_answer then turns what
// the terminal replied into a protocol, and has no undecided result in these cases.
TEST(GraphicsChoice, OptionNamesTheProtocolWhateverTheTerminal) {
  platform::graphics_environment kitty;
  kitty.term = "xterm-kitty";
  EXPECT_EQ(platform::choose_protocol("sixel", kitty), graphics_protocol::sixel);
  EXPECT_EQ(platform::choose_protocol("iterm2", kitty), graphics_protocol::iterm2);
  EXPECT_EQ(platform::choose_protocol("symbols", kitty), graphics_protocol::symbols);
  platform::graphics_environment plain;
  plain.term = "linux";
  EXPECT_EQ(platform::choose_protocol("kitty", plain), graphics_protocol::kitty);
}

TEST(GraphicsChoice, AutoReadsTheEnvironmentFirst) {
  struct EnvCase {
    const char* name;
    platform::graphics_environment env;
    graphics_protocol expected;
  };
  // Each environment is filled by position, so the order of strings and flags must follow the
  // struct. The first flag alone turns xterm-256color from undecided into kitty; with the second
  // flag set, both tmux rows expect undecided although other values point to kitty or iTerm2.
  const EnvCase cases[] = {
      {"kitty by TERM", {"xterm-kitty", "", "", false, false}, graphics_protocol::kitty},
      {"kitty by window id", {"xterm-256color", "", "", true, false}, graphics_protocol::kitty},
      {"Ghostty", {"xterm-ghostty", "ghostty", "", false, false}, graphics_protocol::kitty},
      {"iTerm2", {"xterm-256color", "iTerm.app", "", false, false}, graphics_protocol::iterm2},
      {"iTerm2 over ssh", {"xterm-256color", "", "iTerm2", false, false}, graphics_protocol::iterm2},
      {"WezTerm", {"xterm-256color", "WezTerm", "", false, false}, graphics_protocol::iterm2},
      {"Linux console", {"linux", "", "", false, false}, graphics_protocol::symbols},
      {"xterm: ask", {"xterm-256color", "", "", false, false}, graphics_protocol::undecided},
      {"VTE: ask", {"xterm-256color", "", "", false, false}, graphics_protocol::undecided},
      {"kitty inside tmux: ask tmux", {"tmux-256color", "tmux", "", true, true}, graphics_protocol::undecided},
      {"screen: ask", {"screen", "", "", false, false}, graphics_protocol::undecided},
      {"iTerm2 inside tmux: ask tmux", {"screen-256color", "iTerm.app", "", false, true},
       graphics_protocol::undecided},
  };
  for (const EnvCase& c : cases) EXPECT_EQ(platform::choose_protocol("auto", c.env), c.expected) << c.name;
}

TEST(GraphicsChoice, DeviceAttributesDecideTheRest) {
  // Without a second argument the sixel reply alone decides, and false falls back to symbols.
  EXPECT_EQ(platform::protocol_from_answer(true), graphics_protocol::sixel);
  EXPECT_EQ(platform::protocol_from_answer(false), graphics_protocol::symbols);
  // kitty's answer through tmux wins over tmux's own sixel.
  EXPECT_EQ(platform::protocol_from_answer(true, true), graphics_protocol::kitty_placeholders);
  // Sixel support is no condition for the placeholders: the second argument decides first.
  EXPECT_EQ(platform::protocol_from_answer(false, true), graphics_protocol::kitty_placeholders);
}

}  // namespace
