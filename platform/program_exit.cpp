// The ways out of the program.
#include "platform/program_exit.h"

#include <cstdio>
#include <cstdlib>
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
  std::string line(text);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  std::string utf8 = cp437::to_utf8(line) + "\n";
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
  std::exit(code);
}

}  // namespace platform
