// Math routines that report their errors to math_error_hook instead of
// leaving a NaN or an infinity for the caller to find.
#include "formula/math_routines.h"

#include <cfloat>
#include <cmath>

#include "formula/arithmetic.h"
#include "formula/evaluate.h"

namespace {

// Hands one error to the hook and returns the result the hook leaves. Out of
// line and cold, so the routines' common path needs no stack frame and ends
// in a jump to the library routine.
[[gnu::noinline, gnu::cold]] double report(int type, const char* name, double arg1, double arg2, double result) {
  math_exception e{type, name, arg1, arg2, result};
  math_error_hook(&e);
  return e.retval;
}

// Beyond this magnitude consecutive doubles are 2 or more apart, so the phase
// of a trigonometric function says nothing.
constexpr double TRIG_LIMIT = 0x1p53;

inline double logarithm(double v, double (*routine)(double), const char* name) {
  if (v > 0.0) [[likely]] return routine(v);
  if (v == 0.0) return report(SING, name, v, 0.0, -HUGE_VAL);
  if (v < 0.0) return report(DOMAIN, name, v, 0.0, std::nan(""));
  return routine(v);
}

// Out of line too, or the compiler shares the routine's call between both
// paths and keeps v on the stack around it.
[[gnu::noinline, gnu::cold]] double lost_phase(double v, double (*routine)(double), const char* name) {
  return report(TLOSS, name, v, 0.0, routine(v));
}

// A NaN takes the common path, as it always did: it is not beyond the limit.
inline double trigonometric(double v, double (*routine)(double), const char* name) {
  if (!(std::fabs(v) >= TRIG_LIMIT)) [[likely]] return routine(v);
  return lost_phase(v, routine, name);
}

inline double inverse_trigonometric(double v, double (*routine)(double), const char* name) {
  if (v < -1.0 || v > 1.0) return report(DOMAIN, name, v, 0.0, std::nan(""));
  return routine(v);
}

inline double hyperbolic(double v, double (*routine)(double), const char* name) {
  double result = routine(v);
  if (std::isinf(result)) return report(OVERFLOW, name, v, 0.0, std::copysign(DBL_MAX, result));
  return result;
}

double natural_log(double v) { return std::log(v); }
double common_log(double v) { return std::log10(v); }
double sine(double v) { return std::sin(v); }
double cosine(double v) { return std::cos(v); }
double tangent(double v) { return std::tan(v); }
double arcsine(double v) { return std::asin(v); }
double arccosine(double v) { return std::acos(v); }
double hyperbolic_sine(double v) { return std::sinh(v); }
double hyperbolic_cosine(double v) { return std::cosh(v); }

}  // namespace

double math_ln(double v) { return logarithm(v, natural_log, "log"); }
double math_log(double v) { return logarithm(v, common_log, "log10"); }
double math_sinh(double v) { return hyperbolic(v, hyperbolic_sine, "sinh"); }
double math_cosh(double v) { return hyperbolic(v, hyperbolic_cosine, "cosh"); }
double math_tanh(double v) { return std::tanh(v); }
double math_sin(double v) { return trigonometric(v, sine, "sin"); }
double math_cos(double v) { return trigonometric(v, cosine, "cos"); }
double math_tan(double v) { return trigonometric(v, tangent, "tan"); }
double math_abs(double v) { return std::fabs(v); }
double math_ceil(double v) { return std::ceil(v); }
double math_floor(double v) { return std::floor(v); }
double math_arcsin(double v) { return inverse_trigonometric(v, arcsine, "asin"); }
double math_arccos(double v) { return inverse_trigonometric(v, arccosine, "acos"); }
double math_arctan(double v) { return std::atan(v); }

double math_sqrt(double v) {
  if (v < 0.0) return report(DOMAIN, "sqrt", v, 0.0, std::nan(""));
  return std::sqrt(v);
}

namespace {

// The reports of a power whose arguments are in the domain.
[[gnu::noinline, gnu::cold]] double reported_power(double base, double exponent, double result) {
  if (std::isinf(result)) return report(OVERFLOW, "pow", base, exponent, std::copysign(DBL_MAX, result));
  if (result == 0.0 && base != 0.0) return report(UNDERFLOW, "pow", base, exponent, result);
  return result;
}

// A finite, nonzero result has nothing to report.
inline double checked_power(double base, double exponent, double result) {
  if (std::fabs(result) <= DBL_MAX && result != 0.0) [[likely]] return result;
  return reported_power(base, exponent, result);
}

}  // namespace

// Power behind '^'. The sign of an overflowed result is that of the true
// result, so (-10)^309 gives the largest double negated.
double power(double base, double exponent) {
  double result;
  if (formula_arithmetic::unreported_power(base, exponent, result)) [[likely]] return result;
  if (exponent == 2.0 || base > 0.0) return reported_power(base, exponent, result);
  if (base == 0.0 && exponent <= 0.0) return report(DOMAIN, "pow", base, exponent, std::nan(""));
  if (base < 0.0 && exponent != std::trunc(exponent))
    return report(DOMAIN, "pow", base, exponent, std::nan(""));
  return checked_power(base, exponent, std::pow(base, exponent));
}
