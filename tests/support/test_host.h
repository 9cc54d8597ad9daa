// Test support: a clean platform and program state, keys fed from a script,
// and views of the in-memory text screen.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace test_host {

// Thrown when the program waits for a key and the fed keys are used up.
struct keys_used_up : std::runtime_error {
  keys_used_up() : std::runtime_error("the test's keys are used up") {}
};

// Resets the text screen, the graphics kit, the global records and the
// formula engine's globals (its flags, the token reader's position and state,
// and the node allocation hook, which lets every allocation through) and the
// language (Finnish); no backend is installed.
void reset();

// Called at every key wait, before the key is handed over, with the number
// of keys taken so far; it can look at the screens as the user would see them.
using wait_observer = std::function<void(int keys_taken)>;

// Installs a backend that plays script (key script syntax, snapshots
// included), calls observer at each wait, and throws keys_used_up when the
// program waits for a key after the last one.
void feed_keys(const std::string& script, wait_observer observer = {});

// Runs start-up as the program does (VGA unless adapter says otherwise) with
// the main screen drawn.
void start_program(const std::string& adapter = "vga");

// Resets everything and enters graphics on adapter (a bgi driver code) the
// way start-up does, with the graphics screen showing.
void enter_graphics(int adapter);

// Character bytes (code page 437) of screen row (1-based), columns first..last.
std::string row_text(int row, int first = 1, int last = 80);
// The same as UTF-8.
std::string row_utf8(int row, int first = 1, int last = 80);
// Attribute of the cell at column, row (1-based screen coordinates).
int attribute_at(int column, int row);
char char_at(int column, int row);

}  // namespace test_host
