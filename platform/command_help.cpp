// The option table and the texts made of it.
#include "platform/command_help.h"

#include <string_view>

#include "platform/version.h"

namespace platform {

namespace {

// Builds the help, version and usage texts from constants. The help text sends the option table
// row by row through a two-column layout, between a fixed opening and the exit codes with the
// addresses. A row only describes an option: nothing here parses one, so the wording has to be
// kept in step with the parsing by hand.
struct option_help {
  const char* option;       // "--adapter=NAME": the option as typed, with its value's name
  const char* description;  // one line, or lines separated by '\n'
};

// One row an option, in the order --help shows them.
constexpr option_help options[] = {
    {"--adapter=NAME", "the adapter detection reports: vga (default, 640 x 480)\n"
                       "or ega (640 x 350); cga, mcga and hercules are refused"},
    {"--graphics=MODE", "how the terminal shows the graphics screen: auto\n"
                        "(default), sixel, kitty, iterm2 or symbols"},
    {"--window", "show the program in a desktop window"},
    {"--terminal", "show the program in the terminal it is started from"},
    {"--keys=SCRIPT", "run headless, the keys from SCRIPT, whose <snap PATH>\n"
                      "saves a .txt, .cells, .png, .svg or .wav snapshot"},
    {"--keys-file=FILE", "run headless, the keys from FILE (line breaks ignored)"},
    {"--type=SCRIPT", "in the terminal or window: type SCRIPT's keys first,\n"
                      "then the keyboard takes over"},
    {"--type-file=FILE", "the same, the keys from FILE"},
    {"--scale=N", ".png snapshots N times as large (1 to 8, default 1)"},
    {"--lang=LANG", "the language of the texts: fi (default, the original),\n"
                    "en or sv"},
    {"--sound", "in the window: play the curves as sound each time the\n"
                "graph shows"},
    {"--help", "display this help and exit"},
    {"--version", "output version information and exit"},
};

// The exit codes, as the manual page's EXIT STATUS gives them in full.
constexpr const char* exit_codes =
    "Exit status:\n"
    "  0  after P\n"
    "  1  no EGA or VGA, no graphics, no terminal or display, a fatal\n"
    "     floating-point fault, or a text that could not be written\n"
    "  2  too little memory\n"
    "  3  a key script used up while the program waited for a key\n"
    "  4  a snapshot that could not be written\n"
    " 64  a wrong option, or a key script or key file that cannot be used\n";

// Counted in characters from 0. Nothing wraps a long description, so the breaks written in the
// table must allow for these 24 columns.
constexpr std::size_t description_column = 24;

// Adds one row to text, a line of output for each line of the description. The option stands only
// on the first; the later ones have blanks in its place.
void append_option(std::string& text, const option_help& row) {
  std::string line = std::string("  ") + row.option;
  // A view, so that lines can be cut off its front while the table's row stays as it is.
  std::string_view description = row.description;
  // A long option takes a line of its own, its description starting below.
  if (line.size() + 2 > description_column) {
    text += line + "\n";
    line.clear();
  }
  for (;;) {
    // Pads to the column: "  --help" is 8 characters and gets 16 blanks. Resizing would cut a line
    // longer than 24, which the branch above rules out; an option of 20 characters is the longest
    // that still shares its line.
    line.resize(description_column, ' ');
    std::size_t end = description.find('\n');
    line += description.substr(0, end);
    text += line + "\n";
    // Must come before the removal below: npos + 1 wraps to 0, which would remove nothing and
    // repeat the last line for ever.
    if (end == std::string_view::npos) break;
    description.remove_prefix(end + 1);
    line.clear();
  }
}

}  // namespace

std::string help_text() {
  std::string text =
      "Usage: vertolan [OPTION]...\n"
      "Plot up to seven formulas in x, typed on an 80 x 25 text screen in\n"
      "Finnish: in the terminal, in a desktop window, or headless from a key\n"
      "script that saves the screens as pictures.\n"
      "\n";
  for (const option_help& row : options) append_option(text, row);
  text += "\n";
  text += exit_codes;
  text += "\n"
          "Full documentation: man vertolan\n"
          "Report bugs to: <" VERTOLAN_BUG_URL ">\n"
          "VERTOLAN home page: <" VERTOLAN_HOMEPAGE ">\n";
  return text;
}

std::string version_text() {
  // The macros must be string literals, as they are joined to their neighbours at compile time.
  return "vertolan " VERTOLAN_VERSION "\n"
         "Copyright (C) " VERTOLAN_COPYRIGHT_YEARS " The VERTOLAN developers\n"
         "License MIT: <https://opensource.org/licenses/MIT>; the text font,\n"
         "a Modified Version of Terminus Font, SIL Open Font License 1.1.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

const char* usage_text() {
  return "Usage: vertolan [OPTION]...\n"
         "Try 'vertolan --help' for more information.\n";
}

}  // namespace platform
