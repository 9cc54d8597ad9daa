// The program's meeting with the browser: no options, the browser backend
// with the keys of the page's link, and the ways out shown on the page.
#include <cstdlib>
#include <string>

#include "platform/backend.h"
#include "platform/bgi.h"
#include "platform/browser/browser_backend.h"
#include "platform/cp437.h"
#include "platform/host.h"
#include "platform/program_exit.h"
#include "platform/screen_state.h"

namespace platform {

host_options parse_host_options(int, char**) { return {}; }

void start_host(host_options) {
  set_adapter(bgi::VGA);
  install_backend(make_browser_backend(page_start_keys()));
}

void exit_program(int code) {
  if (backend* b = current_backend()) b->restore();
  end_on_page(code, "");
}

void exit_with_message(const char* text, int code) {
  if (backend* b = current_backend()) b->restore();
  std::string line(text);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  end_on_page(code, cp437::to_utf8(line));
}

}  // namespace platform
