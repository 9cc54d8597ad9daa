// Fuzz target of the terminal's key decoder: arbitrary bytes arriving in
// arbitrary pieces at arbitrary times. Every key it delivers must be a 16-bit
// bioskey value, and once the input has been quiet long enough nothing may be
// held back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

// The input is a run of pieces: a control byte (its low four bits the piece's
// length, its high four bits the pause before it in steps of 10 ms), then the
// piece's bytes. An input of odd length is read as a Latin-1 terminal's
// (bytes beyond ASCII one character each), one of even length as UTF-8.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const platform::terminal_charset latin1 = platform::terminal_charset::named("ISO-8859-1");
  platform::key_decoder decoder;
  if (size % 2 == 1) decoder.read_high_bytes_as(latin1.typed());
  std::vector<int> keys;
  std::size_t at = 0;
  while (at < size) {
    std::uint8_t control = data[at++];
    std::size_t length = control & 15u;
    if (length > size - at) length = size - at;
    decoder.feed(std::string_view(reinterpret_cast<const char*>(data + at), length), (control >> 4) * 10, keys);
    at += length;
  }
  decoder.feed({}, platform::ESC_WAIT_MS + 1, keys);
  require(decoder.ms_until_timeout() == -1);
  for (int key : keys) require(key > 0 && key <= 0xFFFF);
  return 0;
}
