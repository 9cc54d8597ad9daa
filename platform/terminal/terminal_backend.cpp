// The terminal backend (placeholder until it lands).
#include "platform/terminal/terminal_backend.h"

#include <cstdio>

namespace platform {

std::unique_ptr<backend> make_terminal_backend(const host_options&) {
  std::fputs("vertolan: the terminal is not supported yet; use --keys\n", stderr);
  return nullptr;
}

}  // namespace platform
