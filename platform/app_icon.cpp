// The program's icon, drawn in the 16 colours.
#include "platform/app_icon.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace platform {

namespace {

// The graph view's colours (white and light blue for the first two slots, the
// axes in light grey); a dark grey frame keeps the black square apart from a
// dark panel.
constexpr std::uint8_t BLACK = 0, FRAME = 8, AXES = 7, FIRST_CURVE = 15, SECOND_CURVE = 9;

struct canvas {
  picture& p;
  int pen;  // side of the square a point lights, in pixels

  // A pen's square around (x, y), clipped to the icon.
  void stamp(double x, double y, std::uint8_t colour) {
    const int left = static_cast<int>(std::floor(x - pen / 2.0 + 0.5));
    const int top = static_cast<int>(std::floor(y - pen / 2.0 + 0.5));
    for (int row = std::max(top, 0); row < std::min(top + pen, p.height); ++row)
      for (int column = std::max(left, 0); column < std::min(left + pen, p.width); ++column)
        p.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(column)] = colour;
  }

  // The curve y = f(u) for u from -1 to 1 across the icon, y from -1 (bottom)
  // to 1 (top), sampled finely enough that its stamps join.
  template <class F>
  void curve(F f, std::uint8_t colour) {
    const double half = p.width / 2.0;
    const int steps = 8 * p.width;
    for (int i = 0; i <= steps; ++i) {
      const double u = -1.0 + 2.0 * i / steps;
      stamp(half + u * half, half - f(u) * half, colour);
    }
  }
};

// A frame around the edge, as wide as the pen.
void draw_frame(canvas& c) {
  for (int i = 0; i < c.p.width; ++i) {
    const double along = i + 0.5, near = c.pen / 2.0, far = c.p.width - c.pen / 2.0;
    c.stamp(along, near, FRAME);
    c.stamp(along, far, FRAME);
    c.stamp(near, along, FRAME);
    c.stamp(far, along, FRAME);
  }
}

}  // namespace

picture app_icon(int size) {
  picture p;
  if (size < 1 || size > 1024) return p;
  p.width = p.height = size;
  p.pixels.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), BLACK);
  // Curves drawn with a broader pen than the axes where the icon has room.
  canvas curves{p, std::max(1, size / 24)};
  canvas thin{p, std::max(1, size / 64)};
  thin.curve([](double) { return 0.0; }, AXES);
  for (int i = 0; i <= 8 * size; ++i) thin.stamp(size / 2.0, i / 8.0, AXES);
  curves.curve([](double u) { return 1.5 * u * u - 0.75; }, SECOND_CURVE);
  curves.curve([](double u) { return 0.6 * std::sin(u * std::numbers::pi); }, FIRST_CURVE);
  draw_frame(thin);
  return p;
}

}  // namespace platform
