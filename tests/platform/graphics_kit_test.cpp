// The graphics kit's drawing: lines cut exactly at the screen's edges, pixels,
// the current position and colour, and text placement by the justification.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/bgi.h"
#include "platform/cp437.h"
#include "platform/drawing_record.h"
#include "platform/font8x8.h"
#include "platform/screen_state.h"
#include "support/framebuffer_check.h"
#include "support/test_host.h"

namespace {

struct point {
  int x, y;
};

using test_host::enter_graphics;

// Size is read from the framebuffer at each call, so the helpers below follow whichever adapter
// was entered last: 480 rows after VGA, 350 after EGA.
int screen_width() { return platform::framebuffer().width; }
int screen_height() { return platform::framebuffer().height; }

// Pictures are row by row, so (3, 7) on a 640-wide screen is index 7 * 640 + 3 = 4483. The picture
// must have been made in the graphics mode still in force, because the index uses the current
// width. Coordinates are 64-bit and checked before the index is formed, so callers may pass points
// far off the screen and have them dropped.
void set_pixel(std::vector<std::uint8_t>& picture, std::int64_t x, std::int64_t y, std::uint8_t colour) {
  if (x >= 0 && y >= 0 && x < screen_width() && y < screen_height())
    picture[static_cast<std::size_t>(y * screen_width() + x)] = colour;
}

std::string line_name(int x1, int y1, int x2, int y2) {
  return "line(" + std::to_string(x1) + "," + std::to_string(y1) + "," + std::to_string(x2) + "," +
         std::to_string(y2) + ")";
}

// The rasterisation by its definition, walking every step of the whole line:
// along the major axis from the end with the smaller major coordinate, step i
// at minor offset floor((2 * i * m + n) / (2 * n)); on-screen pixels kept.
std::vector<std::uint8_t> reference_line(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  std::vector<std::uint8_t> picture = test_host::blank_picture();
  // Widened before subtracting and kept 64-bit because the product below outgrows int: from -32768
  // to 32767 both n and m are 65535, and 2 * i * m reaches about 8.6 thousand million.
  std::int64_t dx = std::int64_t{x2} - x1, dy = std::int64_t{y2} - y1;
  bool x_major = std::llabs(dx) >= std::llabs(dy);
  // Starting at the smaller major coordinate makes a line and its reverse the same walk. Without
  // the swap, half-way ties would round towards the other end and the two directions would differ.
  // Both differences change sign, since the minor one is measured from the new start.
  if ((x_major ? dx : dy) < 0) {
    std::swap(x1, x2);
    std::swap(y1, y2);
    dx = -dx;
    dy = -dy;
  }
  std::int64_t n = x_major ? dx : dy, minor = x_major ? dy : dx;
  // The rounding works on the size of the minor difference and the sign is put back afterwards, so
  // ties move away from the start whether the line rises or falls. Integer division of a negative
  // number would cut towards zero and break that.
  std::int64_t m = std::llabs(minor), sign = minor < 0 ? -1 : 1;
  for (std::int64_t i = 0; i <= n; ++i) {
    // From (0,0) to (4,2), n is 4 and m is 2: step 1 gives (4 + 4) / 8 = 1, the tie that goes up,
    // and step 2 gives (8 + 4) / 8 = 1. A single point has n = 0 and would divide by zero, hence
    // the separate case.
    std::int64_t offset = n == 0 ? 0 : sign * ((2 * i * m + n) / (2 * n));
    set_pixel(picture, x_major ? x1 + i : x1 + offset, x_major ? y1 + offset : y1 + i, colour);
  }
  return picture;
}

class GraphicsKit : public ::testing::Test {
 protected:
  // Each test starts by entering VGA graphics. The tests count on what holds then, namely colour
  // 15, and text placed with its left top corner at the given point until a justification is set.
  void SetUp() override { enter_graphics(bgi::VGA); }
};

// ---------------------------------------------------------------------------
// Lines
// ---------------------------------------------------------------------------

TEST_F(GraphicsKit, ShortLinesLightThePixelsOfTheirDefinition) {
  struct case_t {
    point from, to;
    std::vector<point> pixels;
  };
  // The pixels are written out by hand, so this test does not lean on reference_line. For (0,0) to
  // (2,5) y is the major axis with n = 5 and m = 2: the offsets (4 * i + 5) / 10 are 0, 0, 1, 1,
  // 2, 2 for i from 0 to 5.
  const case_t cases[] = {
      {{0, 0}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},  // half-way ties go up
      {{4, 2}, {0, 0}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},  // the same backwards
      {{0, 0}, {2, 5}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
      {{0, 3}, {4, 0}, {{0, 3}, {1, 2}, {2, 1}, {3, 1}, {4, 0}}},
      {{10, 10}, {13, 7}, {{10, 10}, {11, 9}, {12, 8}, {13, 7}}},
      {{3, 7}, {0, 7}, {{0, 7}, {1, 7}, {2, 7}, {3, 7}}},
      {{5, 5}, {5, 5}, {{5, 5}}},
  };
  for (const case_t& c : cases) {
    // The comparison covers the whole screen, so pixels left from the case before would count as
    // faults.
    bgi::cleardevice();
    bgi::line(c.from.x, c.from.y, c.to.x, c.to.y);
    std::vector<std::uint8_t> expected = test_host::blank_picture();
    for (point p : c.pixels) set_pixel(expected, p.x, p.y, 15);
    EXPECT_TRUE(test_host::framebuffer_is(expected, line_name(c.from.x, c.from.y, c.to.x, c.to.y)));
  }
}

// Lines along, across and far beyond the edges, in both directions.
TEST_F(GraphicsKit, LinesAtTheEdgesDrawExactlyTheirOnScreenPixels) {
  // Several rows put a minor step exactly on the edge. From (-32768,239) to (32767,240) the offset
  // turns 1 at step 32768, which is x = 0, so the visible part is all in row 240. The same line
  // one screen edge down, from 479 to 480, therefore lights nothing, and neither does (639,-32768)
  // to (640,32767). A clip that is wrong by one step shows up at once.
  const int lines[][4] = {
      {-32768, -32768, 32767, 32767}, {32767, -32768, -32768, 32767}, {-32768, 32767, 32767, -32768},
      {-32768, -32767, 32767, 32767}, {-32768, 0, 32767, 0},           {0, -32768, 0, 32767},
      {-32768, 239, 32767, 240},      {-32768, 479, 32767, 480},       {-1, -1, 640, 480},
      {639, 0, 0, 479},               {0, 0, 639, 479},                {-100, 479, 1000, 480},
      {640, 0, 640, 479},             {0, 480, 639, 480},              {-1, 0, -1, 479},
      {0, -1, 639, -1},               {-10000, 5, 10000, 6},           {-5, -5, -5, -5},
      {3, 3, 3, 3},                   {639, 479, 639, 479},            {-32768, -32768, -32768, -32768},
      {32767, 32767, 32767, 32767},   {-20, 500, 700, -30},            {320, 240, 32767, -32768},
      {639, -32768, 640, 32767},      {-32768, 478, 32767, 481},       {-640, -480, 1279, 959},
  };
  for (const auto& l : lines) {
    // Both directions are held against the one picture made from the ends in table order, so the
    // kit must give the same pixels either way.
    for (bool reversed : {false, true}) {
      bgi::cleardevice();
      if (reversed) bgi::line(l[2], l[3], l[0], l[1]);
      else bgi::line(l[0], l[1], l[2], l[3]);
      EXPECT_TRUE(test_host::framebuffer_is(reference_line(l[0], l[1], l[2], l[3], 15),
                                            line_name(l[0], l[1], l[2], l[3]) + (reversed ? " reversed" : "")));
    }
  }
}

// Random lines compared with the whole-line walk on both screen sizes, and
// with their own reverse.
TEST_F(GraphicsKit, RandomLinesMatchTheWholeLineWalk) {
  // The fixed seed repeats the same lines on every run with a given standard library; how a
  // distribution maps the numbers is left to the library.
  std::mt19937 random(20240611);
  // The near ranges reach 900 columns and 700 rows past the VGA screen on either side, so many
  // lines cross an edge at a moderate slope. The far range is that of a 16-bit integer.
  std::uniform_int_distribution<int> near_x(-900, 1540), near_y(-700, 1180), far(-32768, 32767);
  for (int adapter : {bgi::VGA, bgi::EGA}) {
    enter_graphics(adapter);
    // Colours other than the default 15 show that the line takes the current colour. It is chosen
    // after entering graphics, and the expected picture reads it back through getcolor.
    bgi::setcolor(adapter == bgi::VGA ? 13 : 6);
    for (int k = 0; k < 1500; ++k) {
      // With k % 3 equal to 1 the first end is near and the second far, so the three kinds get 500
      // lines each per adapter.
      int kind = k % 3;  // both ends near the screen, one end far, both ends far
      int x1 = kind == 2 ? far(random) : near_x(random), y1 = kind == 2 ? far(random) : near_y(random);
      int x2 = kind == 0 ? near_x(random) : far(random), y2 = kind == 0 ? near_y(random) : far(random);
      std::vector<std::uint8_t> expected =
          reference_line(x1, y1, x2, y2, static_cast<std::uint8_t>(bgi::getcolor()));
      bgi::cleardevice();
      bgi::line(x1, y1, x2, y2);
      // ASSERT ends the test at the first mismatch; one fault in the clipping could otherwise
      // report thousands of the 6000 comparisons made here.
      ASSERT_TRUE(test_host::framebuffer_is(expected, line_name(x1, y1, x2, y2)));
      bgi::cleardevice();
      bgi::line(x2, y2, x1, y1);
      ASSERT_TRUE(test_host::framebuffer_is(expected, line_name(x2, y2, x1, y1) + " reversed"));
    }
  }
}

// Beyond the 16-bit range the whole line is too long to walk in a test, but
// every step that can be on the screen is found by its major coordinate.
std::vector<std::uint8_t> reference_line_by_screen_steps(int x1, int y1, int x2, int y2) {
  // 64 bits are not enough here: i and m can both come close to 2^32, so 2 * i * m can approach
  // 2^65. The __extension__ keeps compilers from warning that __int128 is not standard C++.
  __extension__ using int128 = __int128;
  std::vector<std::uint8_t> picture = test_host::blank_picture();
  int128 dx = int128{x2} - x1, dy = int128{y2} - y1;
  bool x_major = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  if ((x_major ? dx : dy) < 0) {
    std::swap(x1, x2);
    std::swap(y1, y2);
    dx = -dx;
    dy = -dy;
  }
  int128 n = x_major ? dx : dy, minor = x_major ? dy : dx;
  int128 m = minor < 0 ? -minor : minor, sign = minor < 0 ? -1 : 1;
  int major_size = x_major ? screen_width() : screen_height();
  // Going over the screen's columns or rows takes at most 640 turns, where the line itself may
  // have over four thousand million steps.
  for (int major = 0; major < major_size; ++major) {
    // After the swap the start is the smaller end, so this gives the step directly: with a start
    // at INT_MIN, column 0 is step 2147483648.
    int128 i = major - int128{x_major ? x1 : y1};
    // Columns or rows outside the line's own span have no step. The line from (INT_MIN, INT_MAX)
    // to (5, 5) keeps only columns 0 to 5.
    if (i < 0 || i > n) continue;
    int128 other = (x_major ? y1 : x1) + sign * ((2 * i * m + n) / (2 * n));
    if (other < INT_MIN || other > INT_MAX) continue;
    int o = static_cast<int>(other);
    // The colour is fixed at 15, so this picture only fits lines drawn before any setcolor.
    set_pixel(picture, x_major ? major : o, x_major ? o : major, 15);
  }
  return picture;
}

TEST_F(GraphicsKit, LinesWithEndsBeyondTheSixteenBitRangeAreStillExact) {
  // Differences between these ends do not fit an int. The line from (320, INT_MIN) to (321,
  // INT_MAX) also has its one sideways step exactly at row 0, so column 321 is lit from top to
  // bottom and column 320 not at all.
  const int lines[][4] = {
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {INT_MAX, INT_MIN, INT_MIN, INT_MAX}, {INT_MIN, 100, INT_MAX, 300},
      {INT_MIN, 0, INT_MAX, 0},             {INT_MIN, 240, INT_MAX, 240},         {100000, -5, -100000, 7},
      {320, INT_MIN, 321, INT_MAX},         {INT_MIN, INT_MAX, 5, 5},             {INT_MAX, INT_MAX, INT_MIN, 7},
  };
  for (const auto& l : lines) {
    bgi::cleardevice();
    bgi::line(l[0], l[1], l[2], l[3]);
    EXPECT_TRUE(test_host::framebuffer_is(reference_line_by_screen_steps(l[0], l[1], l[2], l[3]),
                                          line_name(l[0], l[1], l[2], l[3])));
  }
}

TEST_F(GraphicsKit, LineKeepsThePositionAndLinetoMovesIt) {
  bgi::moveto(10, 20);
  bgi::line(100, 100, 200, 150);
  EXPECT_EQ(bgi::getx(), 10);
  EXPECT_EQ(bgi::gety(), 20);
  // The position becomes the end as given, not the last pixel on the screen, so a following lineto
  // would start at -50.
  bgi::lineto(-50, 20);
  EXPECT_EQ(bgi::getx(), -50);
  EXPECT_EQ(bgi::gety(), 20);
  std::vector<std::uint8_t> expected = reference_line(100, 100, 200, 150, 15);
  // lineto starts from (10, 20), left there by moveto and untouched by line. Of its way to column
  // -50 only columns 10 down to 0 are on the screen.
  for (int x = 0; x <= 10; ++x) set_pixel(expected, x, 20, 15);
  EXPECT_TRUE(test_host::framebuffer_is(expected, "line then lineto"));
}

TEST_F(GraphicsKit, ClearingBlacksTheScreenAndHomesThePositionButKeepsTheColour) {
  // Any colour but 15 would do: if clearing put the colour back to the default, as setgraphmode
  // does, getcolor would show it.
  bgi::setcolor(9);
  bgi::line(0, 0, 639, 479);
  bgi::moveto(300, 200);
  bgi::cleardevice();
  EXPECT_TRUE(test_host::framebuffer_is(test_host::blank_picture(), "cleared"));
  EXPECT_EQ(bgi::getx(), 0);
  EXPECT_EQ(bgi::gety(), 0);
  EXPECT_EQ(bgi::getcolor(), 9);
}

TEST_F(GraphicsKit, LinesUseTheCurrentColourAndPutpixelItsOwn) {
  bgi::setcolor(12);
  bgi::line(0, 5, 9, 5);
  bgi::putpixel(3, 7, 2);
  EXPECT_EQ(bgi::getcolor(), 12);
  EXPECT_EQ(bgi::getpixel(9, 5), 12);
  EXPECT_EQ(bgi::getpixel(3, 7), 2);
  bgi::setcolor(16 + 5);  // colour numbers wrap at 16
  EXPECT_EQ(bgi::getcolor(), 5);
  // Wrapping keeps the low four bits, which makes -1 into 15. The % operator would leave it at -1.
  bgi::putpixel(4, 7, -1);
  EXPECT_EQ(bgi::getpixel(4, 7), 15);
}

// ---------------------------------------------------------------------------
// Pixels
// ---------------------------------------------------------------------------

TEST_F(GraphicsKit, PixelsOffTheScreenAreNotDrawnAndReadAsBlack) {
  // The list has the first column and row past each edge, and extremes for which y * width + x
  // would overflow an int, so the bounds have to be tested before any index is formed.
  const point outside[] = {{-1, 0},       {0, -1},      {640, 0},         {0, 480},         {640, 479},
                           {639, 480},    {-1, -1},     {INT_MIN, 0},     {0, INT_MAX},     {INT_MAX, INT_MIN},
                           {-32768, 240}, {320, 32767}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}};
  for (point p : outside) {
    bgi::putpixel(p.x, p.y, 14);
    EXPECT_EQ(bgi::getpixel(p.x, p.y), 0) << p.x << "," << p.y;
  }
  // Reading the point back is not enough: a missing check on x would put (640, 0) at index 640,
  // which is pixel (0, 1), while getpixel still says 0. Only the whole picture shows such a stray.
  EXPECT_TRUE(test_host::framebuffer_is(test_host::blank_picture(), "points off the screen"));
}

TEST_F(GraphicsKit, PixelsOnTheScreenLandWhereTheySay) {
  const point inside[] = {{0, 0}, {639, 0}, {0, 479}, {639, 479}, {320, 240}};
  std::vector<std::uint8_t> expected = test_host::blank_picture();
  // Each point gets its own colour, 1 to 5, so two points that landed in each other's place would
  // be noticed.
  std::uint8_t colour = 1;
  for (point p : inside) {
    bgi::putpixel(p.x, p.y, colour);
    EXPECT_EQ(bgi::getpixel(p.x, p.y), colour);
    set_pixel(expected, p.x, p.y, colour++);
  }
  EXPECT_TRUE(test_host::framebuffer_is(expected, "corners and centre"));
}

// Not a test of the fixture, whose SetUp would enter VGA first. Rows 350 to 479 exist on VGA only,
// so a limit taken from the wrong adapter would let the second pixel through.
TEST(GraphicsKitEga, TheLastRowIs349) {
  enter_graphics(bgi::EGA);
  bgi::putpixel(639, 349, 11);
  bgi::putpixel(0, 350, 11);
  bgi::line(5, 340, 5, 400);
  EXPECT_EQ(bgi::getpixel(639, 349), 11);
  EXPECT_EQ(bgi::getpixel(0, 350), 0);
  // A reference cut at row 349 equals the clipped line only because the line is vertical. With a
  // slope, other ends would mean another n and m and could round to other pixels.
  std::vector<std::uint8_t> expected = reference_line(5, 340, 5, 349, 15);
  set_pixel(expected, 639, 349, 11);
  EXPECT_TRUE(test_host::framebuffer_is(expected, "EGA bottom edge"));
}

// Without the fixture no graphics mode is entered, and the reset drops one left by an earlier
// test. The pixel store is then empty, so each drawing call has to return before it touches a
// pixel.
TEST(GraphicsKitBeforeGraphics, DrawingBeforeInitgraphTouchesNothing) {
  test_host::reset();
  bgi::putpixel(0, 0, 15);
  bgi::line(-10, -10, 700, 500);
  bgi::outtextxy(0, 0, "abc");
  bgi::cleardevice();
  EXPECT_TRUE(platform::framebuffer().pixels.empty());
  EXPECT_EQ(bgi::getpixel(0, 0), 0);
}

// ---------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------

// The picture of text drawn with its box's top-left corner at (left, top),
// leaving out the characters whose index is not in `shown` (all when empty).
std::vector<std::uint8_t> stamped_text(const std::string& text, std::int64_t left, std::int64_t top,
                                       std::uint8_t colour, const std::vector<int>& shown = {}) {
  std::vector<std::uint8_t> picture = test_host::blank_picture();
  for (std::size_t k = 0; k < text.size(); ++k) {
    // An empty list means every character, so a caller who expects none must compare with a blank
    // picture instead. Characters left out still take up their 8 columns, since the cell's place
    // comes from k.
    if (!shown.empty() && std::find(shown.begin(), shown.end(), static_cast<int>(k)) == shown.end()) continue;
    // Text is one byte a character. Where char is signed, codes from 128 up, such as those of
    // umlauts, would turn negative without the cast and miss their glyph.
    const std::uint8_t* rows = platform::font_glyph(static_cast<unsigned char>(text[k]));
    // Bit 7 of a row is its leftmost column. Clear bits are skipped, not painted black, so the
    // background stays as it was.
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c)
        if ((rows[r] >> (7 - c)) & 1) set_pixel(picture, left + 8 * static_cast<std::int64_t>(k) + c, top + r, colour);
  }
  return picture;
}

struct justification_case {
  const char* text;
  int horizontal, vertical;
  int x, y;
  int left, top;  // the expected top-left corner of the text's box
};

TEST_F(GraphicsKit, JustificationPlacesTheTextBoxExactly) {
  // "Ab" is 16 pixels wide. Horizontally, 0 puts x on the left column, 1 gives 100 - 8 = 92, and 2
  // makes x the last column, 100 - 16 + 1 = 85. Vertically, 0 makes y the last row, 200 - 7 = 193,
  // 1 gives 200 - 4 = 196, and 2 puts y on the top row.
  const justification_case cases[] = {
      {"Ab", 0, 0, 100, 200, 100, 193}, {"Ab", 1, 0, 100, 200, 92, 193}, {"Ab", 2, 0, 100, 200, 85, 193},
      {"Ab", 0, 1, 100, 200, 100, 196}, {"Ab", 1, 1, 100, 200, 92, 196}, {"Ab", 2, 1, 100, 200, 85, 196},
      {"Ab", 0, 2, 100, 200, 100, 200}, {"Ab", 1, 2, 100, 200, 92, 200}, {"Ab", 2, 2, 100, 200, 85, 200},
      {"abc", 1, 1, 100, 50, 88, 46},     // centred: x begins the right half
      {"8", 2, 0, 639, 479, 632, 472},    // ends on the last column and row
      {"-6", 2, 0, 316, 479, 301, 472},
      {"6", 2, 2, 316, 0, 309, 0},
      {"-8", 0, 2, 0, 243, 0, 243},
      {"8", 2, 2, 639, 243, 632, 243},
      {"-0.5", 1, 2, 280, 243, 264, 243},
  };
  for (const justification_case& c : cases) {
    bgi::cleardevice();
    bgi::settextjustify(c.horizontal, c.vertical);
    bgi::outtextxy(c.x, c.y, c.text);
    std::string name = std::string(c.text) + " h" + std::to_string(c.horizontal) + " v" +
                       std::to_string(c.vertical) + " at " + std::to_string(c.x) + "," + std::to_string(c.y);
    EXPECT_TRUE(test_host::framebuffer_is(stamped_text(c.text, c.left, c.top, 15), name));
  }
}

struct partial_case {
  const char* name;
  const char* text;
  int horizontal, vertical;
  int x, y;
  // Read only when shown is not empty; a case without drawn characters is compared with a blank
  // screen.
  int left, top;
  std::vector<int> shown;  // the characters whose cell is wholly on the screen
};

TEST_F(GraphicsKit, CharactersWhoseCellIsNotWhollyOnTheScreenAreLeftOut) {
  // From column -12 the cells begin at -12, -4, 4 and 12, so "B" is cut by the edge and goes with
  // "A". From 617 the third cell would end on column 640, one too far. In "far left" the box would
  // begin 12 columns before INT_MIN, which an int cannot hold.
  const partial_case cases[] = {
      {"past the left edge", "ABCD", 0, 2, -12, 10, -12, 10, {2, 3}},
      {"cell starting at -1", "AB", 0, 2, -1, 10, -1, 10, {1}},
      {"past the right edge", "ABCD", 0, 2, 617, 10, 617, 10, {0, 1}},
      {"last cell ends on 639", "ABCD", 0, 2, 608, 10, 608, 10, {0, 1, 2, 3}},
      {"right-justified near 0", "ABC", 2, 2, 7, 10, -16, 10, {2}},
      {"one row above the top", "AB", 0, 2, 5, -1, 5, -1, {}},
      {"one row below the bottom", "AB", 0, 2, 5, 473, 5, 473, {}},
      {"bottom row on 479", "AB", 0, 0, 5, 479, 5, 472, {0, 1}},
      {"bottom-justified on 480", "AB", 0, 0, 5, 480, 5, 473, {}},
      {"far left", "ABC", 1, 1, INT_MIN, 100, 0, 0, {}},
      {"far right", "ABC", 2, 0, INT_MAX, INT_MAX, 0, 0, {}},
      {"far above", "ABC", 0, 2, 100, INT_MIN, 0, 0, {}},
  };
  for (const partial_case& c : cases) {
    bgi::cleardevice();
    bgi::settextjustify(c.horizontal, c.vertical);
    bgi::outtextxy(c.x, c.y, c.text);
    std::vector<std::uint8_t> expected =
        c.shown.empty() ? test_host::blank_picture() : stamped_text(c.text, c.left, c.top, 15, c.shown);
    EXPECT_TRUE(test_host::framebuffer_is(expected, c.name));
    // The characters drawn are kept as a text, for hosts that show the screen in cells.
    const std::vector<platform::graph_text>& texts = platform::framebuffer().texts;
    // Text that is left out entirely must not leave an empty entry behind. The assertion also
    // guards the texts[0] below.
    ASSERT_EQ(texts.size(), c.shown.empty() ? 0u : 1u) << c.name;
    if (c.shown.empty()) continue;
    std::string shown;
    for (int k : c.shown) shown += c.text[k];
    EXPECT_EQ(texts[0].text, shown) << c.name;
    // The text kept begins at the first character drawn, not at the box: for "past the left edge"
    // that is -12 + 8 * 2 = 4. This holds because the drawn characters in each case are
    // neighbours.
    EXPECT_EQ(texts[0].left, c.left + 8 * c.shown[0]) << c.name;
    EXPECT_EQ(texts[0].top, c.top) << c.name;
  }
}

TEST_F(GraphicsKit, TextsAreKeptWithColourAndJustificationUntilTheScreenIsCleared) {
  bgi::setcolor(7);
  bgi::settextjustify(bgi::RIGHT_TEXT, bgi::TOP_TEXT);
  bgi::outtextxy(316, 0, "6");
  bgi::setcolor(14);
  bgi::settextjustify(bgi::CENTER_TEXT, bgi::BOTTOM_TEXT);
  bgi::outtextxy(280, 250, "-0.5");
  bgi::outtextxy(280, 250, "");  // nothing drawn, nothing kept
  const std::vector<platform::graph_text>& texts = platform::framebuffer().texts;
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "6");
  EXPECT_EQ(texts[0].left, 309);
  EXPECT_EQ(texts[0].colour, 7);
  EXPECT_EQ(texts[0].justification, bgi::RIGHT_TEXT);
  EXPECT_EQ(texts[1].text, "-0.5");
  EXPECT_EQ(texts[1].left, 264);
  EXPECT_EQ(texts[1].top, 243);
  EXPECT_EQ(texts[1].colour, 14);
  EXPECT_EQ(texts[1].justification, bgi::CENTER_TEXT);
  bgi::cleardevice();
  EXPECT_TRUE(platform::framebuffer().texts.empty()) << "cleardevice";
  // A new text is needed here, since cleardevice has already emptied the list and setgraphmode
  // would have nothing to clear.
  bgi::outtextxy(10, 10, "x");
  bgi::setgraphmode(bgi::VGAHI);
  EXPECT_TRUE(platform::framebuffer().texts.empty()) << "setgraphmode";
}

TEST_F(GraphicsKit, TextIsDrawnInTheCurrentColourOverWhatIsThere) {
  bgi::line(0, 13, 639, 13);
  bgi::setcolor(14);
  bgi::outtextxy(40, 10, "Ä8"_cp);
  std::vector<std::uint8_t> expected = stamped_text("Ä8"_cp, 40, 10, 14);
  // The text covers rows 10 to 17, so the line at row 13 runs through it. Where the glyphs have no
  // pixel the line must still show in 15, and where they have one, 14 wins.
  for (int x = 0; x < 640; ++x)
    if (expected[static_cast<std::size_t>(13 * 640 + x)] == 0) set_pixel(expected, x, 13, 15);
  EXPECT_TRUE(test_host::framebuffer_is(expected, "text over a line"));
}

TEST_F(GraphicsKit, TextMetricsCountEightPixelsACharacter) {
  // The umlaut has to arrive as one code page 437 byte; its two UTF-8 bytes would measure 16.
  const std::pair<const char*, int> widths[] = {{"", 0}, {"8", 8}, {"-1.5", 32}, {"1e+06", 40}, {"ä"_cp, 8}};
  for (const auto& [text, width] : widths) {
    EXPECT_EQ(bgi::textwidth(text), width) << text;
    EXPECT_EQ(bgi::textheight(text), 8) << text;
  }
}

TEST_F(GraphicsKit, OtherTextStylesKeepTheBuiltInFontAtSizeOne) {
  bgi::outtextxy(100, 100, "xy");
  std::vector<std::uint8_t> expected = stamped_text("xy", 100, 100, 15);
  // The arguments are font, direction and size. The first three rows change one of them each, the
  // last gives values out of range throughout. A size of 4 that was obeyed would make the text 64
  // pixels wide instead of 16.
  const int styles[][3] = {{3, 0, 1}, {0, 1, 1}, {0, 0, 4}, {-1, 7, 0}};
  for (const auto& s : styles) {
    bgi::cleardevice();
    bgi::settextstyle(s[0], s[1], s[2]);
    EXPECT_EQ(bgi::textwidth("xy"), 16);
    EXPECT_EQ(bgi::textheight("xy"), 8);
    bgi::outtextxy(100, 100, "xy");
    EXPECT_TRUE(test_host::framebuffer_is(expected, "style " + std::to_string(s[0]) + "," + std::to_string(s[1]) +
                                                        "," + std::to_string(s[2])));
  }
}

TEST_F(GraphicsKit, JustificationOutOfRangeIsIgnored) {
  bgi::settextjustify(2, 0);
  // Each pair has one value out of range and one that is valid, and the valid one must not be
  // taken over either: {0, -1} applied by half would move the text from column 85 to 100.
  const int invalid[][2] = {{3, 0}, {-1, 1}, {1, 3}, {0, -1}};
  for (const auto& j : invalid) bgi::settextjustify(j[0], j[1]);
  bgi::outtextxy(100, 100, "ab");
  EXPECT_TRUE(test_host::framebuffer_is(stamped_text("ab", 85, 93, 15), "still right and bottom"));
}

TEST_F(GraphicsKit, SetgraphmodeResetsColourPositionAndJustification) {
  int driver = 0, mode = 0;
  bgi::detectgraph(&driver, &mode);
  bgi::setcolor(3);
  bgi::moveto(10, 20);
  bgi::settextjustify(2, 0);
  bgi::line(0, 0, 100, 100);
  bgi::restorecrtmode();
  // The mode found by detectgraph brings the graphics screen back after text mode. The line drawn
  // before must be gone as well, since the last comparison allows nothing but the text.
  bgi::setgraphmode(mode);
  EXPECT_EQ(bgi::getcolor(), 15);
  EXPECT_EQ(bgi::getx(), 0);
  EXPECT_EQ(bgi::gety(), 0);
  bgi::outtextxy(100, 100, "ab");  // left and top at (100, 100)
  EXPECT_TRUE(test_host::framebuffer_is(stamped_text("ab", 100, 100, 15), "after setgraphmode"));
}

// ---------------------------------------------------------------------------
// The record of what was drawn
// ---------------------------------------------------------------------------

// Draws the shapes again, each as it was recorded with the texts it names,
// onto a cleared screen (which clears the kit's own record and texts).
void replay(const std::vector<platform::drawn_shape>& shapes, const std::vector<platform::graph_text>& texts) {
  // The arguments must be copies: this call empties the live record and text list, so references
  // to those would be cleared before the loop reads them.
  bgi::cleardevice();
  // A recorded text holds the corner it was drawn at, so whatever justification it first had, it
  // is placed again from the left and top.
  bgi::settextjustify(bgi::LEFT_TEXT, bgi::TOP_TEXT);
  for (const platform::drawn_shape& s : shapes) {
    bgi::setcolor(s.colour);
    if (s.kind == platform::drawn_kind::LINE) bgi::line(s.x1, s.y1, s.x2, s.y2);
    if (s.kind == platform::drawn_kind::PIXEL) bgi::putpixel(s.x1, s.y1, s.colour);
    if (s.kind == platform::drawn_kind::TEXT) {
      // The shape refers to its text by index into the list; at() throws on an index that does not
      // fit instead of reading past the end.
      const platform::graph_text& t = texts.at(s.text);
      bgi::outtextxy(t.left, t.top, t.text.c_str());
    }
  }
}

// Random lines, lines by lineto, pixels and texts around and beyond the
// edges: the record drawn again gives the same picture, and every shape in it
// lights at least one pixel of its own.
TEST_F(GraphicsKit, TheRecordDrawnAgainGivesTheSamePicture) {
  std::mt19937 random(20270103);
  // Positions reach 200 pixels beyond each edge of the VGA screen. Colours start at 1, because a
  // shape in black would light nothing and fail the check on single shapes.
  std::uniform_int_distribution<int> x(-200, 840), y(-200, 680), colour(1, 15), kind(0, 3), justify(0, 2);
  const char* labels[] = {"-1.5", "0.001", "ab&<", "12345678901234567890"};
  for (int round = 0; round < 40; ++round) {
    bgi::cleardevice();
    for (int k = 0; k < 60; ++k) {
      bgi::setcolor(colour(random));
      switch (kind(random)) {
        // The order in which arguments are evaluated is left to the compiler, so the shapes may
        // differ between compilers. The test does not depend on it, as it compares the kit only
        // with its own record.
        case 0: bgi::line(x(random), y(random), x(random), y(random)); break;
        case 1: bgi::lineto(x(random), y(random)); break;
        case 2: bgi::putpixel(x(random), y(random), colour(random)); break;
        default:
          bgi::settextjustify(justify(random), justify(random));
          bgi::outtextxy(x(random), y(random), labels[k % 4]);
      }
    }
    // The picture, the record and the texts are copied here, before replay clears the screen and
    // all three with it.
    const std::vector<std::uint8_t> drawn = platform::framebuffer().pixels;
    const platform::drawing_record record = platform::drawing_since_clear();
    const std::vector<platform::graph_text> texts = platform::framebuffer().texts;
    ASSERT_TRUE(record.complete);
    replay(record.shapes, texts);
    ASSERT_TRUE(test_host::framebuffer_is(drawn, "replayed record " + std::to_string(round)));
    for (std::size_t i = 0; i < record.shapes.size(); ++i) {
      // Each shape is drawn alone on black, since in the full picture a later shape may cover it
      // and hide that it lit nothing.
      replay({record.shapes[i]}, texts);
      const std::vector<std::uint8_t>& pixels = platform::framebuffer().pixels;
      ASSERT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](std::uint8_t p) { return p != 0; }))
          << "shape " << i << " of round " << round << " lights nothing";
    }
  }
}

TEST_F(GraphicsKit, TheRecordHoldsTheCallsAsGivenAndOnlyTheDrawnCharacters) {
  bgi::setcolor(9);
  bgi::moveto(-100, 700);
  bgi::lineto(50, 60);               // from far below into the screen
  bgi::lineto(-5000, -6000);         // and out again: both lit pixels
  // Not being recorded does not stop lineto from moving the position.
  bgi::lineto(-7000, -1);            // wholly off the screen: not kept
  bgi::putpixel(640, 0, 3);          // off the screen: not kept
  bgi::settextjustify(bgi::RIGHT_TEXT, bgi::TOP_TEXT);
  // The box begins at 20 - 48 + 1 = -27. The cell of "3" covers columns -3 to 4, so it is dropped
  // although half of it would be visible.
  bgi::outtextxy(20, 100, "-12345");  // box from column -27: "-123" cut off
  const platform::drawing_record& record = platform::drawing_since_clear();
  ASSERT_EQ(record.shapes.size(), 3u);
  const platform::drawn_shape& first = record.shapes[0];
  EXPECT_EQ(first.kind, platform::drawn_kind::LINE);
  EXPECT_EQ(first.colour, 9);
  // The ends are kept as given, not cut to the screen, because a line drawn between cut ends could
  // round its steps differently from the one first drawn.
  EXPECT_EQ(std::vector<int>({first.x1, first.y1, first.x2, first.y2}), std::vector<int>({-100, 700, 50, 60}));
  EXPECT_EQ(std::vector<int>({record.shapes[1].x1, record.shapes[1].y1, record.shapes[1].x2, record.shapes[1].y2}),
            std::vector<int>({50, 60, -5000, -6000}));
  const platform::drawn_shape& text = record.shapes[2];
  EXPECT_EQ(text.kind, platform::drawn_kind::TEXT);
  ASSERT_LT(text.text, platform::framebuffer().texts.size());
  const platform::graph_text& drawn = platform::framebuffer().texts[text.text];
  EXPECT_EQ(drawn.text, "45");
  EXPECT_EQ(drawn.left, 5);  // the cell of "4": 20 - 48 + 1 + 4 * 8
  EXPECT_EQ(drawn.top, 100);
}

TEST_F(GraphicsKit, ClearingAndEnteringGraphicsEmptyTheRecord) {
  bgi::line(0, 0, 10, 10);
  bgi::cleardevice();
  EXPECT_TRUE(platform::drawing_since_clear().shapes.empty());
  // Something has to be in the record again, or the check after setgraphmode would pass on what
  // cleardevice had emptied.
  bgi::outtextxy(0, 0, "x");
  int driver = 0, mode = 0;
  bgi::detectgraph(&driver, &mode);
  bgi::restorecrtmode();
  bgi::setgraphmode(mode);
  EXPECT_TRUE(platform::drawing_since_clear().shapes.empty());
}

}  // namespace
