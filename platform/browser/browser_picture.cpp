// The page's "Save picture" and "Save as SVG": the showing screen as PNG
// bytes, the graph as SVG bytes.
#include "platform/browser/browser_picture.h"

#include <emscripten.h>

#include <new>
#include <vector>

#include "platform/picture/snapshot_png.h"
#include "platform/picture/snapshot_svg.h"

namespace {

// The bytes of the last picture and the last SVG, kept for the page to copy out.
std::vector<std::uint8_t> last_picture;
std::vector<std::uint8_t> last_svg;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t* vertolan_picture_png(int scale) {
  last_picture = platform::snapshot_png(scale);
  last_picture.shrink_to_fit();  // the encoder reserves more room than it fills
  return last_picture.empty() ? nullptr : last_picture.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE int vertolan_picture_png_size() { return static_cast<int>(last_picture.size()); }

extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t* vertolan_picture_svg() {
  try {
    last_svg = platform::snapshot_svg();
  } catch (const std::bad_alloc&) {
    last_svg.clear();
  }
  return last_svg.empty() ? nullptr : last_svg.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE int vertolan_picture_svg_size() { return static_cast<int>(last_svg.size()); }
