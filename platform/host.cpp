// Options and the choice of backend.
#include "platform/host.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "platform/bgi.h"
#include "platform/headless/headless_backend.h"
#include "platform/program_exit.h"
#include "platform/screen_state.h"
#include "platform/version.h"
#include "platform/terminal/terminal_backend.h"
#if VERTOLAN_HAS_WINDOW
#include "platform/window/window_backend.h"
#endif

namespace platform {

namespace {

// Turns the command line into options and starts the backend they ask for. Calls go in two steps:
// parse_host_options reads and checks the arguments, then start_host sets the adapter and installs
// a headless, terminal or window backend. A key script takes precedence over the choice of
// display. Errors do not return to the caller: they print to stderr and exit the process.
constexpr const char* usage =
    "usage: vertolan [--adapter vga|ega|cga|mcga|hercules]\n"
    "                [--graphics auto|sixel|kitty|iterm2|symbols]\n"
    "                [--window | --terminal]\n"
    "                [--keys SCRIPT | --keys-file FILE] [--help] [--version]\n";

[[noreturn]] void usage_error(const std::string& message) {
  std::fprintf(stderr, "vertolan: %s\n%s", message.c_str(), usage);
  std::exit(EXIT_USAGE);
}

bool one_of(const std::string& value, std::initializer_list<const char*> allowed) {
  // Compares contents, not pointers, because value is a std::string.
  for (const char* a : allowed)
    if (value == a) return true;
  return false;
}

std::string read_keys_file(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) usage_error("cannot read key file " + path);
  std::string script;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    for (std::size_t i = 0; i < got; ++i)  // line breaks in a file are layout, not keys
      if (buffer[i] != '\n' && buffer[i] != '\r') script += buffer[i];
  // A read of 0 bytes means either the end or an error, and only the stream can tell which, so it
  // is asked before fclose.
  bool failed = std::ferror(file) != 0;  // a folder opens, but does not read
  std::fclose(file);
  if (failed) usage_error("cannot read key file " + path);
  return script;
}

// The value of option name: "--name=value" or "--name value".
bool take_option(const char* name, int argc, char** argv, int& i, std::string& value) {
  std::size_t n = std::strlen(name);
  // Matches only the beginning; the character after it decides. For --keys-file tested against
  // --keys, that character is '-', so the answer is false. With --keys= the value is empty but the
  // option counts as given.
  if (std::strncmp(argv[i], name, n) != 0) return false;
  if (argv[i][n] == '=') {
    value = argv[i] + n + 1;
    return true;
  }
  if (argv[i][n] != '\0') return false;
  if (i + 1 >= argc) usage_error(std::string("option ") + name + " needs a value");
  // Moves the caller's loop index on, so the value is not read as an option itself. It is taken
  // even if it begins with dashes.
  value = argv[++i];
  return true;
}

int adapter_code(const std::string& name) {
  if (name == "ega") return bgi::EGA;
  if (name == "cga") return bgi::CGA;
  if (name == "mcga") return bgi::MCGA;
  if (name == "hercules") return bgi::HERCMONO;
  // Covers "vga" and any other name; parse_host_options has already refused unknown ones.
  return bgi::VGA;
}

bool variable_set(const char* variable) {
  const char* value = std::getenv(variable);
  // A variable that is set but empty counts as not set.
  return value != nullptr && *value != '\0';
}

// Started from a desktop menu there is no terminal, but a display.
bool shows_window(const host_options& options) {
  // An explicit --window or --terminal wins over what the surroundings suggest.
  if (!options.display.empty()) return options.display == "window";
  // Both conditions are needed: with input from a pipe but no display variable, the terminal
  // backend is still chosen.
  return isatty(STDIN_FILENO) == 0 && (variable_set("WAYLAND_DISPLAY") || variable_set("DISPLAY"));
}

std::unique_ptr<backend> make_shown_backend(const host_options& options) {
  if (!shows_window(options)) return make_terminal_backend(options);
#if VERTOLAN_HAS_WINDOW
  return make_window_backend();
#else
  std::fputs("vertolan: this build has no window (SDL2 was missing)\n", stderr);
  // The null tells start_host to exit; the message is already out.
  return nullptr;
#endif
}

}  // namespace

host_options parse_host_options(int argc, char** argv) {
  host_options options;
  for (int i = 1; i < argc; ++i) {
    std::string value;
    std::string arg = argv[i];
    // Acts as soon as it is reached: a wrong option before it is still reported, while arguments
    // after it are not looked at.
    if (arg == "--help") {
      std::fputs(usage, stdout);
      std::exit(0);
    } else if (arg == "--version") {
      std::puts("vertolan " VERTOLAN_VERSION);
      std::exit(0);
    } else if (take_option("--adapter", argc, argv, i, value)) {
      if (!one_of(value, {"vga", "ega", "cga", "mcga", "hercules"}))
        usage_error("unknown adapter '" + value + "'");
      options.adapter = value;
    } else if (take_option("--graphics", argc, argv, i, value)) {
      if (!one_of(value, {"auto", "sixel", "kitty", "iterm2", "symbols"}))
        usage_error("unknown graphics mode '" + value + "'");
      options.graphics = value;
    } else if (arg == "--window" || arg == "--terminal") {
      // Dropping the two dashes gives the stored value, "window" or "terminal". Repeating the same
      // option is allowed; only the other one is an error.
      if (!options.display.empty() && options.display != arg.substr(2))
        usage_error("--window and --terminal exclude each other");
      options.display = arg.substr(2);
    } else if (take_option("--keys-file", argc, argv, i, value)) {
      options.headless = true;
      // The last script given wins, as --keys and --keys-file both replace the whole text.
      options.key_script = read_keys_file(value);
    } else if (take_option("--keys", argc, argv, i, value)) {
      options.headless = true;
      options.key_script = value;
    } else {
      usage_error("unknown option '" + arg + "'");
    }
  }
  return options;
}

void start_host(const host_options& options) {
  // Set for every backend, as detectgraph reports this value whichever one is installed.
  set_adapter(adapter_code(options.adapter));
  if (options.headless) {
    std::vector<script_step> steps;
    std::string error;
    // The script's syntax is checked only at this point, before any backend is installed, so a
    // malformed one ends the run without a key being played.
    if (!parse_key_script(options.key_script, steps, error)) usage_error("bad key script: " + error);
    install_backend(make_headless_backend(std::move(steps)));
    return;
  }
  std::unique_ptr<backend> shown = make_shown_backend(options);
  if (!shown) std::exit(EXIT_FAILED);
  install_backend(std::move(shown));
}

}  // namespace platform
