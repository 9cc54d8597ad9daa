// The program's icon: a small graph screen (a sine curve and a parabola over
// the axes, in the graph view's colours on black), drawn at any size in the
// 16 colours. The build writes it as PNGs for the desktop and the page; the
// window draws it for its title bar.
#pragma once

#include "platform/picture/text_picture.h"

namespace platform {

// The icon sizes the desktop's icon theme and the page are given.
inline constexpr int APP_ICON_SIZES[] = {16, 32, 48, 64, 128, 256};

// The icon as a size x size picture of palette indexes (platform/palette.h);
// empty for a size below 1 or above 1024.
picture app_icon(int size);

}  // namespace platform
