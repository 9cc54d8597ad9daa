// PNG images of the screens, written with libpng: the graphics framebuffer,
// and the text screen drawn with the built-in font at 8 x 16 pixels a cell.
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

// The text screen (4000 cell bytes) drawn as a 640 x 400 indexed image: each
// cell 8 x 16 pixels, every row of its glyph twice, in the attribute's
// foreground (bits 0 to 3) on its background (bits 4 to 6).
std::vector<std::uint8_t> render_text_screen(const std::uint8_t* cells);

// Writes bytes to path; false when the file cannot be written.
bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace platform
