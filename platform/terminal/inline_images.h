// Images as PNG files inside escape sequences, scaled by the terminal to a
// given cell area: the kitty graphics protocol (kitty, Ghostty, WezTerm,
// Konsole) and iTerm2's inline images (iTerm2, WezTerm, mintty).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal/image_layout.h"

namespace platform {

// The base64 text of bytes (the standard alphabet, '=' padding).
std::string base64(const std::vector<std::uint8_t>& bytes);

// The kitty commands that show png over area from the cursor, split into the
// protocol's 4096-byte chunks; the cursor stays and no answer comes.
std::string kitty_image(const std::vector<std::uint8_t>& png, cell_area area);

// The kitty command that deletes every image the program showed.
inline constexpr const char* KITTY_DELETE_IMAGES = "\x1b_Ga=d,d=A,q=2\x1b\\";

// The iTerm2 sequence that shows png over area from the cursor.
std::string iterm2_image(const std::vector<std::uint8_t>& png, cell_area area);

}  // namespace platform
