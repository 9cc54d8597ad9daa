// Raw mode and signals.
//
// Everything the give-back needs is prepared while taking over and kept in
// one plain record, so that a signal handler can restore the terminal, and
// take it again after a stop, with nothing but async-signal-safe calls:
// write(), tcgetattr(), tcsetattr(), tcgetpgrp(), sigaction(), sigprocmask()
// and raise(). What must be drawn anew is told to the main loop through a
// pipe, never drawn in a handler.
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
#include <string>

#include "platform/terminal/inline_images.h"

namespace platform {

namespace {

// Signals whose default ends the process: the terminal is given back, then
// the signal takes its course as it would have without us. The real-time
// signals (which end the process too) are added at run time.
constexpr int ending_signals[] = {
    SIGTERM, SIGHUP,  SIGQUIT, SIGINT,  SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU,
    SIGXFSZ, SIGSYS,  SIGTRAP, SIGSEGV, SIGBUS,  SIGILL,  SIGABRT, SIGFPE,  SIGIO,     SIGPWR,  SIGSTKFLT,
};
// Signals that stop the process: the terminal is given back first.
constexpr int stop_signals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

constexpr char kitty_delete[] = "\x1b_Ga=d,d=A,q=2\x1b\\";
// Colours off, then the user's cursor style (record.cursor_style), cursor
// shown, main screen back.
constexpr char give_back_xterm_colours[] = "\x1b[0m";
constexpr char give_back_xterm_screen[] = "\x1b[?25h\x1b[?1049l";
// The terminal's default style, where it did not tell the user's own.
constexpr char default_cursor_style[] = "\x1b[0 q";
// The console may have no alternate screen: clear what the program drew.
constexpr char give_back_linux[] = "\x1b[0m\x1b[2J\x1b[H\x1b[?0c\x1b[?25h\x1b[?1049l";
constexpr char take_over_sequence[] = "\x1b[?1049h\x1b[0m\x1b[2J";

struct terminal_record {
  volatile std::sig_atomic_t taken;         // the terminal is ours to give back
  volatile std::sig_atomic_t suspended;     // given back for a stop, to be taken again
  volatile std::sig_atomic_t kitty_images;  // kitty images may be showing: 1 directly, 2 through tmux
  int input_fd, output_fd;
  bool linux_console;
  termios saved;                            // the modes as we found them
  int resize_pipe[2];                       // read end, write end
  char cursor_style[16];                    // DECSCUSR that gives the user's cursor style back
  char size_to_give_back[32];               // CSI 8 ; rows ; columns t, or empty
  char kitty_delete_through_tmux[64];       // the placeholders' image deleted, for tmux to pass on
  struct sigaction previous[NSIG];          // the actions before ours, by signal number
  bool exit_hook_registered;
};

terminal_record record = {0, 0, 0, -1, -1, false, {}, {-1, -1}, "\x1b[0 q", "", "", {}, false};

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

// Every signal we handle: each handler runs with all of them blocked, so
// none cuts another short.
sigset_t handled_signal_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : ending_signals) sigaddset(&set, s);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) sigaddset(&set, s);
  for (int s : stop_signals) sigaddset(&set, s);
  sigaddset(&set, SIGCONT);
  sigaddset(&set, SIGWINCH);
  return set;
}

// Wakes the main loop to measure the terminal and draw everything again.
void signal_redraw() {
  char byte = 1;
  if (::write(record.resize_pipe[1], &byte, 1) < 0) {}  // full pipe: a change is pending anyway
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

bool in_foreground() { return tcgetpgrp(record.input_fd) == getpgrp(); }

// After a stop: the terminal is ours again only once we are in front of it
// (a program continued in the background must leave the shell's screen be).
// The modes are saved afresh, as the user may have changed them meanwhile.
void take_again_if_in_foreground() {
  if (!record.suspended || !in_foreground()) return;
  tcgetattr(record.input_fd, &record.saved);
  set_raw_mode();
  write_all(record.output_fd, take_over_sequence, sizeof take_over_sequence - 1);
  record.suspended = 0;
  record.taken = 1;
  signal_redraw();
}

// Lets the default action of signal_number (blocked while its handler runs)
// happen now: the process stops here and goes on when continued. Where the
// kernel discards the stop (an orphaned process group), it goes on at once.
void stop_by_default(int signal_number) {
  struct sigaction by_default {}, ours {};
  by_default.sa_handler = SIG_DFL;
  sigaction(signal_number, &by_default, &ours);
  raise(signal_number);
  sigset_t just_this, before;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal_number);
  sigprocmask(SIG_UNBLOCK, &just_this, &before);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  sigaction(signal_number, &ours, nullptr);
}

void give_back(bool for_a_stop);

void on_ending_signal(int signal_number) {
  give_back(false);
  sigaction(signal_number, &record.previous[signal_number], nullptr);
  // Blocked until the handler returns, then the previous action (the default
  // one: end, or dump core) runs, as for a program that never caught it.
  raise(signal_number);
}

void on_stop_signal(int signal_number) {
  int saved_errno = errno;
  give_back(true);
  stop_by_default(signal_number);
  take_again_if_in_foreground();
  errno = saved_errno;
}

// Continued after a stop we did not see (SIGSTOP), or in front of the
// terminal again after one we did: whatever the shell did to the terminal
// meanwhile is undone and everything is drawn again.
void on_continue(int) {
  int saved_errno = errno;
  if (record.suspended) {
    take_again_if_in_foreground();
  } else if (record.taken && in_foreground()) {
    set_raw_mode();
    signal_redraw();
  }
  errno = saved_errno;
}

void on_resize(int) {
  int saved_errno = errno;
  signal_redraw();
  errno = saved_errno;
}

void install(int signal_number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_mask = handled_signal_set();
  action.sa_flags = flags;
  action.sa_handler = handler;
  sigaction(signal_number, nullptr, &record.previous[signal_number]);
  void (*before)(int) = record.previous[signal_number].sa_handler;
  if (before == SIG_IGN) return;  // nohup and the like keep theirs
  // The program's own floating-point handler resumes after the faults it
  // expects and ends the program through the host's way out itself.
  if (signal_number == SIGFPE && before != SIG_DFL) return;
  sigaction(signal_number, &action, nullptr);
}

void install_handlers() {
  for (int s : ending_signals) install(s, on_ending_signal, 0);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) install(s, on_ending_signal, 0);
  for (int s : stop_signals) install(s, on_stop_signal, SA_RESTART);
  install(SIGCONT, on_continue, SA_RESTART);
  install(SIGWINCH, on_resize, SA_RESTART);
}

bool open_resize_pipe() {
  if (record.resize_pipe[0] >= 0) return true;
  return pipe2(record.resize_pipe, O_NONBLOCK | O_CLOEXEC) == 0;
}

}  // namespace

bool take_over_terminal(int input_fd, int output_fd, bool linux_console, std::string_view before_screen) {
  if (record.taken || !isatty(input_fd) || tcgetattr(input_fd, &record.saved) != 0) return false;
  if (!open_resize_pipe()) return false;
  record.input_fd = input_fd;
  record.output_fd = output_fd;
  record.linux_console = linux_console;
  record.kitty_images = 0;
  std::string tmux_delete = kitty_placeholder_delete();
  if (tmux_delete.size() < sizeof record.kitty_delete_through_tmux)
    std::memcpy(record.kitty_delete_through_tmux, tmux_delete.c_str(), tmux_delete.size() + 1);
  record.suspended = 0;
  record.taken = 1;
  if (!record.exit_hook_registered) record.exit_hook_registered = std::atexit(give_back_terminal) == 0;
  install_handlers();
  set_raw_mode();
  write_to_terminal(before_screen);
  write_to_terminal(take_over_sequence);
  return true;
}

namespace {

void give_back(bool for_a_stop) {
  sigset_t blocked = handled_signal_set(), previous;
  sigprocmask(SIG_BLOCK, &blocked, &previous);  // a signal now must not cut the give-back short
  if (record.taken) {
    record.taken = 0;
    record.suspended = for_a_stop ? 1 : 0;
    if (record.kitty_images == 1) write_all(record.output_fd, kitty_delete, sizeof kitty_delete - 1);
    if (record.kitty_images == 2)
      write_all(record.output_fd, record.kitty_delete_through_tmux, std::strlen(record.kitty_delete_through_tmux));
    if (record.linux_console) {
      write_all(record.output_fd, give_back_linux, sizeof give_back_linux - 1);
    } else {
      write_all(record.output_fd, give_back_xterm_colours, sizeof give_back_xterm_colours - 1);
      write_all(record.output_fd, record.cursor_style, std::strlen(record.cursor_style));
      // The size the user had, while still on the alternate screen, so the
      // shell's screen comes back at its own size. A stop keeps the size ours.
      if (!for_a_stop) write_all(record.output_fd, record.size_to_give_back, std::strlen(record.size_to_give_back));
      write_all(record.output_fd, give_back_xterm_screen, sizeof give_back_xterm_screen - 1);
    }
    // Input not yet read (typed ahead, late answers to queries) is dropped
    // rather than left for the shell.
    tcsetattr(record.input_fd, TCSAFLUSH, &record.saved);
  } else if (!for_a_stop) {
    record.suspended = 0;  // stopped, then ended: nothing to take again
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace

void give_back_terminal() { give_back(false); }

bool terminal_suspended() { return record.suspended != 0; }

void stop_until_foreground() {
  if (record.suspended) raise(SIGTTOU);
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

void note_kitty_images(bool shown, bool through_tmux) { record.kitty_images = !shown ? 0 : through_tmux ? 2 : 1; }

void note_user_cursor_style(int style) {
  std::string sequence = style >= 0 && style <= 99 ? "\x1b[" + std::to_string(style) + " q" : default_cursor_style;
  sigset_t blocked = handled_signal_set(), previous;
  sigprocmask(SIG_BLOCK, &blocked, &previous);  // a give-back never sees half a sequence
  std::memcpy(record.cursor_style, sequence.c_str(), sequence.size() + 1);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void note_size_to_give_back(int rows, int columns) {
  std::string sequence = rows > 0 ? "\x1b[8;" + std::to_string(rows) + ';' + std::to_string(columns) + 't' : "";
  if (sequence.size() >= sizeof record.size_to_give_back) return;
  sigset_t blocked = handled_signal_set(), previous;
  sigprocmask(SIG_BLOCK, &blocked, &previous);  // a give-back never sees half a sequence
  std::memcpy(record.size_to_give_back, sequence.c_str(), sequence.size() + 1);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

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
