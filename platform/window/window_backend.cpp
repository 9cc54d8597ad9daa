// The backend of the desktop window: each wait for a key puts up the screen in
// force, then sleeps in SDL's event wait until a key comes, waking only to
// blink the cursor (and blinking characters) while the text screen shows.
#include "platform/window/window_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/program_exit.h"
#include "platform/screen_state.h"
#include "platform/text_picture.h"
#include "platform/window/sdl_library.h"
#include "platform/window/window_keys.h"
#include "platform/window/window_view.h"

namespace platform {

namespace {

// Each phase of the blink, as the PC's text mode shows it: about twice a second.
constexpr Uint32 BLINK_PHASE_MS = 267;

// Whether the text screen looks different in the two phases of the blink.
bool text_blinks() {
  if (framebuffer().graphics_showing) return false;
  const text_screen_state& screen = text_screen();
  int first = 0, last = 0;
  if (cursor_rows(screen.cursor_start, screen.cursor_end, first, last)) return true;
  for (std::size_t i = 1; i < screen.cells.size(); i += 2)
    if ((screen.cells[i] & 0x80) != 0) return true;
  return false;
}

bool time_reached(Uint32 now, Uint32 when) { return static_cast<Sint32>(now - when) >= 0; }

class window_backend final : public backend {
 public:
  int wait_key() override {
    open_view();
    // The cursor shows at once after every key, and blinks from there.
    blink_lit_ = true;
    next_blink_ = sdl().SDL_GetTicks() + BLINK_PHASE_MS;
    redraw();
    while (keys_.empty()) wait_event();
    int key = keys_.front();
    keys_.pop_front();
    return key;
  }

  void restore() override {
    view_.reset();
    sdl().SDL_Quit();
  }

 private:
  void open_view() {
    if (view_) return;
    int height = std::max(TEXT_PICTURE_HEIGHT, framebuffer().height);
    std::string error;
    view_ = window_view::open("VERTOLAN", TEXT_PICTURE_WIDTH, height, error);
    if (!view_) {
      std::fprintf(stderr, "vertolan: cannot open a window: %s\n", error.c_str());
      exit_program(EXIT_FAILED);
    }
    sdl().SDL_StartTextInput();
  }

  void redraw() {
    shown_ = current_picture(blink_lit_);
    view_->show(shown_);
  }

  // Sleeps until an event or the next blink, and handles what came.
  void wait_event() {
    bool blinks = text_blinks();
    SDL_Event event;
    bool got = false;
    if (!blinks) {
      got = sdl().SDL_WaitEvent(&event) != 0;
    } else {
      Uint32 now = sdl().SDL_GetTicks();
      int wait = time_reached(now, next_blink_) ? 0 : static_cast<int>(next_blink_ - now);
      got = sdl().SDL_WaitEventTimeout(&event, wait) != 0;
    }
    while (got) {
      handle(event);
      got = sdl().SDL_PollEvent(&event) != 0;
    }
    if (blinks && time_reached(sdl().SDL_GetTicks(), next_blink_)) {
      blink_lit_ = !blink_lit_;
      next_blink_ = sdl().SDL_GetTicks() + BLINK_PHASE_MS;
      redraw();
    } else {
      view_->show(shown_);  // a repaint, if the window asked for one
    }
  }

  void handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        exit_program(EXIT_QUIT);  // the close button ends the program as P does
      case SDL_KEYDOWN: {
        int key = key_of_press(event.key.keysym);
        if (key >= 0) keys_.push_back(key);
        break;
      }
      case SDL_TEXTINPUT: {
        std::vector<int> typed;
        keys_of_text(event.text.text, typed);
        keys_.insert(keys_.end(), typed.begin(), typed.end());
        break;
      }
      case SDL_WINDOWEVENT:
        window_event(event.window.event);
        break;
      default:
        break;
    }
  }

  void window_event(Uint8 what) {
    switch (what) {
      case SDL_WINDOWEVENT_CLOSE:
        exit_program(EXIT_QUIT);  // the close button ends the program as P does
      case SDL_WINDOWEVENT_SHOWN: case SDL_WINDOWEVENT_EXPOSED: case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_MAXIMIZED: case SDL_WINDOWEVENT_RESTORED:
        view_->needs_repaint();
        break;
      default:
        break;
    }
  }

  std::unique_ptr<window_view> view_;
  picture shown_;               // the picture last put up
  std::deque<int> keys_;        // keys that came and were not yet taken
  bool blink_lit_ = true;       // phase of the cursor's and characters' blink
  Uint32 next_blink_ = 0;       // SDL ticks of the next change of phase
};

// SDL's drivers for the desktop's displays that are there, in SDL's own order;
// empty when there is none. (Left to itself, SDL would fall back on a driver
// that shows nothing, and the program would wait in a window nobody sees.)
std::string display_drivers() {
  std::string drivers;
  for (const auto& [variable, driver] : {std::pair{"DISPLAY", "x11"}, std::pair{"WAYLAND_DISPLAY", "wayland"}}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    if (!drivers.empty()) drivers += ',';
    drivers += driver;
  }
  return drivers;
}

}  // namespace

std::unique_ptr<backend> make_window_backend() {
  std::string error;
  if (load_sdl(error) == nullptr) {
    std::fprintf(stderr, "vertolan: cannot open a window: SDL2 is not there (%s)\n", error.c_str());
    return nullptr;
  }
  // Signals keep their usual meaning (SIGTERM ends the program), as SDL's own
  // handlers would turn them into a close of the window.
  sdl().SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The window's own pixels (X11's shared memory) rather than a GL texture: only
  // the changed band of the window is sent, and no GL stack is loaded where
  // it would render in software.
  sdl().SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // SDL_VIDEODRIVER in the environment still wins (the tests ask for "dummy").
  std::string drivers = display_drivers();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (drivers.empty() && (asked == nullptr || *asked == '\0')) {
    std::fputs("vertolan: cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)\n", stderr);
    return nullptr;
  }
  sdl().SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  if (sdl().SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "vertolan: cannot open a window: %s\n", sdl().SDL_GetError());
    return nullptr;
  }
  sdl().SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);  // no wake-ups for a moving pointer
  return std::make_unique<window_backend>();
}

}  // namespace platform
