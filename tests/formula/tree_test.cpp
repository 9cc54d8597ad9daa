// The tree builder: grouping, bad formulas, out of memory, and release.
#include <gtest/gtest.h>

#include <string>

#include "formula/evaluate.h"
#include "formula_support.h"
#include "support/test_host.h"

namespace {

using formula_test::build;
using formula_test::shape;

// Trees held by tree_ptr are freed when the test body ends, before the fixture's TearDown compares
// the node counts.
class TreeBuild : public formula_test::node_counting_test {};

// The grouping is in the notation of shape, where a negative constant prints like any number:
// "(x--2)" is x minus the constant -2.
struct grouping_case {
  const char* formula;
  const char* grouping;
};

TEST_F(TreeBuild, PrecedenceAndAssociativityGroupAsTheTableSays) {
  const grouping_case cases[] = {
      {"1+2*3", "(1+(2*3))"},
      {"8-3-2", "((8-3)-2)"},
      {"8/4/2", "((8/4)/2)"},
      {"2*3^2", "(2*(3^2))"},
      {"2^3^2", "(2^(3^2))"},
      {"(2^3)^2", "((2^3)^2)"},
      {"-2^2", "(-2^2)"},
      {"0-2^2", "(0-(2^2))"},
      {"-x^2", "(-[x]^2)"},
      {"e^-x^2", "(2.7182818284590451^(-[x]^2))"},
      {"e^-(x^2)", "(2.7182818284590451^-[(x^2)])"},
      {"2^-x", "(2^-[x])"},
      {"x*-2", "(x*-2)"},
      {"x--2", "(x--2)"},
      {"sinx^2", "(sin[x]^2)"},
      {"sin(x^2)", "sin[(x^2)]"},
      {"2*sinx+1", "((2*sin[x])+1)"},
      {"sinsinx", "sin[sin[x]]"},
      {"--x", "-[-[x]]"},
      {"1-2+3-4", "(((1-2)+3)-4)"},
      {"1+2*3^4^5*6-7", "((1+((2*(3^(4^5)))*6))-7)"},
      {"2^x*3", "((2^x)*3)"},
      {"x/2^3/4", "((x/(2^3))/4)"},
      {"((x))", "x"},
      {"(x+1)*(x-1)", "((x+1)*(x-1))"},
      {"2*(3+4)^2", "(2*((3+4)^2))"},
      {"sin(x)*cos(x)", "(sin[x]*cos[x])"},
      {"-sin-x", "-[sin[-[x]]]"},
      {"arcsinx+arccosx", "(arcsin[x]+arccos[x])"},
      // A bracket group completed after its ')': the next operand is its root's.
      {"(2*)x", "(2*x)"},
      {"(sin)x", "sin[x]"},
      {"(-)x", "-[x]"},
      {"(2^)3", "(2^3)"},
      {"(x+)(1)", "(x+1)"},
      {"((2*))x", "(2*x)"},
      {"(2*)x+1", "((2*x)+1)"},
      {"1+(2*)x", "(1+(2*x))"},
      {"(2*3+)x", "((2*3)+x)"},
      {"(2*)-x", "(2*-[x])"},
  };
  for (const auto& c : cases) {
    formula_test::tree_ptr tree = build(c.formula);
    ASSERT_NE(tree, nullptr) << c.formula;
    EXPECT_EQ(shape(tree.get()), c.grouping) << c.formula;
    EXPECT_TRUE(formula_test::parents_consistent(tree.get())) << c.formula;
  }
}

// The groups completed after their ')' have the values of the formulas
// they complete to.
TEST_F(TreeBuild, AGroupCompletedAfterItsBracketHasTheCompletedValue) {
  struct { const char* formula; const char* same_as; } cases[] = {
      {"(2*)x", "2*x"}, {"(sin)x", "sin(x)"}, {"(-)x", "-x"}, {"(2^)3", "8"}, {"(x+)(1)", "x+1"},
  };
  for (const auto& c : cases) {
    formula_test::tree_ptr tree = build(c.formula), expected = build(c.same_as);
    ASSERT_NE(tree, nullptr) << c.formula;
    ASSERT_NE(expected, nullptr) << c.same_as;
    for (double x : {-1.5, 0.25, 3.0}) {
      undefined_flag = 0;
      EXPECT_EQ(evaluate(tree.get(), x), evaluate(expected.get(), x)) << c.formula << " at " << x;
    }
  }
  undefined_flag = 0;
}

TEST_F(TreeBuild, DoubleBracketsAroundXBuildOneNode) {
  formula_test::tree_ptr tree = build("((x))");
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->kind, NODE_X);
  // One node above the baseline shows that brackets leave no nodes of their own.
  EXPECT_EQ(live_node_count(), baseline + 1);
}

// Bad tokens, empty brackets, operands where operators belong, incomplete
// formulas and '(' in operator position: none of them gives a tree or leaves
// a node behind.
TEST_F(TreeBuild, BadFormulasGiveNoTreeAndLeaveNothingAllocated) {
  const char* cases[] = {
      "2x",     "x2",        "xx",       "2pii",        "+x",        "pi",
      "asinx",  "()",        "2(x)",     "(x)(x)",      ".x",        "x.",
      "y",      "\x84",      "x^",       "1+(2*(3+y))", "sin(x)+()", "((((x))))2",
      "x+",     "sin",       "2^-",      "(2*)+1",      "-",         "x*(-)",
      "sin()",  "2(-x)",     "x(+2)",    "(x+1)(+2)",   "(x+1)(x)",
      "e(1)",   "pii(-1)",   "x+(x)(1)",   "((x)+1)-(sin)",
      // Groups that stay incomplete, or whose missing operand is not the root's.
      "(2*)",   "((2*))",    "(2*)*x",   "(2+3*)x",     "(1+(2*))x", "((2*)+1)",
  };
  for (const char* formula : cases) {
    EXPECT_EQ(build(formula), nullptr) << formula;
    EXPECT_EQ(live_node_count(), baseline) << formula;
    EXPECT_EQ(build_out_of_memory, 0) << formula;
  }
}

TEST_F(TreeBuild, OperatorPrecedenceRanksFunctionsAboveEveryOperator) {
  formula_test::tree_ptr tree = build("-x^2*3+1");
  ASSERT_NE(tree, nullptr);
  // (((-x)^2)*3)+1: the ranks rise from the leaf towards the root.
  EXPECT_EQ(operator_precedence(tree.get()), 3);
  // A lower rank binds tighter: '+' is 3, '*' 2, '^' 1 and a function 0. Each step to the left
  // goes down one rank.
  EXPECT_EQ(operator_precedence(tree->left), 2);
  EXPECT_EQ(operator_precedence(tree->left->left), 1);
  EXPECT_EQ(operator_precedence(tree->left->left->left), 0);
  formula_test::tree_ptr division = build("x/2");
  EXPECT_EQ(operator_precedence(division.get()), 2);
}

// Every node allocation of the build fails in turn; each failing build gives
// none with build_out_of_memory set and releases everything it had made.
TEST_F(TreeBuild, OutOfMemoryAtEveryAllocationReleasesEverything) {
  const char* formulas[] = {"x", "1+2*3", "sin(x^2)-e^-(x/3)", "(((x+1)*(x-1))+sinhx)^2"};
  for (const char* formula : formulas) {
    long nodes = 0;
    {
      // A whole build first counts the nodes, and the inner block frees it so that the loop starts
      // from the baseline. "1+2*3" has 5 nodes: limits 0 to 4 must fail and 5 must succeed.
      formula_test::tree_ptr whole = build(formula);
      ASSERT_NE(whole, nullptr) << formula;
      nodes = live_node_count() - baseline;
    }
    for (long allowed = 0; allowed < nodes; ++allowed) {
      // The limit is set anew for each build, so the failure moves one allocation further every
      // time.
      fail_node_allocation_after(allowed);
      EXPECT_EQ(build(formula), nullptr) << formula << " with " << allowed << " allocations";
      EXPECT_EQ(build_out_of_memory, 1) << formula << " with " << allowed;
      EXPECT_EQ(live_node_count(), baseline) << formula << " with " << allowed;
    }
    fail_node_allocation_after(nodes);
    formula_test::tree_ptr tree = build(formula);
    EXPECT_NE(tree, nullptr) << formula;
    EXPECT_EQ(build_out_of_memory, 0) << formula;
    // A negative count lifts the limit, which the next formula's whole build needs.
    fail_node_allocation_after(-1);
  }
}

// The flag describes the latest build only. If it stayed set, the bad formula "x+" would pass for
// a lack of memory.
TEST_F(TreeBuild, ABadFormulaAfterAnOutOfMemoryBuildClearsTheFlag) {
  fail_node_allocation_after(0);
  EXPECT_EQ(build("x+1"), nullptr);
  EXPECT_EQ(build_out_of_memory, 1);
  fail_node_allocation_after(-1);
  EXPECT_EQ(build("x+"), nullptr);
  EXPECT_EQ(build_out_of_memory, 0);
}

TEST_F(TreeBuild, FreeTreeReleasesEveryNode) {
  // release() takes the tree out of its owner, so the explicit free_tree below is the only one.
  expr_node* tree = build("sin(x)*(1+x)^-x").release();
  ASSERT_NE(tree, nullptr);
  // Four operands (x, 1, x, x), three operators (*, +, ^) and two functions (sin and negate) make
  // 9.
  EXPECT_EQ(live_node_count(), baseline + 9);
  free_tree(tree);
  EXPECT_EQ(live_node_count(), baseline);
}

// The checked build (asserts on, as in the sanitizer run) stops a release of none.
#ifndef NDEBUG
TEST(TreeBuildDeathTest, ReleasingNoneIsRefused) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The text is matched against the assertion's message. An empty tree_ptr does not come here,
  // since a unique_ptr does not call its deleter for null.
  EXPECT_DEATH(free_tree(nullptr), "node != nullptr");
}
#endif

}  // namespace
