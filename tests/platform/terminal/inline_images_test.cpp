// kitty and iTerm2 inline images: the protocols' framing, and payloads that
// decode back to the PNG of the framebuffer.
#include "platform/terminal/inline_images.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/image_decoding.h"

namespace {

using image_decoding::unbase64;

// Checks that PNG bytes wrapped for kitty, for tmux and for iTerm2 come out whole when the framing
// is taken off again. The payload comes from a fixed-seed generator that keeps bits 16 to 23 of
// each step, so runs are repeatable and the bytes need not be a real PNG. split_kitty cuts the
// commands into control and payload, unwrapped first removes the tmux layer where there is one,
// and the joined payloads must decode to the input.
std::vector<std::uint8_t> some_bytes(std::size_t n) {
  std::vector<std::uint8_t> bytes(n);
  std::uint32_t x = 12345;
  for (auto& b : bytes) {
    x = x * 1103515245 + 12345;
    b = static_cast<std::uint8_t>(x >> 16);
  }
  return bytes;
}

TEST(InlineImages, Base64OfTheStandardExamples) {
  // Lengths of 1, 2 and 3 bytes give two, one and no padding signs. The last case reaches the far
  // end of the alphabet: ff fe fd splits into the six-bit values 63, 63, 59 and 61, which are / /
  // 7 9.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"}, {"\xff\xfe\xfd", "//79"},
  };
  for (auto [plain, encoded] : cases) {
    std::string p(plain);
    EXPECT_EQ(platform::base64({p.begin(), p.end()}), encoded) << plain;
  }
}

struct kitty_chunk {
  std::string control, payload;
};

std::vector<kitty_chunk> split_kitty(const std::string& commands) {
  std::vector<kitty_chunk> chunks;
  std::size_t pos = 0;
  while (pos < commands.size()) {
    EXPECT_EQ(commands.compare(pos, 3, "\x1b_G"), 0) << "at " << pos;
    std::size_t end = commands.find("\x1b\\", pos);
    std::size_t semicolon = commands.find(';', pos);
    // No terminator, or a semicolon that belongs to a later command, ends the split with the
    // chunks found so far.
    if (end == std::string::npos || semicolon > end) break;
    chunks.push_back({commands.substr(pos + 3, semicolon - pos - 3), commands.substr(semicolon + 1, end - semicolon - 1)});
    pos = end + 2;
  }
  return chunks;
}

TEST(InlineImages, KittyChunksCarryThePngWhole) {
  // 3072 bytes become exactly 4096 base64 characters and fill one chunk; 3073 become 4100 and need
  // a second. 20000 give 26668 characters in seven chunks.
  for (std::size_t size : {std::size_t{100}, std::size_t{3072}, std::size_t{3073}, std::size_t{20000}}) {
    std::vector<std::uint8_t> png = some_bytes(size);
    std::vector<kitty_chunk> chunks = split_kitty(platform::kitty_image(png, {64, 24}));
    ASSERT_FALSE(chunks.empty());
    EXPECT_NE(chunks[0].control.find("a=T"), std::string::npos);
    EXPECT_NE(chunks[0].control.find("f=100"), std::string::npos);
    EXPECT_NE(chunks[0].control.find("c=64"), std::string::npos);
    EXPECT_NE(chunks[0].control.find("r=24"), std::string::npos);
    EXPECT_NE(chunks[0].control.find("C=1"), std::string::npos) << "the cursor stays";
    std::string payload;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
      EXPECT_LE(chunks[i].payload.size(), 4096u);
      bool last = i + 1 == chunks.size();
      EXPECT_NE(chunks[i].control.find(last ? "m=0" : "m=1"), std::string::npos) << "chunk " << i;
      EXPECT_NE(chunks[i].control.find("q=2"), std::string::npos) << "answers would arrive as input";
      if (i > 0) {
        EXPECT_EQ(chunks[i].control.find("a=T"), std::string::npos);
      }
      payload += chunks[i].payload;
    }
    // With at most 4096 characters in each chunk, this count is the fewest that can hold the
    // payload.
    EXPECT_EQ(chunks.size(), (payload.size() + 4095) / 4096);
    EXPECT_EQ(unbase64(payload), png) << size << " bytes";
  }
}

TEST(InlineImages, TmuxPassthroughDoublesEveryEsc) {
  EXPECT_EQ(platform::tmux_passthrough("\x1b_Ga=d\x1b\\"), "\x1bPtmux;\x1b\x1b_Ga=d\x1b\x1b\\\x1b\\");
  EXPECT_EQ(platform::tmux_passthrough("plain"), "\x1bPtmux;plain\x1b\\");
}

// What tmux passes on of a passthrough sequence: the sequences inside it.
std::string unwrapped(const std::string& bytes, std::string* rest = nullptr) {
  const std::string start = "\x1bPtmux;";
  std::string inside;
  std::size_t pos = 0;
  // Several wrappers in a row are joined into one string.
  while (bytes.compare(pos, start.size(), start) == 0) {
    pos += start.size();
    for (; pos < bytes.size(); ++pos) {
      if (bytes[pos] == '\x1b' && pos + 1 < bytes.size() && bytes[pos + 1] == '\x1b') {
        inside += bytes[++pos];
      } else if (bytes[pos] == '\x1b' && pos + 1 < bytes.size() && bytes[pos + 1] == '\\') {
        pos += 2;
        break;
      } else {
        inside += bytes[pos];
      }
    }
  }
  if (rest != nullptr) *rest = bytes.substr(pos);
  return inside;
}

std::string utf8(char32_t c) {
  std::string out;
  // Only the two-byte and four-byte forms are built, so ASCII and U+0800 to U+FFFF must not be
  // passed. U+0305 gives CC 85, and U+10EEEE gives F4 8E BB AE.
  if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  }
  return out + static_cast<char>(0x80 | (c & 0x3F));
}

TEST(InlineImages, PlaceholdersThroughTmuxCarryThePngAndFillTheArea) {
  struct AreaCase {
    platform::cell_area area, shown;
  };
  // The last area is expected back scaled by 100/120 in both directions: 160 columns become 133.
  const AreaCase cases[] = {{{64, 24}, {64, 24}}, {{3, 2}, {3, 2}}, {{160, 120}, {133, 100}}};
  for (const AreaCase& c : cases) {
    std::vector<std::uint8_t> png = some_bytes(9000);
    std::string text;
    std::vector<kitty_chunk> chunks = split_kitty(unwrapped(platform::kitty_placeholder_image(png, c.area), &text));
    ASSERT_FALSE(chunks.empty());
    // The id in i=70 has to match colour 70 below, because a placeholder cell names its image by
    // its foreground colour.
    for (const char* key : {"a=T", "U=1", "f=100", "q=2", "i=70"})
      EXPECT_NE(chunks[0].control.find(key), std::string::npos) << key;
    EXPECT_NE(chunks[0].control.find(",c=" + std::to_string(c.shown.columns)), std::string::npos);
    EXPECT_NE(chunks[0].control.find(",r=" + std::to_string(c.shown.rows)), std::string::npos);
    std::string payload;
    for (const kitty_chunk& chunk : chunks) payload += chunk.payload;
    EXPECT_EQ(unbase64(payload), png);
    // Each row: placed, its first cell marked with its row and column 0, the
    // rest plain placeholders, all in the image's colour.
    ASSERT_EQ(text.rfind("\x1b[0;38;5;70;48;5;16m", 0), 0u) << "the image's id as the foreground";
    const std::string placeholder = utf8(0x10EEEE);
    const char32_t marks[] = {0x0305, 0x030D, 0x030E};
    std::size_t pos = text.find('m') + 1;
    for (int row = 0; row < c.shown.rows; ++row) {
      if (row < 3) {
        std::string first = "\x1b[" + std::to_string(row + 1) + ";1H" + placeholder + utf8(marks[row]) + utf8(0x0305);
        EXPECT_EQ(text.substr(pos, first.size()), first) << "row " << row;
      }
      // Starts one past this row's own cursor move, so it finds the next row's move or, after the
      // last row, the final reset.
      std::size_t next = text.find("\x1b[", pos + 1);
      std::string cells = text.substr(pos, next - pos);
      std::size_t count = 0;
      for (std::size_t at = cells.find(placeholder); at != std::string::npos; at = cells.find(placeholder, at + 1)) ++count;
      EXPECT_EQ(count, static_cast<std::size_t>(c.shown.columns)) << "row " << row;
      pos = next;
    }
    EXPECT_EQ(text.substr(pos), "\x1b[0m");
  }
}

TEST(InlineImages, Iterm2SequenceNamesSizeAndCells) {
  std::vector<std::uint8_t> png = some_bytes(5000);
  std::string sequence = platform::iterm2_image(png, {53, 20});
  const std::string start = "\x1b]1337;File=inline=1;";
  ASSERT_EQ(sequence.compare(0, start.size(), start), 0);
  ASSERT_EQ(sequence.back(), '\x07');
  std::size_t colon = sequence.find(':');
  std::string arguments = sequence.substr(0, colon);
  // The size is that of the raw bytes, not of their longer base64 form.
  EXPECT_NE(arguments.find(";size=5000"), std::string::npos);
  EXPECT_NE(arguments.find(";width=53;"), std::string::npos);
  EXPECT_NE(arguments.find(";height=20;"), std::string::npos);
  // Leaves out the colon and the closing BEL, hence the 2.
  EXPECT_EQ(unbase64(sequence.substr(colon + 1, sequence.size() - colon - 2)), png);
}

}  // namespace
