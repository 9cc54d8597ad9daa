// Test support for the formula engine: building a tree from formula text as
// formula entry does, owning it, and writing its shape as text.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "formula/evaluate.h"
#include "formula/flat_formula.h"
#include "formula/tokens.h"
#include "formula/tree.h"
#include "support/test_host.h"

namespace formula_test {

// A fixture that fails a test leaving nodes behind: the host reset before and
// after, and as many nodes alive at the end as at the start.
class node_counting_test : public ::testing::Test {
 protected:
  void SetUp() override {
    test_host::reset();
    baseline = live_node_count();
  }
  void TearDown() override {
    test_host::reset();
    EXPECT_EQ(live_node_count(), baseline) << "nodes leaked";
  }
  long baseline = 0;
};

struct tree_deleter {
  void operator()(expr_node* node) const { free_tree(node); }
};
using tree_ptr = std::unique_ptr<expr_node, tree_deleter>;

// Prepares text (brackets must balance: no message is shown) and builds its
// tree; none for a bad formula.
inline tree_ptr build(const std::string& text) {
  char buffer[4096];
  std::snprintf(buffer, sizeof buffer, "%s", text.c_str());
  if (prepare_formula(buffer) != 0) return nullptr;
  formula_cursor = buffer;
  token_state = AFTER_OPERATOR;
  return tree_ptr(build_tree());
}

// The build and the folding of formula entry.
inline tree_ptr build_folded(const std::string& text) {
  tree_ptr tree = build(text);
  if (tree != nullptr) tree.reset(fold_constants(tree.release()));
  return tree;
}

inline std::string routine_name(math_routine routine) {
  if (routine == negate) return "-";
  for (const function_entry& entry : function_table)
    if (entry.routine == routine) return entry.name;
  return "?";
}

inline std::string number_text(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

// Operators in brackets, (l op r); functions as name[operand]; numbers with
// 17 significant digits.
inline void append_shape(std::string& out, const expr_node* node) {
  if (node == nullptr) {
    out += '_';
  } else if (node->kind == NODE_NUMBER) {
    out += number_text(node->value);
  } else if (node->kind == NODE_X) {
    out += 'x';
  } else if (node->kind == NODE_FUNCTION) {
    out += routine_name(node->routine);
    out += '[';
    append_shape(out, node->right);
    out += ']';
  } else {
    out += '(';
    append_shape(out, node->left);
    out += node->op;
    append_shape(out, node->right);
    out += ')';
  }
}

inline std::string shape(const expr_node* node) {
  std::string out;
  append_shape(out, node);
  return out;
}

// Whether every child's parent link names its parent and the root has none
// below the given parent.
inline bool parents_consistent(const expr_node* node, const expr_node* parent = nullptr) {
  if (node->parent != parent) return false;
  if (node->left != nullptr && !parents_consistent(node->left, node)) return false;
  return node->right == nullptr || parents_consistent(node->right, node);
}

// Doubles equal bit for bit (so -0 is not 0, and a NaN can match).
// The three ways to a value: the tree walk, the flat form at one x, and the
// flat form's pass over columns (here over one column).
enum class evaluation { tree_walk, flat, flat_columns };
inline constexpr evaluation every_evaluation[] = {evaluation::tree_walk, evaluation::flat,
                                                  evaluation::flat_columns};

inline const char* name_of(evaluation way) {
  switch (way) {
    case evaluation::tree_walk: return "the tree walk";
    case evaluation::flat: return "the flat form";
    default: return "the flat form's columns";
  }
}

struct outcome {
  double value;
  bool undefined;
};

// The value at x with the flag clear before and after.
inline outcome value_by(evaluation way, const expr_node* tree, const flat_formula& form, double x) {
  undefined_flag = 0;
  outcome o{0.0, false};
  if (way == evaluation::flat_columns) {
    std::uint8_t undefined = 0;
    evaluate_flat_columns(form, &x, 1, &o.value, &undefined);
    o.undefined = undefined != 0;
    if (undefined_flag != 0) ADD_FAILURE() << "the pass over columns left the flag set";
  } else {
    o.value = way == evaluation::tree_walk ? evaluate(tree, x) : evaluate_flat(form, x);
    o.undefined = undefined_flag != 0;
  }
  undefined_flag = 0;
  return o;
}

inline ::testing::AssertionResult same_bits(double got, double want) {
  if (std::memcmp(&got, &want, sizeof got) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << number_text(got) << ", not " << number_text(want);
}

// The value of tree at x, or NaN for an undefined value; leaves the flag clear.
inline double value_at(const expr_node* tree, double x) {
  undefined_flag = 0;
  double v = evaluate(tree, x);
  bool undefined = undefined_flag != 0;
  undefined_flag = 0;
  return undefined ? std::nan("") : v;
}

}  // namespace formula_test
