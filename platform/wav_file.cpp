// RIFF WAVE, little-endian whatever the host's order.
#include "platform/wav_file.h"

#include <string_view>

namespace platform {

namespace {

// Builds a whole sound file in memory: a 44-byte header whose sizes are worked out from the sample
// count before anything is written, then the samples, with all numbers going through put_le.
constexpr std::uint32_t HEADER_BYTES = 44;
constexpr std::uint16_t PCM = 1, CHANNELS = 1, BITS = 16;
constexpr std::uint16_t BLOCK_BYTES = CHANNELS * BITS / 8;

void put_text(std::vector<std::uint8_t>& out, std::string_view text) {
  for (char c : text) out.push_back(static_cast<std::uint8_t>(c));
}

// Shifting takes the low byte first on any host: 0x1234 in 2 bytes gives 0x34, 0x12.
void put_le(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> wav_file(const std::vector<std::int16_t>& samples, int rate) {
  const auto data_bytes = static_cast<std::uint32_t>(samples.size() * BLOCK_BYTES);
  const auto samples_per_second = static_cast<std::uint32_t>(rate);
  std::vector<std::uint8_t> out;
  out.reserve(HEADER_BYTES + data_bytes);
  put_text(out, "RIFF");
  // The RIFF size leaves out its own 8 bytes of tag and size: three samples give 36 + 6 = 42 in a
  // 50-byte file.
  put_le(out, HEADER_BYTES - 8 + data_bytes, 4);
  put_text(out, "WAVEfmt ");
  put_le(out, 16, 4);  // the size of the format chunk that follows
  put_le(out, PCM, 2);
  put_le(out, CHANNELS, 2);
  put_le(out, samples_per_second, 4);
  put_le(out, samples_per_second * BLOCK_BYTES, 4);
  put_le(out, BLOCK_BYTES, 2);
  put_le(out, BITS, 2);
  put_text(out, "data");
  put_le(out, data_bytes, 4);
  // Two bytes a sample keep the data even, so no pad byte follows; -2 goes out as 0xFE, 0xFF.
  for (std::int16_t sample : samples) put_le(out, static_cast<std::uint16_t>(sample), 2);
  return out;
}

}  // namespace platform
