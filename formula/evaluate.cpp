// Evaluation (placeholder until the engine lands).
#include "formula/evaluate.h"

#include <csignal>
#include <cstdlib>

std::int16_t undefined_flag = 0;

double evaluate(const expr_node*, double) { return 0.0; }
double eval_constant(const expr_node*, std::int16_t& ok) { ok = 0; return 0.0; }
expr_node* fold_constants(expr_node* node) { return node; }
int math_error_hook(math_exception*) { return 1; }
double power(double, double) { return 0.0; }
void fpe_handler(int, int) { std::_Exit(1); }
void install_fpe_handler() {}
