// The page's "Save picture": the showing screen as PNG bytes.
#include "platform/browser/browser_picture.h"

#include <emscripten.h>

#include <vector>

#include "platform/picture/snapshot_png.h"

namespace {

// The bytes of the last picture, kept for the page to copy out.
std::vector<std::uint8_t> last_picture;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t* vertolan_picture_png(int scale) {
  last_picture = platform::snapshot_png(scale);
  last_picture.shrink_to_fit();  // the encoder reserves more room than it fills
  return last_picture.empty() ? nullptr : last_picture.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE int vertolan_picture_png_size() { return static_cast<int>(last_picture.size()); }
