// The graphics kit's drawing on the framebuffer: pixels, lines cut exactly at
// the screen's edges, and text in the built-in 8 x 8 font; and the record of
// each call that lit a pixel (platform/drawing_record.h).
//
// Lines. A line is rasterised along its major axis (x when |dx| >= |dy|, else
// y), always from the end point with the smaller major coordinate, so that a
// line and its reverse light the same pixels. Step i (0 to n = the major
// distance) lights the pixel whose minor offset from that end is
//     off(i) = floor((2 * i * m + n) / (2 * n)),   m = the minor distance,
// i * m / n rounded half up; both end points are lit. Cutting at the edges
// never moves an end point: the first and last step that lie on the screen are
// solved for, and only the steps between them are walked.
//
// Text. A string of n characters is a box 8 * n pixels wide and 8 high, placed
// by the justification:
//   horizontal  LEFT_TEXT    first column x
//               CENTER_TEXT  first column x - 4 * n (x is the first column of
//                            the right half; the width is always even)
//               RIGHT_TEXT   last column x (first column x - 8 * n + 1)
//   vertical    BOTTOM_TEXT  last row y (first row y - 7)
//               CENTER_TEXT  first row y - 4
//               TOP_TEXT     first row y
// So a label right-justified at column 639 ends on column 639, one
// bottom-justified at row 479 has its last row on 479, and one top-justified at
// row y has its first row on y.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <utility>
#include <vector>

#include "platform/bgi.h"
#include "platform/drawing_record.h"
#include "platform/font8x8.h"
#include "platform/screen_state.h"

namespace {

struct drawing_state {
  int colour = 15;                         // of line, lineto and outtextxy
  int x = 0, y = 0;                        // the current position
  int horizontal = bgi::LEFT_TEXT;         // text justification
  int vertical = bgi::TOP_TEXT;
};

drawing_state state;

constexpr int GLYPH_SIZE = 8;

// Colour numbers wrap at 16, as the adapter's four planes would take them.
int colour_index(int colour) { return colour & 0x0F; }

// The framebuffer as the drawing sees it; no pixels before graphics are set up.
struct surface {
  std::uint8_t* pixels;
  std::int64_t width, height;
};

surface screen() {
  platform::framebuffer_state& frame = platform::framebuffer();
  if (frame.width <= 0 || frame.height <= 0 ||
      frame.pixels.size() != static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height))
    return {nullptr, 0, 0};
  return {frame.pixels.data(), frame.width, frame.height};
}

bool on_screen(const surface& s, std::int64_t x, std::int64_t y) {
  return x >= 0 && y >= 0 && x < s.width && y < s.height;
}

}  // namespace

// ---------------------------------------------------------------------------
// Line rasterisation
// ---------------------------------------------------------------------------

namespace {

// 128 bits, for lines whose lengths do not fit 31 bits (end points beyond the
// 16-bit range), where the products of the step formulas outgrow 64 bits.
__extension__ using int128 = __int128;

// A line in the canonical form of the header comment.
struct line_walk {
  std::int64_t major0, minor0;   // the end point the steps start from
  std::int64_t n, m;             // major and minor distance, 0 <= m <= n
  int minor_sign;                // +1 or -1: the way the minor coordinate goes
  bool x_major;
};

line_walk canonical_line(int x1, int y1, int x2, int y2) {
  std::int64_t dx = std::int64_t{x2} - x1, dy = std::int64_t{y2} - y1;
  bool x_major = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  std::int64_t a1 = x_major ? x1 : y1, b1 = x_major ? y1 : x1;
  std::int64_t a2 = x_major ? x2 : y2, b2 = x_major ? y2 : x2;
  if (a2 < a1) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  return {a1, b1, a2 - a1, b2 >= b1 ? b2 - b1 : b1 - b2, b2 >= b1 ? 1 : -1, x_major};
}

// The first step whose minor offset reaches k (n + 1 when none does).
template <typename Wide>
std::int64_t first_step_reaching(std::int64_t k, const line_walk& w) {
  if (k <= 0) return 0;
  if (k > w.m) return w.n + 1;
  // off(i) >= k  <=>  2 * i * m >= (2 * k - 1) * n
  Wide numerator = static_cast<Wide>(2 * k - 1) * w.n;
  Wide denominator = static_cast<Wide>(2) * w.m;
  return static_cast<std::int64_t>((numerator + denominator - 1) / denominator);
}

// The steps first..last of a line that lie on the screen (first > last: none).
struct step_range {
  std::int64_t first, last;
};

template <typename Wide>
step_range visible_steps(const line_walk& w, std::int64_t major_size, std::int64_t minor_size) {
  std::int64_t first = std::max<std::int64_t>(0, -w.major0);
  std::int64_t last = std::min(w.n, major_size - 1 - w.major0);
  // The minor offsets that keep the minor coordinate on the screen.
  std::int64_t low = w.minor_sign > 0 ? -w.minor0 : w.minor0 - (minor_size - 1);
  std::int64_t high = w.minor_sign > 0 ? minor_size - 1 - w.minor0 : w.minor0;
  low = std::max<std::int64_t>(low, 0);
  high = std::min(high, w.m);
  if (low > high) return {1, 0};
  first = std::max(first, first_step_reaching<Wide>(low, w));
  last = std::min(last, first_step_reaching<Wide>(high + 1, w) - 1);
  return {first, last};
}

// The Bresenham walk over steps first..last, entered with the exact error term
// of step first, so the pixels are those of the whole line.
template <typename Wide>
void walk_line(const surface& s, const line_walk& w, step_range steps, std::uint8_t colour) {
  Wide numerator = static_cast<Wide>(2) * steps.first * w.m + w.n;
  const std::int64_t two_n = 2 * w.n, two_m = 2 * w.m;
  std::int64_t offset = static_cast<std::int64_t>(numerator / two_n);
  std::int64_t error = static_cast<std::int64_t>(numerator % two_n);
  std::int64_t major = w.major0 + steps.first, minor = w.minor0 + w.minor_sign * offset;
  std::int64_t x = w.x_major ? major : minor, y = w.x_major ? minor : major;
  std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y * s.width + x);
  const std::ptrdiff_t major_step = w.x_major ? 1 : static_cast<std::ptrdiff_t>(s.width);
  const std::ptrdiff_t minor_step = (w.x_major ? static_cast<std::ptrdiff_t>(s.width) : 1) * w.minor_sign;
  for (std::int64_t count = steps.last - steps.first + 1; count > 0; --count) {
    s.pixels[at] = colour;
    error += two_m;
    if (error >= two_n) {
      error -= two_n;
      at += minor_step;
    }
    at += major_step;
  }
}

// False when no pixel of the line is on the screen.
template <typename Wide>
bool draw_walk(const surface& s, const line_walk& w, std::uint8_t colour) {
  std::int64_t major_size = w.x_major ? s.width : s.height;
  std::int64_t minor_size = w.x_major ? s.height : s.width;
  step_range steps = visible_steps<Wide>(w, major_size, minor_size);
  if (steps.first > steps.last) return false;
  walk_line<Wide>(s, w, steps, colour);
  return true;
}

// False when the line lit no pixel.
bool draw_line(int x1, int y1, int x2, int y2) {
  surface s = screen();
  if (s.pixels == nullptr) return false;
  line_walk w = canonical_line(x1, y1, x2, y2);
  auto colour = static_cast<std::uint8_t>(state.colour);
  if (w.n == 0) {
    if (!on_screen(s, x1, y1)) return false;
    s.pixels[y1 * s.width + x1] = colour;
    return true;
  }
  if (w.n <= std::numeric_limits<std::int32_t>::max()) return draw_walk<std::int64_t>(s, w, colour);
  return draw_walk<int128>(s, w, colour);
}

}  // namespace

// ---------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------

namespace {

std::int64_t text_length(const char* text) {
  return text == nullptr ? 0 : static_cast<std::int64_t>(std::strlen(text));
}

// Where the text's box begins, by the justification of the header comment.
std::int64_t text_left(std::int64_t x, std::int64_t width) {
  if (state.horizontal == bgi::CENTER_TEXT) return x - width / 2;
  if (state.horizontal == bgi::RIGHT_TEXT) return x - width + 1;
  return x;
}

std::int64_t text_top(std::int64_t y) {
  if (state.vertical == bgi::BOTTOM_TEXT) return y - (GLYPH_SIZE - 1);
  if (state.vertical == bgi::CENTER_TEXT) return y - GLYPH_SIZE / 2;
  return y;
}

// One character, drawn only when its whole cell is on the screen; false
// where it is not drawn.
bool draw_glyph(const surface& s, std::int64_t left, std::int64_t top, unsigned char c) {
  if (!on_screen(s, left, top) || !on_screen(s, left + GLYPH_SIZE - 1, top + GLYPH_SIZE - 1)) return false;
  const std::uint8_t* rows = platform::font_glyph(c);
  auto colour = static_cast<std::uint8_t>(state.colour);
  for (int r = 0; r < GLYPH_SIZE; ++r) {
    std::uint8_t* out = s.pixels + (top + r) * s.width + left;
    for (int column = 0; column < GLYPH_SIZE; ++column)
      if ((rows[r] & (0x80 >> column)) != 0) out[column] = colour;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// The record of what was drawn
// ---------------------------------------------------------------------------

namespace {

platform::drawing_record record;

void clear_record() {
  record.shapes.clear();  // the room stays, for the next graph
  record.complete = true;
}

// Once a shape is lost the record stays incomplete until the next clear, so
// it is never mistaken for the whole picture.
void keep(const platform::drawn_shape& shape) {
  if (!record.complete) return;
  try {
    record.shapes.push_back(shape);
  } catch (const std::bad_alloc&) {
    record.complete = false;
  }
}

void keep_line(int x1, int y1, int x2, int y2) {
  keep({platform::drawn_kind::LINE, static_cast<std::uint8_t>(state.colour), x1, y1, x2, y2, 0});
}

}  // namespace

// ---------------------------------------------------------------------------
// The kit's routines
// ---------------------------------------------------------------------------

namespace platform {

void reset_drawing_state() {
  state = drawing_state{};
  clear_record();
}

const drawing_record& drawing_since_clear() { return record; }

}  // namespace platform

namespace bgi {

void cleardevice() {
  std::vector<std::uint8_t>& pixels = platform::framebuffer().pixels;
  std::fill(pixels.begin(), pixels.end(), std::uint8_t{0});
  platform::framebuffer().texts.clear();
  state.x = 0;
  state.y = 0;
  clear_record();
}

void setcolor(int colour) { state.colour = colour_index(colour); }

int getcolor() { return state.colour; }

void line(int x1, int y1, int x2, int y2) {
  if (draw_line(x1, y1, x2, y2)) keep_line(x1, y1, x2, y2);
}

void moveto(int x, int y) {
  state.x = x;
  state.y = y;
}

void lineto(int x, int y) {
  if (draw_line(state.x, state.y, x, y)) keep_line(state.x, state.y, x, y);
  moveto(x, y);
}

int getx() { return state.x; }

int gety() { return state.y; }

void putpixel(int x, int y, int colour) {
  surface s = screen();
  if (s.pixels == nullptr || !on_screen(s, x, y)) return;
  const auto index = static_cast<std::uint8_t>(colour_index(colour));
  s.pixels[y * s.width + x] = index;
  keep({platform::drawn_kind::PIXEL, index, x, y, x, y, 0});
}

int getpixel(int x, int y) {
  surface s = screen();
  return s.pixels != nullptr && on_screen(s, x, y) ? s.pixels[y * s.width + x] : 0;
}

// Only the built-in font exists, horizontal and at size 1, so every request
// leaves it in force.
void settextstyle(int, int, int) {}

// A value outside 0..2 leaves the justification as it was.
void settextjustify(int horizontal, int vertical) {
  if (horizontal < LEFT_TEXT || horizontal > RIGHT_TEXT || vertical < BOTTOM_TEXT || vertical > TOP_TEXT)
    return;
  state.horizontal = horizontal;
  state.vertical = vertical;
}

void outtextxy(int x, int y, const char* text) {
  surface s = screen();
  std::int64_t length = text_length(text);
  if (s.pixels == nullptr || length == 0) return;
  std::int64_t left = text_left(x, GLYPH_SIZE * length), top = text_top(y);
  platform::graph_text drawn;
  for (std::int64_t k = 0; k < length; ++k) {
    std::int64_t glyph_left = left + GLYPH_SIZE * k;
    if (!draw_glyph(s, glyph_left, top, static_cast<unsigned char>(text[k]))) continue;
    if (drawn.text.empty()) drawn.left = static_cast<int>(glyph_left);  // on the screen: within int
    drawn.text += text[k];
  }
  if (drawn.text.empty()) return;
  drawn.top = static_cast<int>(top);
  drawn.colour = static_cast<std::uint8_t>(state.colour);
  drawn.justification = state.horizontal;
  std::vector<platform::graph_text>& texts = platform::framebuffer().texts;
  const std::uint8_t colour = drawn.colour;
  texts.push_back(std::move(drawn));
  keep({platform::drawn_kind::TEXT, colour, 0, 0, 0, 0, static_cast<std::uint32_t>(texts.size() - 1)});
}

int textwidth(const char* text) {
  std::int64_t width = GLYPH_SIZE * text_length(text);
  return static_cast<int>(std::min<std::int64_t>(width, std::numeric_limits<int>::max()));
}

int textheight(const char*) { return GLYPH_SIZE; }

}  // namespace bgi
