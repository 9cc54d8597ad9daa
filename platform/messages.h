// Error messages on standard error. Whatever a message quotes from outside the
// program (the key script, a path, an option) shows its control bytes escaped,
// so that no file or argument can drive the user's terminal through a message.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// text with every control byte written as \xHH (lower-case hex): C0 and DEL,
// the C1 characters U+0080 to U+009F in their UTF-8 form, and every byte that
// is not part of a well-formed UTF-8 character. Other characters stay.
std::string escape_control_bytes(std::string_view text);

// Writes "vertolan: ", message with its control bytes escaped, and a newline
// to standard error.
void report_error(std::string_view message);

}  // namespace platform
