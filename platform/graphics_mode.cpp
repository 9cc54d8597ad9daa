// The graphics kit's detection, initialisation and mode switching.
#include <algorithm>
#include <cstdint>
#include <new>

#include "platform/bgi.h"
#include "platform/screen_state.h"

namespace platform {

// Keeps a graphics screen in memory behind the BGI calls. The platform half holds the framebuffer
// and the adapter to report, the bgi half the driver and mode state, and both work on the same
// frame. A caller registers the driver, then calls initgraph, which sizes the frame and shows it,
// and reads the outcome from graphresult. After that, restorecrtmode and setgraphmode switch
// between text and graphics without allocating the pixels again.
static framebuffer_state frame;
static int adapter = bgi::VGA;

framebuffer_state& framebuffer() { return frame; }

void set_adapter(int driver) { adapter = driver; }

#ifdef VERTOLAN_TEST_HOOKS
static bool registration_fails = false;
static bool init_fails = false;

void set_graphics_failures(bool registration, bool init) {
  registration_fails = registration;
  init_fails = init;
}
#else
constexpr bool registration_fails = false;
constexpr bool init_fails = false;
#endif

}  // namespace platform

namespace bgi {

char EGAVGA_driver_far[] = "EGAVGA";

static int last_result = grOk;
static bool initialised = false;
static bool driver_registered = false;

void detectgraph(int* driver, int* mode) {
  *driver = platform::adapter;
  *mode = platform::adapter == EGA ? EGAHI : platform::adapter == VGA ? VGAHI : 0;
}

int registerfarbgidriver(void* driver) {
  // The driver is recognised by its address, so a copy of the same text elsewhere is refused.
  if (platform::registration_fails || driver != EGAVGA_driver_far) return grInvalidDriver;
  driver_registered = true;
  return EGA;
}

// False when no memory is left for the pixels.
static bool set_size_for(int driver) {
  platform::frame.width = 640;
  platform::frame.height = driver == EGA ? 350 : 480;
  try {
    platform::frame.pixels.assign(
        static_cast<std::size_t>(platform::frame.width) * platform::frame.height, 0);
    // Inside the try as well, so that texts of an earlier mode go only once the pixels have their
    // room.
    platform::frame.texts.clear();
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void initgraph(int* driver, int* mode, const char*) {
  // Detection passes other adapters on unchanged with mode 0, and they are turned down here: CGA,
  // for example, ends in grNotDetected even with the driver registered.
  if (platform::init_fails || !driver_registered || (*driver != EGA && *driver != VGA)) {
    last_result = grNotDetected;
    return;
  }
  *mode = *driver == EGA ? EGAHI : VGAHI;
  if (!set_size_for(*driver)) {
    last_result = grNoLoadMem;
    return;
  }
  // Must come before setgraphmode, which does nothing while this is false.
  initialised = true;
  setgraphmode(*mode);
  last_result = grOk;
}

int graphresult() {
  int result = last_result;
  // Reading the result clears it, so a second call in a row gives grOk; callers that need it twice
  // must keep it.
  last_result = grOk;
  return result;
}

int getmaxx() { return platform::frame.width - 1; }
int getmaxy() { return platform::frame.height - 1; }

// The mode number is ignored, since the size was fixed by initgraph. Each call starts with an
// empty picture.
void setgraphmode(int) {
  if (!initialised) return;
  platform::frame.graphics_showing = true;
  std::fill(platform::frame.pixels.begin(), platform::frame.pixels.end(), 0);
  platform::frame.texts.clear();
  platform::reset_drawing_state();
}

void restorecrtmode() {
  if (!platform::frame.graphics_showing) return;
  platform::frame.graphics_showing = false;
  platform::blank_for_text_mode();
}

}  // namespace bgi

namespace platform {

void reset_graphics() {
  frame = framebuffer_state{};
  adapter = bgi::VGA;
#ifdef VERTOLAN_TEST_HOOKS
  set_graphics_failures(false, false);
#endif
  bgi::last_result = bgi::grOk;
  bgi::initialised = false;
  bgi::driver_registered = false;
  reset_drawing_state();
}

}  // namespace platform
