// Where images go, and resampling by lit pixels.
#include "platform/terminal/image_layout.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Cell size in pixels, where the terminal does not tell: the common 1:2.
constexpr double DEFAULT_CELL_WIDTH = 8, DEFAULT_CELL_HEIGHT = 16;

struct cell_pixels {
  double width, height;
};

// Both pixel sizes must be known, or the default is used for both. Where they are known, columns
// and rows must not be 0, as they divide.
cell_pixels cell_size(const terminal_size& size) {
  if (size.pixel_width <= 0 || size.pixel_height <= 0) return {DEFAULT_CELL_WIDTH, DEFAULT_CELL_HEIGHT};
  return {static_cast<double>(size.pixel_width) / size.columns,
          static_cast<double>(size.pixel_height) / size.rows};
}

// The largest 4:3 rectangle inside width x height.
void fit_four_by_three(double& width, double& height) {
  if (width * 3 > height * 4)
    width = height * 4 / 3;
  else
    height = width * 3 / 4;
}

int at_least_one(double value) { return std::max(1, static_cast<int>(value)); }

}  // namespace

// With 80 x 25 cells of the default size, 24 rows are usable: 640 x 384 pixels, cut to 512 x 384
// for the shape, which is 64 columns by 24 rows.
cell_area scaled_image_cells(const terminal_size& size) {
  cell_pixels cell = cell_size(size);
  int rows = std::max(size.rows - 1, 1);
  double width = size.columns * cell.width, height = rows * cell.height;
  fit_four_by_three(width, height);
  // Rounding could reach past the window or down to 0, hence the clamp. It needs at least one
  // column to have a valid range.
  return {std::clamp(static_cast<int>(std::lround(width / cell.width)), 1, size.columns),
          std::clamp(static_cast<int>(std::lround(height / cell.height)), 1, rows)};
}

namespace {

// A limit of 0 or less leaves that side unbounded, each side on its own.
bool within(pixel_size image, pixel_size limit) {
  return (limit.width <= 0 || image.width <= limit.width) && (limit.height <= 0 || image.height <= limit.height);
}

// The image that fits the window, by the largest whole factor of the frame.
pixel_size sixel_fit_to_window(const terminal_size& size, int frame_width) {
  // The height follows from the width and not from the frame's own height, so a 640 x 200 frame is
  // shown as 640 x 480.
  int frame_height = frame_width * 3 / 4;
  if (size.pixel_width <= 0 || size.pixel_height <= 0) return {frame_width, frame_height};
  double width = size.pixel_width;
  double height = static_cast<double>(size.pixel_height) * std::max(size.rows - 1, 1) / size.rows;
  fit_four_by_three(width, height);
  // Rounds down so that the image stays inside: a fitted width of 1000 for a frame of 320 gives
  // factor 3, or 960 x 720.
  int factor = static_cast<int>(width) / frame_width;
  if (factor >= 1) return {frame_width * factor, frame_height * factor};
  return {at_least_one(width), at_least_one(width * 3 / 4)};
}

}  // namespace

pixel_size sixel_image_size(const terminal_size& size, int frame_width, pixel_size limit) {
  pixel_size image = sixel_fit_to_window(size, frame_width);
  // Smaller whole factors, down to the frame itself, until the terminal can draw it.
  int frame_height = frame_width * 3 / 4;
  // Braces evaluate from left to right, so the height uses the factor already lowered. With a
  // limit of 800 x 800, 960 x 720 becomes 640 x 480. An image smaller than the frame starts at
  // factor 0 and is not shrunk further.
  for (int factor = image.width / frame_width; !within(image, limit) && factor > 1;)
    image = {frame_width * --factor, frame_height * factor};
  return within(image, limit) ? image : pixel_size{0, 0};
}

// Uses all the rows, unlike the images above. For 80 x 25 default cells and a frame of 320, 133
// dots fit; the divisor rounds up to 3, leaving 106 dots across and 80 down.
pixel_size braille_dot_grid(const terminal_size& size, int frame_width) {
  cell_pixels cell = cell_size(size);
  double dot_width = cell.width / 2, dot_height = cell.height / 4;
  double width = 2.0 * size.columns * dot_width, height = 4.0 * size.rows * dot_height;
  fit_four_by_three(width, height);
  int dots_wide = at_least_one(width / dot_width);
  // Whole fractions keep every block of the frame the same width.
  int divisor = (frame_width + dots_wide - 1) / dots_wide;
  dots_wide = std::min(dots_wide, frame_width / divisor);
  // The height is worked out again from the reduced width, as the earlier one would no longer give
  // 4:3.
  double shown_height = dots_wide * dot_width * 3 / 4;
  int dots_high = std::clamp(static_cast<int>(std::lround(shown_height / dot_height)), 1, 4 * size.rows);
  return {dots_wide, dots_high};
}

// Neighbouring blocks share their boundary, so shrinking skips no source pixel: 10 pixels in 3
// blocks split at 3 and 6. The product is taken in long long so that it cannot overflow an int.
// When count exceeds length a range could be empty, so it is widened to one pixel.
block_span block_of(int index, int count, int length) {
  auto first = static_cast<int>(static_cast<long long>(index) * length / count);
  auto last = static_cast<int>(static_cast<long long>(index + 1) * length / count);
  return {first, std::max(last, first + 1)};
}

// The first lit colour displaces 0 however large the dark count is, and after that only a strictly
// larger count wins. With 60 dark pixels and 3 each of colours 4 and 9, the result is 4.
int majority_colour(const int (&counts)[16]) {
  int best = 0;
  for (int colour = 1; colour < 16; ++colour)
    if (counts[colour] > counts[best] || (best == 0 && counts[colour] > 0)) best = colour;
  return best;
}

namespace {

// Growing, every block is one pixel: each new pixel repeats its source pixel.
std::vector<std::uint8_t> repeat_pixels(const std::vector<std::uint8_t>& pixels, int width, int height,
                                        pixel_size to) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(to.width) * to.height);
  std::vector<int> source_column(static_cast<std::size_t>(to.width));
  // The column mapping is the same for every row, so it is computed once.
  for (int x = 0; x < to.width; ++x) source_column[static_cast<std::size_t>(x)] = block_of(x, to.width, width).first;
  for (int y = 0; y < to.height; ++y) {
    const std::uint8_t* row = pixels.data() + static_cast<std::size_t>(block_of(y, to.height, height).first) * width;
    std::uint8_t* target = out.data() + static_cast<std::size_t>(y) * to.width;
    for (int x = 0; x < to.width; ++x) target[x] = row[source_column[static_cast<std::size_t>(x)]];
  }
  return out;
}

}  // namespace

std::vector<std::uint8_t> resample(const std::vector<std::uint8_t>& pixels, int width, int height,
                                   pixel_size to) {
  if (to.width == width && to.height == height) return pixels;
  // Only growth on both sides can simply repeat pixels. If one side shrinks, the counting below
  // handles both, as a block always holds at least one pixel.
  if (to.width >= width && to.height >= height) return repeat_pixels(pixels, width, height, to);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(to.width) * to.height);
  std::vector<block_span> columns(static_cast<std::size_t>(to.width));
  for (int x = 0; x < to.width; ++x) columns[static_cast<std::size_t>(x)] = block_of(x, to.width, width);
  for (int y = 0; y < to.height; ++y) {
    block_span rows = block_of(y, to.height, height);
    for (int x = 0; x < to.width; ++x) {
      // Starts from zero for each new pixel, so that no block's colours count towards the next.
      int counts[16] = {};
      block_span cols = columns[static_cast<std::size_t>(x)];
      for (int sy = rows.first; sy < rows.last; ++sy)
        for (int sx = cols.first; sx < cols.last; ++sx) ++counts[pixels[static_cast<std::size_t>(sy) * width + sx] & 15];
      out[static_cast<std::size_t>(y) * to.width + x] = static_cast<std::uint8_t>(majority_colour(counts));
    }
  }
  return out;
}

}  // namespace platform
