// The texts of --help, --version and the usage line of a wrong option. The
// options of --help are one table (command_help.cpp): a new option is one row
// there, the option's parsing in native/host.cpp, and for an option whose
// value is one of a few names, those names in the shell completions
// (packaging/vertolan.bash-completion and packaging/_vertolan).
#pragma once

#include <string>

namespace platform {

// The --help text in GNU's form: usage, what the program does, one entry a
// option (its description wrapped under it), the exit codes, and where to
// report bugs. Ends in a newline.
std::string help_text();

// The --version text: name and version, copyright, licences. Ends in a newline.
std::string version_text();

// What follows the message of a wrong option: the usage line and where to
// find more. Ends in a newline.
const char* usage_text();

}  // namespace platform
