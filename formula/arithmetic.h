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

// The powers with nothing to report, the commonest in formulas, computed in
// line: a square (the product is the correctly rounded square, far cheaper
// than the general routine) or a positive base, whose result is finite and not
// zero. False where power() must decide and report (result then holds the
// product or pow's result, where either was computed).
inline bool unreported_power(double l, double r, double& result) {
  if (r == 2.0)
    result = l * l;
  else if (l > 0.0)
    result = std::pow(l, r);
  else
    return false;
  return result != 0.0 && is_finite(result);
}

// The walk and folding go straight to power(), which takes the common powers
// in line too; only the negative bases it would report are turned away first.
inline double apply_power(double l, double r) {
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
