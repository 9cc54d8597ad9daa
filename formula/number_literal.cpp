// Number literals: cutting the decimal constant and converting it.
//
// The host's string-to-double routines take more than a decimal constant
// (hexadecimal, inf, nan, a locale's decimal comma), so the constant is cut
// here first and converted with std::from_chars, which knows no locale.
#include "formula/number_literal.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

const char* skip_digits(const char* p) {
  while (is_digit(*p)) ++p;
  return p;
}

#if defined(__cpp_lib_to_chars)
const char* skip_digits(const char* p, const char* end) {
  while (p < end && is_digit(*p)) ++p;
  return p;
}

// The exponent digits from p to end, saturated far beyond any double's range.
long long saturated_exponent(const char* p, const char* end) {
  bool negative = p < end && *p == '-';
  if (p < end && (*p == '+' || *p == '-')) ++p;
  long long value = 0;
  for (; p < end && is_digit(*p); ++p)
    if (value < 1'000'000'000'000LL) value = value * 10 + (*p - '0');
  return negative ? -value : value;
}

// Whether a literal that from_chars found out of range is too large (rather
// than too small): the power of ten of its first significant digit is above 0.
bool beyond_largest(const char* text, const char* end) {
  const char* p = text;
  while (p < end && *p == '0') ++p;
  const char* first = p;
  p = skip_digits(p, end);
  long long order = (p - first) - 1;
  if (p == first && p < end && *p == '.') {
    const char* zeros = ++p;
    while (p < end && *p == '0') ++p;
    order = -(p - zeros) - 1;
  }
  while (p < end && *p != 'e') ++p;
  if (p < end) order += saturated_exponent(p + 1, end);
  return order > 0;
}

double convert_decimal(const char* text, const char* end) {
  double value = 0.0;
  std::from_chars_result r = std::from_chars(text, end, value, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) return beyond_largest(text, end) ? DBL_MAX : 0.0;
  if (r.ec != std::errc()) return 0.0;
  return value;
}
#else
// A C++ library without from_chars of doubles (emscripten's, in the browser
// build): strtod rounds the same decimal constant the same way, and the
// constant, cut above, holds nothing but digits, a point and an exponent.
double convert_decimal(const char* text, const char* end) {
  std::string constant(text, end);
  double value = std::strtod(constant.c_str(), nullptr);
  return std::isinf(value) ? DBL_MAX : value;
}
#endif

}  // namespace

double read_number_literal(const char* text, const char** end) {
  const char* p = skip_digits(text);
  if (*p == '.') p = skip_digits(p + 1);
  const char* constant_end = p;
  if (*p == 'e') {
    const char* digits = p + 1;
    if (*digits == '+' || *digits == '-') ++digits;
    p = skip_digits(digits);
    if (p != digits) constant_end = p;
  }
  *end = p;
  return convert_decimal(text, constant_end);
}
