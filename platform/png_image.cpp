// PNG images (placeholder until the encoder lands).
#include "platform/png_image.h"

#include <cstdio>

namespace platform {

const std::array<std::uint32_t, 16> ega_palette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

std::vector<std::uint8_t> encode_png(int, int, const std::vector<std::uint8_t>&) { return {}; }

std::vector<std::uint8_t> render_text_screen(const std::uint8_t*) {
  return std::vector<std::uint8_t>(640 * 400, 0);
}

bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace platform
