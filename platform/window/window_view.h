// The desktop window's picture: an SDL window whose own surface shows an
// indexed picture scaled by the largest whole factor that fits, centred on
// black. Only the rows that changed since the last picture are drawn and sent
// to the display, so a blinking cursor costs one band of the window.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/picture/pixel_view.h"
#include "platform/picture/text_picture.h"

namespace platform {

class window_view {
 public:
  // Opens a resizable window titled title, placed by the window manager,
  // sized for a picture of picture_width x picture_height at twice its size
  // where the desktop has room (else once), and never smaller than once where
  // it has room for that. SDL's video must be running. None, with the reason
  // in error, when no window can be opened or it has no pixels to draw in.
  static std::unique_ptr<window_view> open(const char* title, int picture_width, int picture_height,
                                           std::string& error);
  ~window_view();
  window_view(const window_view&) = delete;
  window_view& operator=(const window_view&) = delete;

  // Puts p up: draws the rows that differ from the last picture (all of it
  // after a resize) and sends them to the display; does nothing when p is the
  // picture shown and the window needs no repaint.
  void show(const picture& p);

  // Between the window and the desktop's fullscreen (the picture at its
  // largest whole factor, black around it).
  void toggle_fullscreen();

  // The window was uncovered: the next show sends all of it again.
  void needs_repaint() { repaint_ = true; }

  SDL_Window* window() const { return window_; }

 private:
  explicit window_view(SDL_Window* window) : window_(window) {}
  bool take_surface();
  void fill_margins();
  void draw(const picture& p, int first, int last);
  void send(const SDL_Rect* area);

  SDL_Window* window_;
  SDL_Surface* surface_ = nullptr;   // the window's, as SDL last gave it
  int surface_width_ = 0, surface_height_ = 0;
  SDL_Surface* shadow_ = nullptr;    // 32-bit pixels where the window's are not
  packed_palette palette_{};         // ega_palette in the pixels' format
  view_rect view_;                   // where the picture lies on the surface
  picture shown_;                    // the picture on the surface
  bool repaint_ = true;              // the whole surface must be sent
};

}  // namespace platform
