// Evaluation, constant folding and the math-error hook.
//
// Arithmetic does not trap on this host, so the faults that once arrived as
// signals are found here from the results: an invalid operation (NaN), a
// division by zero and an overflow (infinity) all make the value undefined.
#include "formula/evaluate.h"

#include <cmath>

#include "formula/tree.h"

std::int16_t undefined_flag = 0;

namespace {

double undefined() {
  undefined_flag = 1;
  return 0.0;
}

double defined_or_undefined(double result) { return std::isfinite(result) ? result : undefined(); }

// A negative base takes only whole exponents from -32768 to 32767. Compared as
// doubles: converting an out-of-range double to an integer is not defined.
bool accepted_negative_base_exponent(double r) {
  return r >= -32768.0 && r <= 32767.0 && r == std::trunc(r);
}

// One binary operator. Evaluation and folding share it, so a folded constant
// is bit for bit what evaluating its sub-tree gives, and undefined exactly when
// that is.
double apply_operator(char op, double l, double r) {
  switch (op) {
    case '+': return defined_or_undefined(l + r);
    case '-': return defined_or_undefined(l - r);
    case '*': return defined_or_undefined(l * r);
    case '/': return r == 0.0 ? undefined() : defined_or_undefined(l / r);
    case '^':
      if (l < 0.0 && !accepted_negative_base_exponent(r)) return undefined();
      return power(l, r);
    default: return 0.0;
  }
}

bool is_binary_operator(char op) {
  return op == '+' || op == '-' || op == '*' || op == '/' || op == '^';
}

}  // namespace

double evaluate(const expr_node* node, double x) {
  if (undefined_flag != 0) return 0.0;
  switch (node->kind) {
    case NODE_NUMBER: return node->value;
    case NODE_X: return x;
    // The operand's flag is not looked at: the routine runs on whatever came
    // back, and the caller ignores the result.
    case NODE_FUNCTION: return node->routine(evaluate(node->right, x));
    case NODE_OPERATOR: {
      double l = evaluate(node->left, x);
      if (undefined_flag != 0) return 0.0;
      double r = evaluate(node->right, x);
      if (undefined_flag != 0) return 0.0;
      return apply_operator(node->op, l, r);
    }
    default: return 0.0;
  }
}

double eval_constant(const expr_node* node, std::int16_t& ok) {
  ok = 1;
  switch (node->kind) {
    case NODE_NUMBER: return node->value;
    case NODE_FUNCTION: {
      double v = eval_constant(node->right, ok);
      return ok != 0 ? node->routine(v) : 0.0;
    }
    case NODE_OPERATOR: {
      double l = eval_constant(node->left, ok);
      if (ok == 0) return 0.0;
      double r = eval_constant(node->right, ok);
      if (ok == 0) return 0.0;
      if (!is_binary_operator(node->op)) break;
      return apply_operator(node->op, l, r);
    }
    default: break;
  }
  ok = 0;
  return 0.0;
}

namespace {

// The value of a sub-tree without x, with ok = 0 also when the value is
// undefined. The flag is saved and restored around the attempt, so folding
// leaves no stale flag for the next plot or value calculation.
double defined_constant(const expr_node* node, std::int16_t& ok) {
  std::int16_t saved_flag = undefined_flag;
  undefined_flag = 0;
  double v = eval_constant(node, ok);
  if (undefined_flag != 0 || !std::isfinite(v)) ok = 0;
  undefined_flag = saved_flag;
  return v;
}

}  // namespace

expr_node* fold_constants(expr_node* node) {
  std::int16_t ok = 0;
  double v = defined_constant(node, ok);
  // Without memory for the number node the sub-tree stays: it gives the
  // same value, only computed on every evaluation.
  expr_node* number = ok != 0 ? new_node(NODE_NUMBER) : nullptr;
  if (number != nullptr) {
    number->value = v;
    number->parent = node->parent;
    free_tree(node);
    return number;
  }
  if (node->left != nullptr) node->left = fold_constants(node->left);
  if (node->right != nullptr) node->right = fold_constants(node->right);
  return node;
}

int math_error_hook(math_exception* report) {
  switch (report->type) {
    case DOMAIN:
    case SING: undefined_flag = 1; break;
    case TLOSS: report->retval = 0.0; break;
    default: break;  // OVERFLOW, UNDERFLOW, PLOSS: the result stands, defined
  }
  return 1;
}
