// Colours of the terminal.
#include "platform/terminal/colours.h"

#include <array>
#include <cstring>

#include "platform/picture/png_image.h"

namespace platform {

namespace {

// Indexed by the low three bits of a PC colour. The two orders differ only in swapping bit 0 with
// bit 2, so PC 1 becomes 4, 3 becomes 6, and 0, 2, 5 and 7 stay as they are.
constexpr int ansi_of_pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int cube_levels[6] = {0, 95, 135, 175, 215, 255};

// Needs an index of 16 to 255, since a lower one would index the cube levels below zero. Index 196
// gives i = 180, so the levels picked are 5, 0 and 0: 0xFF0000.
std::uint32_t xterm256_rgb(int index) {
  if (index >= 232) {
    auto grey = static_cast<std::uint32_t>(8 + 10 * (index - 232));
    return grey << 16 | grey << 8 | grey;
  }
  int i = index - 16;
  auto r = static_cast<std::uint32_t>(cube_levels[i / 36]);
  auto g = static_cast<std::uint32_t>(cube_levels[i / 6 % 6]);
  auto b = static_cast<std::uint32_t>(cube_levels[i % 6]);
  return r << 16 | g << 8 | b;
}

// The squared differences of the three channels added up: at most 3 * 255 * 255 = 195075, so an
// int holds it.
int distance(std::uint32_t a, std::uint32_t b) {
  int total = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    total += d * d;
  }
  return total;
}

// Built on the first call and kept, so the search through 240 palette entries is not repeated for
// each colour appended.
const std::array<int, 16>& pc_in_xterm256() {
  static const std::array<int, 16> table = [] {
    std::array<int, 16> t{};
    for (int pc = 0; pc < 16; ++pc) t[pc] = nearest_xterm256(ega_palette[pc]);
    return t;
  }();
  return table;
}

bool contains(const char* text, const char* part) {
  return text != nullptr && std::strstr(text, part) != nullptr;
}

}  // namespace

colour_depth colour_depth_from(const char* term, const char* colorterm) {
  // COLORTERM must match exactly and is tested first, so it wins over a TERM that names 256
  // colours.
  if (colorterm != nullptr && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
    return colour_depth::direct;
  if (contains(term, "256")) return colour_depth::xterm256;
  return colour_depth::ansi16;
}

// Bit 3, the bright half, passes through unchanged: PC 9 becomes 4 + 8 = 12.
int ansi_colour(int pc) { return ansi_of_pc[pc & 7] + (pc & 8); }

int nearest_xterm256(std::uint32_t rgb) {
  int best = 16;
  for (int i = 17; i < 256; ++i)
    if (distance(xterm256_rgb(i), rgb) < distance(xterm256_rgb(best), rgb)) best = i;
  return best;
}

void append_colour(std::string& out, colour_depth depth, int pc, bool background) {
  // Keeps the index inside both 16-entry tables.
  pc &= 15;
  switch (depth) {
    case colour_depth::direct: {
      std::uint32_t rgb = ega_palette[pc];
      out += background ? "48;2;" : "38;2;";
      out += std::to_string(rgb >> 16) + ';' + std::to_string((rgb >> 8) & 0xFF) + ';' +
             std::to_string(rgb & 0xFF);
      break;
    }
    case colour_depth::xterm256:
      out += (background ? "48;5;" : "38;5;") + std::to_string(pc_in_xterm256()[pc]);
      break;
    case colour_depth::ansi16: {
      int ansi = ansi_colour(pc);
      // Bright colours have their own SGR range: PC 12 is ANSI 9, so 91 as foreground and 101 as
      // background.
      int base = background ? (ansi < 8 ? 40 : 100) : (ansi < 8 ? 30 : 90);
      out += std::to_string(base + (ansi & 7));
      break;
    }
  }
}

}  // namespace platform
