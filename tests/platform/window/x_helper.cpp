// Two things of the X display that the window test needs and the X tools do
// not do, on the display of DISPLAY:
//   x_helper close WINDOW_ID   presses the window's close button as a window
//                              manager does (WM_PROTOCOLS with WM_DELETE_WINDOW)
//   x_helper bind KEYSYM...    puts each keysym (and its capital) on a key of
//                              its own, for good: xdotool then types it with
//                              that key, instead of binding a spare key for a
//                              moment, which a busy client can read after the
//                              moment has passed (and see no character)
//   x_helper keypad-comma      gives the keypad's decimal key a comma with Num
//                              Lock on, as Finnish, German and most European
//                              layouts do (Xvfb takes no keymap setxkbmap
//                              gives it here)
// Exits 1 when the display cannot be opened or has no spare key, 64 on a
// wrong command line.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int close_window(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  return 0;
}

// A key without symbols, from the top of the range down; 0 when there is none.
int spare_key(Display* display) {
  int first = 0, last = 0, per_key = 0;
  XDisplayKeycodes(display, &first, &last);
  KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &per_key);
  int found = 0;
  for (int key = last; key >= first && found == 0; --key) {
    bool empty = true;
    for (int i = 0; i < per_key; ++i) empty = empty && map[(key - first) * per_key + i] == NoSymbol;
    if (empty) found = key;
  }
  XFree(map);
  return found;
}

int bind_keysyms(Display* display, int count, char** names) {
  for (int n = 0; n < count; ++n) {
    KeySym symbol = XStringToKeysym(names[n]);
    if (symbol == NoSymbol) {
      std::fprintf(stderr, "x_helper: unknown keysym %s\n", names[n]);
      return 64;
    }
    KeySym lower = 0, upper = 0;
    XConvertCase(symbol, &lower, &upper);
    int key = spare_key(display);
    if (key == 0) {
      std::fputs("x_helper: no spare key\n", stderr);
      return 1;
    }
    KeySym symbols[2] = {lower, upper};
    XChangeKeyboardMapping(display, key, 2, symbols, 1);
    XSync(display, False);
  }
  return 0;
}

int keypad_comma(Display* display) {
  KeyCode key = XKeysymToKeycode(display, XK_KP_Delete);
  if (key == 0) {
    std::fputs("x_helper: no keypad decimal key\n", stderr);
    return 1;
  }
  KeySym symbols[2] = {XK_KP_Delete, XK_KP_Separator};
  XChangeKeyboardMapping(display, key, 2, symbols, 1);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool close = argc == 3 && std::strcmp(argv[1], "close") == 0;
  bool bind = argc >= 3 && std::strcmp(argv[1], "bind") == 0;
  bool comma = argc == 2 && std::strcmp(argv[1], "keypad-comma") == 0;
  if (!close && !bind && !comma) {
    std::fputs("usage: x_helper close WINDOW_ID | x_helper bind KEYSYM... | x_helper keypad-comma\n", stderr);
    return 64;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fputs("x_helper: cannot open the display\n", stderr);
    return 1;
  }
  int code = comma   ? keypad_comma(display)
             : close ? close_window(display, std::strtoul(argv[2], nullptr, 0))
                     : bind_keysyms(display, argc - 2, argv + 2);
  XSync(display, False);
  XCloseDisplay(display);
  return code;
}
