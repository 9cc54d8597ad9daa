// The ways out of the program: the same on every host, which ends the run its
// own way (backend::end).
#include "platform/program_exit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/cp437.h"

namespace platform {

namespace {

// Trailing line breaks are the message's own ending, not part of the line.
std::string_view one_line(const char* text) {
  std::size_t length = std::strlen(text);
  while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r')) --length;
  return {text, length};
}

// The end of a native run: the message on standard output as UTF-8, character
// by character, so that a message about memory needs none (the UTF-8 form of
// one byte stays inside a small string).
[[noreturn]] void end_process(int code, std::optional<std::string_view> message) {
  if (message) {
    for (char c : *message) {
      std::string utf8;
      cp437::append_utf8(utf8, static_cast<unsigned char>(c));
      std::fputs(utf8.c_str(), stdout);
    }
    std::fputc('\n', stdout);
  }
  std::fflush(stdout);
  std::exit(code);
}

[[noreturn]] void end_run(int code, std::optional<std::string_view> message) {
  if (backend* b = current_backend()) {
    b->restore();
    b->end(code, message);
  }
  end_process(code, message);
}

}  // namespace

void backend::end(int code, std::optional<std::string_view> message) { end_process(code, message); }

void exit_program(int code) { end_run(code, std::nullopt); }

void exit_with_message(const char* text, int code) { end_run(code, one_line(text)); }

}  // namespace platform
