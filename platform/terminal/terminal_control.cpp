// Raw mode and signals.
//
// Everything the give-back needs is prepared while taking over and kept in
// one plain record, so that a signal handler can restore the terminal with
// nothing but write() and tcsetattr(), which are async-signal-safe.
#include "platform/terminal/terminal_control.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace platform {

namespace {

// Signals that end the program: the terminal is given back, then the signal
// takes its course as it would have without us.
constexpr int ending_signals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGINT, SIGSEGV, SIGBUS, SIGILL, SIGABRT};
constexpr int ending_signal_count = sizeof ending_signals / sizeof ending_signals[0];

constexpr char kitty_delete[] = "\x1b_Ga=d,d=A,q=2\x1b\\";
// Colours off, cursor style back to the user's own, cursor shown, main screen back.
constexpr char give_back_xterm[] = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?1049l";
// The console may have no alternate screen: clear what the program drew.
constexpr char give_back_linux[] = "\x1b[0m\x1b[2J\x1b[H\x1b[?0c\x1b[?25h\x1b[?1049l";
constexpr char take_over_sequence[] = "\x1b[?1049h\x1b[0m\x1b[2J";

struct terminal_record {
  volatile std::sig_atomic_t taken;         // the terminal is ours to give back
  volatile std::sig_atomic_t kitty_images;  // kitty images may be showing
  int input_fd, output_fd;
  bool linux_console;
  termios saved;                            // the modes as we found them
  int resize_pipe[2];                       // read end, write end
  struct sigaction previous[ending_signal_count];
  bool exit_hook_registered;
};

terminal_record record = {0, 0, -1, -1, false, {}, {-1, -1}, {}, false};

void write_all(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {  // someone made the terminal non-blocking: wait, do not spin
      pollfd writable = {fd, POLLOUT, 0};
      poll(&writable, 1, -1);
      continue;
    }
    if (n <= 0) return;  // the terminal is gone
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
}

void on_ending_signal(int signal_number) {
  give_back_terminal();
  for (int i = 0; i < ending_signal_count; ++i)
    if (ending_signals[i] == signal_number) sigaction(signal_number, &record.previous[i], nullptr);
  // Blocked until the handler returns, then the previous action (the default
  // one: end, or dump core) runs, as for a program that never caught it.
  raise(signal_number);
}

void on_resize(int) {
  int saved_errno = errno;
  char byte = 1;
  if (::write(record.resize_pipe[1], &byte, 1) < 0) {}  // full pipe: a change is pending anyway
  errno = saved_errno;
}

sigset_t ending_signal_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : ending_signals) sigaddset(&set, s);
  sigaddset(&set, SIGWINCH);
  return set;
}

void install_handlers() {
  struct sigaction action {};
  action.sa_mask = ending_signal_set();  // handlers never interrupt each other
  for (int i = 0; i < ending_signal_count; ++i) {
    sigaction(ending_signals[i], nullptr, &record.previous[i]);
    if (record.previous[i].sa_handler == SIG_IGN) continue;  // nohup and the like keep theirs
    action.sa_handler = on_ending_signal;
    sigaction(ending_signals[i], &action, nullptr);
  }
  action.sa_handler = on_resize;
  action.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &action, nullptr);
}

void set_raw_mode() {
  termios raw = record.saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cflag |= CS8;
  // Without ISIG, Ctrl-C, Ctrl-Z and Ctrl-\ are keys: the break key never ends the program.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(record.input_fd, TCSAFLUSH, &raw);
}

bool open_resize_pipe() {
  if (record.resize_pipe[0] >= 0) return true;
  return pipe2(record.resize_pipe, O_NONBLOCK | O_CLOEXEC) == 0;
}

}  // namespace

bool take_over_terminal(int input_fd, int output_fd, bool linux_console) {
  if (record.taken || !isatty(input_fd) || tcgetattr(input_fd, &record.saved) != 0) return false;
  if (!open_resize_pipe()) return false;
  record.input_fd = input_fd;
  record.output_fd = output_fd;
  record.linux_console = linux_console;
  record.kitty_images = 0;
  record.taken = 1;
  if (!record.exit_hook_registered) record.exit_hook_registered = std::atexit(give_back_terminal) == 0;
  install_handlers();
  set_raw_mode();
  write_to_terminal(take_over_sequence);
  return true;
}

void give_back_terminal() {
  sigset_t blocked = ending_signal_set(), previous;
  sigprocmask(SIG_BLOCK, &blocked, &previous);  // a signal now must not cut the give-back short
  if (record.taken) {
    record.taken = 0;
    if (record.kitty_images) write_all(record.output_fd, kitty_delete, sizeof kitty_delete - 1);
    const char* bytes = record.linux_console ? give_back_linux : give_back_xterm;
    write_all(record.output_fd, bytes, std::strlen(bytes));
    // Input not yet read (typed ahead, late answers to queries) is dropped
    // rather than left for the shell.
    tcsetattr(record.input_fd, TCSAFLUSH, &record.saved);
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

namespace {

long long monotonic_ms() {
  timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Steps through ESC [ ? digits-and-semicolons c; true at the final c.
bool answer_ends(int& state, char c) {
  if (c == '\x1b') state = 1;
  else if (state == 1 && c == '[') state = 2;
  else if (state == 2 && c == '?') state = 3;
  else if (state == 3 && c == 'c') return true;
  else if (state != 3 || !((c >= '0' && c <= '9') || c == ';')) state = 0;
  return false;
}

}  // namespace

void swallow_device_attributes(int ms) {
  long long deadline = monotonic_ms() + ms;
  int state = 0;
  for (long long left = ms; left > 0; left = deadline - monotonic_ms()) {
    pollfd fd = {record.input_fd, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left)) <= 0) continue;
    char buffer[256];
    ssize_t got = ::read(record.input_fd, buffer, sizeof buffer);
    if (got <= 0) return;
    for (ssize_t i = 0; i < got; ++i)
      if (answer_ends(state, buffer[i])) return;
  }
}

void note_kitty_images(bool shown) { record.kitty_images = shown ? 1 : 0; }

int resize_signal_fd() { return record.resize_pipe[0]; }

void clear_resize_signal() {
  char buffer[64];
  while (::read(record.resize_pipe[0], buffer, sizeof buffer) > 0) {}
}

terminal_size measure_terminal() {
  terminal_size size;
  winsize ws {};
  if (ioctl(record.output_fd, TIOCGWINSZ, &ws) != 0 && ioctl(record.input_fd, TIOCGWINSZ, &ws) != 0) return size;
  if (ws.ws_col > 0 && ws.ws_row > 0) {
    size.columns = ws.ws_col;
    size.rows = ws.ws_row;
    size.pixel_width = ws.ws_xpixel;
    size.pixel_height = ws.ws_ypixel;
  }
  return size;
}

void write_to_terminal(std::string_view bytes) { write_all(record.output_fd, bytes.data(), bytes.size()); }

}  // namespace platform
