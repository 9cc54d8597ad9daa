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

// A sequence wrapped for tmux to pass on to the terminal it runs in
// (tmux's allow-passthrough): DCS tmux; the sequence, its ESCs doubled, ST.
std::string tmux_passthrough(const std::string& sequence);

// The kitty query whose OK answer (ESC _ G i=31 ; OK ESC \) tells that the
// terminal shows kitty graphics; it draws nothing.
inline constexpr const char* KITTY_QUERY = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";

// Inside tmux: png sent through to the outer terminal as a virtual placement
// of area cells, then area's cells filled with kitty's Unicode placeholders
// (U+10EEEE, the image named by the foreground colour), from the top-left
// corner: tmux keeps them as text, and the outer terminal draws the image
// over them. At most 100 rows (the placeholders' row marks).
std::string kitty_placeholder_image(const std::vector<std::uint8_t>& png, cell_area area);

// The kitty command that deletes the image that placeholders showed, for tmux to pass on.
std::string kitty_placeholder_delete();

// The iTerm2 sequence that shows png over area from the cursor.
std::string iterm2_image(const std::vector<std::uint8_t>& png, cell_area area);

}  // namespace platform
