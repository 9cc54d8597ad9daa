// The browser host: the screens drawn on the page's canvas, keys from the
// canvas's keyboard events, every wait for a key a return to the browser's
// event loop (Asyncify). The page itself (web/index.html and its modules in
// web/js/) holds the canvas, the link to the present formulas and the note
// shown at the end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace platform {

// A backend of the keys typed or pasted on the page. Keys at hand (and those
// typed first, see typing_first) are handed out at once, the screen shown
// only when none is left (and every 100 ms meanwhile, so a long script shows
// its progress).
std::unique_ptr<backend> make_browser_backend();

// The keys of the link the page was opened with (its #keys= script), or none:
// a script that does not parse, or that asks for snapshots, is refused with a
// note on the page and no key of it is typed.
std::vector<std::uint16_t> page_start_keys();

// Shows the last screen steady, and the end of the program under it (with
// message, UTF-8, when not empty) and a button to start again; then waits for
// ever, so nothing more runs.
[[noreturn]] void end_on_page(int code, const std::string& message);

}  // namespace platform
