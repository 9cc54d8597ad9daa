// Sixel images: the graphics screen for terminals that draw sixels (xterm
// -ti vt340, foot, mlterm, WezTerm, VTE, Windows Terminal), by our own encoder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The sixel data (a complete DCS string) of an indexed image of colours 0 to
// 15, rows from the top, with the 16 EGA/VGA colours as its exact palette.
// Empty when the size is not positive or pixels holds fewer than width *
// height entries.
std::string encode_sixel(const std::vector<std::uint8_t>& pixels, int width, int height);

}  // namespace platform
