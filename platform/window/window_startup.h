// The start of the desktop window as a user meets it: every failure in the
// program's own one line, naming the display, also in a message box where no
// terminal shows standard error (a start from a desktop menu); no library's
// noise on the way; a crash inside SDL's start and a display that goes away
// both ending in a line of their own and exit 1, never in a silent process.
#pragma once

#include <SDL.h>

#include <string>

namespace platform {

// The displays the environment names, as a user knows them: "display :0",
// "Wayland display wayland-0", joined by " or "; empty when neither is set.
std::string display_names();

// Whether the program was started from a desktop menu rather than a shell:
// neither its input nor its error output (the descriptors given) is a
// terminal. A shell's `vertolan --window 2>log` is no such start.
bool started_from_desktop(int input_fd, int error_fd);

// Writes "vertolan: message" and a newline to standard error; when started
// from a desktop menu (started_from_desktop) and SDL is loaded (sdl_loaded),
// shows message in a message box too, where a display answers to show one.
void report_window_failure(const std::string& message, bool sdl_loaded);

// While one lives: what libraries write to standard error (libdecor's "No
// plugins found") is dropped, and a crash (SIGSEGV, SIGBUS, SIGILL, SIGABRT)
// ends the program with "vertolan: crash_message" on standard error and
// exit 1. One at a time.
class startup_guard {
 public:
  explicit startup_guard(const std::string& crash_message);
  ~startup_guard();
  startup_guard(const startup_guard&) = delete;
  startup_guard& operator=(const startup_guard&) = delete;
};

// Once SDL's X11 driver runs: the end of the connection to the X display
// (the server stopped or killed) ends the program with "vertolan: the
// display NAME has gone away" and exit 1, said once. Does nothing where
// libX11 is not loaded.
void watch_x_display(const std::string& name);

// Before SDL's start on an X display: a wakeup of SDL's own that reaches the
// server after the window is gone at the end (BadWindow of a SendEvent) is no
// error; every other X error is Xlib's as before. Loads libX11 where it is.
void forgive_late_x_wakeups();

// On Wayland, whether the connection to the compositor has broken: SDL then
// says only SDL_QUIT, as if the user had asked to end. False elsewhere.
bool wayland_connection_lost(SDL_Window* window);

}  // namespace platform
