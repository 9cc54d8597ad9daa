// kitty and iTerm2 inline images.
#include "platform/terminal/inline_images.h"

#include <algorithm>

namespace platform {

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t KITTY_CHUNK = 4096;  // the protocol's largest chunk of base64

}  // namespace

std::string base64(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) group |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) group |= bytes[i + 2];
    out += alphabet[(group >> 18) & 63];
    out += alphabet[(group >> 12) & 63];
    out += i + 1 < bytes.size() ? alphabet[(group >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? alphabet[group & 63] : '=';
  }
  return out;
}

namespace {

// The image the placeholders name, by their 256-colour foreground: beyond the
// palette's first 16, which tmux may send on as other colour forms.
constexpr int PLACEHOLDER_IMAGE = 70;

// kitty's marks of rows 0, 1, 2... (combining characters), in its order; the
// first also marks column 0. Cells after the first of a row take the next
// column of the same row from their left neighbour.
constexpr char32_t row_marks[] = {
    0x0305, 0x030D, 0x030E, 0x0310, 0x0312, 0x033D, 0x033E, 0x033F, 0x0346, 0x034A, 0x034B, 0x034C, 0x0350,
    0x0351, 0x0352, 0x0357, 0x035B, 0x0363, 0x0364, 0x0365, 0x0366, 0x0367, 0x0368, 0x0369, 0x036A, 0x036B,
    0x036C, 0x036D, 0x036E, 0x036F, 0x0483, 0x0484, 0x0485, 0x0486, 0x0487, 0x0592, 0x0593, 0x0594, 0x0595,
    0x0597, 0x0598, 0x0599, 0x059C, 0x059D, 0x059E, 0x059F, 0x05A0, 0x05A1, 0x05A8, 0x05A9, 0x05AB, 0x05AC,
    0x05AF, 0x05C4, 0x0610, 0x0611, 0x0612, 0x0613, 0x0614, 0x0615, 0x0616, 0x0617, 0x0657, 0x0658, 0x0659,
    0x065A, 0x065B, 0x065D, 0x065E, 0x06D6, 0x06D7, 0x06D8, 0x06D9, 0x06DA, 0x06DB, 0x06DC, 0x06DF, 0x06E0,
    0x06E1, 0x06E2, 0x06E4, 0x06E7, 0x06E8, 0x06EB, 0x06EC, 0x0730, 0x0732, 0x0733, 0x0735, 0x0736, 0x073A,
    0x073D, 0x073F, 0x0740, 0x0741, 0x0743, 0x0745, 0x0747, 0x0749, 0x074A,
};
constexpr int MARKED_ROWS = sizeof row_marks / sizeof row_marks[0];

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  }
  out += static_cast<char>(0x80 | (c & 0x3F));
}

// The kitty chunks of png under the first chunk's control keys.
std::string kitty_chunks(const std::vector<std::uint8_t>& png, std::string control, bool through_tmux) {
  std::string payload = base64(png);
  std::string out;
  std::size_t pos = 0;
  do {
    std::size_t size = std::min(KITTY_CHUNK, payload.size() - pos);
    bool more = pos + size < payload.size();
    std::string chunk = "\x1b_G" + control + (more ? ",m=1;" : ",m=0;");
    chunk.append(payload, pos, size);
    chunk += "\x1b\\";
    out += through_tmux ? tmux_passthrough(chunk) : chunk;
    pos += size;
    control = "q=2";  // later chunks carry only the chunk key and quiet
  } while (pos < payload.size());
  return out;
}

}  // namespace

std::string kitty_image(const std::vector<std::uint8_t>& png, cell_area area) {
  // Transmit and show a PNG (f=100) as image 1, replacing any earlier one,
  // scaled to columns x rows cells, cursor not moved (C=1), no answers (q=2).
  return kitty_chunks(png,
                      "a=T,f=100,i=1,q=2,C=1,c=" + std::to_string(area.columns) + ",r=" + std::to_string(area.rows),
                      false);
}

std::string tmux_passthrough(const std::string& sequence) {
  std::string out = "\x1bPtmux;";
  for (char c : sequence) {
    if (c == '\x1b') out += '\x1b';
    out += c;
  }
  return out + "\x1b\\";
}

std::string kitty_placeholder_image(const std::vector<std::uint8_t>& png, cell_area area) {
  if (area.rows > MARKED_ROWS) {  // fewer rows, the shape kept
    area.columns = std::max(area.columns * MARKED_ROWS / area.rows, 1);
    area.rows = MARKED_ROWS;
  }
  // Transmit and place virtually (U=1) as the placeholders' image, scaled to
  // the area, no answers.
  std::string out = kitty_chunks(png,
                                 "a=T,f=100,U=1,q=2,i=" + std::to_string(PLACEHOLDER_IMAGE) +
                                     ",c=" + std::to_string(area.columns) + ",r=" + std::to_string(area.rows),
                                 true);
  out += "\x1b[0;38;5;" + std::to_string(PLACEHOLDER_IMAGE) + ";48;5;16m";
  for (int row = 0; row < area.rows; ++row) {
    out += "\x1b[" + std::to_string(row + 1) + ";1H";
    append_utf8(out, 0x10EEEE);
    append_utf8(out, row_marks[row]);
    append_utf8(out, row_marks[0]);
    for (int column = 1; column < area.columns; ++column) append_utf8(out, 0x10EEEE);
  }
  return out + "\x1b[0m";
}

std::string kitty_placeholder_delete() {
  return tmux_passthrough("\x1b_Ga=d,d=I,i=" + std::to_string(PLACEHOLDER_IMAGE) + ",q=2\x1b\\");
}

std::string iterm2_image(const std::vector<std::uint8_t>& png, cell_area area) {
  return "\x1b]1337;File=inline=1;size=" + std::to_string(png.size()) +
         ";width=" + std::to_string(area.columns) + ";height=" + std::to_string(area.rows) +
         ";preserveAspectRatio=0;doNotMoveCursor=1:" + base64(png) + "\x07";
}

}  // namespace platform
