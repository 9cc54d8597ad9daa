// The arithmetic of the formula language's operators, shared by the tree
// walk, the flat form and folding, so that all three give a value bit for bit
// the same and undefined exactly when the others do.
#pragma once

#include <cfloat>
#include <cmath>

#include "formula/evaluate.h"

namespace formula_arithmetic {

inline double undefined() {
  undefined_flag = 1;
  return 0.0;
}

// Written as "not beyond the largest double" so that NaN fails too.
inline bool is_finite(double v) { return std::fabs(v) <= DBL_MAX; }

inline double defined_or_undefined(double result) { return is_finite(result) ? result : undefined(); }

// A negative base takes only whole exponents from -32768 to 32767. Compared as
// doubles: converting an out-of-range double to an integer is not defined.
inline bool accepted_negative_base_exponent(double r) {
  return r >= -32768.0 && r <= 32767.0 && r == std::trunc(r);
}

// Squares, the commonest powers in formulas, skip the call of the power
// routine (which squares the same way) unless the square overflows, underflows
// to zero or is not a number, where its reports apply.
inline double square_of(double l) {
  double square = l * l;
  if (square > 0.0 && square <= DBL_MAX) [[likely]] return square;
  return power(l, 2.0);
}

// A square needs no test of a negative base: 2 is a whole exponent in range.
inline double apply_power(double l, double r) {
  if (r == 2.0) return square_of(l);
  if (l < 0.0 && !accepted_negative_base_exponent(r)) return undefined();
  return power(l, r);
}

// One binary operator, as evaluation sees it; any other character gives 0.0.
inline double apply_operator(char op, double l, double r) {
  switch (op) {
    case '+': return defined_or_undefined(l + r);
    case '-': return defined_or_undefined(l - r);
    case '*': return defined_or_undefined(l * r);
    case '/': return r == 0.0 ? undefined() : defined_or_undefined(l / r);
    case '^': return apply_power(l, r);
    default: return 0.0;
  }
}

inline bool is_binary_operator(char op) {
  return op == '+' || op == '-' || op == '*' || op == '/' || op == '^';
}

}  // namespace formula_arithmetic
