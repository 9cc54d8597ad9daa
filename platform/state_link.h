// The key script that re-creates the program's state (its formulas and its
// window) from a fresh start, as a host offers it to the user: the browser's
// link. The records live above platform/, so the program registers the routine
// that writes the script at start-up, and hosts ask for it through here.
#pragma once

#include <string>

namespace platform {

using state_script_writer = std::string (*)();

// Makes writer the routine behind state_script (none: no script).
void register_state_script(state_script_writer writer);

// The script that, typed at the main menu of a fresh start, brings the program
// to the state it has now; empty when no writer is registered.
std::string state_script();

}  // namespace platform
