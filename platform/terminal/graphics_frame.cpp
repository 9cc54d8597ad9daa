// One showing of the graphics screen.
#include "platform/terminal/graphics_frame.h"

#include "platform/picture/png_image.h"
#include "platform/terminal/braille_art.h"
#include "platform/terminal/image_layout.h"
#include "platform/terminal/inline_images.h"
#include "platform/terminal/sixel_image.h"

namespace platform {

namespace {

// The grid is counted in dots and the art in cells two dots wide, so an odd width rounds up: 53
// dots take 27 cells.
std::string cell_graph(const framebuffer_state& frame, const terminal_size& size, colour_depth depth,
                       bool plain_art) {
  pixel_size dots = braille_dot_grid(size, frame.width);
  std::string out;
  append_braille_art(graph_cells(frame, dots), (dots.width + 1) / 2, depth, out, plain_art);
  return out;
}

}  // namespace

std::string graphics_frame(graphics_protocol protocol, const framebuffer_state& frame, const terminal_size& size,
                           colour_depth depth, bool plain_art, pixel_size sixel_limit) {
  switch (protocol) {
    case graphics_protocol::sixel: {
      pixel_size shown = sixel_image_size(size, frame.width, sixel_limit);
      // A width of 0 means that no sixel image fits the terminal's limit, and neither resampling
      // nor encoding could work with it.
      if (shown.width <= 0) return cell_graph(frame, size, depth, plain_art);
      // The pixels are brought to their final size before encoding, whereas the PNG protocols
      // below send the frame at its own size and leave the scaling to the terminal.
      return encode_sixel(resample(frame.pixels, frame.width, frame.height, shown), shown.width, shown.height);
    }
    case graphics_protocol::kitty:
      return kitty_image(encode_png(frame.width, frame.height, frame.pixels), scaled_image_cells(size));
    case graphics_protocol::kitty_placeholders:
      return kitty_placeholder_image(encode_png(frame.width, frame.height, frame.pixels), scaled_image_cells(size));
    case graphics_protocol::iterm2:
      return iterm2_image(encode_png(frame.width, frame.height, frame.pixels), scaled_image_cells(size));
    // Takes symbols, and also undecided, so a choice not yet settled still draws something.
    default:
      return cell_graph(frame, size, depth, plain_art);
  }
}

}  // namespace platform
