// Properties of constant folding and of the flat form over many generated
// formulas: evaluating the folded tree gives bit for bit the value of the
// unfolded tree, and is undefined exactly when that is; no defined constant
// sub-tree of more than one node survives folding; and the flat form of either
// tree, one x at a time or over many columns at once, gives bit for bit the
// tree walk's values and is undefined exactly where the walk is.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "fold_difference.h"
#include "formula_support.h"

namespace {

using formula_test::build;
using formula_test::build_folded;

// Random formula text from the formula language, with numbers chosen to reach
// the edges: zeros, negative bases, huge and tiny values, whole exponents at
// the limits of the negative-base test.
class formula_generator {
 public:
  explicit formula_generator(std::uint64_t seed) : random_(seed) {}

  std::string formula() { return expression(4); }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  std::string expression(int depth) {
    std::string text = term(depth);
    int operators = pick(3);
    for (int i = 0; i < operators; ++i) {
      text += "+-*/^"[pick(5)];
      text += term(depth);
    }
    return text;
  }

  std::string bracketed(int depth) {
    std::string text = "(";
    text += expression(depth);
    text += ')';
    return text;
  }

  std::string applied(const char* name, std::string operand) {
    std::string text = name;
    text += operand;
    return text;
  }

  const char* function_name() { return function_table[pick(FUNCTION_COUNT)].name; }

  std::string term(int depth) {
    int choice = depth <= 0 ? pick(3) : pick(8);
    switch (choice) {
      case 0: return "x";
      case 1: return number();
      case 2: return pick(2) == 0 ? "e" : "pii";
      case 3: return bracketed(depth - 1);
      case 4: return applied("-", term(depth - 1));
      case 5: return applied(function_name(), term(depth - 1));
      case 6: return applied(function_name(), bracketed(depth - 1));
      default: return "x";
    }
  }

  std::string number() {
    static const char* const numbers[] = {
        "0",     "1",     "2",      "3",     "0.5",   "10",    "7.25", "1e308", "1e-300",
        "32767", "32768", "0.0001", "400",   "1e16",  "2e",    ".5",   "1000",  "65536",
        "1.5",   "100",   "9007199254740992", "0.333", "711", "1e-320",
    };
    return numbers[pick(static_cast<int>(std::size(numbers)))];
  }

  std::mt19937_64 random_;
};

using formula_test::holds_x;

// A sub-tree without x that is not one number must be undefined.
bool no_defined_constant_left(const expr_node* node) {
  if (node == nullptr || node->kind == NODE_NUMBER) return true;
  if (!holds_x(node)) {
    undefined_flag = 0;
    evaluate(node, 0.0);
    bool undefined = undefined_flag != 0;
    undefined_flag = 0;
    if (!undefined) return false;
  }
  return no_defined_constant_left(node->left) && no_defined_constant_left(node->right);
}

std::uint64_t property_seed() {
  const char* given = std::getenv("VERTOLAN_PROPERTY_SEED");
  return given != nullptr ? std::strtoull(given, nullptr, 10) : 20240611u;
}

TEST(FoldProperty, FoldingNeverChangesAValue) {
  const std::uint64_t seed = property_seed();
  std::cout << "fold property seed " << seed << " (VERTOLAN_PROPERTY_SEED repeats a run)\n";
  RecordProperty("seed", std::to_string(seed));
  const double xs[] = {0.0, -0.0, 1.0, -1.0, 2.0, -2.0, 0.5, -3.7, 10.0, 1e-5, -1e10, 1e300, 32767.0, 1e16};
  formula_generator generator(seed);
  long live_before = live_node_count();
  int built = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string text = generator.formula();
    formula_test::tree_ptr plain = build(text);
    if (plain == nullptr) continue;
    formula_test::tree_ptr folded = build_folded(text);
    ASSERT_NE(folded, nullptr) << text;
    ++built;
    ASSERT_EQ(undefined_flag, 0) << "folding left the flag set: " << text;
    ASSERT_TRUE(no_defined_constant_left(folded.get())) << text << " folded to " << formula_test::shape(folded.get());
    for (double x : xs) {
      undefined_flag = 0;
      double unfolded_value = evaluate(plain.get(), x);
      bool unfolded_undefined = undefined_flag != 0;
      undefined_flag = 0;
      double folded_value = evaluate(folded.get(), x);
      bool folded_undefined = undefined_flag != 0;
      undefined_flag = 0;
      // The one value folding may change: undefined in evaluation, computed
      // by folding.
      if (unfolded_undefined && !folded_undefined && formula_test::holds_wide_negative_constant_power(plain.get())) continue;
      ASSERT_EQ(folded_undefined, unfolded_undefined) << text << " at " << x;
      if (!unfolded_undefined) {
        ASSERT_TRUE(formula_test::same_bits(folded_value, unfolded_value)) << text << " at " << x;
      }
    }
  }
  EXPECT_GT(built, 15000) << "the generator should make mostly good formulas";
  EXPECT_EQ(live_node_count(), live_before);
}

// The special values, then a sweep with its own zero and whole numbers; more
// than one block of the pass over columns, and a block cut short.
std::vector<double> flat_property_xs() {
  std::vector<double> xs = {0.0, -0.0, 1.0, -1.0, 2.0, -2.0, 0.5, -3.7, 10.0, 1e-5, -1e10,
                            1e300, 32767.0, 1e16, -1e16, 1e-310, 0x1p53, 710.0, -745.0};
  for (int i = 0; i <= 80; ++i) xs.push_back(-10.0 + 0.25 * i);
  return xs;
}

// The tree walk against the flat form of tree at every x: one at a time, and
// all in one pass.
::testing::AssertionResult flat_form_agrees(const expr_node* tree, const std::vector<double>& xs) {
  flat_formula form;
  if (!flatten(tree, form)) return ::testing::AssertionFailure() << "no flat form";
  std::vector<double> values(xs.size());
  std::vector<std::uint8_t> undefined(xs.size());
  undefined_flag = 0;
  evaluate_flat_columns(form, xs.data(), static_cast<int>(xs.size()), values.data(), undefined.data());
  if (undefined_flag != 0) return ::testing::AssertionFailure() << "the pass left the flag set";
  for (std::size_t i = 0; i < xs.size(); ++i) {
    undefined_flag = 0;
    double walked = evaluate(tree, xs[i]);
    bool walk_undefined = undefined_flag != 0;
    undefined_flag = 0;
    double flat = evaluate_flat(form, xs[i]);
    bool flat_undefined = undefined_flag != 0;
    undefined_flag = 0;
    if (flat_undefined != walk_undefined || (undefined[i] != 0) != walk_undefined)
      return ::testing::AssertionFailure() << "undefinedness differs at " << xs[i] << ": walk "
                                           << walk_undefined << ", flat " << flat_undefined
                                           << ", columns " << int{undefined[i]};
    if (walk_undefined) continue;
    if (!formula_test::same_bits(flat, walked) || !formula_test::same_bits(values[i], walked))
      return ::testing::AssertionFailure() << "values differ at " << xs[i] << ": walk "
                                           << formula_test::number_text(walked) << ", flat "
                                           << formula_test::number_text(flat) << ", columns "
                                           << formula_test::number_text(values[i]);
  }
  return ::testing::AssertionSuccess();
}

TEST(FlatProperty, TheFlatFormGivesTheTreeWalksValues) {
  const std::uint64_t seed = property_seed() + 1;
  std::cout << "flat property seed " << seed - 1 << " (VERTOLAN_PROPERTY_SEED repeats a run)\n";
  const std::vector<double> xs = flat_property_xs();
  formula_generator generator(seed);
  int compared = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string text = generator.formula();
    formula_test::tree_ptr trees[] = {build(text), build_folded(text)};
    if (trees[0] == nullptr) continue;
    flat_formula form;
    // Every formula a slot holds fits the flat form; longer ones may not.
    if (text.size() <= 60) {
      ASSERT_TRUE(flatten(trees[0].get(), form)) << text;
    }
    for (const auto& tree : trees) {
      if (!flatten(tree.get(), form)) continue;
      ASSERT_TRUE(flat_form_agrees(tree.get(), xs)) << text << " as " << formula_test::shape(tree.get());
      ++compared;
    }
  }
  EXPECT_GT(compared, 30000) << "most generated formulas should fit the flat form";
}

}  // namespace
