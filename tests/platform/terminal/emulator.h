// Test support for the terminal backend: a terminal emulator (libvterm) that
// output can be fed to and read back cell by cell, and a pseudo-terminal
// session that runs the vertolan program in front of that emulator.
#pragma once

#include <fcntl.h>
#include <iconv.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"

namespace emulator {

// A terminal of rows x columns as libvterm keeps it, with the alternate
// screen, and what it would answer to queries collected in answers.
class terminal {
 public:
  terminal(int rows, int columns) : vt_(vterm_new(rows, columns)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);
    callbacks_.settermprop = &terminal::on_property;
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_reset(screen_, 1);
    vterm_output_set_callback(vt_, &terminal::on_output, this);
  }
  ~terminal() { vterm_free(vt_); }
  terminal(const terminal&) = delete;
  terminal& operator=(const terminal&) = delete;

  // Makes the terminal read its input in a single-byte set (as xterm -en
  // ISO-8859-1 does) instead of UTF-8: each byte 0x80 to 0xFF is turned into
  // the character of that set (U+FFFD where it has none) before libvterm reads it.
  void set_encoding(const std::string& codeset) {
    single_byte_ = true;
    iconv_t cd = iconv_open("UTF-8", codeset.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv does not know " + codeset);
    for (int b = 0x80; b < 0x100; ++b) {
      char in = static_cast<char>(b), out[8];
      char *from = &in, *to = out;
      std::size_t from_left = 1, to_left = sizeof out;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      bool ok = iconv(cd, &from, &from_left, &to, &to_left) != static_cast<std::size_t>(-1);
      high_bytes_[static_cast<std::size_t>(b - 0x80)] = ok ? std::string(out, sizeof out - to_left) : "\xef\xbf\xbd";
    }
    iconv_close(cd);
  }

  // libvterm takes a character cut between two writes for two broken ones:
  // the bytes of a character not yet complete wait for the next feed.
  void feed(std::string_view bytes) {
    if (single_byte_) {
      std::string utf8;
      for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x80) utf8 += c;
        else utf8 += high_bytes_[b - 0x80];
      }
      vterm_input_write(vt_, utf8.data(), utf8.size());
      return;
    }
    std::string all = held_ + std::string(bytes);
    std::size_t complete = complete_prefix(all);
    vterm_input_write(vt_, all.data(), complete);
    held_ = all.substr(complete);
  }
  void resize(int rows, int columns) { vterm_set_size(vt_, rows, columns); }
  VTerm* vt() const { return vt_; }
  int rows() const {
    int rows = 0, columns = 0;
    vterm_get_size(vt_, &rows, &columns);
    return rows;
  }

  // The terminal's own colours, as a user's theme sets them (cells not
  // coloured by the program show them).
  void set_default_colours(std::uint32_t foreground, std::uint32_t background) {
    VTermColor fg{}, bg{};
    vterm_color_rgb(&fg, (foreground >> 16) & 0xFF, (foreground >> 8) & 0xFF, foreground & 0xFF);
    vterm_color_rgb(&bg, (background >> 16) & 0xFF, (background >> 8) & 0xFF, background & 0xFF);
    vterm_state_set_default_colors(vterm_obtain_state(vt_), &fg, &bg);
  }

  VTermScreenCell cell(int row, int column) const {  // 0-based
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &c);
    return c;
  }

  // The characters of row (0-based), columns first to last - 1, as UTF-8.
  std::string row_text(int row, int first = 0, int last = -1) const {
    int rows = 0, columns = 0;
    vterm_get_size(vt_, &rows, &columns);
    if (last < 0) last = columns;
    std::string out;
    for (int column = first; column < last; ++column) append_utf8(out, cell(row, column).chars[0]);
    return out;
  }

  // Foreground or background of a cell as 0xRRGGBB (the emulator's palette
  // for indexed colours), or as -1 - index for an indexed colour when asked.
  long colour(int row, int column, bool background, bool as_index = false) const {
    VTermScreenCell c = cell(row, column);
    VTermColor col = background ? c.bg : c.fg;
    if (as_index) return VTERM_COLOR_IS_INDEXED(&col) ? -1 - col.indexed.idx : 0x1000000;
    vterm_screen_convert_color_to_rgb(screen_, &col);
    return (long{col.rgb.red} << 16) | (long{col.rgb.green} << 8) | col.rgb.blue;
  }

  VTermPos cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
  }

  bool altscreen = false;       // the alternate screen is showing
  bool cursor_visible = true;
  int cursor_shape = VTERM_PROP_CURSORSHAPE_BLOCK;
  bool cursor_blink = true;
  std::string answers;          // what the terminal sends back to the program

 private:
  // The length of bytes without a UTF-8 sequence cut short at its end.
  static std::size_t complete_prefix(const std::string& bytes) {
    std::size_t n = bytes.size();
    for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
      auto b = static_cast<unsigned char>(bytes[n - back]);
      if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
      std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
      return length > back ? n - back : n;
    }
    return n;
  }

  static void append_utf8(std::string& out, std::uint32_t c) {
    cp437::append_code_point(out, c == 0 ? U' ' : static_cast<char32_t>(c));
  }

  static int on_property(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<terminal*>(user);
    if (prop == VTERM_PROP_ALTSCREEN) self->altscreen = value->boolean;
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible = value->boolean;
    if (prop == VTERM_PROP_CURSORSHAPE) self->cursor_shape = value->number;
    if (prop == VTERM_PROP_CURSORBLINK) self->cursor_blink = value->boolean;
    return 1;
  }

  static void on_output(const char* bytes, std::size_t size, void* user) {
    static_cast<terminal*>(user)->answers.append(bytes, size);
  }

  VTerm* vt_;
  VTermScreen* screen_;
  std::string held_;  // the start of a character cut short by the last feed
  bool single_byte_ = false;                   // input is in a single-byte set, not UTF-8
  std::array<std::string, 128> high_bytes_{};  // the UTF-8 of its bytes 0x80 to 0xFF
  VTermScreenCallbacks callbacks_{};
};

// The numbers written as text on the terminal (runs of digits and minus
// signs, row by row), as the axes' labels of a cell graph show; colour_of
// gets each one's foreground, or -1 where its characters differ in colour.
inline std::vector<std::string> numbers_shown(const terminal& t, int rows, int columns,
                                              std::vector<long>* colour_of = nullptr) {
  std::vector<std::string> numbers;
  for (int row = 0; row < rows; ++row) {
    std::string run;
    long colour = 0;
    for (int column = 0; column <= columns; ++column) {
      std::uint32_t c = column < columns ? t.cell(row, column).chars[0] : 0;
      if ((c >= '0' && c <= '9') || c == '-') {
        long here = t.colour(row, column, false);
        colour = run.empty() || colour == here ? here : -1;
        run += static_cast<char>(c);
        continue;
      }
      if (run.empty()) continue;
      numbers.push_back(run);
      if (colour_of != nullptr) colour_of->push_back(colour);
      run.clear();
    }
  }
  return numbers;
}

// The program run in a pseudo-terminal whose other side is the emulator.
// How the program is started in the pseudo-terminal.
struct start_options {
  int pixel_width = 0, pixel_height = 0;  // the window's pixels as the kernel tells them; 0 unknown
  // Started as a shell starts a job: in a process group of its own in front
  // of the terminal, under a small shell that on the job's stop takes the
  // terminal back, prints "[1]+  Stopped" and continues the job when "fg" is typed.
  bool as_job = false;
  // The terminal's character set where it is not UTF-8 (an iconv name).
  std::string encoding;
};

class session {
 public:
  session(std::vector<std::string> arguments, std::vector<std::string> environment, int rows, int columns,
          std::string_view shown_before = {}, start_options options = {})
      : screen(rows, columns) {
    if (!options.encoding.empty()) screen.set_encoding(options.encoding);
    screen.feed(shown_before);
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
      if (const char* value = std::getenv(name); value != nullptr && !given(environment, name))
        environment.push_back(std::string(name) + "=" + value);
    winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns),
                 static_cast<unsigned short>(options.pixel_width), static_cast<unsigned short>(options.pixel_height)};
    // The pair is made before the child, so that modes_before is read before a
    // quick program has set its own. The slave kept open keeps the terminal
    // readable after the exit.
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
    tcgetattr(slave_, &modes_before);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      close(master_);
      if (login_tty(slave_) != 0) _exit(127);
      if (options.as_job) run_as_job(arguments, environment);
      run_child(arguments, environment);
    }
    if (options.as_job) find_job();
  }
  ~session() {
    if (job_ > 0) kill(-job_, SIGKILL);
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }
  session(const session&) = delete;
  session& operator=(const session&) = delete;

  // Passes the program's output to the emulator and its answers back, for
  // up to ms milliseconds or until the output pauses for quiet_ms.
  void pump(int ms, int quiet_ms = 50) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      send_answers();
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, quiet_ms) <= 0) return;
      char buffer[8192];
      ssize_t got = read(master_, buffer, sizeof buffer);
      if (got <= 0) return;
      output.append(buffer, static_cast<std::size_t>(got));
      feed_answering_window_reports(std::string_view(buffer, static_cast<std::size_t>(got)));
      send_answers();
    }
  }

  // Pumps until condition holds; false when it does not within timeout_ms.
  bool wait_until(const std::function<bool()>& condition, int timeout_ms = 10000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!condition()) {
      if (std::chrono::steady_clock::now() >= end) return false;
      pump(20, 20);
    }
    return true;
  }

  // Pumps until the output has been quiet for quiet_ms.
  void settle(int quiet_ms = 150) {
    std::size_t seen;
    do {
      seen = output.size();
      pump(5000, quiet_ms);
    } while (output.size() != seen);
  }

  // Types the pieces one after another, gap_ms apart (a slow or bursty link
  // between the keyboard and the program), passing the output on meanwhile.
  void type_paced(const std::vector<std::string>& pieces, const std::vector<int>& gaps_ms) {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      type(pieces[i]);
      auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(gaps_ms[i % gaps_ms.size()]);
      while (std::chrono::steady_clock::now() < next) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next - std::chrono::steady_clock::now());
        pump(static_cast<int>(left.count()) + 1, std::max(static_cast<int>(left.count()), 1));
      }
    }
  }

  void type(std::string_view bytes) {
    if (write(master_, bytes.data(), bytes.size()) < 0) throw std::runtime_error("write to the terminal failed");
  }

  void resize(int rows, int columns, int pixel_width = 0, int pixel_height = 0) {
    screen.resize(rows, columns);
    winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns),
                 static_cast<unsigned short>(pixel_width), static_cast<unsigned short>(pixel_height)};
    ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends SIGWINCH
  }

  // Sends the signal to the program (the job, when started as one).
  void signal(int number) { kill(job_ > 0 ? job_ : pid_, number); }

  // Closes the terminal under the program, as when its window is closed: the
  // program's reads and writes fail from then on. The wait status of its end,
  // or -1 when it runs on after timeout_ms.
  int hang_up(int timeout_ms = 10000) {
    close(master_);
    master_ = -1;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return status;
      }
      usleep(10000);
    }
    return -1;
  }

  // The wait status of the program's end; -1 when it runs on after timeout_ms.
  int wait_exit(int timeout_ms = 10000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        pump(200, 20);
        return status;
      }
      pump(20, 20);
    }
    return -1;
  }

  termios modes_now() const {
    termios modes{};
    tcgetattr(slave_, &modes);
    return modes;
  }

  // Bytes waiting in the terminal's input for a reader (what a shell would get).
  // Counted in non-canonical mode, as a line not yet ended does not count in canonical mode.
  int unread_input() const {
    termios modes = modes_now(), counting = modes;
    counting.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    tcsetattr(slave_, TCSANOW, &counting);
    int count = 0;
    ioctl(slave_, FIONREAD, &count);
    tcsetattr(slave_, TCSANOW, &modes);
    return count;
  }

  terminal screen;
  int answer_delay_ms = 0;        // how long the emulator takes to answer queries
  int text_area_answer[2] = {};   // width, height in pixels answered to CSI 14 t; none where 0
  int cell_answer[2] = {};        // width, height in pixels answered to CSI 16 t; none where 0
  int graphics_limit[2] = {};     // width, height of the largest sixel image, answered to XTSMGRAPHICS; none where 0
  bool honours_resize = false;    // the terminal takes the program's requests to resize it (xterm's window operations)
  bool shows_kitty_graphics = false;  // it answers kitty's query of image 31 with OK, as kitty does
  std::string device_attributes;  // its DA1 answer, where not libvterm's own
  std::string output;     // every byte the program wrote
  termios modes_before{}; // the terminal's modes before the program started

 private:
  void send_answers() {
    if (screen.answers.empty()) return;
    auto now = std::chrono::steady_clock::now();
    if (!answer_pending_) answer_since_ = now;
    answer_pending_ = true;
    if (now - answer_since_ < std::chrono::milliseconds(answer_delay_ms)) return;
    const std::string libvterm_da1 = "\x1b[?1;2c";
    std::size_t da1 = screen.answers.find(libvterm_da1);
    if (!device_attributes.empty() && da1 != std::string::npos)
      screen.answers.replace(da1, libvterm_da1.size(), device_attributes);
    type(screen.answers);
    screen.answers.clear();
    answer_pending_ = false;
  }

  static bool given(const std::vector<std::string>& environment, const char* name) {
    for (const std::string& e : environment)
      if (e.rfind(std::string(name) + "=", 0) == 0) return true;
    return false;
  }

  // Feeds output to the emulator, answering the window reports libvterm
  // does not know in their place among its own answers, and taking a
  // request to resize (CSI 8 ; rows ; columns t) where honours_resize is set.
  void feed_answering_window_reports(std::string_view bytes) {
    if (shows_kitty_graphics && bytes.find("\x1b_Gi=31,") != std::string_view::npos)
      screen.answers += "\x1b_Gi=31;OK\x1b\\";
    struct report {
      std::string_view query;
      const int* size;
      const char* head;   // the answer: head, height or width first, then the other, then tail
      bool width_first;
      const char* tail;
    };
    int rows_columns[2] = {};
    const report reports[] = {{"\x1b[14t", text_area_answer, "\x1b[4;", false, "t"},
                              {"\x1b[16t", cell_answer, "\x1b[6;", false, "t"},
                              {"\x1b[18t", rows_columns, "\x1b[8;", false, "t"},
                              {"\x1b[?2;1;0S", graphics_limit, "\x1b[?2;0;", true, "S"},
                              {"\x1b[8;", nullptr, nullptr, false, nullptr}};
    while (!bytes.empty()) {
      std::size_t first = bytes.size();
      const report* found = nullptr;
      for (const report& r : reports) {
        std::size_t at = bytes.find(r.query);
        if (at < first) first = at, found = &r;
      }
      if (found == nullptr) break;
      std::size_t end = first + found->query.size();
      if (found->size == nullptr) {  // a resize: its numbers and final byte follow
        end = bytes.find('t', end);
        if (end == std::string_view::npos) break;
        ++end;
      }
      screen.feed(bytes.substr(0, end));
      if (found->size == nullptr) {
        int rows = 0, columns = 0;
        std::string request(bytes.substr(first + 4, end - first - 5));
        if (honours_resize && std::sscanf(request.c_str(), "%d;%d", &rows, &columns) == 2 && rows > 0 && columns > 0)
          resize(rows, columns);
      } else {
        if (found->size == rows_columns) vterm_get_size(screen.vt(), &rows_columns[1], &rows_columns[0]);
        if (found->size[0] > 0) {
          int one = found->size[found->width_first ? 0 : 1], other = found->size[found->width_first ? 1 : 0];
          screen.answers += found->head + std::to_string(one) + ';' + std::to_string(other) + found->tail;
        }
      }
      bytes.remove_prefix(end);
    }
    screen.feed(bytes);
  }

  // The job's process group: the one in front of the terminal once it runs.
  void find_job() {
    for (int i = 0; i < 500; ++i) {
      pid_t front = tcgetpgrp(master_);
      if (front > 0 && front != pid_) {
        job_ = front;
        return;
      }
      usleep(4000);
    }
    throw std::runtime_error("the job never came to the front of the terminal");
  }

  // The small shell: runs the program as a job and ends as it ends.
  [[noreturn]] static void run_as_job(const std::vector<std::string>& arguments,
                                      const std::vector<std::string>& environment) {
    for (int s : {SIGTTOU, SIGTTIN, SIGTSTP}) ::signal(s, SIG_IGN);
    termios shell_modes{};
    tcgetattr(STDIN_FILENO, &shell_modes);
    pid_t job = fork();
    if (job == 0) {
      setpgid(0, 0);
      tcsetpgrp(STDIN_FILENO, getpid());
      for (int s : {SIGTTOU, SIGTTIN, SIGTSTP}) ::signal(s, SIG_DFL);
      run_child(arguments, environment);
    }
    setpgid(job, job);
    tcsetpgrp(STDIN_FILENO, job);
    for (;;) {
      int status = 0;
      if (waitpid(job, &status, WUNTRACED) < 0) _exit(126);
      if (WIFSTOPPED(status)) {
        tcsetpgrp(STDIN_FILENO, getpgrp());
        tcsetattr(STDIN_FILENO, TCSADRAIN, &shell_modes);
        const char stopped[] = "\r\n[1]+  Stopped\r\n$ ";
        if (write(STDOUT_FILENO, stopped, sizeof stopped - 1) < 0) _exit(126);
        wait_for_fg();
        tcsetpgrp(STDIN_FILENO, job);
        kill(-job, SIGCONT);
        continue;
      }
      if (WIFSIGNALED(status)) {
        ::signal(WTERMSIG(status), SIG_DFL);
        kill(getpid(), WTERMSIG(status));
      }
      _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 126);
    }
  }

  static void wait_for_fg() {
    std::string line;
    char c = 0;
    while (read(STDIN_FILENO, &c, 1) == 1) {
      if (c != '\n') {
        line += c;
        continue;
      }
      if (line == "fg") return;
      line.clear();
    }
    _exit(126);
  }

  [[noreturn]] static void run_child(const std::vector<std::string>& arguments,
                                     const std::vector<std::string>& environment) {
    std::vector<char*> argv, envp;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);  // a program ended by SIGQUIT leaves no core file
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }

  bool answer_pending_ = false;
  std::chrono::steady_clock::time_point answer_since_;
  pid_t pid_ = -1;
  pid_t job_ = -1;  // the program's process group when started as a job
  int master_ = -1, slave_ = -1;
  bool exited_ = false;
};

}  // namespace emulator
