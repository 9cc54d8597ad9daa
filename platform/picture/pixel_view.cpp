// Pictures scaled onto a host's pixels.
#include "platform/picture/pixel_view.h"

#include <algorithm>
#include <cstring>

#include "platform/palette.h"

namespace platform {

namespace {

// Enlarges indexed pictures by a whole factor and writes them as packed 32-bit pixels. fit_view
// works out the rectangle and pack_palette converts the colours once, so that drawing a pixel is a
// table lookup. draw_rows clips to the surface and has draw_row expand each picture row into one
// surface line, which is then copied to the row's other lines. draw_fitted chains these over a
// black fill, and changed_rows finds the span of rows that differ between two pictures. Nothing is
// kept between calls.
std::uint32_t pack(std::uint32_t rgb, pixel_order order) {
  if (order == pixel_order::argb32) return 0xFF000000u | rgb;
  std::uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  const unsigned char bytes[4] = {static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                                  static_cast<unsigned char>(b), 0xFF};
  std::uint32_t packed = 0;
  std::memcpy(&packed, bytes, sizeof packed);  // memory order, whatever the machine's
  return packed;
}

// One picture row, scaled across, into the surface row out; only the
// surface columns from..to-1 are written.
void draw_row(const std::uint8_t* row, const packed_palette& palette, const view_rect& view, int from,
              int to, std::uint32_t* out) {
  // from may lie inside a square cut by the left edge: with view.x -5, scale 3 and from 0, source
  // is 1 and end is 1, so one column of that square is drawn before the next begins.
  int source = (from - view.x) / view.scale;
  int end = std::min(view.x + (source + 1) * view.scale, to);  // of the source pixel's square
  for (int x = from; x < to; ++source, end = std::min(end + view.scale, to)) {
    std::uint32_t colour = palette[row[source] & 0x0F];
    for (; x < end; ++x) out[x] = colour;
  }
}

}  // namespace

view_rect fit_view(int picture_width, int picture_height, int surface_width, int surface_height) {
  view_rect view;
  // The tighter direction decides: 640x350 on 1920x1000 gives min(3, 2) = 2, hence 1280x700 at x
  // 320, y 150. An empty picture keeps factor 1, which avoids dividing by zero.
  if (picture_width > 0 && picture_height > 0)
    view.scale = std::max(1, std::min(surface_width / picture_width, surface_height / picture_height));
  view.width = picture_width * view.scale;
  view.height = picture_height * view.scale;
  // An odd pixel of margin, or of overhang, goes to the right and the bottom.
  view.x = (surface_width - view.width) / 2;
  view.y = (surface_height - view.height) / 2;
  return view;
}

packed_palette pack_palette(pixel_order order) {
  packed_palette packed{};
  for (std::size_t i = 0; i < packed.size(); ++i) packed[i] = pack(ega_palette[i], order);
  return packed;
}

std::uint32_t packed_black(pixel_order order) { return pack(0, order); }

void draw_rows(const picture& p, const packed_palette& palette, const view_rect& view, int first_row,
               int last_row, std::uint32_t* surface, int surface_width, int surface_height,
               std::size_t pitch) {
  first_row = std::max(first_row, 0);
  last_row = std::min(last_row, p.height - 1);
  int from = std::max(view.x, 0), to = std::min(view.x + view.width, surface_width);
  // draw_row divides by the scale, and the copy below needs a positive width.
  if (from >= to || view.scale < 1) return;
  for (int row = first_row; row <= last_row; ++row) {
    const std::uint8_t* source = p.pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(p.width);
    const std::uint32_t* drawn = nullptr;  // the first surface line of this row, copied to the others
    for (int repeat = 0; repeat < view.scale; ++repeat) {
      int y = view.y + row * view.scale + repeat;
      if (y < 0 || y >= surface_height) continue;
      std::uint32_t* line = surface + static_cast<std::size_t>(y) * pitch;
      // The first visible line need not be repeat 0, since the surface's top edge may cut the
      // row's earlier lines off.
      if (drawn == nullptr) {
        draw_row(source, palette, view, from, to, line);
        drawn = line;
      } else {
        std::memcpy(line + from, drawn + from, static_cast<std::size_t>(to - from) * sizeof *line);
      }
    }
  }
}

void draw_fitted(const picture& p, pixel_order order, std::uint32_t* surface, int surface_width,
                 int surface_height) {
  std::fill_n(surface, static_cast<std::size_t>(surface_width) * static_cast<std::size_t>(surface_height),
              packed_black(order));
  view_rect view = fit_view(p.width, p.height, surface_width, surface_height);
  draw_rows(p, pack_palette(order), view, 0, p.height - 1, surface, surface_width, surface_height,
            static_cast<std::size_t>(surface_width));
}

bool changed_rows(const picture& before, const picture& after, int& first, int& last) {
  // Sizes must match before same_row runs, because it reads both buffers at offsets taken from
  // after's width.
  if (before.width != after.width || before.height != after.height || before.pixels.size() != after.pixels.size()) {
    first = 0;
    last = after.height - 1;
    return true;
  }
  auto width = static_cast<std::size_t>(after.width);
  auto same_row = [&](int row) {
    std::size_t at = static_cast<std::size_t>(row) * width;
    return std::memcmp(before.pixels.data() + at, after.pixels.data() + at, width) == 0;
  };
  first = 0;
  while (first < after.height && same_row(first)) ++first;
  if (first == after.height) return false;
  // Row first is known to differ, so the upward search stops there at the latest and needs no
  // bound.
  last = after.height - 1;
  while (same_row(last)) --last;
  return true;
}

}  // namespace platform
