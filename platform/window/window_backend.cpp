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

#include "platform/keys/text_keys.h"
#include "platform/messages.h"
#include "platform/picture/text_picture.h"
#include "platform/program_exit.h"
#include "platform/screen_state.h"
#include "platform/texts.h"
#include "platform/window/sdl_library.h"
#include "platform/window/window_keys.h"
#include "platform/window/window_sound.h"
#include "platform/window/window_startup.h"
#include "platform/window/window_view.h"

namespace platform {

namespace {

// Whether the text screen looks different in the two phases of the blink.
bool text_blinks() {
  if (framebuffer().graphics_showing) return false;
  const text_screen_state& screen = text_screen();
  int first = 0, last = 0;
  if (cursor_rows(screen.cursor_start, screen.cursor_end, first, last)) return true;
  for (std::size_t i = 1; i < screen.cells.size(); i += 2)
    if ((screen.cells[i] & conio::BLINK) != 0) return true;
  return false;
}

bool time_reached(Uint32 now, Uint32 when) { return static_cast<Sint32>(now - when) >= 0; }

// "cannot open a window on display :0: reason" (or without the display where
// the environment names none), in the language of the run.
std::string cannot_open(const std::string& reason) {
  std::string displays = display_names();
  if (displays.empty()) return text_utf8(text_id::WINDOW_NOT_OPENED, {reason});
  return text_utf8(text_id::WINDOW_NOT_OPENED_ON, {displays, reason});
}

bool driver_is(const char* name) {
  const char* driver = sdl().SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::string(driver) == name;
}

// The text SDL holds for the clipboard (or X11's primary selection) typed as
// keys. SDL gives an empty text for an empty clipboard and for a failure.
void append_pasted(bool primary_selection, std::deque<int>& keys) {
  auto take = primary_selection && sdl().SDL_GetPrimarySelectionText != nullptr ? sdl().SDL_GetPrimarySelectionText
                                                                                : sdl().SDL_GetClipboardText;
  char* text = take();
  if (text == nullptr) return;
  std::vector<int> typed = keys_of_paste(text).keys;
  sdl().SDL_free(text);
  keys.insert(keys.end(), typed.begin(), typed.end());
}

class window_backend final : public backend {
 public:
  explicit window_backend(bool sound) {
    if (sound) sound_ = std::make_unique<window_sound>();
  }

  // Only the graph waits for a key while graphics shows, and its one key
  // ends it: the sound plays through that wait and stops with the key.
  int wait_key() override {
    open_view();
    show_phase(true);  // the cursor shows at once after every key, and blinks from there
    // After the picture: opening a sound device can take a while.
    const bool graph_sounds = sound_ && framebuffer().graphics_showing;
    if (graph_sounds) sound_->start();
    while (keys_.empty()) wait_event();
    int key = keys_.front();
    keys_.pop_front();
    if (graph_sounds) sound_->stop();
    return key;
  }

  void restore() override {
    sound_.reset();
    view_.reset();
    sdl().SDL_Quit();
  }

 private:
  void open_view() {
    if (view_) return;
    int height = std::max(TEXT_PICTURE_HEIGHT, framebuffer().height);
    std::string error;
    {
      startup_guard guard(cannot_open(text_utf8(text_id::SDL_FAILED_OPENING)));
      view_ = window_view::open("VERTOLAN", TEXT_PICTURE_WIDTH, height, error);
    }
    if (!view_) {
      report_window_failure(cannot_open(error), true);
      exit_program(EXIT_FAILED);
    }
    sdl().SDL_StartTextInput();
  }

  // Shows the screen in one phase of the blink, the next phase due a phase on.
  void show_phase(bool lit) {
    blink_lit_ = lit;
    next_blink_ = sdl().SDL_GetTicks() + static_cast<Uint32>(BLINK_PHASE_MS);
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
      show_phase(!blink_lit_);
    } else {
      view_->show(shown_);  // a repaint, if the window asked for one
    }
  }

  void handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        if (wayland_connection_lost(view_->window())) {
          const char* name = std::getenv("WAYLAND_DISPLAY");
          report_error(text_utf8(text_id::WAYLAND_DISPLAY_GONE, {name != nullptr ? name : ""}));
          exit_program(EXIT_FAILED);
        }
        exit_program(EXIT_QUIT);  // the close button ends the program as P does
      case SDL_KEYDOWN:
        press(event.key.keysym, event.key.repeat != 0);
        return;  // the text a press sends comes next
      case SDL_TEXTINPUT:
        if (!text_of_press_taken_) {
          std::vector<int> typed = keys_of_text(event.text.text).keys;
          keys_.insert(keys_.end(), typed.begin(), typed.end());
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        // X11's middle button pastes the selection; elsewhere it means nothing here.
        if (event.button.button == SDL_BUTTON_MIDDLE && x11_) append_pasted(true, keys_);
        break;
      case SDL_WINDOWEVENT:
        window_event(event.window.event);
        break;
      default:
        break;
    }
    text_of_press_taken_ = false;
  }

  // A press the window takes as a key of its own types no text besides: the
  // text input that follows it at once is dropped.
  void press(const SDL_Keysym& keysym, bool repeated) {
    switch (command_of_press(keysym)) {
      case window_command::toggle_fullscreen:
        if (!repeated) view_->toggle_fullscreen();  // a held F11 switches once
        text_of_press_taken_ = true;
        return;
      case window_command::paste:
        append_pasted(false, keys_);
        text_of_press_taken_ = true;
        return;
      case window_command::none:
        break;
    }
    int key = key_of_press(keysym);
    if (key >= 0) keys_.push_back(key);
    text_of_press_taken_ = key >= 0;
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

  bool x11_ = driver_is("x11");   // SDL shows the window through X11
  std::unique_ptr<window_sound> sound_;  // none without --sound
  std::unique_ptr<window_view> view_;
  picture shown_;               // the picture last put up
  std::deque<int> keys_;        // keys that came and were not yet taken
  bool blink_lit_ = true;       // phase of the cursor's and characters' blink
  Uint32 next_blink_ = 0;       // SDL ticks of the next change of phase
  bool text_of_press_taken_ = false;  // the last event was a press that gave its own key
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

// Starts SDL's video on the desktop's display; false, with the reason said,
// where it does not start.
bool start_video() {
  // SDL_VIDEODRIVER in the environment still wins (the tests ask for "dummy").
  std::string drivers = display_drivers();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  bool driver_asked = asked != nullptr && *asked != '\0';
  if (drivers.empty() && !driver_asked) {
    report_window_failure(text_utf8(text_id::WINDOW_NOT_OPENED, {text_utf8(text_id::NO_DISPLAY)}), true);
    return false;
  }
  sdl().SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  const std::string driver_list = driver_asked ? std::string(asked) : drivers;
  if (driver_list.find("x11") != std::string::npos) forgive_late_x_wakeups();
  int started = 0;
  {
    startup_guard guard(cannot_open(text_utf8(text_id::SDL_FAILED_CONNECTING)));
    started = sdl().SDL_Init(SDL_INIT_VIDEO);
  }
  if (started != 0) {
    // SDL tried each driver named and found no display server answering.
    std::string reason = sdl().SDL_GetError();
    if (!driver_asked && reason.ends_with("not available"))
      reason = text_utf8(drivers == "x11"       ? text_id::NO_X_SERVER
                         : drivers == "wayland" ? text_id::NO_WAYLAND_COMPOSITOR
                                                : text_id::NO_DISPLAY_SERVER);
    report_window_failure(cannot_open(reason), true);
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<backend> make_window_backend(bool sound) {
  std::string error;
  if (load_sdl(error) == nullptr) {
    report_window_failure(text_utf8(text_id::WINDOW_NOT_OPENED, {text_utf8(text_id::NO_SDL, {error})}), false);
    return nullptr;
  }
  // Signals keep their usual meaning (SIGTERM ends the program), as SDL's own
  // handlers would turn them into a close of the window.
  sdl().SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (!start_video()) return nullptr;
  if (driver_is("x11")) {
    // The window's own pixels (X11's shared memory) rather than a GL texture:
    // only the changed band of the window is sent, and no GL stack is loaded
    // where it would render in software. Wayland has no such pixels: there
    // SDL's texture must carry them, or the window never shows.
    sdl().SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const char* display = std::getenv("DISPLAY");
    watch_x_display(display != nullptr ? display : "");
  }
  sdl().SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);  // no wake-ups for a moving pointer
  return std::make_unique<window_backend>(sound);
}

}  // namespace platform
