// The ways out of the program and its exit codes. Every way out gives the
// host back first (the installed backend's restore), so the program, the
// fault handler and the backends themselves all end the run through here.
#pragma once

namespace platform {

inline constexpr int EXIT_QUIT = 0;             // after P, and what ends the run as P does
inline constexpr int EXIT_FAILED = 1;           // start-up refused, a fatal floating-point fault, no terminal
inline constexpr int EXIT_NO_MEMORY = 2;        // too little memory at start-up
inline constexpr int EXIT_SCRIPT_ENDED = 3;     // the key script was used up
inline constexpr int EXIT_SNAPSHOT_FAILED = 4;  // a snapshot could not be written
inline constexpr int EXIT_USAGE = 64;           // bad option or key script

// Ends the program with code: gives the host back first.
[[noreturn]] void exit_program(int code);
// Gives the host back, writes text (code page 437, shown as UTF-8) with one
// newline to standard output, and ends the program with code.
[[noreturn]] void exit_with_message(const char* text, int code);

}  // namespace platform
