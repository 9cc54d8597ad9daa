// The ways out of the program.
#include "platform/program_exit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/cp437.h"

namespace platform {

void exit_program(int code) {
  if (backend* b = current_backend()) b->restore();
  std::fflush(stdout);
  std::exit(code);
}

void exit_with_message(const char* text, int code) {
  if (backend* b = current_backend()) b->restore();
  // Character by character, so that a message about memory needs none: the
  // UTF-8 form of one byte stays inside a small string.
  std::size_t length = std::strlen(text);
  while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r')) --length;
  for (std::size_t i = 0; i < length; ++i) {
    std::string utf8;
    cp437::append_utf8(utf8, static_cast<unsigned char>(text[i]));
    std::fputs(utf8.c_str(), stdout);
  }
  std::fputc('\n', stdout);
  std::fflush(stdout);
  std::exit(code);
}

}  // namespace platform
