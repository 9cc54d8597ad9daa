// Fuzz target of the key-script parser, which reads the page's links and the
// key files of headless runs: anyone's bytes. Every input either parses or
// fails with a short message; what it parses to holds together and takes
// room in proportion to the input (every key and snapshot costs at least a
// byte of script, every path byte one byte of it).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/keys/key_script.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

// The longest message: a fixed text (at most the 60 bytes of the snapshot
// kinds' one), a part of the script quoted at most 83 bytes long, and its
// place (" at character N", at most 22 bytes for a script of 64 MiB).
constexpr std::size_t LONGEST_ERROR = 60 + 83 + 22;

bool ends_in_a_snapshot_kind(std::string_view path) {
  for (std::string_view ext : {".txt", ".cells", ".png", ".svg", ".wav"})
    if (path.size() > ext.size() && path.substr(path.size() - ext.size()) == ext) return true;
  return false;
}

void check_parsed(const platform::key_script& parsed, std::size_t size) {
  require(parsed.keys.capacity() <= size);
  require(parsed.snapshots.capacity() * 12 <= size);  // "<snap a.txt>" is the shortest
  require(parsed.paths.size() <= size && parsed.paths.capacity() <= size + 15);  // 15: the string's own room
  std::uint32_t before = 0, path_end = 0;
  for (const auto& snapshot : parsed.snapshots) {
    require(snapshot.before_key >= before && snapshot.before_key <= parsed.keys.size());
    require(snapshot.path_start == path_end);  // one after another, nothing lost between
    path_end = snapshot.path_start + snapshot.path_size;
    require(path_end <= parsed.paths.size());
    require(ends_in_a_snapshot_kind(parsed.path_of(snapshot)));
    before = snapshot.before_key;
  }
  require(path_end == parsed.paths.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view script(reinterpret_cast<const char*>(data), size);
  platform::key_script parsed;
  std::string error;
  if (platform::parse_key_script(script, parsed, error)) {
    require(error.empty());
    check_parsed(parsed, size);
  } else {
    require(!error.empty() && error.size() <= LONGEST_ERROR);
  }
  // A second parse into the same record replaces what it held.
  platform::key_script again = parsed;
  std::string error_again;
  bool ok_again = platform::parse_key_script(script, again, error_again);
  require(ok_again == error.empty() && error_again == error);
  require(again.keys == parsed.keys && again.paths == parsed.paths &&
          again.snapshots.size() == parsed.snapshots.size());
  return 0;
}
