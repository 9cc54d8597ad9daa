// The curves' sound queued whole on an SDL audio device, which plays it on
// SDL's own thread while the window waits for the key that ends the graph.
#include "platform/window/window_sound.h"

#include <string>

#include "platform/messages.h"
#include "platform/sound_link.h"
#include "platform/texts.h"
#include "platform/window/sdl_library.h"

namespace platform {

window_sound::~window_sound() {
  if (device_ != 0) sdl().SDL_CloseAudioDevice(device_);
}

bool window_sound::open(int rate) {
  if (sdl().SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    report_error(text_utf8(text_id::NO_SOUND, {sdl().SDL_GetError()}));
    return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = rate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;  // about 46 ms at 22050 Hz: a key silences it that soon
  // No changes allowed: SDL converts to what the device takes.
  device_ = sdl().SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device_ == 0) {
    report_error(text_utf8(text_id::NO_SOUND, {sdl().SDL_GetError()}));
    return false;
  }
  return true;
}

void window_sound::start() {
  if (unavailable_) return;
  const graph_sound sound = current_graph_sound();
  if (sound.samples.empty()) return;
  if (device_ == 0 && !open(sound.rate)) {
    unavailable_ = true;
    return;
  }
  sdl().SDL_ClearQueuedAudio(device_);
  const auto bytes = static_cast<Uint32>(sound.samples.size() * sizeof sound.samples[0]);
  if (sdl().SDL_QueueAudio(device_, sound.samples.data(), bytes) != 0) return;
  sdl().SDL_PauseAudioDevice(device_, 0);
}

void window_sound::stop() {
  if (device_ == 0) return;
  sdl().SDL_PauseAudioDevice(device_, 1);
  sdl().SDL_ClearQueuedAudio(device_);
}

}  // namespace platform
