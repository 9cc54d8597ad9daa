// The two facts about a terminal type that the terminfo database can tell
// and the backend needs: whether it can move the cursor at all, and whether
// its erases take the background colour. Read from the compiled entries
// themselves, as the rest of the terminal is driven by our own code.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct terminal_capabilities {
  bool described = false;         // an entry for the type was found and read
  bool cursor_addressing = true;  // cup: the cursor can be placed anywhere
  bool erase_fills = true;        // erases fill with the background colour (bce)
};

// The entry for term in the folders searched in order (each holding the
// usual x/xterm or 78/xterm layout); what is assumed where none is found or
// it cannot be read: a capable terminal.
terminal_capabilities read_capabilities(const std::string& term, const std::vector<std::string>& folders);

// The folders the C library's terminfo reader searches, from the
// environment ($TERMINFO, ~/.terminfo, $TERMINFO_DIRS) and the system's.
std::vector<std::string> terminfo_folders();

// What the backend makes of the terminal type term (TERM, possibly empty):
// "dumb" cannot address the cursor whatever its entry says; tmux fills
// erases with the background though its entry leaves bce out.
terminal_capabilities capabilities_of(const std::string& term);

}  // namespace platform
