// Evaluation, constant folding and the math-error hook.
//
// Arithmetic does not trap on this host, so the faults that once arrived as
// signals are found here from the results: an invalid operation (NaN), a
// division by zero and an overflow (infinity) all make the value undefined.
#include "formula/evaluate.h"

#include <cmath>

#include "formula/arithmetic.h"
#include "formula/tree.h"

std::int16_t undefined_flag = 0;

namespace {

using namespace formula_arithmetic;

// The walk below evaluate, entered only with the flag clear. Number and x
// operands are read in place rather than through a call of their own: they
// cannot set the flag, so it needs looking at only after a real call. An inner
// node goes straight to the walk of its kind. Plotting runs this for every
// column of every slot.
double evaluate_operator(const expr_node* node);
double evaluate_function(const expr_node* node);

// The x of the evaluation under way: read by leaves, kept out of the
// arguments so the walk need not save it around every call.
double current_x = 0.0;

inline bool is_leaf(const expr_node* node) { return node->kind <= NODE_X; }
inline double leaf_value(const expr_node* node) {
  return node->kind == NODE_NUMBER ? node->value : current_x;
}
inline double inner_value(const expr_node* node) {
  if (node->kind == NODE_OPERATOR) return evaluate_operator(node);
  return node->kind == NODE_FUNCTION ? evaluate_function(node) : 0.0;
}

// The general case, with the flag looked at after each inner operand.
[[gnu::noinline]] double evaluate_inner_operands(const expr_node* node) {
  double l, r;
  if (is_leaf(node->left)) {
    l = leaf_value(node->left);
  } else {
    l = inner_value(node->left);
    if (undefined_flag != 0) return 0.0;
  }
  if (is_leaf(node->right)) {
    r = leaf_value(node->right);
  } else {
    r = inner_value(node->right);
    if (undefined_flag != 0) return 0.0;
  }
  return apply_operator(node->op, l, r);
}

// Two leaf operands (x^2, 3*x) are the commonest case and need no stack
// frame, so they are taken apart from the rest.
double evaluate_operator(const expr_node* node) {
  const expr_node* left = node->left;
  const expr_node* right = node->right;
  if (is_leaf(left) && is_leaf(right)) return apply_operator(node->op, leaf_value(left), leaf_value(right));
  return evaluate_inner_operands(node);
}

// The operand's flag is not looked at: the routine runs on whatever came
// back, and the caller ignores the result.
[[gnu::noinline]] double evaluate_function(const expr_node* node) {
  const expr_node* arg = node->right;
  double v = is_leaf(arg) ? leaf_value(arg) : inner_value(arg);
  return node->routine == negate ? -v : node->routine(v);  // no call for a unary minus
}

}  // namespace

double evaluate(const expr_node* node, double x) {
  if (undefined_flag != 0) return 0.0;
  current_x = x;
  switch (node->kind) {
    case NODE_NUMBER: return node->value;
    case NODE_X: return x;
    default: return inner_value(node);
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
      // The whole-exponent test of a negative base belongs to evaluation
      // alone: a constant such as (0-1)^40000 folds to its power, 1.
      return node->op == '^' ? power(l, r) : apply_operator(node->op, l, r);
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
