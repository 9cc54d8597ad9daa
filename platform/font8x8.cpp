// The built-in font (placeholder: every character a box).
#include "platform/font8x8.h"

namespace platform {

static const std::uint8_t box[8] = {0x00, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x7E, 0x00};

const std::uint8_t* font_glyph(unsigned char) { return box; }

}  // namespace platform
