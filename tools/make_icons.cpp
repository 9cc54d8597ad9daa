// Writes the program's icon (platform/app_icon.h) at each of its sizes as
// DIR/icon-SIZE.png, 4-bit palette PNGs of the program's own encoder. Run by
// the build, and by the page's build for the page's icons.
//   make_icons DIR
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/app_icon.h"
#include "platform/file_output.h"
#include "platform/picture/png_image.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_icons DIR\n", stderr);
    return 64;
  }
  for (int size : platform::APP_ICON_SIZES) {
    const platform::picture icon = platform::app_icon(size);
    const std::string path = std::string(argv[1]) + "/icon-" + std::to_string(size) + ".png";
    if (!platform::write_file(path, platform::encode_png(icon.width, icon.height, icon.pixels))) {
      std::fprintf(stderr, "make_icons: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
      return 1;
    }
  }
  return 0;
}
