// Key scripts, as headless runs and the page's links give them: every
// character is the key that types it, <Name> a named key, <0xHHHH> a raw
// bioskey value and <snap PATH> a snapshot of the screen showing when the
// program next waits for a key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The longest script, and the longest key file, that is taken (64 MiB), as
// messages name it.
inline constexpr std::size_t MAX_SCRIPT_MIB = 64;
inline constexpr std::size_t MAX_SCRIPT_BYTES = MAX_SCRIPT_MIB << 20;

// A parsed script, two bytes a key: the keys in order, and the snapshots kept
// aside, each with the number of keys taken before it is written.
struct key_script {
  struct snapshot {
    std::uint32_t before_key;  // written at the wait for keys[before_key]
    std::uint32_t path_start;  // its path within paths
    std::uint32_t path_size;
  };
  std::vector<std::uint16_t> keys;   // bioskey values
  std::vector<snapshot> snapshots;   // in script order
  std::string paths;                 // the snapshot paths, one after another

  // The file of snapshot s (.txt, .cells, .png or .svg).
  std::string_view path_of(const snapshot& s) const { return std::string_view(paths).substr(s.path_start, s.path_size); }
};

// Parses script into parsed (replacing what it held). Returns false with a
// one-line reason in error for an unknown name, an unclosed '<', a character
// without a code page 437 form, a snapshot path of another kind (each ending
// in its place, "at character N", N counting the script's characters from 1,
// also put in *fault_character where given) or a script longer than
// MAX_SCRIPT_BYTES.
bool parse_key_script(std::string_view script, key_script& parsed, std::string& error,
                      std::size_t* fault_character = nullptr);

// What keeps a script from being typed while the user watches (--type, a
// page's link): nothing, a fault of the script, or snapshots, which have no
// moment to be taken at there.
enum class typed_script_fault { none, malformed, has_snapshots };

// Parses a script to be typed while the user watches into keys (emptied
// unless the answer is none); for a malformed one, error (and
// *fault_character) say why and where as parse_key_script does.
typed_script_fault parse_typed_script(std::string_view script, std::vector<std::uint16_t>& keys, std::string& error,
                                      std::size_t* fault_character = nullptr);

}  // namespace platform
