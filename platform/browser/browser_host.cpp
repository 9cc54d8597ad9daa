// The program's meeting with the browser: the page's language as --lang, the
// browser backend with the keys of the page's link.
#include <string_view>

#include "platform/bgi.h"
#include "platform/browser/browser_backend.h"
#include "platform/host.h"
#include "platform/screen_state.h"
#include "platform/texts.h"

namespace platform {

// The page passes the language chosen on it as the command line would; it
// passes nothing else.
host_options parse_host_options(int argc, char** argv) {
  language lang = language::FINNISH;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string_view(argv[i]) == "--lang" && language_of_code(argv[i + 1], lang)) set_language(lang);
  return {};
}

void start_host(host_options) {
  set_adapter(bgi::VGA);
  install_backend(typing_first(make_browser_backend(), page_start_keys()));
}

}  // namespace platform
