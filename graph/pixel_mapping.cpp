// The mapping of the plane onto pixels.
#include "graph/pixel_mapping.h"

#include <cmath>

#include "frontend/records/state.h"

double round_half_away(double t) { return t > 0 ? std::trunc(t + 0.5) : std::trunc(t - 0.5); }

std::int16_t round_to_pixel(double t) {
  const double rounded = round_half_away(t);
  if (std::isnan(rounded)) return 0;
  if (rounded <= INT16_MIN) return INT16_MIN;
  if (rounded >= INT16_MAX) return INT16_MAX;
  return static_cast<std::int16_t>(rounded);
}

double scale_to_pixels(double pixels, double offset, double span) {
  const double scaled = pixels * offset / span;
  return std::isfinite(scaled) ? scaled : pixels * (offset / span);
}

double column_to_x(int column) {
  return (static_cast<double>(column) / max_x) * (view_window.x_max - view_window.x_min) +
         view_window.x_min;
}

std::int16_t value_to_row(double y) {
  const double height = view_window.y_max - view_window.y_min;
  // Written as "not less than" so that NaN has no point either.
  if (!(y - view_window.y_max < 3.0 * height) || !(view_window.y_min - y < 3.0 * height))
    return NO_POINT;
  const int row = max_y - round_to_pixel(scale_to_pixels(max_y, y - view_window.y_min, height));
  // Inside the far rule a row lies within -3 max_y .. 4 max_y; only a window so
  // tall that y - y_min overflows gets here with another row, and has no point.
  if (row < -3 * max_y || row > 4 * max_y) return NO_POINT;
  return static_cast<std::int16_t>(row);
}
