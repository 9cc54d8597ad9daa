// Where an image of the graphics screen goes in the terminal: as large as the
// terminal allows at the screen's 4:3 shape, in cells for terminals that scale
// images themselves, in pixels (whole multiples) for those that cannot, and
// the resampling of the framebuffer that the second kind needs.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/terminal/terminal_control.h"

namespace platform {

struct cell_area {
  int columns, rows;
};

struct pixel_size {
  int width, height;
};

// The cells of an image that the terminal scales (kitty, iTerm2): the largest
// area of 4:3 shape, the bottom row left free so that nothing scrolls.
cell_area scaled_image_cells(const terminal_size& size);

// The size of a sixel image of a frame frame_width wide, shown at 4:3: the
// frame scaled by the largest whole factor that fits the terminal's pixels
// (bottom row left free) and the largest image the terminal draws (limit,
// from XTSMGRAPHICS; 0 where unknown), shrunk to fit the window where even
// 1 does not; the frame's own width at 4:3 where the terminal does not tell
// its pixels. {0, 0} where the image at factor 1 is beyond the limit: no
// sixel image can show.
pixel_size sixel_image_size(const terminal_size& size, int frame_width, pixel_size limit = {0, 0});

// The dots (2 x 4 a cell) of braille art of a frame frame_width wide: the
// largest grid that shows 4:3 in the terminal's cells, its width a whole
// fraction of the frame's where the grid is smaller than the frame.
pixel_size braille_dot_grid(const terminal_size& size, int frame_width);

// An indexed image (colour 0 the dark background) resampled to the given
// size: each new pixel stands for a block of the old ones; any lit pixel of
// the block lights it, in the colour that most of the block's lit pixels have
// (the lowest colour of a tie). Thin lines survive shrinking this way.
std::vector<std::uint8_t> resample(const std::vector<std::uint8_t>& pixels, int width, int height,
                                   pixel_size to);

// The source range [first, last) of block index of count blocks over length.
struct block_span {
  int first, last;
};
block_span block_of(int index, int count, int length);

// The colour most of the lit pixels (not 0) counted have: 0 when none is lit.
int majority_colour(const int (&counts)[16]);

}  // namespace platform
