// The showing screen as a PNG picture, at a whole scale.
#include "platform/snapshot_png.h"

#include <algorithm>
#include <cstddef>

#include "platform/png_image.h"
#include "platform/screen_state.h"

namespace platform {

picture snapshot_picture() {
  const framebuffer_state& frame = framebuffer();
  if (frame.graphics_showing) return {frame.width, frame.height, frame.pixels};
  return {TEXT_PICTURE_WIDTH, TEXT_PICTURE_HEIGHT, render_text_screen(text_screen().cells.data())};
}

// Each source row is widened once, then copied for the other scale - 1 rows
// of its square.
picture enlarged(const picture& p, int scale) {
  if (scale == 1) return p;
  const auto source_width = static_cast<std::size_t>(p.width);
  const auto factor = static_cast<std::size_t>(scale);
  const std::size_t width = source_width * factor;
  picture out{p.width * scale, p.height * scale, {}};
  out.pixels.resize(width * static_cast<std::size_t>(out.height));
  std::uint8_t* row = out.pixels.data();
  for (int y = 0; y < p.height; ++y) {
    const std::uint8_t* in = p.pixels.data() + static_cast<std::size_t>(y) * source_width;
    for (std::size_t x = 0; x < source_width; ++x) std::fill_n(row + x * factor, factor, in[x]);
    for (std::size_t copy = 1; copy < factor; ++copy) std::copy_n(row, width, row + copy * width);
    row += factor * width;
  }
  return out;
}

std::vector<std::uint8_t> snapshot_png(int scale) {
  if (scale < MIN_PICTURE_SCALE || scale > MAX_PICTURE_SCALE) return {};
  const picture p = enlarged(snapshot_picture(), scale);
  return encode_png(p.width, p.height, p.pixels);
}

}  // namespace platform
