// The graphics kit's built-in 8 x 8 font, designed for this program: all 256
// codes of code page 437 (byte 0 and the no-break space 255 are blank, as on
// the PC).
#pragma once

#include <cstdint>

namespace platform {

// The 8 rows of character c (code page 437), top row first; bit 7 of a row is
// its leftmost pixel.
const std::uint8_t* font_glyph(unsigned char c);

}  // namespace platform
