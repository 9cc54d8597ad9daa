// Pictures on a host's own pixels: an indexed picture (platform/picture/text_picture.h)
// scaled by the largest whole factor that fits a surface, centred on black,
// each picture pixel a square of identical surface pixels (no smoothing).
// Pure routines over memory, shared by every host that shows pixels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/picture/text_picture.h"

namespace platform {

// Where a scaled picture lies on a surface: its whole factor and its
// rectangle in surface pixels.
struct view_rect {
  int scale = 1;
  int x = 0, y = 0;           // top left; negative where the picture overhangs
  int width = 0, height = 0;  // the picture's size times scale
};

// The largest whole factor (at least 1) at which picture_width x
// picture_height fits a surface of surface_width x surface_height, centred.
// A surface smaller than the picture shows its middle at factor 1.
view_rect fit_view(int picture_width, int picture_height, int surface_width, int surface_height);

// How a surface packs a colour into 32 bits: argb32 is 0xAARRGGBB as one
// number (SDL's ARGB8888), rgba_bytes is R, G, B, A in memory order (a
// canvas's ImageData).
enum class pixel_order { argb32, rgba_bytes };

using packed_palette = std::array<std::uint32_t, 16>;

// ega_palette packed in order, opaque.
packed_palette pack_palette(pixel_order order);

// The colour that surrounds the picture: black, opaque.
std::uint32_t packed_black(pixel_order order);

// Draws rows first_row..last_row of p (clamped to the picture) at view onto
// surface, surface_width x surface_height pixels with pitch pixels a row,
// clipped to the surface. Indexes take their low four bits.
void draw_rows(const picture& p, const packed_palette& palette, const view_rect& view, int first_row,
               int last_row, std::uint32_t* surface, int surface_width, int surface_height,
               std::size_t pitch);

// The whole of p fitted onto a surface of any size (pitch = width), on black.
void draw_fitted(const picture& p, pixel_order order, std::uint32_t* surface, int surface_width,
                 int surface_height);

// The rows in which after differs from before, first and last; false when
// the two are the same. Pictures of different sizes differ in every row.
bool changed_rows(const picture& before, const picture& after, int& first, int& last);

}  // namespace platform
