// Options and the choice of backend.
#include "platform/host.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/bgi.h"
#include "platform/command_help.h"
#include "platform/headless/headless_backend.h"
#include "platform/messages.h"
#include "platform/program_exit.h"
#include "platform/screen_state.h"
#include "platform/picture/snapshot_png.h"
#include "platform/terminal/terminal_backend.h"
#include "platform/texts.h"
#if VERTOLAN_HAS_WINDOW
#include "platform/window/window_backend.h"
#endif

namespace platform {

namespace {

[[noreturn]] void usage_error(const std::string& message) {
  report_error(message);
  std::fputs(usage_text(), stderr);
  exit_program(EXIT_USAGE);
}

bool one_of(const std::string& value, std::initializer_list<const char*> allowed) {
  for (const char* a : allowed)
    if (value == a) return true;
  return false;
}

[[noreturn]] void unreadable_key_file(const std::string& path, int error) {
  usage_error("cannot read key file " + path + ": " + std::strerror(error));
}

// The first of byte c in [from, end), or end.
const char* find_byte(const char* from, const char* end, char c) {
  const void* found = std::memchr(from, c, static_cast<std::size_t>(end - from));
  return found != nullptr ? static_cast<const char*>(found) : end;
}

// Appends the bytes of a key file that are keys: line breaks in a file are
// layout. A key file may be tens of megabytes, so the runs between line
// breaks are found and copied whole, each kind of break looked for again
// only once it has been passed.
void append_keys(std::string& script, const char* bytes, std::size_t size) {
  const char* end = bytes + size;
  const char* newline = find_byte(bytes, end, '\n');
  const char* carriage_return = find_byte(bytes, end, '\r');
  while (bytes < end) {
    const char* stop = std::min(newline, carriage_return);
    script.append(bytes, stop);
    if (stop == end) break;
    bytes = stop + 1;
    if (newline == stop) newline = find_byte(bytes, end, '\n');
    if (carriage_return == stop) carriage_return = find_byte(bytes, end, '\r');
  }
}

// A key file's text. One that cannot be read (a folder opens, but does not
// read) or that goes on beyond MAX_SCRIPT_BYTES (/dev/zero, a runaway pipe)
// is refused with exit 64.
std::string read_keys_file(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) unreadable_key_file(path, errno);
  std::string script;
  struct stat info {};
  // A file's size is known: room for it at once, not by doubling.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
    script.reserve(std::min(static_cast<std::size_t>(info.st_size), MAX_SCRIPT_BYTES));
  std::size_t total = 0;
  static char buffer[1 << 16];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      int error = errno;
      ::close(fd);
      unreadable_key_file(path, error);
    }
    if (got == 0) break;
    total += static_cast<std::size_t>(got);
    if (total > MAX_SCRIPT_BYTES) {
      ::close(fd);
      usage_error("key file " + path + " is longer than " + std::to_string(MAX_SCRIPT_MIB) + " MiB");
    }
    append_keys(script, buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return script;
}

// --help and --version: a text that cannot be written (a full disk, a closed
// output) is an error, not a success.
[[noreturn]] void print_and_exit(const std::string& text) {
  bool ok = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  ok = std::fflush(stdout) == 0 && ok;
  if (!ok) {
    const int error = errno;  // before the message's allocations
    report_error(std::string("cannot write to standard output: ") + std::strerror(error));
    exit_program(EXIT_FAILED);
  }
  exit_program(EXIT_QUIT);
}

// The value of option name: "--name=value" or "--name value".
bool take_option(const char* name, int argc, char** argv, int& i, std::string& value) {
  std::size_t n = std::strlen(name);
  if (std::strncmp(argv[i], name, n) != 0) return false;
  if (argv[i][n] == '=') {
    value = argv[i] + n + 1;
    return true;
  }
  if (argv[i][n] != '\0') return false;
  if (i + 1 >= argc) usage_error(std::string("option ") + name + " needs a value");
  value = argv[++i];
  return true;
}

// The parsed script; a malformed one is refused before start-up.
key_script parse_script(const std::string& text) {
  key_script script;
  std::string error;
  if (!parse_key_script(text, script, error)) usage_error("bad key script: " + error);
  return script;
}

// The keys of a --type script: typed while the user watches, so a snapshot
// has no moment to be taken at and is refused.
std::vector<std::uint16_t> typed_keys(const std::string& text) {
  std::vector<std::uint16_t> keys;
  std::string error;
  switch (parse_typed_script(text, keys, error)) {
    case typed_script_fault::malformed: usage_error("bad key script: " + error);
    case typed_script_fault::has_snapshots: usage_error("bad key script: snapshots are for --keys, not --type");
    case typed_script_fault::none: break;
  }
  return keys;
}

// One of a pair of options that say the same thing two ways; none, or the
// script text (a file's read).
struct script_source {
  std::optional<std::string> text, file;
  bool given() const { return text || file; }
  std::string read() const { return text ? *text : read_keys_file(*file); }
};

void check_exclusions(const host_options& options, const script_source& keys, const script_source& typed,
                      bool scale_given) {
  if (keys.text && keys.file) usage_error("--keys and --keys-file exclude each other");
  if (typed.text && typed.file) usage_error("--type and --type-file exclude each other");
  // A headless run shows nothing: nothing to type into, no display to choose.
  if (keys.given() && typed.given()) usage_error("--keys and --type exclude each other");
  if (keys.given() && !options.display.empty())
    usage_error("--keys runs without a display: it excludes --" + options.display);
  // A script saves the sound with <snap NAME.wav> instead.
  if (keys.given() && options.sound) usage_error("--keys runs without a display: it excludes --sound");
  if (options.sound && options.display == "terminal") usage_error("--sound plays in the window: it excludes --terminal");
  // Only a key script writes the .png snapshots that --scale enlarges.
  if (scale_given && !keys.given()) usage_error("--scale enlarges the .png snapshots of --keys: it needs --keys");
}

// --scale: a whole number 1..8 in decimal digits, nothing else.
static_assert(MIN_PICTURE_SCALE >= 1 && MAX_PICTURE_SCALE <= 9, "the scale is one digit");
int picture_scale(const std::string& value) {
  const bool one_digit = value.size() == 1 && value[0] >= '0' + MIN_PICTURE_SCALE && value[0] <= '0' + MAX_PICTURE_SCALE;
  if (!one_digit)
    usage_error("scale '" + value + "' is not a whole number from " + std::to_string(MIN_PICTURE_SCALE) + " to " +
                std::to_string(MAX_PICTURE_SCALE));
  return value[0] - '0';
}

int adapter_code(const std::string& name) {
  if (name == "ega") return bgi::EGA;
  if (name == "cga") return bgi::CGA;
  if (name == "mcga") return bgi::MCGA;
  if (name == "hercules") return bgi::HERCMONO;
  return bgi::VGA;
}

bool variable_set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// Started from a desktop menu there is no terminal, but a display.
bool shows_window(const host_options& options) {
  if (!options.display.empty()) return options.display == "window";
  return isatty(STDIN_FILENO) == 0 && (variable_set("WAYLAND_DISPLAY") || variable_set("DISPLAY"));
}

std::unique_ptr<backend> make_shown_backend(const host_options& options) {
  if (!shows_window(options)) {
    if (options.sound) report_error(text_utf8(text_id::SOUND_IN_WINDOW_ONLY));
    return make_terminal_backend(options);
  }
#if VERTOLAN_HAS_WINDOW
  return make_window_backend(options.sound);
#else
  report_error(text_utf8(text_id::NO_WINDOW_IN_BUILD));
  return nullptr;
#endif
}

}  // namespace

host_options parse_host_options(int argc, char** argv) {
  host_options options;
  script_source keys, typed;
  bool scale_given = false;
  for (int i = 1; i < argc; ++i) {
    std::string value;
    std::string arg = argv[i];
    if (arg == "--help") {
      print_and_exit(help_text());
    } else if (arg == "--version") {
      print_and_exit(version_text());
    } else if (take_option("--adapter", argc, argv, i, value)) {
      if (!one_of(value, {"vga", "ega", "cga", "mcga", "hercules"}))
        usage_error("unknown adapter '" + value + "'");
      options.adapter = value;
    } else if (take_option("--graphics", argc, argv, i, value)) {
      if (!one_of(value, {"auto", "sixel", "kitty", "iterm2", "symbols"}))
        usage_error("unknown graphics mode '" + value + "'");
      options.graphics = value;
    } else if (take_option("--lang", argc, argv, i, value)) {
      language lang = language::FINNISH;
      if (!language_of_code(value, lang)) usage_error("unknown language '" + value + "' (fi, en or sv)");
      // At once: whatever fails from here on is told in that language.
      set_language(lang);
    } else if (take_option("--scale", argc, argv, i, value)) {
      options.png_scale = picture_scale(value);
      scale_given = true;
    } else if (arg == "--sound") {
      options.sound = true;
    } else if (arg == "--window" || arg == "--terminal") {
      if (!options.display.empty() && options.display != arg.substr(2))
        usage_error("--window and --terminal exclude each other");
      options.display = arg.substr(2);
    } else if (take_option("--keys-file", argc, argv, i, value)) {
      keys.file = value;
    } else if (take_option("--keys", argc, argv, i, value)) {
      keys.text = value;
    } else if (take_option("--type-file", argc, argv, i, value)) {
      typed.file = value;
    } else if (take_option("--type", argc, argv, i, value)) {
      typed.text = value;
    } else {
      usage_error("unknown option '" + arg + "'");
    }
  }
  check_exclusions(options, keys, typed, scale_given);
  options.headless = keys.given();
  if (keys.given()) options.script = parse_script(keys.read());
  if (typed.given()) options.typed = typed_keys(typed.read());
  return options;
}

void start_host(host_options options) {
  set_adapter(adapter_code(options.adapter));
  if (options.headless) {
    // A snapshot into a pipe whose reader has gone is a failed write (exit
    // 4), not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    install_backend(make_headless_backend(std::move(options.script), {}, options.png_scale));
    return;
  }
  std::unique_ptr<backend> shown = make_shown_backend(options);
  if (!shown) exit_program(EXIT_FAILED);
  install_backend(typing_first(std::move(shown), std::move(options.typed)));
}

}  // namespace platform
