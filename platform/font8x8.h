// The built-in 8 x 8 font, designed for this program: printable ASCII, the
// letters ä ö å Ä Ö Å é ü, and a small box for every other character (byte 0
// and the no-break space 255 are blank, as on the PC).
#pragma once

#include <cstdint>

namespace platform {

// The 8 rows of character c (code page 437), top row first; bit 7 of a row is
// its leftmost pixel.
const std::uint8_t* font_glyph(unsigned char c);

// The small box that stands for every character the font does not have.
const std::uint8_t* missing_glyph();

}  // namespace platform
