// PNG images of the screens, encoded by our own writer: the graphics
// framebuffer, and the text screen drawn as pixels (platform/picture/text_picture.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/palette.h"

namespace platform {

// PNG file bytes of an image of palette indexes 0..15, rows from the top: a
// 4-bit palette PNG of ega_palette. Empty when the size is not positive or
// beyond 2^30 pixels, or pixels holds fewer than width * height entries;
// std::bad_alloc when no memory is left for the result.
std::vector<std::uint8_t> encode_png(int width, int height, const std::vector<std::uint8_t>& pixels);

}  // namespace platform
