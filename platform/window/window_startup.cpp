// The start of the desktop window as a user meets it.
#include "platform/window/window_startup.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

#include "platform/messages.h"
#include "platform/program_exit.h"
#include "platform/texts.h"
#include "platform/window/sdl_library.h"

namespace platform {

namespace {

// ---------------------------------------------------------------- Quiet stderr

// Standard error as it was before a guard silenced it; -1 while none does.
int saved_stderr = -1;

void silence_stderr() {
  std::fflush(stderr);
  saved_stderr = ::dup(STDERR_FILENO);
  int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved_stderr < 0 || null < 0) {
    if (null >= 0) ::close(null);
    if (saved_stderr >= 0) ::close(saved_stderr);
    saved_stderr = -1;
    return;
  }
  ::dup2(null, STDERR_FILENO);
  ::close(null);
}

void restore_stderr() {
  if (saved_stderr < 0) return;
  std::fflush(stderr);
  ::dup2(saved_stderr, STDERR_FILENO);
  ::close(saved_stderr);
  saved_stderr = -1;
}

// ---------------------------------------------------------------- Crashes

constexpr int guarded_signals[] = {SIGSEGV, SIGBUS, SIGILL, SIGABRT};
struct sigaction previous_actions[std::size(guarded_signals)];

// The line a crash writes, ready before it: a signal handler may not allocate.
char crash_line[512];
std::size_t crash_line_size = 0;

void on_crash(int) {
  int fd = saved_stderr >= 0 ? saved_stderr : STDERR_FILENO;
  ssize_t written = ::write(fd, crash_line, crash_line_size);
  (void)written;  // nothing more can be done about a failed write here
  ::_exit(EXIT_FAILED);  // in a signal or Xlib handler: no way out but _exit is safe
}

// ---------------------------------------------------------------- A lost X display

char lost_display_line[512];
std::size_t lost_display_line_size = 0;

struct x_display;  // Xlib's Display, only passed along
using x_io_error_handler = int (*)(x_display*);
using set_x_io_error_handler = x_io_error_handler (*)(x_io_error_handler);

// Xlib's own handler would say "X connection to :0 broken" in words not the
// program's, and SDL's shutdown would then meet the broken connection again:
// the line is said once and the program ends at once.
int on_lost_x_display(x_display*) {
  std::fflush(stdout);
  // The display may go while SDL's start has stderr silenced.
  int fd = saved_stderr >= 0 ? saved_stderr : STDERR_FILENO;
  ssize_t written = ::write(fd, lost_display_line, lost_display_line_size);
  (void)written;
  ::_exit(EXIT_FAILED);  // in a signal or Xlib handler: no way out but _exit is safe
}

// ---------------------------------------------------------------- A wakeup too late

using x_error_handler = int (*)(Display*, XErrorEvent*);
x_error_handler previous_x_error_handler = nullptr;

// SDL wakes its own wait for events by sending an event to the window over a
// second connection. On a loaded machine one such wakeup can reach the server
// after the window is gone at the end, and its error comes back as SDL closes
// that connection, after SDL has put back the handler it found at its start:
// Xlib's default one would end a run that closed as it should with exit 1.
// Any other error goes on to the handler before this one (Xlib's).
int on_x_error(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return previous_x_error_handler != nullptr ? previous_x_error_handler(display, error) : 0;
}

void set_line(char (&line)[512], std::size_t& size, const std::string& message) {
  std::string text = "vertolan: " + escape_control_bytes(message) + "\n";
  size = std::min(text.size(), sizeof line);
  std::memcpy(line, text.data(), size);
}

}  // namespace

std::string display_names() {
  std::string names;
  for (const auto& [variable, kind] :
       {std::pair{"DISPLAY", text_id::DISPLAY_NAMED}, std::pair{"WAYLAND_DISPLAY", text_id::WAYLAND_DISPLAY_NAMED}}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    std::string name = text_utf8(kind, {escape_control_bytes(value)});
    names = names.empty() ? name : text_utf8(text_id::ONE_OR_OTHER, {names, name});
  }
  return names;
}

bool started_from_desktop(int input_fd, int error_fd) { return ::isatty(input_fd) == 0 && ::isatty(error_fd) == 0; }

void report_window_failure(const std::string& message, bool sdl_loaded) {
  report_error(message);
  if (!sdl_loaded || !started_from_desktop(STDIN_FILENO, STDERR_FILENO)) return;
  std::string text = "vertolan: " + escape_control_bytes(message);
  silence_stderr();
  sdl().SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "VERTOLAN", text.c_str(), nullptr);
  restore_stderr();
}

startup_guard::startup_guard(const std::string& crash_message) {
  set_line(crash_line, crash_line_size, crash_message);
  struct sigaction action {};
  action.sa_handler = on_crash;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(guarded_signals); ++i)
    sigaction(guarded_signals[i], &action, &previous_actions[i]);
  silence_stderr();
}

startup_guard::~startup_guard() {
  restore_stderr();
  for (std::size_t i = 0; i < std::size(guarded_signals); ++i)
    sigaction(guarded_signals[i], &previous_actions[i], nullptr);
}

void forgive_late_x_wakeups() {
  // Loaded here before SDL loads it, and kept: SDL then finds this handler at
  // its start and puts it back at its end. Where libX11 is missing, SDL's X11
  // driver cannot run either.
  static void* x11 = dlopen("libX11.so.6", RTLD_NOW);
  if (x11 == nullptr || previous_x_error_handler != nullptr) return;
  auto set_error_handler = reinterpret_cast<x_error_handler (*)(x_error_handler)>(dlsym(x11, "XSetErrorHandler"));
  if (set_error_handler != nullptr) previous_x_error_handler = set_error_handler(on_x_error);
}

void watch_x_display(const std::string& name) {
  set_line(lost_display_line, lost_display_line_size, text_utf8(text_id::DISPLAY_GONE, {name}));
  // SDL loaded libX11; the program does not link it.
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (x11 == nullptr) return;
  auto set_handler = reinterpret_cast<set_x_io_error_handler>(dlsym(x11, "XSetIOErrorHandler"));
  if (set_handler != nullptr) set_handler(on_lost_x_display);
  dlclose(x11);  // only drops the count taken here: SDL keeps the library
}

bool wayland_connection_lost(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (sdl().SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WAYLAND) return false;
  void* wayland = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD);
  if (wayland == nullptr) return false;
  auto get_error = reinterpret_cast<int (*)(wl_display*)>(dlsym(wayland, "wl_display_get_error"));
  bool lost = get_error != nullptr && get_error(info.info.wl.display) != 0;
  dlclose(wayland);  // only the count taken here
  return lost;
}

}  // namespace platform
