// The showing screen as a PNG picture, at a whole scale: what a .png snapshot
// of a key script holds, and what the browser page saves as a picture. Both
// hosts call this one routine, so the two give the same bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/picture/text_picture.h"

namespace platform {

inline constexpr int MIN_PICTURE_SCALE = 1;
inline constexpr int MAX_PICTURE_SCALE = 8;

// width x height pixels (rows from the top) with each pixel a scale x scale
// square of its colour. scale must be MIN_PICTURE_SCALE..MAX_PICTURE_SCALE and
// pixels hold width * height entries; std::bad_alloc when no memory is left.
picture enlarged(int width, int height, const std::vector<std::uint8_t>& pixels, int scale);

// PNG file bytes (platform/picture/png_image.h) of the showing screen as a snapshot
// draws it, enlarged by scale: the framebuffer while graphics is showing, else
// the text screen drawn steady with no cursor (640 x 400). Empty when scale is
// outside MIN_PICTURE_SCALE..MAX_PICTURE_SCALE; std::bad_alloc when no memory
// is left.
std::vector<std::uint8_t> snapshot_png(int scale);

}  // namespace platform
