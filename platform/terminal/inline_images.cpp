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

std::string kitty_image(const std::vector<std::uint8_t>& png, cell_area area) {
  std::string payload = base64(png);
  std::string out;
  // Transmit and show a PNG (f=100) as image 1, replacing any earlier one,
  // scaled to columns x rows cells, cursor not moved (C=1), no answers (q=2).
  std::string control = "a=T,f=100,i=1,q=2,C=1,c=" + std::to_string(area.columns) +
                        ",r=" + std::to_string(area.rows);
  std::size_t pos = 0;
  do {
    std::size_t size = std::min(KITTY_CHUNK, payload.size() - pos);
    bool more = pos + size < payload.size();
    out += "\x1b_G" + control + (more ? ",m=1;" : ",m=0;");
    out.append(payload, pos, size);
    out += "\x1b\\";
    pos += size;
    control = "q=2";  // later chunks carry only the chunk key and quiet
  } while (pos < payload.size());
  return out;
}

std::string iterm2_image(const std::vector<std::uint8_t>& png, cell_area area) {
  return "\x1b]1337;File=inline=1;size=" + std::to_string(png.size()) +
         ";width=" + std::to_string(area.columns) + ";height=" + std::to_string(area.rows) +
         ";preserveAspectRatio=0;doNotMoveCursor=1:" + base64(png) + "\x07";
}

}  // namespace platform
