// Number fields: offering a value in a narrow field and reading one back.
#include "frontend/number_field.h"

#include <cmath>
#include <cstdio>

bool read_finite_number(const char* text, double& value) {
  // The C locale is in force for numbers, so '.' is the decimal point. glibc
  // gives an out-of-range number as an infinity rather than leaving it
  // undefined, and that infinity is refused below.
  double read = 0.0;
  if (std::sscanf(text, "%lg", &read) != 1 || !std::isfinite(read)) return false;
  value = read;
  return true;
}

void format_offered_value(double value, int width, char* buffer, std::size_t size) {
  // A negative value with a three-digit exponent takes 11 characters with
  // four digits; cut to 10 cells it would lose the last exponent digit and
  // come back 90 orders of magnitude off, so a mantissa digit goes instead.
  int length = std::snprintf(buffer, size, "%.4g", value);
  if (length > width) std::snprintf(buffer, size, "%.3g", value);
}
