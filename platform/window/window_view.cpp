// The desktop window's picture.
#include "platform/window/window_view.h"

#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

#include <algorithm>

#include "platform/app_icon.h"
#include "platform/palette.h"
#include "platform/texts.h"
#include "platform/window/sdl_library.h"

namespace platform {

namespace {

// The largest of 2 and 1 at which the window fits the desktop's free area,
// 0 where even 1 does not (or the desktop does not say).
int opening_scale(int width, int height) {
  SDL_Rect usable;
  if (sdl().SDL_GetDisplayUsableBounds(0, &usable) != 0) return 0;
  for (int scale = 2; scale >= 1; --scale)
    if (scale * width <= usable.w && scale * height <= usable.h) return scale;
  return 0;
}

// SDL marks the place it gives an X11 window (centred, whether asked or not)
// as the user's own, which window managers obey: every window would open
// over the last. Without the mark the window manager places it. Xlib is
// SDL's, loaded with it.
void leave_placement_to_window_manager(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (sdl().SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (x11 == nullptr) return;
  auto get_hints = reinterpret_cast<decltype(&XGetWMNormalHints)>(dlsym(x11, "XGetWMNormalHints"));
  auto set_hints = reinterpret_cast<decltype(&XSetWMNormalHints)>(dlsym(x11, "XSetWMNormalHints"));
  XSizeHints hints{};
  long supplied = 0;
  if (get_hints != nullptr && set_hints != nullptr && get_hints(info.info.x11.display, info.info.x11.window, &hints, &supplied) != 0) {
    hints.flags &= ~(USPosition | PPosition);
    set_hints(info.info.x11.display, info.info.x11.window, &hints);
  }
  dlclose(x11);  // only the count taken here
}

packed_palette palette_of(const SDL_PixelFormat* format) {
  packed_palette packed{};
  for (std::size_t i = 0; i < packed.size(); ++i) {
    std::uint32_t rgb = ega_palette[i];
    packed[i] = sdl().SDL_MapRGB(format, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                           static_cast<Uint8>(rgb));
  }
  return packed;
}

// The program's icon in the title bar and the task list; a window without it
// is no failure.
void set_icon(SDL_Window* window) {
  constexpr int ICON_SIZE = 64;
  const picture icon = app_icon(ICON_SIZE);
  SDL_Surface* surface = sdl().SDL_CreateRGBSurfaceWithFormat(0, ICON_SIZE, ICON_SIZE, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return;
  if (SDL_MUSTLOCK(surface) == 0 || sdl().SDL_LockSurface(surface) == 0) {
    // Rows of 32-bit pixels need no padding: the pitch is the width.
    draw_fitted(icon, pixel_order::argb32, static_cast<std::uint32_t*>(surface->pixels), ICON_SIZE, ICON_SIZE);
    if (SDL_MUSTLOCK(surface)) sdl().SDL_UnlockSurface(surface);
    sdl().SDL_SetWindowIcon(window, surface);
  }
  sdl().SDL_FreeSurface(surface);
}

}  // namespace

std::unique_ptr<window_view> window_view::open(const char* title, int picture_width, int picture_height,
                                               std::string& error) {
  int scale = opening_scale(picture_width, picture_height);
  // Placed by the window manager, so a second window does not cover the first.
  SDL_Window* window = sdl().SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                              picture_width * std::max(scale, 1), picture_height * std::max(scale, 1),
                                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (window == nullptr) {
    error = sdl().SDL_GetError();
    return nullptr;
  }
  // Smaller, the picture would be cut; a desktop too small for it gets what it has.
  if (scale >= 1) sdl().SDL_SetWindowMinimumSize(window, picture_width, picture_height);
  set_icon(window);
  leave_placement_to_window_manager(window);
  sdl().SDL_ShowWindow(window);
  std::unique_ptr<window_view> view(new window_view(window));
  // A display that gives no pixels to draw in would leave a window nobody sees.
  view->take_surface();
  if (view->surface_ == nullptr) {
    error = text_utf8(text_id::NO_PIXELS, {sdl().SDL_GetError()});
    return nullptr;
  }
  return view;
}

void window_view::toggle_fullscreen() {
  bool full = (sdl().SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  sdl().SDL_SetWindowFullscreen(window_, full ? 0 : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
  repaint_ = true;
}

window_view::~window_view() {
  if (shadow_ != nullptr) sdl().SDL_FreeSurface(shadow_);
  sdl().SDL_DestroyWindow(window_);
}

void window_view::show(const picture& p) {
  bool fresh = take_surface() || p.width != shown_.width || p.height != shown_.height;
  if (surface_ == nullptr) return;
  int first = 0, last = p.height - 1;
  if (fresh) {
    view_ = fit_view(p.width, p.height, surface_width_, surface_height_);
    fill_margins();
    draw(p, first, last);
    send(nullptr);
  } else if (changed_rows(shown_, p, first, last)) {
    draw(p, first, last);
    SDL_Rect band{view_.x, view_.y + first * view_.scale, view_.width, (last - first + 1) * view_.scale};
    send(repaint_ ? nullptr : &band);
  } else if (repaint_) {
    send(nullptr);
  }
  shown_ = p;
}

// The window's surface, taken afresh when SDL made a new one (after a
// resize); true when it is new, and all must be drawn.
bool window_view::take_surface() {
  SDL_Surface* surface = sdl().SDL_GetWindowSurface(window_);
  if (surface == surface_ && surface != nullptr && surface->w == surface_width_ && surface->h == surface_height_)
    return false;
  surface_ = surface;
  if (shadow_ != nullptr) sdl().SDL_FreeSurface(shadow_);
  shadow_ = nullptr;
  if (surface == nullptr) return true;
  surface_width_ = surface->w;
  surface_height_ = surface->h;
  // Pixels other than 32-bit ones are drawn in a shadow and converted on the way.
  if (surface->format->BytesPerPixel != 4)
    shadow_ = sdl().SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
  palette_ = palette_of(shadow_ != nullptr ? shadow_->format : surface->format);
  return true;
}

// Black around the picture; the picture itself is drawn over its own place.
void window_view::fill_margins() {
  SDL_Surface* target = shadow_ != nullptr ? shadow_ : surface_;
  int right = view_.x + view_.width, bottom = view_.y + view_.height;
  const SDL_Rect margins[] = {
      {0, 0, surface_width_, view_.y},                                    // above
      {0, bottom, surface_width_, surface_height_ - bottom},              // below
      {0, view_.y, view_.x, view_.height},                                // left
      {right, view_.y, surface_width_ - right, view_.height},             // right
  };
  for (const SDL_Rect& margin : margins)
    if (margin.w > 0 && margin.h > 0) sdl().SDL_FillRect(target, &margin, palette_[0]);
}

void window_view::draw(const picture& p, int first, int last) {
  SDL_Surface* target = shadow_ != nullptr ? shadow_ : surface_;
  if (SDL_MUSTLOCK(target) && sdl().SDL_LockSurface(target) != 0) return;
  draw_rows(p, palette_, view_, first, last, static_cast<std::uint32_t*>(target->pixels), target->w, target->h,
            static_cast<std::size_t>(target->pitch) / sizeof(std::uint32_t));
  if (SDL_MUSTLOCK(target)) sdl().SDL_UnlockSurface(target);
}

// Sends area of the surface (all of it when none) to the display.
void window_view::send(const SDL_Rect* area) {
  SDL_Rect all{0, 0, surface_width_, surface_height_};
  SDL_Rect part = all;
  if (area != nullptr && !sdl().SDL_IntersectRect(area, &all, &part)) return;
  if (shadow_ != nullptr) sdl().SDL_UpperBlit(shadow_, &part, surface_, &part);
  if (area == nullptr) {
    sdl().SDL_UpdateWindowSurface(window_);
  } else {
    sdl().SDL_UpdateWindowSurfaceRects(window_, &part, 1);
  }
  repaint_ = false;
}

}  // namespace platform
