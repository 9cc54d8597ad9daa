// Sixel images with the palette fixed, so every colour is exact and no time
// goes into a histogram. Each band of six rows is first painted black in one
// run, then each other colour present paints its own pixels over it; colours
// whose columns do not overlap share one pass across the band, and repeats of
// four or more are run-length coded (uncut at 255: every sixel terminal of
// today reads longer repeats).
#include "platform/terminal/sixel_image.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "platform/palette.h"

namespace platform {

namespace {

constexpr int COLOURS = 16;
constexpr int BAND_ROWS = 6;

void append_number(std::string& out, long value) {
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

// A register's channel in whole percents, rounded to the nearest.
long percent(std::uint32_t rgb, int shift) { return (long{rgb >> shift & 0xFF} * 100 + 127) / 255; }

void append_header(std::string& out, int width, int height) {
  out += "\x1bPq\"1;1;";
  append_number(out, width);
  out += ';';
  append_number(out, height);
  for (int c = 0; c < COLOURS; ++c) {
    out += '#';
    append_number(out, c);
    out += ";2;";
    append_number(out, percent(ega_palette[c], 16));
    out += ';';
    append_number(out, percent(ega_palette[c], 8));
    out += ';';
    append_number(out, percent(ega_palette[c], 0));
  }
}

void append_run(std::string& out, char sixel, long count) {
  if (count >= 4) {
    out += '!';
    append_number(out, count);
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

// The six-pixel columns of one band, one row of width masks for each colour,
// and the first and last column each colour paints (first > last: none).
struct band {
  std::vector<std::uint8_t> masks;
  std::array<int, COLOURS> first{}, last{};
  int width = 0;

  std::uint8_t* row(int colour) {
    return masks.data() + static_cast<std::size_t>(colour) * static_cast<std::size_t>(width);
  }
};

void fill_band(band& b, const std::uint8_t* pixels, int rows) {
  std::fill(b.masks.begin(), b.masks.end(), std::uint8_t{0});
  b.first.fill(b.width);
  b.last.fill(-1);
  for (int r = 0; r < rows; ++r) {
    const std::uint8_t* line = pixels + static_cast<std::size_t>(r) * static_cast<std::size_t>(b.width);
    for (int x = 0; x < b.width; ++x) {
      int colour = line[x] & 15;
      b.row(colour)[x] = static_cast<std::uint8_t>(b.row(colour)[x] | 1u << r);
      if (x < b.first[colour]) b.first[colour] = x;
      if (x > b.last[colour]) b.last[colour] = x;
    }
  }
}

// Colour's columns first..last from column at, '?' (nothing) up to first.
void append_colour(std::string& out, band& b, int colour, int at) {
  out += '#';
  append_number(out, colour);
  append_run(out, '?', b.first[colour] - at);
  const std::uint8_t* masks = b.row(colour);
  for (int x = b.first[colour]; x <= b.last[colour];) {
    int end = x + 1;
    while (end <= b.last[colour] && masks[end] == masks[x]) ++end;
    append_run(out, static_cast<char>('?' + masks[x]), end - x);
    x = end;
  }
}

// The colours of the band other than black, in passes: each pass takes, from
// where the last colour ended, the unplaced colour that starts soonest.
void append_colours(std::string& out, band& b) {
  std::array<bool, COLOURS> placed{};
  placed[0] = true;
  for (int c = 1; c < COLOURS; ++c) placed[c] = b.first[c] > b.last[c];
  for (;;) {
    int at = 0;
    bool pass_started = false;
    for (;;) {
      int next = -1;
      for (int c = 1; c < COLOURS; ++c)
        if (!placed[c] && b.first[c] >= at && (next < 0 || b.first[c] < b.first[next])) next = c;
      if (next < 0) break;
      if (!pass_started) out += '$';
      pass_started = true;
      append_colour(out, b, next, at);
      placed[next] = true;
      at = b.last[next] + 1;
    }
    if (!pass_started) return;
  }
}

}  // namespace

std::string encode_sixel(const std::vector<std::uint8_t>& pixels, int width, int height) {
  if (width <= 0 || height <= 0 || pixels.size() / static_cast<std::size_t>(width) < static_cast<std::size_t>(height))
    return {};
  std::string out;
  append_header(out, width, height);
  band b;
  b.width = width;
  b.masks.resize(static_cast<std::size_t>(COLOURS) * static_cast<std::size_t>(width));
  for (int top = 0; top < height; top += BAND_ROWS) {
    int rows = std::min(BAND_ROWS, height - top);
    if (top > 0) out += '-';
    fill_band(b, pixels.data() + static_cast<std::size_t>(top) * static_cast<std::size_t>(width), rows);
    out += "#0";
    append_run(out, static_cast<char>('?' + (1 << rows) - 1), width);
    append_colours(out, b);
  }
  out += "\x1b\\";
  return out;
}

}  // namespace platform
