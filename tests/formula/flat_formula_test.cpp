// The flat form of a tree: what does not fit, a flag set on entry, and the
// kinds of node the walk reads in its own way. Its values are checked beside
// the tree walk's in the evaluation tables and the flat property test.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "formula_support.h"

namespace {

using formula_test::build;

class FlatFormula : public ::testing::Test {
 protected:
  void SetUp() override { undefined_flag = 0; }
  void TearDown() override { undefined_flag = 0; }
};

// (x+1)*((x+1)*(...)) keeps one value waiting per level; x+x+...+x makes one
// step per node.
std::string nested_products(int levels) {
  std::string text = "x";
  for (int i = 0; i < levels; ++i) text = "(x+1)*(" + text + ")";
  return text;
}

std::string long_sum(int terms) {
  std::string text = "x";
  for (int i = 1; i < terms; ++i) text += "+x";
  return text;
}

TEST_F(FlatFormula, ATreeBeyondItsStepsOrStackHasNoFlatForm) {
  struct { std::string text; bool fits; } cases[] = {
      {long_sum(FLAT_STEPS / 2), true},          // 63 nodes in 32 steps
      {long_sum(FLAT_STEPS + 1), false},
      {nested_products(FLAT_DEPTH - 1), false},  // steps run out first
      {"sin(" + nested_products(5) + ")", true},
  };
  for (const auto& c : cases) {
    formula_test::tree_ptr tree = build(c.text);
    ASSERT_NE(tree, nullptr) << c.text;
    flat_formula form;
    EXPECT_EQ(flatten(tree.get(), form), c.fits) << c.text;
    EXPECT_EQ(form.count > 0, c.fits) << c.text;
    if (c.fits) {
      EXPECT_TRUE(formula_test::same_bits(evaluate_flat(form, 1.5), evaluate(tree.get(), 1.5))) << c.text;
    }
  }
}

// A form that a tree did not fit has no steps: it gives no value anywhere,
// rather than whatever its stack held.
TEST_F(FlatFormula, AFormOfNoStepsIsUndefinedEverywhere) {
  formula_test::tree_ptr tree = build(long_sum(FLAT_STEPS + 1));
  ASSERT_NE(tree, nullptr);
  flat_formula form;
  ASSERT_FALSE(flatten(tree.get(), form));
  const double xs[] = {0.0, 1.0, -2.5};
  double values[3] = {7.0, 7.0, 7.0};
  std::uint8_t undefined[3] = {0, 0, 0};
  evaluate_flat_columns(form, xs, 3, values, undefined);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(undefined[i], 1) << i;
    EXPECT_EQ(values[i], 0.0) << i;
  }
  EXPECT_EQ(undefined_flag, 0);
  evaluate_flat(form, 1.0);
  EXPECT_EQ(undefined_flag, 1);
}

TEST_F(FlatFormula, ASetFlagOnEntryGivesZeroAndEveryColumnUndefined) {
  for (const char* text : {"x", "5", "sin(x)+1", "x^2"}) {
    formula_test::tree_ptr tree = build(text);
    flat_formula form;
    ASSERT_TRUE(flatten(tree.get(), form));
    undefined_flag = 1;
    EXPECT_EQ(evaluate_flat(form, 2.0), 0.0) << text;
    EXPECT_EQ(undefined_flag, 1) << text;
    const double xs[] = {1.0, 2.0, 3.0};
    double values[3] = {7, 7, 7};
    std::uint8_t undefined[3] = {0, 0, 0};
    evaluate_flat_columns(form, xs, 3, values, undefined);
    EXPECT_EQ(undefined_flag, 1) << text;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(undefined[i], 1) << text << " column " << i;
  }
}

// Only the columns that are undefined are marked, whatever their neighbours
// did, in each block of the pass.
TEST_F(FlatFormula, ColumnsAreUndefinedOneByOne) {
  formula_test::tree_ptr tree = build("1/x+sqrt(x-3)+ln(x+50)");
  flat_formula form;
  ASSERT_TRUE(flatten(tree.get(), form));
  std::vector<double> xs;
  for (int i = -100; i < 100; ++i) xs.push_back(i * 0.5);
  std::vector<double> values(xs.size());
  std::vector<std::uint8_t> undefined(xs.size());
  evaluate_flat_columns(form, xs.data(), static_cast<int>(xs.size()), values.data(), undefined.data());
  EXPECT_EQ(undefined_flag, 0);
  for (std::size_t i = 0; i < xs.size(); ++i) {
    bool expected = xs[i] == 0.0 || xs[i] < 3.0 || xs[i] <= -50.0;
    EXPECT_EQ(undefined[i] != 0, expected) << "x = " << xs[i];
  }
}

// The walk gives 0.0 for an operator outside the five and for a node of
// another kind, after evaluating the operator's operands.
TEST_F(FlatFormula, OperatorsAndKindsOutsideTheLanguageGiveZeroAsInTheWalk) {
  expr_node* node = new_node(NODE_OPERATOR);
  node->op = '%';
  node->left = new_node(NODE_X);
  node->right = new_node(NODE_FUNCTION);
  node->right->routine = negate;
  node->right->right = new_node(static_cast<node_kind>(7));
  formula_test::tree_ptr tree(node);
  flat_formula form;
  ASSERT_TRUE(flatten(tree.get(), form));
  for (formula_test::evaluation way : formula_test::every_evaluation) {
    formula_test::outcome o = formula_test::value_by(way, tree.get(), form, 3.0);
    EXPECT_FALSE(o.undefined) << formula_test::name_of(way);
    EXPECT_TRUE(formula_test::same_bits(o.value, 0.0)) << formula_test::name_of(way);
  }
}

}  // namespace
