// Key scripts of headless runs: every character is the key that types it,
// <Name> a named key, <0xHHHH> a raw bioskey value and <snap PATH> a snapshot
// of the screen showing when the program next waits for a key.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct script_step {
  bool is_snapshot = false;
  int key = 0;          // bioskey value of a key step
  std::string path;     // file of a snapshot step (.txt, .cells or .png)
};

// Parses script into steps. Returns false with a one-line reason in error for
// an unknown name, an unclosed '<', a character without a code page 437 form
// or a snapshot path of another kind.
bool parse_key_script(std::string_view script, std::vector<script_step>& steps, std::string& error);

}  // namespace platform
