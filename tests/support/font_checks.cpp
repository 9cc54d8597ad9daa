// Test support: the checks both fonts must pass.
#include "support/font_checks.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/cp437.h"

namespace font_checks {

namespace {

std::string name_of(unsigned char c) {
  std::string name;
  cp437::append_utf8(name, c);
  return name + " (" + std::to_string(c) + ")";
}

bool lit(const std::vector<std::uint8_t>& rows, std::size_t x, std::size_t y) {
  return ((rows[y] >> (7 - x)) & 1) != 0;
}

// ---------------------------------------------------------------------------
// The table of what each joining character has on each edge of its cell
// ---------------------------------------------------------------------------

enum class edge {
  none,         // nothing reaches this edge
  single,       // a single line
  doubled,      // a double line
  full,         // the whole edge lit
  first_half,   // the top half (of a side) or the left half (of the top or bottom) lit, the rest dark
  second_half,  // the bottom or the right half lit, the rest dark
  free,         // not part of a join (the ends of the integral sign)
};

struct joining_character {
  unsigned char code;
  edge up, down, left, right;
};

constexpr edge o = edge::none, s = edge::single, d = edge::doubled;

// Box drawing 0xB3 to 0xDA, blocks 0xDB to 0xDF, and the integral's halves.
const joining_character joining[] = {
    {0xB3, s, s, o, o}, {0xB4, s, s, s, o}, {0xB5, s, s, d, o}, {0xB6, d, d, s, o},
    {0xB7, o, d, s, o}, {0xB8, o, s, d, o}, {0xB9, d, d, d, o}, {0xBA, d, d, o, o},
    {0xBB, o, d, d, o}, {0xBC, d, o, d, o}, {0xBD, d, o, s, o}, {0xBE, s, o, d, o},
    {0xBF, o, s, s, o}, {0xC0, s, o, o, s}, {0xC1, s, o, s, s}, {0xC2, o, s, s, s},
    {0xC3, s, s, o, s}, {0xC4, o, o, s, s}, {0xC5, s, s, s, s}, {0xC6, s, s, o, d},
    {0xC7, d, d, o, s}, {0xC8, d, o, o, d}, {0xC9, o, d, o, d}, {0xCA, d, o, d, d},
    {0xCB, o, d, d, d}, {0xCC, d, d, o, d}, {0xCD, o, o, d, d}, {0xCE, d, d, d, d},
    {0xCF, s, o, d, d}, {0xD0, d, o, s, s}, {0xD1, o, s, d, d}, {0xD2, o, d, s, s},
    {0xD3, d, o, o, s}, {0xD4, s, o, o, d}, {0xD5, o, s, o, d}, {0xD6, o, d, o, s},
    {0xD7, d, d, s, s}, {0xD8, s, s, d, d}, {0xD9, s, o, s, o}, {0xDA, o, s, o, s},
    {0xDB, edge::full, edge::full, edge::full, edge::full},
    {0xDC, o, edge::full, edge::second_half, edge::second_half},
    {0xDD, edge::first_half, edge::first_half, edge::full, o},
    {0xDE, edge::second_half, edge::second_half, o, edge::full},
    {0xDF, edge::full, o, edge::first_half, edge::first_half},
    {0xF4, edge::free, s, edge::free, edge::free},  // ⌠ over ⌡
    {0xF5, s, edge::free, edge::free, edge::free},
};

enum class side { top, bottom, left, right };

const char* const side_names[] = {"top", "bottom", "left", "right"};
const char* const edge_names[] = {"nothing", "a single line", "a double line", "the whole edge", "its first half",
                                  "its second half", "anything"};

// The pixels of one edge of a glyph: 8 along the top or bottom, `rows` down a side.
std::vector<bool> edge_pixels(const font& f, unsigned char c, side which) {
  std::vector<std::uint8_t> rows = rows_of(f, c);
  std::vector<bool> pixels;
  if (which == side::top || which == side::bottom) {
    std::size_t y = which == side::top ? 0 : f.rows - 1;
    for (std::size_t x = 0; x < 8; ++x) pixels.push_back(lit(rows, x, y));
  } else {
    std::size_t x = which == side::left ? 0 : 7;
    for (std::size_t y = 0; y < f.rows; ++y) pixels.push_back(lit(rows, x, y));
  }
  return pixels;
}

bool fits(const std::vector<bool>& pixels, edge kind) {
  std::size_t half = pixels.size() / 2, count = 0;
  bool first_half_only = true, second_half_only = true;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    count += pixels[i] ? 1 : 0;
    first_half_only = first_half_only && pixels[i] == (i < half);
    second_half_only = second_half_only && pixels[i] == (i >= half);
  }
  switch (kind) {
    case edge::none: return count == 0;
    case edge::single: case edge::doubled: return count > 0;
    case edge::full: return count == pixels.size();
    case edge::first_half: return first_half_only;
    case edge::second_half: return second_half_only;
    case edge::free: return true;
  }
  return false;
}

// The facing edges of two joining neighbours must meet when their kinds
// match; returns how many such pairs were compared.
int expect_neighbours_meet(const font& f, side first_side, side second_side, const char* relation) {
  int pairs = 0;
  auto kind_on = [](const joining_character& j, side which) {
    return which == side::top ? j.up : which == side::bottom ? j.down : which == side::left ? j.left : j.right;
  };
  for (const joining_character& a : joining)
    for (const joining_character& b : joining) {
      edge kind = kind_on(a, first_side);
      if (kind != kind_on(b, second_side) || kind == edge::none || kind == edge::free) continue;
      ++pairs;
      EXPECT_EQ(edge_pixels(f, a.code, first_side), edge_pixels(f, b.code, second_side))
          << f.name << ": " << name_of(a.code) << " " << relation << " " << name_of(b.code);
    }
  return pairs;
}

}  // namespace

std::vector<std::uint8_t> rows_of(const font& f, unsigned char c) {
  const std::uint8_t* g = f.glyph(c);
  return {g, g + f.rows};
}

void expect_every_code_has_its_own_glyph(const font& f, const std::vector<std::uint8_t>& placeholder) {
  const std::vector<std::uint8_t> blank(f.rows, 0);
  std::map<std::string, int> owner;  // glyph rows as bytes, and the first code to have them
  for (int c = 0; c < 256; ++c) {
    auto code = static_cast<unsigned char>(c);
    std::vector<std::uint8_t> rows = rows_of(f, code);
    if (c == 0 || c == ' ' || c == 255) {
      EXPECT_EQ(rows, blank) << f.name << ": " << c << " is blank on the PC";
      continue;
    }
    EXPECT_NE(rows, blank) << f.name << ": " << name_of(code) << " is blank";
    EXPECT_NE(rows, placeholder) << f.name << ": " << name_of(code) << " is the placeholder box";
    auto [at, fresh] = owner.emplace(std::string(rows.begin(), rows.end()), c);
    EXPECT_TRUE(fresh) << f.name << ": " << name_of(code) << " has the glyph of "
                       << name_of(static_cast<unsigned char>(at->second));
  }
}

void expect_lines_and_blocks_join(const font& f) {
  for (const joining_character& j : joining) {
    const std::pair<side, edge> edges[] = {{side::top, j.up}, {side::bottom, j.down}, {side::left, j.left}, {side::right, j.right}};
    for (const auto& [which, kind] : edges)
      EXPECT_TRUE(fits(edge_pixels(f, j.code, which), kind))
          << f.name << ": the " << side_names[static_cast<int>(which)] << " edge of " << name_of(j.code)
          << " should hold " << edge_names[static_cast<int>(kind)];
  }
  // A single line must not pass for a double one at a join.
  EXPECT_NE(edge_pixels(f, 0xC4, side::right), edge_pixels(f, 0xCD, side::right)) << f.name;
  EXPECT_NE(edge_pixels(f, 0xB3, side::bottom), edge_pixels(f, 0xBA, side::bottom)) << f.name;
  int pairs = expect_neighbours_meet(f, side::right, side::left, "beside");
  pairs += expect_neighbours_meet(f, side::bottom, side::top, "above");
  EXPECT_GT(pairs, 700) << f.name;  // the whole table took part, not an empty loop
}

void expect_shades_tile(const font& f) {
  const unsigned char shades[] = {0xB0, 0xB1, 0xB2};
  for (std::size_t k = 0; k < 3; ++k) {
    std::vector<std::uint8_t> rows = rows_of(f, shades[k]);
    // The pattern repeats every 4 pixels (or fewer) across and down, which
    // 8 and the glyph's height both hold a whole number of times.
    std::size_t lit_count = 0;
    for (std::size_t y = 0; y < f.rows; ++y)
      for (std::size_t x = 0; x < 8; ++x) {
        lit_count += lit(rows, x, y) ? 1 : 0;
        EXPECT_EQ(lit(rows, x, y), lit(rows, (x + 4) % 8, y)) << f.name << ": " << name_of(shades[k]) << " at " << x << "," << y;
        EXPECT_EQ(lit(rows, x, y), lit(rows, x, (y + 4) % f.rows)) << f.name << ": " << name_of(shades[k]) << " at " << x << "," << y;
      }
    EXPECT_EQ(lit_count, 8 * f.rows * (k + 1) / 4) << f.name << ": " << name_of(shades[k]);
  }
}

}  // namespace font_checks
