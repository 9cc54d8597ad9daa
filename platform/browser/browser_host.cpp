// The program's meeting with the browser: no options, the browser backend
// with the keys of the page's link.
#include "platform/bgi.h"
#include "platform/browser/browser_backend.h"
#include "platform/host.h"
#include "platform/screen_state.h"

namespace platform {

host_options parse_host_options(int, char**) { return {}; }

void start_host(host_options) {
  set_adapter(bgi::VGA);
  install_backend(typing_first(make_browser_backend(), page_start_keys()));
}

}  // namespace platform
