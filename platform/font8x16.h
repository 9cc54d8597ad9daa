// The text font, 8 x 16: all 256 codes of code page 437 in the manner of a VGA
// text font (byte 0, the space and the no-break space 255 are blank), drawing
// the text screen wherever it is shown as pixels.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr int TEXT_FONT_HEIGHT = 16;

// The TEXT_FONT_HEIGHT rows of character c (code page 437), top row first; bit 7 of a row is
// its leftmost pixel.
const std::uint8_t* text_font_glyph(unsigned char c);

}  // namespace platform
