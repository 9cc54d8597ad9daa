// Test support: decoding what the program sends or writes, to compare it with
// the framebuffer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace image_decoding {

// The bytes of base64 text (padding and line breaks skipped).
std::vector<std::uint8_t> unbase64(const std::string& text);

// 0xRRGGBB of every pixel of a PNG file, rows from the top; empty when libpng
// cannot read it.
std::vector<std::uint32_t> decode_png(const std::vector<std::uint8_t>& file, int& width, int& height);

// 0xRRGGBB of every pixel of the first sixel image (DCS ... ST) in bytes;
// empty when libsixel cannot read it.
std::vector<std::uint32_t> decode_sixel(const std::string& bytes, int& width, int& height);

}  // namespace image_decoding
