// The curves' sound (platform/sound_link.h) through SDL's audio, for the
// window's --sound.
#pragma once

#include <SDL.h>

namespace platform {

// Opens the sound device at the first start; where there is none, says why in
// one line on stderr, once, and stays silent from then on.
class window_sound {
 public:
  window_sound() = default;
  window_sound(const window_sound&) = delete;
  window_sound& operator=(const window_sound&) = delete;
  ~window_sound();

  // The graph has come up: its sound plays from the beginning.
  void start();
  // The graph has gone: silence at once.
  void stop();

 private:
  bool open(int rate);

  SDL_AudioDeviceID device_ = 0;  // 0: not open
  bool unavailable_ = false;      // the device could not be opened: said once
};

}  // namespace platform
