// The graph as SVG: the writer's shapes for the kit's calls, and the
// program's .svg snapshots read back with libxml2 and rasterised with
// rsvg-convert against the .png snapshot of the same moment.
#include "platform/picture/snapshot_svg.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/bgi.h"
#include "platform/palette.h"
#include "support/image_decoding.h"
#include "support/svg_reading.h"
#include "support/test_host.h"

namespace {

using svg_reading::document;
using svg_reading::marks_of_colour;
using svg_reading::shape;

std::string hex_colour(int index) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", platform::ega_palette[static_cast<std::size_t>(index)]);
  return text;
}

// ---------------------------------------------------------------------------
// The writer, on the kit's calls
// ---------------------------------------------------------------------------

class SvgWriter : public ::testing::Test {
 protected:
  void SetUp() override { test_host::enter_graphics(bgi::VGA); }

  static document written() {
    const std::vector<std::uint8_t> bytes = platform::snapshot_svg();
    document svg = svg_reading::read_svg({bytes.begin(), bytes.end()});
    EXPECT_TRUE(svg.well_formed) << svg.error;
    return svg;
  }
};

TEST_F(SvgWriter, TheScreenIsTheUserSpaceOnBlack) {
  const document svg = written();
  EXPECT_EQ(svg.width, "640");
  EXPECT_EQ(svg.height, "480");
  EXPECT_EQ(svg.view_box, "0 0 640 480");
  ASSERT_EQ(svg.shapes.size(), 1u);
  EXPECT_EQ(svg.shapes[0].name, "rect");
  EXPECT_EQ(svg.shapes[0].colour, "#000000");
  EXPECT_EQ(svg.shapes[0].attributes.at("width"), "640");
}

TEST_F(SvgWriter, LinetoChainsArePolylinesThroughTheirPointsBrokenByMoves) {
  bgi::setcolor(12);
  bgi::putpixel(10, 20, 12);  // the first point of a run, as the graph draws it
  bgi::moveto(10, 20);
  bgi::lineto(11, 24);
  bgi::lineto(12, 30);
  bgi::moveto(100, 40);
  bgi::lineto(101, 41);
  bgi::lineto(102, 43);
  const std::vector<shape> marks = marks_of_colour(written(), hex_colour(12));
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0].name, "polyline");
  EXPECT_EQ(marks[0].attributes.at("points"), "10,20 11,24 12,30");
  EXPECT_EQ(marks[1].attributes.at("points"), "100,40 101,41 102,43");
  EXPECT_FALSE(marks[0].crisp);
}

TEST_F(SvgWriter, ALonePixelIsASquareAndALineAlongAnAxisIsCrisp) {
  bgi::setcolor(7);
  bgi::line(0, 239, 639, 239);
  bgi::putpixel(320, 100, 7);
  bgi::setcolor(14);
  bgi::line(5, 5, 50, 30);  // not along an axis
  const document svg = written();
  const std::vector<shape> grey = marks_of_colour(svg, hex_colour(7));
  ASSERT_EQ(grey.size(), 2u);
  EXPECT_EQ(grey[0].name, "line");
  EXPECT_TRUE(grey[0].crisp);
  EXPECT_EQ(grey[0].attributes.at("x2"), "639");
  EXPECT_EQ(grey[1].name, "rect");
  EXPECT_TRUE(grey[1].crisp);
  EXPECT_EQ(grey[1].attributes.at("x") + "," + grey[1].attributes.at("y"), "320,100");
  const std::vector<shape> yellow = marks_of_colour(svg, hex_colour(14));
  ASSERT_EQ(yellow.size(), 1u);
  EXPECT_FALSE(yellow[0].crisp);
}

TEST_F(SvgWriter, WhatLitNoPixelIsLeftOut) {
  bgi::setcolor(15);
  bgi::line(-50, -10, 700, -3);  // above the screen
  bgi::putpixel(-1, 5, 15);
  bgi::moveto(0, 600);
  bgi::lineto(639, 481);
  bgi::outtextxy(636, 0, "5");  // its cell is not wholly on the screen
  EXPECT_EQ(written().shapes.size(), 1u);  // the background alone
}

TEST_F(SvgWriter, TextsAreTheFontsCharactersLabelledWithTheirText) {
  bgi::setcolor(7);
  bgi::settextjustify(bgi::RIGHT_TEXT, bgi::BOTTOM_TEXT);
  bgi::outtextxy(27, 479, "-1.5e+06");  // from column -36: only "+06" is wholly on the screen
  bgi::settextjustify(bgi::LEFT_TEXT, bgi::TOP_TEXT);
  bgi::outtextxy(100, 50, "a<b&\"\x01");
  const document svg = written();
  std::vector<shape> uses;
  for (const shape& s : svg.shapes)
    if (s.name == "use") uses.push_back(s);
  ASSERT_EQ(uses.size(), 9u);
  EXPECT_EQ(uses[0].label, "+06");
  EXPECT_EQ(uses[0].attributes.at("x") + "," + uses[0].attributes.at("y"), "4,472");
  ASSERT_TRUE(uses[0].attributes.count("href") == 1);
  EXPECT_EQ(uses[0].attributes.at("href"), "#c2b");
  EXPECT_EQ(uses[2].attributes.at("x"), "20");
  EXPECT_EQ(uses[3].label, "a<b&\"\u263A");
  EXPECT_EQ(uses[8].attributes.at("x"), "140");
  for (const shape& u : uses) {
    EXPECT_EQ(u.colour, hex_colour(7));
    EXPECT_TRUE(u.crisp);
  }
}

TEST_F(SvgWriter, TheOrderOfColoursIsKept) {
  bgi::setcolor(7);
  bgi::line(0, 10, 100, 10);
  bgi::setcolor(15);
  bgi::line(0, 10, 50, 10);
  bgi::putpixel(20, 10, 7);  // grey again over the white line
  const document svg = written();
  ASSERT_EQ(svg.shapes.size(), 4u);
  EXPECT_EQ(svg.shapes[1].colour, hex_colour(7));
  EXPECT_EQ(svg.shapes[2].colour, hex_colour(15));
  EXPECT_EQ(svg.shapes[3].colour, hex_colour(7));
  EXPECT_EQ(svg.shapes[3].name, "rect");
}

TEST(SvgSnapshot, TheTextScreenHasNone) {
  test_host::reset();
  EXPECT_TRUE(platform::snapshot_svg().empty());
}

// ---------------------------------------------------------------------------
// The program's snapshots
// ---------------------------------------------------------------------------

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string temporary(const std::string& name) {
  return ::testing::TempDir() + "snapshot_svg_" + std::to_string(getpid()) + "_" + name;
}

struct run_result {
  int status = -1;     // the exit code
  std::string stderr_text;
};

run_result run_program(const std::string& options, const std::string& keys) {
  const std::string errors = temporary("stderr.txt");
  const std::string command =
      std::string(VERTOLAN_BINARY) + " " + options + " --keys '" + keys + "' 2>" + errors;
  const int status = std::system(command.c_str());
  run_result r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_text(errors)};
  std::remove(errors.c_str());
  return r;
}

struct picture {
  std::vector<std::uint32_t> rgb;
  int width = 0, height = 0;
  std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y * width + x)]; }
};

picture read_png(const std::string& path) {
  const std::string bytes = read_text(path);
  picture p;
  p.rgb = image_decoding::decode_png({bytes.begin(), bytes.end()}, p.width, p.height);
  return p;
}

// The SVG rasterised by librsvg at the screen's size.
picture rasterised(const std::string& svg_path, int width, int height) {
  const std::string png = svg_path + ".rsvg.png";
  const std::string command = "rsvg-convert -w " + std::to_string(width) + " -h " + std::to_string(height) + " " +
                              svg_path + " -o " + png;
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  picture p = read_png(png);
  std::remove(png.c_str());
  return p;
}

std::array<double, 3> channels(std::uint32_t rgb) {
  return {double((rgb >> 16) & 0xFF), double((rgb >> 8) & 0xFF), double(rgb & 0xFF)};
}

// How far a channel of an edge's pixel may stray from the exact mix: cairo's
// coverage at the joins of a polyline comes out a few levels off. The
// colours of the palette lie 85 levels apart.
constexpr double MIX_SLACK = 10;

// How much of colour a a pixel shows when it is a mix of a and b (t a +
// (1 - t) b within MIX_SLACK a channel), or -1 when it is no such mix.
double share_in_mix(std::uint32_t pixel, std::uint32_t a, std::uint32_t b) {
  const auto p = channels(pixel), ca = channels(a), cb = channels(b);
  double along = 0, length = 0;
  for (int i = 0; i < 3; ++i) {
    along += (p[i] - cb[i]) * (ca[i] - cb[i]);
    length += (ca[i] - cb[i]) * (ca[i] - cb[i]);
  }
  const double t = length == 0 ? 1 : std::fmin(1, std::fmax(0, along / length));
  for (int i = 0; i < 3; ++i)
    if (std::fabs(p[i] - (t * ca[i] + (1 - t) * cb[i])) > MIX_SLACK) return -1;
  return t;
}

// The share of a in a pixel that is a mix of a, b and c (where two edges
// cross), found as the nearest point of their plane in barycentric terms; -1
// when it is no such mix.
double share_in_mix_of_three(std::uint32_t pixel, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const auto p = channels(pixel), ca = channels(a), cb = channels(b), cc = channels(c);
  double u[3], v[3], w[3];
  for (int i = 0; i < 3; ++i) {
    u[i] = ca[i] - cc[i];
    v[i] = cb[i] - cc[i];
    w[i] = p[i] - cc[i];
  }
  const auto dot = [](const double* x, const double* y) { return x[0] * y[0] + x[1] * y[1] + x[2] * y[2]; };
  const double uu = dot(u, u), uv = dot(u, v), vv = dot(v, v), det = uu * vv - uv * uv;
  if (std::fabs(det) < 1e-9) return -1;  // not a plane: the mixes of two cover it
  const double s = (vv * dot(w, u) - uv * dot(w, v)) / det, t = (uu * dot(w, v) - uv * dot(w, u)) / det;
  const double slack = 0.02;
  if (s < -slack || t < -slack || s + t > 1 + slack) return -1;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(w[i] - s * u[i] - t * v[i]) > MIX_SLACK) return -1;
  return s;
}

// The largest share of colour c in a pixel taken as a mix of c with one or
// two of the colours; -1 when it is no such mix.
double share_of(std::uint32_t pixel, std::uint32_t c, const std::vector<std::uint32_t>& colours) {
  double share = share_in_mix(pixel, c, c);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    share = std::fmax(share, share_in_mix(pixel, c, colours[i]));
    for (std::size_t j = i + 1; j < colours.size(); ++j)
      share = std::fmax(share, share_in_mix_of_three(pixel, c, colours[i], colours[j]));
  }
  return share;
}

bool is_curve_colour(std::uint32_t rgb) {
  return rgb != platform::ega_palette[0] && rgb != platform::ega_palette[7];
}

// Whether some pixel of p within reach of (x, y) passes the test.
template <typename Test>
bool near(const picture& p, int x, int y, Test test, int reach = 1) {
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      const int nx = x + dx, ny = y + dy;
      if (nx >= 0 && ny >= 0 && nx < p.width && ny < p.height && test(p.at(nx, ny))) return true;
    }
  return false;
}

// The colours that the rendering may mix at (x, y): those of the PNG within
// two pixels (an edge reaches one pixel from a line that runs within one
// pixel of the PNG's, and the PNG may hide one curve's pixel under the next),
// and near a curve the grey of the axes and dots, which the curves cover.
std::vector<std::uint32_t> colours_around(const picture& png, int x, int y) {
  std::vector<std::uint32_t> found;
  bool curve = false;
  near(
      png, x, y,
      [&](std::uint32_t c) {
        if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        curve = curve || is_curve_colour(c);
        return false;
      },
      2);
  const std::uint32_t grey = platform::ega_palette[7];
  if (curve && std::find(found.begin(), found.end(), grey) == found.end()) found.push_back(grey);
  return found;
}

// Whether a pixel is one of the colours or a mix of two or three of them.
bool is_mix(std::uint32_t pixel, const std::vector<std::uint32_t>& colours) {
  for (std::uint32_t c : colours)
    if (share_of(pixel, c, colours) >= 0) return true;
  return false;
}

// The rendering against the PNG: every curve pixel of the PNG has a pixel of
// the rendering within one pixel that shows its colour at least half; and
// every pixel of the rendering is a mix of the colours that the PNG has
// around it (an edge between them), so nothing is drawn where the PNG has
// nothing and no other colour appears. Where more than three colours meet
// (curves crossing each other and an axis), any mix passes.
::testing::AssertionResult renders_as(const picture& rendering, const picture& png) {
  if (rendering.width != png.width || rendering.height != png.height || png.rgb.empty())
    return ::testing::AssertionFailure() << "sizes differ or nothing was read";
  std::vector<std::uint32_t> colours;
  for (std::uint32_t c : png.rgb)
    if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
  for (int y = 0; y < png.height; ++y)
    for (int x = 0; x < png.width; ++x) {
      const std::uint32_t want = png.at(x, y), got = rendering.at(x, y);
      if (is_curve_colour(want) &&
          !near(rendering, x, y, [&](std::uint32_t r) { return share_of(r, want, colours) >= 0.5; }))
        return ::testing::AssertionFailure() << "curve pixel " << x << "," << y << " of the PNG is not drawn";
      const std::vector<std::uint32_t> around = colours_around(png, x, y);
      if (around.size() <= 3 && !is_mix(got, around))
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << " of the rendering is " << std::hex
                                             << got << ", no mix of the PNG's colours around it";
    }
  return ::testing::AssertionSuccess();
}

struct graph_case {
  const char* name;
  const char* options;
  const char* keys;                    // typed before N
  std::array<int, 7> runs;             // each slot's drawn runs: polylines, lines, lone pixels
};

// The runs by the shape of each curve over the default window, x from -8 to
// 8: tan has five branches on the screen (those at the ends stay above and
// below it); a formula defined at one column only is one lone pixel.
const graph_case graph_cases[] = {
    {"SineAndParabola", "", "1sin(x)<Enter>2x^2/4<Enter>", {1, 1, 0, 0, 0, 0, 0}},
    {"PoleAndRoot", "", "11/x<Enter>2sqrt(x)<Enter>", {2, 1, 0, 0, 0, 0, 0}},
    {"Tangent", "", "4tan(x)<Enter>", {0, 0, 0, 5, 0, 0, 0}},
    {"LonePoint", "", "3sqrt(x*(0.02-x))<Enter>", {0, 0, 1, 0, 0, 0, 0}},
    {"SevenSlots", "",
     "1x<Enter>2-x<Enter>3x^2<Enter>4sin(x)<Enter>5cos(x)<Enter>61/x<Enter>7sqrt(x)<Enter>",
     {1, 1, 1, 1, 1, 2, 1}},
    {"Ega", "--adapter ega", "1sin(3*x)<Enter>2ln(x)<Enter>", {1, 1, 0, 0, 0, 0, 0}},
    {"WindowRightOfZero", "", "1x^3/100<Enter>K<Esc>2<Enter><Esc>18<Enter><Esc>-1<Enter><Esc>1<Enter>", {1, 0, 0, 0, 0, 0, 0}},
};

void PrintTo(const graph_case& c, std::ostream* os) { *os << c.name; }

const int slot_colours[7] = {15, 9, 12, 10, 14, 11, 13};

class SvgOfTheGraph : public testing::TestWithParam<graph_case> {
 protected:
  void SetUp() override {
    svg_path_ = temporary(std::string(GetParam().name) + ".svg");
    png_path_ = temporary(std::string(GetParam().name) + ".png");
    const run_result r = run_program(GetParam().options, std::string(GetParam().keys) + "N<snap " + svg_path_ +
                                                             "><snap " + png_path_ + "><Esc>P");
    ASSERT_EQ(r.status, 0) << r.stderr_text;
    svg_text_ = read_text(svg_path_);
    svg_ = svg_reading::read_svg(svg_text_);
    ASSERT_TRUE(svg_.well_formed) << svg_.error;
  }
  void TearDown() override {
    std::remove(svg_path_.c_str());
    std::remove(png_path_.c_str());
  }

  std::string svg_path_, png_path_, svg_text_;
  document svg_;
};

TEST_P(SvgOfTheGraph, EachSlotHasOneShapeForEachRunOfItsCurve) {
  for (int slot = 0; slot < 7; ++slot) {
    const std::vector<shape> marks = marks_of_colour(svg_, hex_colour(slot_colours[slot]));
    EXPECT_EQ(static_cast<int>(marks.size()), GetParam().runs[static_cast<std::size_t>(slot)]) << "slot " << slot + 1;
  }
}

TEST_P(SvgOfTheGraph, RasterisedItIsThePngSnapshot) {
  const picture png = read_png(png_path_);
  ASSERT_FALSE(png.rgb.empty());
  EXPECT_EQ(svg_.width, std::to_string(png.width));
  EXPECT_EQ(svg_.height, std::to_string(png.height));
  EXPECT_TRUE(renders_as(rasterised(svg_path_, png.width, png.height), png));
}

TEST_P(SvgOfTheGraph, TheSameScriptGivesTheSameBytes) {
  const std::string again = temporary("again.svg");
  const run_result r = run_program(GetParam().options, std::string(GetParam().keys) + "N<snap " + again + "><Esc>P");
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  EXPECT_TRUE(read_text(again) == svg_text_);
  std::remove(again.c_str());
}

INSTANTIATE_TEST_SUITE_P(Graphs, SvgOfTheGraph, testing::ValuesIn(graph_cases),
                         [](const testing::TestParamInfo<graph_case>& param) { return std::string(param.param.name); });

// A second plot without changes is drawn from the column caches, one column
// short of the right edge, and the SVG follows that drawing.
TEST(SvgSnapshotOfTheProgram, ARedrawFromTheCachesIsWhatItShows) {
  const std::string svg_path = temporary("redraw.svg"), png_path = temporary("redraw.png");
  const run_result r =
      run_program("", "1x/2<Enter>N<Esc>N<snap " + svg_path + "><snap " + png_path + "><Esc>P");
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  const document svg = svg_reading::read_svg(read_text(svg_path));
  const std::vector<shape> marks = marks_of_colour(svg, hex_colour(15));
  ASSERT_EQ(marks.size(), 1u);
  const std::string& points = marks[0].attributes.at("points");
  EXPECT_EQ(points.substr(points.rfind(' ') + 1, 4), "638,");
  const picture png = read_png(png_path);
  EXPECT_TRUE(renders_as(rasterised(svg_path, png.width, png.height), png));
  std::remove(svg_path.c_str());
  std::remove(png_path.c_str());
}

TEST(SvgSnapshotOfTheProgram, OnTheTextScreenItIsRefusedAndNothingIsWritten) {
  const std::string path = temporary("text.svg");
  const run_result r = run_program("", "1x<Enter><snap " + path + ">P");
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.stderr_text, "vertolan: cannot write snapshot " + path + ": only the graph screen has one\n");
  EXPECT_NE(access(path.c_str(), F_OK), 0);
}

}  // namespace
