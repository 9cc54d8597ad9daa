// Colours of the terminal: the 16 PC colours in whichever colour depth the
// terminal offers, as SGR parameters.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

enum class colour_depth {
  ansi16,    // the 16 ANSI colours, in the terminal's own order
  xterm256,  // the xterm 256-colour palette
  direct,    // 24-bit colour
};

// The depth the environment promises: COLORTERM truecolor or 24bit for direct
// colour, a TERM naming 256 colours for the palette, else 16. Either may be none.
colour_depth colour_depth_from(const char* term, const char* colorterm);

// The ANSI colour (0 to 15) that shows PC colour pc (0 to 15): the PC counts
// blue, green, red, the ANSI order red, green, blue.
int ansi_colour(int pc);

// The index (16 to 255) of the xterm palette colour nearest to 0xRRGGBB; the
// first 16 entries are left out, as each terminal sets them as it likes.
int nearest_xterm256(std::uint32_t rgb);

// Appends the SGR parameters (without CSI and 'm') that set the foreground,
// or the background, to PC colour pc (0 to 15) at the given depth.
void append_colour(std::string& out, colour_depth depth, int pc, bool background);

}  // namespace platform
