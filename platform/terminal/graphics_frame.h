// One showing of the graphics screen: the bytes that draw the framebuffer in
// the terminal by the chosen protocol, from the top-left corner.
#pragma once

#include <string>

#include "platform/screen_state.h"
#include "platform/terminal/colours.h"
#include "platform/terminal/graphics_choice.h"
#include "platform/terminal/image_layout.h"
#include "platform/terminal/terminal_control.h"

namespace platform {

// The framebuffer as an image for a terminal of the given size: a sixel image
// scaled by whole factors (never beyond sixel_limit, the largest image the
// terminal draws; braille art where even the frame itself is beyond it), a
// kitty or iTerm2 PNG scaled by the terminal to its cells, or braille art
// (any other protocol) in colours of depth, in plain characters where
// plain_art is set (a terminal without Unicode).
std::string graphics_frame(graphics_protocol protocol, const framebuffer_state& frame, const terminal_size& size,
                           colour_depth depth, bool plain_art = false, pixel_size sixel_limit = {0, 0});

}  // namespace platform
