// The desktop window's picture.
#include "platform/window/window_view.h"

#include "platform/app_icon.h"
#include "platform/palette.h"
#include "platform/window/sdl_library.h"

namespace platform {

namespace {

// The largest of 2 and 1 at which the window fits the desktop's free area.
int opening_scale(int width, int height) {
  SDL_Rect usable;
  if (sdl().SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return 2 * width <= usable.w && 2 * height <= usable.h ? 2 : 1;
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
  SDL_Window* window = sdl().SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        picture_width * scale, picture_height * scale, SDL_WINDOW_RESIZABLE);
  if (window == nullptr) {
    error = sdl().SDL_GetError();
    return nullptr;
  }
  set_icon(window);
  return std::unique_ptr<window_view>(new window_view(window));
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
