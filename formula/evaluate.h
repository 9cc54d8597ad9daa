// Evaluation, constant folding, and the hooks that turn floating-point and
// math-routine errors into undefined values.
#pragma once

#include <cstdint>

#include "formula/tokens.h"

// 1 when a value does not exist; set here, cleared only by the callers.
extern std::int16_t undefined_flag;

// Value of the complete tree at x. With undefined_flag set on return the value
// means nothing. Allocates nothing; never clears the flag. The plot and value
// calculation take the tree's flat form instead (formula/flat_formula.h),
// which gives this value bit for bit.
double evaluate(const expr_node* node, double x);

// Value of a sub-tree without x; ok = 1 when computed, else 0 (value 0.0).
double eval_constant(const expr_node* node, std::int16_t& ok);

// Replaces every largest constant sub-tree by one number node; returns the
// new root (node itself, or a number node that replaced it).
expr_node* fold_constants(expr_node* node);

// The report a math routine hands to math_error_hook.
enum math_error_kind { DOMAIN = 1, SING = 2, OVERFLOW = 3, UNDERFLOW = 4, TLOSS = 5, PLOSS = 6 };
struct math_exception {
  int type;          // a math_error_kind
  const char* name;  // the routine
  double arg1, arg2; // its arguments
  double retval;     // the result about to be returned; the hook may replace it
};
int math_error_hook(math_exception* report);   // always 1

// The power routine behind '^', reporting to math_error_hook.
double power(double base, double exponent);

// Handler of the floating-point exception signal, with the fault code of the
// original platform (129 invalid, 131 division by zero: undefined value; any
// other code ends the program with "Floating point error: %d").
void fpe_handler(int signal, int code);
// Installs fpe_handler for SIGFPE.
void install_fpe_handler();
