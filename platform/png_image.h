// PNG images of the screens, encoded by our own writer: the graphics
// framebuffer, and the text screen drawn as pixels (platform/text_picture.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The 16 standard EGA/VGA colours as 0xRRGGBB.
extern const std::array<std::uint32_t, 16> ega_palette;

// PNG file bytes of an image of palette indexes 0..15, rows from the top: a
// 4-bit palette PNG of ega_palette. Empty when the size is not positive or
// pixels holds fewer than width * height entries.
std::vector<std::uint8_t> encode_png(int width, int height, const std::vector<std::uint8_t>& pixels);

// Writes bytes to path; false when the file cannot be written.
bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace platform
