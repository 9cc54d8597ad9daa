// The one value constant folding may change: a power without x whose base is
// negative and whose exponent is whole but beyond -32768 to 32767. Evaluation
// calls it undefined by its 16-bit exponent test; folding computes it with the
// power routine, as every constant is computed at entry.
#pragma once

#include <cmath>
#include <cstdint>

#include "formula/evaluate.h"
#include "formula/tokens.h"

namespace formula_test {

inline bool holds_x(const expr_node* node) {
  if (node == nullptr) return false;
  return node->kind == NODE_X || holds_x(node->left) || holds_x(node->right);
}

inline bool holds_wide_negative_constant_power(const expr_node* node) {
  if (node == nullptr) return false;
  if (node->kind == NODE_OPERATOR && node->op == '^' && !holds_x(node)) {
    std::int16_t saved = undefined_flag, ok = 0;
    double base = eval_constant(node->left, ok);
    double exponent = ok != 0 ? eval_constant(node->right, ok) : 0.0;
    undefined_flag = saved;
    if (ok != 0 && base < 0.0 && exponent == std::trunc(exponent) &&
        (exponent < -32768.0 || exponent > 32767.0))
      return true;
  }
  return holds_wide_negative_constant_power(node->left) || holds_wide_negative_constant_power(node->right);
}

}  // namespace formula_test
