// The showing screen as a PNG picture, at a whole scale.
#include "platform/picture/snapshot_png.h"

#include <algorithm>
#include <cstddef>

#include "platform/picture/png_image.h"
#include "platform/screen_state.h"

namespace platform {

// Each source row is widened once, then copied for the other scale - 1 rows
// of its square.
picture enlarged(int width, int height, const std::vector<std::uint8_t>& pixels, int scale) {
  const auto source_width = static_cast<std::size_t>(width);
  const auto factor = static_cast<std::size_t>(scale);
  const std::size_t row_width = source_width * factor;
  picture out{width * scale, height * scale, {}};
  out.pixels.resize(row_width * static_cast<std::size_t>(out.height));
  std::uint8_t* row = out.pixels.data();
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* in = pixels.data() + static_cast<std::size_t>(y) * source_width;
    for (std::size_t x = 0; x < source_width; ++x) std::fill_n(row + x * factor, factor, in[x]);
    for (std::size_t copy = 1; copy < factor; ++copy) std::copy_n(row, row_width, row + copy * row_width);
    row += factor * row_width;
  }
  return out;
}

namespace {

// At scale 1 the pixels are encoded where they are: a copy of the
// framebuffer would cost more than encoding it.
std::vector<std::uint8_t> encoded(int width, int height, const std::vector<std::uint8_t>& pixels, int scale) {
  if (scale == 1) return encode_png(width, height, pixels);
  const picture large = enlarged(width, height, pixels, scale);
  return encode_png(large.width, large.height, large.pixels);
}

}  // namespace

std::vector<std::uint8_t> snapshot_png(int scale) {
  if (scale < MIN_PICTURE_SCALE || scale > MAX_PICTURE_SCALE) return {};
  const framebuffer_state& frame = framebuffer();
  if (frame.graphics_showing) return encoded(frame.width, frame.height, frame.pixels, scale);
  return encoded(TEXT_PICTURE_WIDTH, TEXT_PICTURE_HEIGHT, render_text_screen(text_screen().cells.data()), scale);
}

}  // namespace platform
