// The desktop window's picture, on SDL's dummy video driver (a window surface
// in memory): the picture at the largest whole factor centred on black, again
// after a resize, and a changed row drawn without the rest being redrawn.
#include "platform/window/window_view.h"
#include "platform/window/sdl_library.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/palette.h"

namespace {

using namespace platform;

picture pattern(int width, int height) {
  picture p{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height))};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      p.pixels[static_cast<std::size_t>(y * width + x)] = static_cast<std::uint8_t>((x / 3 + y / 5) % 16);
  return p;
}

std::uint32_t rgb_at(SDL_Surface* s, int x, int y) {
  auto* row = static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
  std::uint32_t pixel = reinterpret_cast<std::uint32_t*>(row)[x];
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(pixel, s->format, &r, &g, &b);
  return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

// Pixels of the window's surface that are not p at scale, at (left, top), on black.
int wrong_pixels(SDL_Window* window, const picture& p, int scale, int left, int top) {
  SDL_Surface* s = SDL_GetWindowSurface(window);
  int wrong = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      int px = (x - left) / scale, py = (y - top) / scale;
      bool inside = x >= left && y >= top && px < p.width && py < p.height;
      std::uint32_t want = inside ? ega_palette[p.pixels[static_cast<std::size_t>(py * p.width + px)]] : 0;
      wrong += rgb_at(s, x, y) != want ? 1 : 0;
    }
  return wrong;
}

class WindowView : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    ASSERT_NE(load_sdl(error), nullptr) << error;
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    view_ = window_view::open("test", 640, 480, error);
    ASSERT_NE(view_, nullptr) << error;
  }
  void TearDown() override {
    view_.reset();
    SDL_Quit();
  }
  std::unique_ptr<window_view> view_;
};

TEST_F(WindowView, PictureScaledWholeAndCentredOnBlackAfterEveryResize) {
  int width = 0, height = 0;
  SDL_GetWindowSize(view_->window(), &width, &height);
  // The dummy desktop (1024 x 768) has no room for twice the size.
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  picture text = pattern(640, 400);
  view_->show(text);
  EXPECT_EQ(wrong_pixels(view_->window(), text, 1, 0, 40), 0);
  SDL_SetWindowSize(view_->window(), 1300, 1000);
  view_->show(text);
  EXPECT_EQ(wrong_pixels(view_->window(), text, 2, 10, 100), 0);
  picture graphics = pattern(640, 480);
  view_->show(graphics);
  EXPECT_EQ(wrong_pixels(view_->window(), graphics, 2, 10, 20), 0);
  SDL_SetWindowSize(view_->window(), 1920, 1440);
  view_->show(graphics);
  EXPECT_EQ(wrong_pixels(view_->window(), graphics, 3, 0, 0), 0);
}

TEST_F(WindowView, OnlyTheChangedRowsAreDrawn) {
  picture before = pattern(640, 480);
  view_->show(before);
  // A mark on the surface outside the changed rows stays: they were not redrawn.
  SDL_Surface* s = SDL_GetWindowSurface(view_->window());
  auto* marked = static_cast<std::uint32_t*>(s->pixels) + 5;
  std::uint32_t original = *marked;
  *marked = SDL_MapRGB(s->format, 1, 2, 3);
  picture after = before;
  for (int x = 100; x < 110; ++x) after.pixels[static_cast<std::size_t>(200 * 640 + x)] = 15;
  view_->show(after);
  EXPECT_EQ(rgb_at(s, 5, 0), 0x010203u);
  EXPECT_EQ(rgb_at(s, 105, 200), 0xFFFFFFu);
  *marked = original;
  EXPECT_EQ(wrong_pixels(view_->window(), after, 1, 0, 0), 0);
  // The same picture again draws nothing at all, not even its own rows.
  auto* in_row = static_cast<std::uint32_t*>(s->pixels) + 200 * s->pitch / 4 + 105;
  *in_row = SDL_MapRGB(s->format, 1, 2, 3);
  view_->show(after);
  EXPECT_EQ(rgb_at(s, 105, 200), 0x010203u);
}

}  // namespace
