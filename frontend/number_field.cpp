// Number fields: offering a value in a narrow field and reading one back.
#include "frontend/number_field.h"

#include <cfenv>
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

namespace {

// "%.*g" of value with digits significant digits. Near the ends of the double
// range the digits rounded to nearest can name a number beyond it (1.7977e308
// to four digits is 1.798e308, which reads back as an infinity); those are
// rounded toward zero instead, so the text always reads back finite. The
// formatting follows the rounding direction in force, as printf does on IEEE
// hosts.
int format_digits(double value, int digits, char* buffer, std::size_t size) {
  int length = std::snprintf(buffer, size, "%.*g", digits, value);
  double read = 0.0;
  if (read_finite_number(buffer, read) || !std::isfinite(value)) return length;
  const int rounding = std::fegetround();
  std::fesetround(FE_TOWARDZERO);
  length = std::snprintf(buffer, size, "%.*g", digits, value);
  std::fesetround(rounding);
  return length;
}

}  // namespace

void format_offered_value(double value, int width, char* buffer, std::size_t size) {
  // A negative value with a three-digit exponent takes 11 characters with
  // four digits; cut to 10 cells it would lose the last exponent digit and
  // come back 90 orders of magnitude off, so a mantissa digit goes instead.
  if (format_digits(value, 4, buffer, size) > width) format_digits(value, 3, buffer, size);
}
