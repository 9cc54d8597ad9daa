// The graph view in a real terminal: vertolan in a pseudo-terminal in front
// of libvterm, each graphics protocol checked against the framebuffer of the
// headless run of the same keys, and the text screen back unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "support/image_decoding.h"
#include "emulator.h"
#include "platform/picture/png_image.h"

namespace {

using image_decoding::unbase64;
using image_decoding::decode_png;
using image_decoding::decode_sixel;

const char* const plot_keys = "1sin(x)<Enter>2x*x/4-3<Enter>N";

std::vector<std::uint8_t> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The graph screen of the headless run of plot_keys, and its text screen
// after Esc, from snapshots.
struct headless_graph {
  std::vector<std::uint32_t> rgb;
  int width = 0, height = 0;
  std::vector<std::string> text_after;  // the 25 rows after Esc

  headless_graph() {
    std::string base = ::testing::TempDir() + "graph_in_terminal_" + std::to_string(getpid());
    std::string command = std::string(VERTOLAN_BINARY) + " --keys '" + plot_keys + "<snap " + base +
                          ".png><Esc><snap " + base + ".txt>P'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    rgb = decode_png(read_bytes(base + ".png"), width, height);
    std::ifstream text(base + ".txt");
    for (std::string line; std::getline(text, line);) text_after.push_back(line);
    std::remove((base + ".png").c_str());
    std::remove((base + ".txt").c_str());
  }
};

const headless_graph& headless() {
  static const headless_graph graph;
  return graph;
}

std::vector<std::string> environment() { return {"TERM=xterm-256color", "COLORTERM=truecolor", "LANG=C.UTF-8"}; }

class GraphInTerminal : public testing::Test {
 protected:
  // Runs the program with the options, types the plot's keys, and returns
  // what it wrote while the graph showed.
  std::string show_graph(std::vector<std::string> options, int rows = 25, int columns = 80,
                         emulator::start_options start = {}) {
    std::vector<std::string> arguments = {VERTOLAN_BINARY};
    arguments.insert(arguments.end(), options.begin(), options.end());
    s = std::make_unique<emulator::session>(arguments, environment(), rows, columns, std::string_view{}, start);
    s->device_attributes = device_attributes;
    for (int i = 0; i < 2; ++i) {
      s->text_area_answer[i] = text_area_answer[i];
      s->cell_answer[i] = cell_answer[i];
      s->graphics_limit[i] = graphics_limit[i];
    }
    EXPECT_TRUE(s->wait_until([&] { return s->screen.row_text(0).find("V E R T O L A N") != std::string::npos; }));
    s->type("1sin(x)\r2x*x/4-3\r");
    EXPECT_TRUE(s->wait_until([&] { return s->screen.row_text(6).find("2) x*x/4-3") != std::string::npos; }));
    s->settle();
    std::size_t before = s->output.size();
    s->type("N");
    // Each image starts by hiding the cursor and going to the top-left corner.
    EXPECT_TRUE(s->wait_until([&] { return s->output.find("\x1b[?25l\x1b[H", before) != std::string::npos; }));
    s->settle();
    return s->output.substr(before);
  }

  // Esc back to text: every row as in the headless run, nothing else left.
  void expect_text_screen_back() {
    const headless_graph& h = headless();
    ASSERT_EQ(h.text_after.size(), 25u);
    s->type("\x1b");
    EXPECT_TRUE(s->wait_until([&] { return s->screen.row_text(0, 0, 80) == h.text_after[0]; }));
    s->settle();
    for (int row = 0; row < 25; ++row)
      EXPECT_EQ(s->screen.row_text(row, 0, 80), h.text_after[static_cast<std::size_t>(row)]) << "row " << row + 1;
    s->type("p");
    int status = s->wait_exit();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }

  std::string device_attributes;  // the emulator's DA1 answer; libvterm's own when empty
  int text_area_answer[2] = {};   // the emulator's answer to CSI 14 t (width, height); none where 0
  int cell_answer[2] = {};        // and to CSI 16 t
  int graphics_limit[2] = {};     // and to XTSMGRAPHICS (the largest sixel image)
  std::unique_ptr<emulator::session> s;
};

::testing::AssertionResult same_pixels(const std::vector<std::uint32_t>& got, const std::vector<std::uint32_t>& want,
                                       int width, int tolerance) {
  if (got.size() != want.size()) return ::testing::AssertionFailure() << got.size() << " pixels for " << want.size();
  for (std::size_t i = 0; i < got.size(); ++i)
    for (int shift = 0; shift <= 16; shift += 8) {
      int d = static_cast<int>((got[i] >> shift) & 0xFF) - static_cast<int>((want[i] >> shift) & 0xFF);
      if (d > tolerance || d < -tolerance)
        return ::testing::AssertionFailure() << "pixel " << i % width << ", " << i / width;
    }
  return ::testing::AssertionSuccess();
}

int braille_cells(const emulator::terminal& t) {
  int count = 0;
  for (int row = 0; row < 25; ++row)
    for (int column = 0; column < 80; ++column) {
      std::uint32_t c = t.cell(row, column).chars[0];
      count += c > 0x2800 && c <= 0x28FF;
    }
  return count;
}

TEST_F(GraphInTerminal, SymbolsShowBrailleArtAndTheTextScreenComesBack) {
  show_graph({"--graphics", "symbols"});
  EXPECT_GE(braille_cells(s->screen), 64) << "at least the axis across the image";
  EXPECT_EQ(s->screen.row_text(0).find("V E R T O L A N"), std::string::npos) << "text left behind the art";
  expect_text_screen_back();
}

// The labels of the default window (x from -8 to 8, y from -6 to 6), row by row.
const std::vector<std::string> default_window_labels = {"6", "5", "4", "3", "2", "1", "-8", "-6", "-4", "-2",
                                                        "2", "4", "6", "8", "-1", "-2", "-3", "-4", "-5", "-6"};

TEST_F(GraphInTerminal, BrailleArtWritesTheAxesLabelsAsTextInTheirColour) {
  for (auto [rows, columns] : {std::pair{25, 80}, std::pair{24, 80}, std::pair{60, 200}}) {
    SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
    show_graph({"--graphics", "symbols"}, rows, columns);
    std::vector<long> colours;
    EXPECT_EQ(emulator::numbers_shown(s->screen, rows, columns, &colours), default_window_labels);
    for (long colour : colours) EXPECT_EQ(colour, platform::ega_palette[7]) << "a label not in light grey";
    expect_text_screen_back();
  }
}

TEST_F(GraphInTerminal, SixelFrameIsTheFramebuffer) {
  cell_answer[0] = 10, cell_answer[1] = 20;  // 800 x 500 pixels: 640 x 480 fits once
  std::string frame = show_graph({"--graphics", "sixel"});
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb = decode_sixel(frame, width, height);
  ASSERT_EQ(width, 640);
  ASSERT_EQ(height, 480);
  EXPECT_TRUE(same_pixels(rgb, headless().rgb, width, 1));
  expect_text_screen_back();
}

TEST_F(GraphInTerminal, KittyAndIterm2PayloadsAreThePngOfTheFramebuffer) {
  for (const char* protocol : {"kitty", "iterm2"}) {
    SCOPED_TRACE(protocol);
    std::string frame = show_graph({"--graphics", protocol});
    std::string payload;
    if (std::string(protocol) == "iterm2") {
      std::size_t start = frame.find("\x1b]1337;File="), colon = frame.find(':', start);
      payload = frame.substr(colon + 1, frame.find('\x07', colon) - colon - 1);
    } else {
      for (std::size_t pos = 0; (pos = frame.find("\x1b_G", pos)) != std::string::npos;) {
        std::size_t semicolon = frame.find(';', pos), end = frame.find("\x1b\\", pos);
        payload += frame.substr(semicolon + 1, end - semicolon - 1);
        pos = end;
      }
    }
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb = decode_png(unbase64(payload), width, height);
    ASSERT_EQ(width, 640);
    ASSERT_EQ(headless().width, 640);
    EXPECT_TRUE(same_pixels(rgb, headless().rgb, width, 0));
    std::size_t before = s->output.size();
    expect_text_screen_back();
    if (std::string(protocol) == "kitty") {
      EXPECT_NE(s->output.find("\x1b_Ga=d", before), std::string::npos) << "the kitty image is deleted";
    }
  }
}

TEST_F(GraphInTerminal, AutoPicksSixelWhereTheTerminalListsIt) {
  device_attributes = "\x1b[?62;4;22c";
  std::string frame = show_graph({});
  int width = 0, height = 0;
  EXPECT_FALSE(decode_sixel(frame, width, height).empty());
  expect_text_screen_back();
}

TEST_F(GraphInTerminal, AutoFallsBackToBrailleArt) {
  show_graph({});  // libvterm answers DA1 without sixel
  EXPECT_GE(braille_cells(s->screen), 64);
  expect_text_screen_back();
}

TEST_F(GraphInTerminal, LargerWindowKeepsNothingOfTheImage) {
  show_graph({"--graphics", "symbols"}, 40, 120);
  s->screen.set_default_colours(0x202020, 0xFFFFDD);  // a light theme, not the program's black
  EXPECT_GE(braille_cells(s->screen), 64);
  s->type("\x1b");
  EXPECT_TRUE(s->wait_until([&] { return s->screen.row_text(0, 0, 80) == headless().text_after[0]; }));
  s->settle();
  for (int row = 0; row < 40; ++row) {
    std::string rest = s->screen.row_text(row, row < 25 ? 80 : 0, 120);
    EXPECT_EQ(rest.find_first_not_of(' '), std::string::npos) << "row " << row + 1;
    for (int column = row < 25 ? 80 : 0; column < 120; ++column)
      ASSERT_EQ(s->screen.colour(row, column, true), 0x000000) << "background at row " << row + 1 << ", column " << column + 1;
  }
}

// ---------------------------------------------------------------- Image sizes

// The first image in terminals of many sizes, their pixels told by the
// kernel or by the terminal's answers, or not at all: 4:3, within the window
// above its bottom row, as large as the protocol's rule allows.
struct image_case {
  const char* name;
  const char* protocol;
  int rows, columns;
  int kernel_pixels[2];  // width, height in the window size; 0 unknown
  int text_area[2];      // answered to CSI 14 t; 0 no answer
  int cell[2];           // answered to CSI 16 t; 0 no answer
  int shown[2];          // sixel: pixels; kitty: cells; symbols, or no sixel image: cells of braille art
  int graphics_limit[2] = {};  // the largest sixel image, answered to XTSMGRAPHICS; 0 no answer
};

void PrintTo(const image_case& c, std::ostream* os) { *os << c.name; }

class ImageSize : public GraphInTerminal, public testing::WithParamInterface<image_case> {};

// The cells of the bounding box of the braille art (the axes run across it).
std::pair<int, int> braille_extent(const emulator::terminal& t, int rows, int columns) {
  int right = 0, bottom = 0;
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) {
      std::uint32_t c = t.cell(row, column).chars[0];
      if (c > 0x2800 && c <= 0x28FF) right = std::max(right, column + 1), bottom = std::max(bottom, row + 1);
    }
  return {right, bottom};
}

// The c= and r= of the kitty placement.
std::pair<int, int> kitty_cells(const std::string& frame) {
  std::size_t c = frame.find(",c="), r = frame.find(",r=");
  if (c == std::string::npos || r == std::string::npos) return {0, 0};
  return {std::atoi(frame.c_str() + c + 3), std::atoi(frame.c_str() + r + 3)};
}

TEST_P(ImageSize, FirstImageFitsTheWindowAtFourByThree) {
  const image_case& c = GetParam();
  for (int i = 0; i < 2; ++i)
    text_area_answer[i] = c.text_area[i], cell_answer[i] = c.cell[i], graphics_limit[i] = c.graphics_limit[i];
  emulator::start_options start;
  start.pixel_width = c.kernel_pixels[0];
  start.pixel_height = c.kernel_pixels[1];
  std::string frame = show_graph({"--graphics", c.protocol}, c.rows, c.columns, start);
  std::string protocol = c.protocol;
  int width = 0, height = 0;
  if (protocol == "sixel" && frame.find("\x1bP") != std::string::npos) {
    decode_sixel(frame, width, height);
  } else if (protocol == "kitty") {
    std::tie(width, height) = kitty_cells(frame);
  } else {
    std::tie(width, height) = braille_extent(s->screen, c.rows, c.columns);
  }
  EXPECT_EQ(width, c.shown[0]);
  EXPECT_EQ(height, c.shown[1]);
  expect_text_screen_back();
}

const image_case image_cases[] = {
    // xterm's 6 x 13 font: the 640 x 480 frame shrunk to the 604 pixels there are.
    {"sixel_100x40_kernel", "sixel", 40, 100, {604, 524}, {}, {}, {604, 453}},
    {"sixel_100x40_text_area_answer", "sixel", 40, 100, {}, {604, 524}, {}, {604, 453}},
    {"sixel_100x40_cell_answer", "sixel", 40, 100, {}, {604, 524}, {6, 13}, {600, 450}},
    {"sixel_200x60_twice", "sixel", 60, 200, {1800, 1200}, {}, {}, {1280, 960}},
    {"sixel_200x60_cell_answer", "sixel", 60, 200, {}, {}, {9, 20}, {1280, 960}},
    // xterm -ti vt340 at 200 x 60 draws no sixel image beyond 1000 x 1000: once, not twice.
    {"sixel_200x60_xterm_limit", "sixel", 60, 200, {1804, 1144}, {}, {}, {640, 480}, {1000, 1000}},
    {"sixel_200x60_limit_allows_twice", "sixel", 60, 200, {1804, 1144}, {}, {}, {1280, 960}, {1280, 1000}},
    // A limit below the frame itself: braille art, as large as for symbols.
    {"sixel_200x60_limit_below_the_frame", "sixel", 60, 200, {1600, 1200}, {}, {}, {160, 48}, {600, 400}},
    // kitty's 10 x 20 cells in a 1000 x 800 window: 4:3 over 100 x 37.5 cells.
    {"kitty_100x40_kernel", "kitty", 40, 100, {1000, 800}, {}, {}, {100, 38}},
    {"kitty_200x60_cell_answer", "kitty", 60, 200, {}, {}, {9, 18}, {157, 59}},
    {"kitty_80x25_unknown", "kitty", 25, 80, {}, {}, {}, {64, 24}},
    // Braille art: widths a whole fraction of 640 dots (2 a cell).
    {"symbols_100x40_kernel", "symbols", 40, 100, {604, 524}, {}, {}, {80, 28}},
    {"symbols_200x60_kernel", "symbols", 60, 200, {1600, 1200}, {}, {}, {160, 48}},
    {"symbols_200x60_unknown", "symbols", 60, 200, {}, {}, {}, {160, 60}},
};

INSTANTIATE_TEST_SUITE_P(Windows, ImageSize, testing::ValuesIn(image_cases),
                         [](const testing::TestParamInfo<image_case>& p) { return p.param.name; });

// ---------------------------------------------------------------- Inside tmux

// tmux between the program and a terminal (the emulator), attached in it as
// a user's tmux is: what tmux passes on to that terminal.
class GraphThroughTmux : public testing::Test {
 protected:
  // The tmux server of the test ends with it (it may have ended already, with its last session).
  void TearDown() override {
    if (socket_.empty()) return;
    int status = std::system(("tmux -L " + socket_ + " kill-server >/dev/null 2>&1").c_str());
    static_cast<void>(status);
  }

  // The plot's keys typed at the program in a tmux of 100 x 30 with
  // passthrough allowed or not, in a terminal that shows kitty graphics or
  // not; what tmux sent the terminal while the graph showed.
  std::string show_graph_through_tmux(bool passthrough, bool kitty_outside) {
    const char* tmux = "/usr/bin/tmux";
    if (access(tmux, X_OK) != 0) return {};
    socket_ = "vertolan-kitty-" + std::to_string(getpid());
    std::string conf = ::testing::TempDir() + socket_ + ".conf";
    std::ofstream(conf) << "set -g status off\nset -g default-terminal tmux-256color\nset -g allow-passthrough "
                        << (passthrough ? "on" : "off") << "\n";
    // Started once tmux has settled in the terminal, as a user starts it: an
    // answer that reaches tmux 3.3a together with the terminal's answers to
    // tmux's own start-up queries can be lost.
    std::string command = std::string("sleep 0.5; env LANG=C.UTF-8 ") + VERTOLAN_BINARY + "; sleep 30";
    s = std::make_unique<emulator::session>(
        std::vector<std::string>{tmux, "-L", socket_, "-f", conf, "new-session", command},
        std::vector<std::string>{"TERM=xterm-256color", "LANG=C.UTF-8", "SHELL=/bin/sh", "PATH=/usr/bin:/bin"}, 30,
        100);
    s->shows_kitty_graphics = kitty_outside;
    EXPECT_TRUE(s->wait_until([&] { return s->screen.row_text(0).find("V E R T O L A N") != std::string::npos; }))
        << s->screen.row_text(0);
    s->settle();
    s->type("1sin(x)\r2x*x/4-3\r");
    EXPECT_TRUE(s->wait_until([&] { return s->screen.row_text(6).find("2) x*x/4-3") != std::string::npos; }));
    s->settle();
    std::size_t before = s->output.size();
    s->type("N");
    EXPECT_TRUE(s->wait_until([&] { return s->screen.row_text(0).find("V E R T O L A N") == std::string::npos; }));
    s->settle(300);
    std::remove(conf.c_str());
    return s->output.substr(before);
  }

  std::string socket_;
  std::unique_ptr<emulator::session> s;
};

int cells_holding(const emulator::terminal& t, std::uint32_t c) {
  int count = 0;
  for (int row = 0; row < 30; ++row)
    for (int column = 0; column < 100; ++column) count += t.cell(row, column).chars[0] == c;
  return count;
}

TEST_F(GraphThroughTmux, KittyOutsideWithPassthroughGetsTheImageAndItsPlaceholders) {
  std::string frame = show_graph_through_tmux(true, true);
  if (frame.empty() && s == nullptr) GTEST_SKIP() << "tmux is not installed";
  // tmux passes the kitty commands on unwrapped: a virtual placement of the framebuffer's PNG.
  std::string payload, first_control;
  for (std::size_t pos = 0; (pos = frame.find("\x1b_G", pos)) != std::string::npos;) {
    std::size_t semicolon = frame.find(';', pos), end = frame.find("\x1b\\", pos);
    if (first_control.empty()) first_control = frame.substr(pos + 3, semicolon - pos - 3);
    payload += frame.substr(semicolon + 1, end - semicolon - 1);
    pos = end;
  }
  ASSERT_NE(first_control.find("U=1"), std::string::npos) << "no virtual placement passed on: " << first_control;
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb = decode_png(unbase64(payload), width, height);
  ASSERT_EQ(width, 640);
  EXPECT_TRUE(same_pixels(rgb, headless().rgb, width, 0));
  // tmux keeps the placeholders as text: the terminal shows them over the
  // placement's cells, each row's first carrying its row's mark.
  std::pair<int, int> area = kitty_cells("," + first_control);
  EXPECT_EQ(cells_holding(s->screen, 0x10EEEE), area.first * area.second);
  const std::uint32_t marks[] = {0x0305, 0x030D, 0x030E};
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(s->screen.cell(row, 0).chars[0], 0x10EEEEu);
    EXPECT_EQ(s->screen.cell(row, 0).chars[1], marks[row]) << "row " << row;
  }
  EXPECT_EQ(s->screen.colour(0, 0, false, true), -1 - 70) << "the image's id as the foreground";
  EXPECT_EQ(braille_cells(s->screen), 0);
  // Back to text: the image deleted, the screen as it was.
  std::size_t before = s->output.size();
  s->type("\x1b");
  EXPECT_TRUE(s->wait_until([&] { return s->screen.row_text(0, 0, 80) == headless().text_after[0]; }));
  s->settle();
  EXPECT_NE(s->output.find("\x1b_Ga=d,d=I,i=70", before), std::string::npos) << "the image is not deleted";
  EXPECT_EQ(cells_holding(s->screen, 0x10EEEE), 0);
}

TEST_F(GraphThroughTmux, WithoutPassthroughOrKittyOutsideTheGraphIsBrailleArt) {
  for (auto [passthrough, kitty_outside] : {std::pair{false, true}, std::pair{true, false}}) {
    SCOPED_TRACE(std::string(passthrough ? "passthrough on" : "passthrough off") +
                 (kitty_outside ? ", kitty outside" : ", no kitty outside"));
    std::string frame = show_graph_through_tmux(passthrough, kitty_outside);
    if (frame.empty() && s == nullptr) GTEST_SKIP() << "tmux is not installed";
    EXPECT_EQ(frame.find("\x1b_G"), std::string::npos) << "kitty commands passed on";
    EXPECT_GE(braille_cells(s->screen), 64);
    EXPECT_EQ(cells_holding(s->screen, 0x10EEEE), 0);
    TearDown();
  }
}

}  // namespace
