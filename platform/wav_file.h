// The RIFF WAVE form of a sound: the .wav snapshot.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// A complete .wav file of mono 16-bit PCM samples at rate samples a second.
std::vector<std::uint8_t> wav_file(const std::vector<std::int16_t>& samples, int rate);

}  // namespace platform
