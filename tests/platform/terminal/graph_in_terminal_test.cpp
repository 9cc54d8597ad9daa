// The graph view in a real terminal: vertolan in a pseudo-terminal in front
// of libvterm, each graphics protocol checked against the framebuffer of the
// headless run of the same keys, and the text screen back unchanged.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/image_decoding.h"
#include "emulator.h"
#include "platform/png_image.h"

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

std::vector<std::string> environment() { return {"TERM=xterm-256color", "COLORTERM=truecolor"}; }

class GraphInTerminal : public testing::Test {
 protected:
  // Runs the program with the options, types the plot's keys, and returns
  // what it wrote while the graph showed.
  std::string show_graph(std::vector<std::string> options, int rows = 25, int columns = 80) {
    std::vector<std::string> arguments = {VERTOLAN_BINARY};
    arguments.insert(arguments.end(), options.begin(), options.end());
    s = std::make_unique<emulator::session>(arguments, environment(), rows, columns);
    s->device_attributes = device_attributes;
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

TEST_F(GraphInTerminal, SixelFrameIsTheFramebuffer) {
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
  EXPECT_GE(braille_cells(s->screen), 64);
  s->type("\x1b");
  EXPECT_TRUE(s->wait_until([&] { return s->screen.row_text(0, 0, 80) == headless().text_after[0]; }));
  s->settle();
  for (int row = 0; row < 40; ++row) {
    std::string rest = s->screen.row_text(row, row < 25 ? 80 : 0, 120);
    EXPECT_EQ(rest.find_first_not_of(' '), std::string::npos) << "row " << row + 1;
  }
}

}  // namespace
