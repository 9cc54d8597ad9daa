// The backend of the user's terminal: each wait for a key first shows the
// screen in force (the text screen by its changes, the framebuffer as an
// image, or a notice when the window is too small), then reads and decodes
// the terminal's bytes until a key is complete. The terminal's size is
// measured when it is taken over and on every change, before anything is
// drawn; where the kernel does not know its pixels, the terminal is asked.
#include "platform/terminal/terminal_backend.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "platform/conio.h"
#include "platform/keys/keys.h"
#include "platform/messages.h"
#include "platform/program_exit.h"
#include "platform/screen_state.h"
#include "platform/terminal/charset.h"
#include "platform/terminal/graphics_choice.h"
#include "platform/terminal/graphics_frame.h"
#include "platform/terminal/image_layout.h"
#include "platform/terminal/inline_images.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/screen_writer.h"
#include "platform/terminal/terminal_control.h"
#include "platform/terminal/terminfo.h"
#include "platform/texts.h"

namespace platform {

namespace {

using steady = std::chrono::steady_clock;

constexpr int SCREEN_ROWS = conio::SCREEN_ROWS;
// How long the first graphics screen may wait for the DA1 answer, counted
// from start-up, when the environment did not tell the protocol.
constexpr std::chrono::milliseconds ANSWER_WAIT{100};
// Inside tmux, for the answer of the terminal around it, which goes two ways
// through tmux.
constexpr std::chrono::milliseconds TMUX_ANSWER_WAIT{300};
constexpr char DA1_QUERY[] = "\x1b[c";
// DECRQSS for DECSCUSR: the user's cursor style, to be given back at the end;
// XTSMGRAPHICS: the largest sixel image the terminal draws (xterm draws none
// beyond it, not even a part). xterm 379 answers the read of the sixel
// geometry only with its value parameter, 0, given.
constexpr char START_UP_QUERIES[] = "\x1bP$q q\x1b\\\x1b[?2;1;0S";
// The text area's and a cell's size in pixels. Terminals answer queries in
// order, so the DA1 answer after them says that every answer there was has come.
constexpr char PIXEL_QUERIES[] = "\x1b[14t\x1b[16t\x1b[c";
// The size in cells, read back after asking a terminal one row short to grow.
constexpr char SIZE_QUERIES[] = "\x1b[18t\x1b[c";

int milliseconds_between(steady::time_point from, steady::time_point to) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count());
}

class terminal_backend final : public backend {
 public:
  terminal_backend(const host_options& options, const graphics_environment& env, int input_fd,
                   int output_fd, colour_depth depth, cursor_dialect dialect, bool erase_fills,
                   const terminal_charset& charset)
      : input_fd_(input_fd),
        output_fd_(output_fd),
        linux_console_(dialect == cursor_dialect::linux_console),
        protocol_(choose_protocol(options.graphics, env)),
        tmux_(env.tmux),
        writer_(depth, dialect, charset),
        depth_(depth),
        erase_fills_(erase_fills),
        plain_art_(!charset.is_utf8()),
        charset_(charset) {
    if (!charset.is_utf8()) decoder_.read_high_bytes_as(charset.typed());
  }

  int wait_key() override {
    take_over();
    while (keys_.empty()) {
      present();
      read_input(decoder_.ms_until_timeout());
    }
    int key = keys_.front();
    keys_.pop_front();
    return key;
  }

  void restore() override {
    if (!taken_) return;
    // Answers still on their way would be typed into the shell.
    if (decoder_.answers().device_attributes_count < queries_asked_)
      swallow_device_attributes(std::max(milliseconds_between(steady::now(), answers_due_), 0));
    give_back_terminal();
  }

 private:
  // The terminal is taken over only when there is something to show, so a
  // start-up refusal leaves the screen as it was and prints below it.
  void take_over() {
    if (taken_) return;
    // Inside tmux, whether the terminal around it shows kitty graphics: the
    // query passed through answers only where tmux allows passthrough.
    std::string kitty_query;
    if (tmux_ && protocol_ == graphics_protocol::undecided) kitty_query = tmux_passthrough(KITTY_QUERY);
    if (!take_over_terminal(input_fd_, output_fd_, linux_console_, kitty_query)) {
      report_error(text_utf8(text_id::TERMINAL_NOT_SET_UP));
      exit_program(EXIT_FAILED);
    }
    taken_ = true;
    started_ = steady::now();
    last_feed_ = started_;
    // The cursor style and the sixel limit are asked in the round trip of the
    // other queries: a DA1 query always comes last, so that no late answer
    // reaches the shell. The Linux console reads ESC P as a palette change,
    // and has no styles to ask nor sixels.
    if (!linux_console_) write_to_terminal(START_UP_QUERIES);
    measure();
    if (!linux_console_) grow_if_one_row_short();
    if (queries_asked_ == 0) ask(DA1_QUERY);
  }

  // ------------------------------------------------------------ Size

  // The size in cells now, and everything drawn anew at the next showing;
  // the pixels asked for where the kernel does not have them.
  void measure() {
    size_ = measure_terminal();
    showing_ = showing::unknown;
    pixels_asked_ = size_.pixel_width <= 0 || size_.pixel_height <= 0;
    if (pixels_asked_) ask(PIXEL_QUERIES);
    bool grown_size = size_.rows == SCREEN_ROWS && size_.columns == grown_columns_;
    bool asked_size = size_.rows == SCREEN_ROWS - 1 && size_.columns == grown_columns_;
    if (growth_ == growth::asked && grown_size) {
      growth_ = growth::grown;  // ours: the user's size comes back at the end
    } else if (growth_ != growth::none && !grown_size && !asked_size) {
      growth_ = growth::none;  // the user chose another size since: it stays
      note_size_to_give_back(0, 0);
    }
  }

  // A terminal one row short of the screen (80 x 24, the default of most) is
  // asked to grow by that row (xterm with its window operations allowed,
  // VTE, macOS Terminal do), and its size read back.
  void grow_if_one_row_short() {
    if (size_.rows != SCREEN_ROWS - 1 || size_.columns < SMALLEST_COLUMNS) return;
    grown_columns_ = size_.columns;
    growth_ = growth::asked;
    // Noted now, not when the new row is seen: a terminal may answer before
    // its window has grown, and the program may end before the change
    // reaches it. Asking a terminal of that size for it again changes nothing.
    note_size_to_give_back(SCREEN_ROWS - 1, grown_columns_);
    write_to_terminal("\x1b[8;" + std::to_string(SCREEN_ROWS) + ';' + std::to_string(grown_columns_) + 't');
    ask(SIZE_QUERIES);
  }

  // Before the first showing after the request to grow: its answer, and
  // where the answer tells of the new row, the kernel's change of size, are
  // waited for (a short while at most), so that 24 rows never flash by.
  void wait_for_growth() {
    if (growth_ != growth::asked || growth_waited_) return;
    growth_waited_ = true;
    while (answers_pending()) read_input(std::max(milliseconds_between(steady::now(), answers_due_), 0));
    steady::time_point deadline = steady::now() + ANSWER_WAIT;
    while (growth_ == growth::asked && decoder_.answers().text_rows == SCREEN_ROWS && steady::now() < deadline)
      read_input(std::max(milliseconds_between(steady::now(), deadline), 0));
  }

  // Sends queries that end in a DA1 query, and notes by when their answers are due.
  void ask(const char* queries) {
    write_to_terminal(queries);
    ++queries_asked_;
    answers_due_ = steady::now() + ANSWER_WAIT;
  }

  bool answers_pending() const {
    return decoder_.answers().device_attributes_count < queries_asked_ && steady::now() < answers_due_;
  }

  // The size with its pixels, for placing an image: the answers to the pixel
  // queries are waited for (a short while at most); a cell's size times the
  // cells where the terminal told it, else its text area.
  terminal_size image_size() {
    while (pixels_asked_ && answers_pending())
      read_input(std::max(milliseconds_between(steady::now(), answers_due_), 0));
    terminal_size size = size_;
    if (!pixels_asked_) return size;
    const terminal_answers& a = decoder_.answers();
    if (a.cell_width > 0 && a.cell_height > 0) {  // no larger than the kernel's fields could say
      size.pixel_width = static_cast<int>(std::min(static_cast<long>(a.cell_width) * size.columns, 65535L));
      size.pixel_height = static_cast<int>(std::min(static_cast<long>(a.cell_height) * size.rows, 65535L));
    } else if (a.text_area_width > 0 && a.text_area_height > 0) {
      size.pixel_width = a.text_area_width;
      size.pixel_height = a.text_area_height;
    }
    return size;
  }

  bool too_small() const { return size_.columns < SMALLEST_COLUMNS || size_.rows < SMALLEST_ROWS; }

  // ------------------------------------------------------------ Showing

  void present() {
    if (terminal_suspended()) stop_until_foreground();
    if (terminal_suspended()) return;  // still in the background: the screen is the shell's
    wait_for_growth();
    std::string out;
    if (too_small()) {
      if (showing_ != showing::notice) {
        delete_images(out);
        append_size_notice(size_.columns, size_.rows, depth_, out, erase_fills_, charset_);
        showing_ = showing::notice;
      }
    } else if (framebuffer().graphics_showing) {
      present_graphics(out);
    } else {
      present_text(out);
    }
    if (!out.empty()) write_to_terminal(out);
    note_kitty_images(kitty_images_, placeholders_);
  }

  void delete_images(std::string& out) {
    if (kitty_images_) out += placeholders_ ? kitty_placeholder_delete() : KITTY_DELETE_IMAGES;
    kitty_images_ = false;
  }

  // The text screen by its changes, on a terminal made black first where it
  // showed anything else (the 80 x 25 cells are left to the writer then).
  void present_text(std::string& out) {
    const text_screen_state& screen = text_screen();
    writer_.show_rows(first_row_shown(screen, size_.rows), std::min(size_.rows, SCREEN_ROWS));
    if (showing_ != showing::text) {
      delete_images(out);
      append_black_terminal(size_.columns, size_.rows, depth_, out, true, erase_fills_);
      writer_.forget();
      showing_ = showing::text;
    }
    writer_.update(screen, out);
  }

  void present_graphics(std::string& out) {
    const framebuffer_state& frame = framebuffer();
    if (showing_ == showing::image && frame.pixels == image_pixels_) return;
    graphics_protocol protocol = decided_protocol();
    terminal_size size = image_size();
    pixel_size sixel_limit{0, 0};
    if (protocol == graphics_protocol::sixel) sixel_limit = largest_sixel_image();
    delete_images(out);
    append_black_terminal(size_.columns, size_.rows, depth_, out, false, erase_fills_);
    if (protocol == graphics_protocol::kitty || protocol == graphics_protocol::kitty_placeholders) {
      kitty_images_ = true;
      placeholders_ = protocol == graphics_protocol::kitty_placeholders;
      note_kitty_images(true, placeholders_);  // before the image goes out: a signal may come at any time
    }
    out += "\x1b[?25l\x1b[H" + graphics_frame(protocol, frame, size, depth_, plain_art_, sixel_limit);
    showing_ = showing::image;
    image_pixels_ = frame.pixels;
  }

  // The protocol, once the DA1 answer has come or its time is up; inside
  // tmux, once the outer terminal's answer to the kitty query has come or
  // its longer time is up (tmux answers DA1 itself, at once).
  graphics_protocol decided_protocol() {
    if (protocol_ != graphics_protocol::undecided) return protocol_;
    steady::time_point deadline = started_ + (tmux_ ? TMUX_ANSWER_WAIT : ANSWER_WAIT);
    auto answered = [&] { return tmux_ ? decoder_.answers().kitty_graphics : decoder_.answers().device_attributes; };
    do read_input(std::max(milliseconds_between(steady::now(), deadline), 0));
    while (!answered() && steady::now() < deadline);
    protocol_ = protocol_from_answer(decoder_.answers().sixel, decoder_.answers().kitty_graphics);
    return protocol_;
  }

  // The largest sixel image the terminal draws, once the start-up queries'
  // answers have come or their time is up; {0, 0} where it did not tell.
  pixel_size largest_sixel_image() {
    steady::time_point deadline = started_ + ANSWER_WAIT;
    while (decoder_.answers().device_attributes_count == 0 && steady::now() < deadline)
      read_input(std::max(milliseconds_between(steady::now(), deadline), 0));
    return {decoder_.answers().graphics_max_width, decoder_.answers().graphics_max_height};
  }

  // ------------------------------------------------------------ Reading

  // Waits at most timeout_ms (-1: as long as it takes) for bytes or a change
  // of the window size, and queues the keys the bytes complete.
  void read_input(int timeout_ms) {
    pollfd fds[2] = {{input_fd_, POLLIN, 0}, {resize_signal_fd(), POLLIN, 0}};
    int ready = poll(fds, 2, timeout_ms);
    if (ready > 0 && (fds[1].revents & POLLIN) != 0) {
      clear_resize_signal();
      measure();
    }
    char buffer[4096];
    ssize_t got = 0;
    if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      got = ::read(input_fd_, buffer, sizeof buffer);
      if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) terminal_gone();
    }
    feed(std::string_view(buffer, got > 0 ? static_cast<std::size_t>(got) : 0));
  }

  void feed(std::string_view bytes) {
    steady::time_point now = steady::now();
    std::vector<int> keys;
    decoder_.feed(bytes, milliseconds_between(last_feed_, now), keys);
    last_feed_ = now;
    if (!cursor_style_noted_ && decoder_.answers().cursor_style_answered) {
      note_user_cursor_style(decoder_.answers().cursor_style);
      cursor_style_noted_ = true;
    }
    if (!too_small()) {
      keys_.insert(keys_.end(), keys.begin(), keys.end());
      return;
    }
    // Keys typed while the notice shows could not be seen: dropped, all but
    // Ctrl-C, which ends the program as P does.
    for (int key : keys)
      if (key == ctrl_letter_key('c')) exit_program(EXIT_QUIT);
  }

  // The terminal hung up: end as the hang-up signal ends the program.
  [[noreturn]] static void terminal_gone() {
    std::raise(SIGHUP);
    std::_Exit(1);  // SIGHUP was ignored when the program started
  }

  int input_fd_;
  int output_fd_;
  bool linux_console_;
  bool taken_ = false;                             // raw mode and the alternate screen are ours
  graphics_protocol protocol_;                     // undecided until the DA1 answer
  bool tmux_;                                      // inside tmux
  steady::time_point started_ = steady::now();     // when the DA1 query went out
  steady::time_point last_feed_ = steady::now();   // when the decoder was last fed
  key_decoder decoder_;
  std::deque<int> keys_;                           // decoded, not yet taken
  screen_writer writer_;
  colour_depth depth_;
  bool erase_fills_;                               // erases in black make the terminal black
  bool plain_art_;                                 // no braille: the terminal's set is not Unicode
  terminal_charset charset_;                       // how the size notice's letters go out
  terminal_size size_;                             // in cells, and pixels where the kernel knows them
  bool pixels_asked_ = false;                      // the pixels are the terminal's answers to queries
  int queries_asked_ = 0;                          // queries sent that end in DA1
  bool cursor_style_noted_ = false;                // the user's cursor style is known to the give-back
  steady::time_point answers_due_;                 // when the last queries' answers are given up
  // What the terminal shows: unknown after a change of size or a stop.
  enum class showing { unknown, notice, image, text } showing_ = showing::unknown;
  bool kitty_images_ = false;                      // kitty holds images of ours
  bool placeholders_ = false;                      // ... shown by placeholders through tmux
  // The request to grow a terminal one row short: none made, made and not
  // (yet) honoured, or honoured (the old size is given back at the end).
  enum class growth { none, asked, grown } growth_ = growth::none;
  int grown_columns_ = 0;                          // the columns the request named
  bool growth_waited_ = false;                     // its answer was waited for once
  std::vector<std::uint8_t> image_pixels_;         // the framebuffer that image shows
};

}  // namespace

std::unique_ptr<backend> make_terminal_backend(const host_options& options) {
  if (!isatty(STDIN_FILENO)) {
    report_error(text_utf8(text_id::NOT_A_TERMINAL));
    return nullptr;
  }
  graphics_environment env = graphics_environment::of_process();
  terminal_capabilities caps = capabilities_of(env.term);
  if (!caps.cursor_addressing) {  // a full-screen program cannot run there: say so and leave it untouched
    report_error(text_utf8(text_id::TERMINAL_CANNOT_MOVE_CURSOR, {env.term}));
    return nullptr;
  }
  int output_fd = isatty(STDOUT_FILENO) ? STDOUT_FILENO : STDIN_FILENO;
  bool linux_console = env.term == "linux";
  colour_depth depth = colour_depth_from(std::getenv("TERM"), std::getenv("COLORTERM"));
  return std::make_unique<terminal_backend>(options, env, STDIN_FILENO, output_fd, depth,
                                            linux_console ? cursor_dialect::linux_console : cursor_dialect::decscusr,
                                            caps.erase_fills, terminal_charset::named(user_codeset()));
}

}  // namespace platform
