// The math routines behind the function names of formulas. Each tests its
// argument and hands the errors of its kind to math_error_hook, as the
// power routine behind '^' does (declared with the hook in evaluate.h);
// none of them raises a floating-point fault.
#pragma once

// ln and log: SING at 0, DOMAIN below 0.
double math_ln(double v);
double math_log(double v);
// sinh and cosh: OVERFLOW beyond the double range, giving the largest finite
// double with the sign of the true result.
double math_sinh(double v);
double math_cosh(double v);
double math_tanh(double v);
// sin, cos and tan: TLOSS for a magnitude of 2^53 or more (the hook makes it 0).
double math_sin(double v);
double math_cos(double v);
double math_tan(double v);
double math_abs(double v);
// sqrt: DOMAIN below 0 (-0 gives -0).
double math_sqrt(double v);
double math_ceil(double v);
double math_floor(double v);
// arcsin and arccos: DOMAIN beyond -1 to 1.
double math_arcsin(double v);
double math_arccos(double v);
double math_arctan(double v);
