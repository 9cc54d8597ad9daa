// Evaluation under the rules for undefined values, the math routines' reports,
// the math-error hook, and constant folding.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>

#include "formula/math_routines.h"
#include "formula_support.h"
#include "support/test_host.h"

namespace {

using formula_test::build;
using formula_test::build_folded;
using formula_test::shape;

// Goes last in a table row. A row that omits it gets the field's default of false, and a row that
// carries it has its expected value ignored, which is why such rows hold a plain 0 there.
constexpr bool UNDEFINED = true;

struct value_case {
  const char* formula;
  double x;
  double expected;        // bit for bit, when defined
  bool undefined = false;
};

// Fold derives from this fixture too, so a change here also reaches the folding tests.
class Evaluate : public formula_test::node_counting_test {
 protected:
  // Checks the case on the tree as built and as folded, by the tree walk and
  // by the flat form one x at a time and in a pass over columns.
  static void check(const value_case& c) {
    // Folding takes its tree over and rewrites it, so the unfolded tree has to be built separately
    // from the same text.
    formula_test::tree_ptr trees[] = {build(c.formula), build_folded(c.formula)};
    for (const auto& tree : trees) {
      // A failed ASSERT leaves check only, not the test that called it, so the caller's loop still
      // goes on to the next case.
      ASSERT_NE(tree, nullptr) << c.formula;
      flat_formula form;
      ASSERT_TRUE(flatten(tree.get(), form)) << c.formula;
      for (formula_test::evaluation way : formula_test::every_evaluation) {
        formula_test::outcome o = formula_test::value_by(way, tree.get(), form, c.x);
        EXPECT_EQ(o.undefined, c.undefined)
            << c.formula << " at " << c.x << " gave " << o.value << " by " << formula_test::name_of(way);
        // What an undefined evaluation returns is not compared here; for the tree walk,
        // WhatEvaluateItselfFindsUndefinedIsZero settles that.
        if (!c.undefined) {
          // Comparing bits tells -0.0 from 0.0, which == would not: sqrt(x) at -0.0 has to give
          // -0.0.
          EXPECT_TRUE(formula_test::same_bits(o.value, c.expected))
              << c.formula << " at " << c.x << " by " << formula_test::name_of(way);
        }
      }
    }
  }
};

// Unary minus binds tighter than '^', so -2^2 is (-2)^2 = 4, while the binary minus in 0-2^2 gives
// 0-4 = -4. '^' groups from the right: 2^3^2 is 2^9 = 512, not 8^2 = 64. The other operators group
// from the left, so 8-3-2 is 3. A function name without brackets takes just the operand next to
// it: 2*sinx+1 at 0 is 2*0+1 = 1.
TEST_F(Evaluate, GroupingGivesTheTablesValues) {
  const value_case cases[] = {
      {"1+2*3", 0, 7},    {"8-3-2", 0, 3},  {"8/4/2", 0, 1},    {"2*3^2", 0, 18},
      {"2^3^2", 0, 512},  {"(2^3)^2", 0, 64}, {"-2^2", 0, 4},   {"0-2^2", 0, -4},
      {"-x^2", 3, 9},     {"-x^2", -3, 9},  {"e^-x^2", 0, 1},   {"e^-(x^2)", 0, 1},
      {"2^-x", 3, 0.125}, {"x*-2", 4, -8},  {"x--2", 1, 3},     {"--x", 5, 5},
      {"2*sinx+1", 0, 1}, {"sinsinx", 0, 0}, {"sinx^2", 0, 0},
  };
  for (const auto& c : cases) check(c);
}

// The (x-1)^n rows at x = 0 have the base -1 and probe both ends of the exponent range for
// negative bases: 32767 is odd and gives -1, -32768 is even and gives 1, and one step further
// either way is undefined. Sine, cosine and tangent of arguments from 2^53 up in size are a
// defined 0. The row of three functions at -1.5 adds 1.5, -1 and -2 to give -1.5.
TEST_F(Evaluate, UndefinedValuesAndEdgesOfTheRoutines) {
  const value_case cases[] = {
      {"1/x", 0, 0, UNDEFINED},
      {"1/x", -0.0, 0, UNDEFINED},
      {"ln(x)+1", 0, 0, UNDEFINED},
      {"x^2", -3, 9},
      {"x^3", -2, -8},
      {"x^-1", -2, -0.5},
      {"x^0.5", -1, 0, UNDEFINED},
      {"x^(1/3)", -8, 0, UNDEFINED},
      {"(x-1)^32768", 0, 0, UNDEFINED},
      {"(x-1)^32767", 0, -1},
      {"(x-1)^-32768", 0, 1},
      {"(x-1)^-32769", 0, 0, UNDEFINED},
      {"(x-1)^1e300", 0, 0, UNDEFINED},  // no conversion to an integer on the way
      {"(x-1)^-1e300", 0, 0, UNDEFINED},
      {"x^0", 0, 0, UNDEFINED},
      {"x^0", -0.0, 0, UNDEFINED},
      {"x^-2", 0, 0, UNDEFINED},
      {"x^0", 2, 1},
      {"0^x", -1, 0, UNDEFINED},
      {"0^x", 2, 0},
      {"sqrt(x)", -1, 0, UNDEFINED},
      {"sqrt(x)", -0.0, -0.0},
      {"log(x)", 0, 0, UNDEFINED},
      {"log(x)", -1, 0, UNDEFINED},
      {"log(x)", 1000, 3},
      {"ln(x)", -1, 0, UNDEFINED},
      {"arcsin(x)", 2, 0, UNDEFINED},
      {"arcsin(x)", 1, 1.5707963267948966},
      {"arccos(x)", -1.5, 0, UNDEFINED},
      {"arccos(x)", -1, 3.141592653589793},
      {"sin(x)", 1e16, 0},
      {"cos(x)", -1e16, 0},
      {"tan(x)", 0x1p53, 0},
      {"sinh(x)", 1000, DBL_MAX},
      {"sinh(x)", -1000, -DBL_MAX},
      {"cosh(x)", -1000, DBL_MAX},
      {"tanh(x)", -1000, -1},
      {"x^309", -10, -DBL_MAX},
      {"x^310", -10, DBL_MAX},
      {"x^-400", 10, 0},
      {"x^2", 1e200, DBL_MAX},
      {"abs(x)+ceil(x)+floor(x)", -1.5, -1.5},
      {"x*0", 1e308, 0},
      {"x/3", 1e-320, 1e-320 / 3},       // denormals are ordinary values
  };
  for (const auto& c : cases) check(c);
}

// '^' takes shortcuts for squares and positive bases; at the edges of the
// double range (zero, denormal, underflowing and overflowing results) it must
// still give bit for bit what the power routine gives, reports included.
TEST_F(Evaluate, PowersAtTheEdgesAreThePowerRoutines) {
  // Several values sit on either side of a limit. 2^-537 squared is 2^-1074, the smallest
  // denormal, while 2^-538 squared rounds to zero; 1e154 squared still fits and 1e200 squared does
  // not. 1024 and -1075 do the same for 2^x, just past the largest double and just below the
  // smallest denormal.
  const double xs[] = {0.0,     -0.0,    3.0,     -3.0,     1e-160,  -1e-160, 1e-200,
                       0x1p-537, 0x1p-538, 1e154, -1e154,   1e200,   -1e200,  DBL_MIN,
                       1024.0,  -1075.0, -1e300,  0.5};
  // x_is_base says which side of '^' x stands on, and other is the fixed operand on the opposite
  // side. It must equal what the formula text says, since power is called with it directly.
  const struct { const char* formula; bool x_is_base; double other; } powers[] = {
      {"x^2", true, 2.0},        {"(x)^(1+1)", true, 2.0}, {"x^0.5", true, 0.5}, {"x^3", true, 3.0},
      {"2^x", false, 2.0},       {"e^x", false, CONSTANT_E},
  };
  for (const auto& p : powers) {
    // Folding turns the exponent 1+1 into the single number 2, so that row reaches evaluate with
    // the same kind of exponent as x^2.
    formula_test::tree_ptr tree = build_folded(p.formula);
    ASSERT_NE(tree, nullptr) << p.formula;
    for (double x : xs) {
      undefined_flag = 0;
      // The expected value comes from the routine and not from a table, so this test shows that
      // the two agree, not that either is right; the tables with fixed numbers do that.
      double expected = p.x_is_base ? power(x, p.other) : power(p.other, x);
      bool expected_undefined = undefined_flag != 0;
      // evaluate returns 0.0 when the flag is already set, so a report left by power would spoil
      // the call that follows.
      undefined_flag = 0;
      double v = evaluate(tree.get(), x);
      EXPECT_EQ(undefined_flag != 0, expected_undefined) << p.formula << " at " << x;
      if (!expected_undefined) {
        EXPECT_TRUE(formula_test::same_bits(v, expected)) << p.formula << " at " << x;
      }
      undefined_flag = 0;
    }
  }
}

// Overflow of the arithmetic is an undefined value, never the end of the
// program, while power and sinh/cosh overflow to the largest double.
TEST_F(Evaluate, OverflowingArithmeticIsUndefined) {
  // A saturated result is an ordinary number to the operator above it. sinh(1000) is DBL_MAX and
  // defined; doubling it overflows and is undefined, but subtracting it from itself gives a
  // defined 0. In the sinh(x)*sinh(x) row at 400 both factors are finite and only the product
  // overflows.
  const value_case cases[] = {
      {"x*x", 1e200, 0, UNDEFINED},
      {"x+x", DBL_MAX, 0, UNDEFINED},
      {"x-1e308-1e308", -1e308, 0, UNDEFINED},
      {"x/1e-300", 1e10, 0, UNDEFINED},
      {"sinh(x)*sinh(x)", 400, 0, UNDEFINED},
      {"1e308*10+x", 0, 0, UNDEFINED},
      {"(0-10)^309", 0, -DBL_MAX},
      {"sinh(x)*2", 1000, 0, UNDEFINED},
      {"sinh(x)-sinh(x)", 1000, 0},
  };
  for (const auto& c : cases) check(c);
}

TEST_F(Evaluate, WhatEvaluateItselfFindsUndefinedIsZero) {
  // The last row has its undefined part below the root: 0/0 is an operand of the sum, and the
  // result must be 0, not 2 plus something.
  struct { const char* formula; double x; } cases[] = {
      {"1/x", 0}, {"x^0.5", -1}, {"(x-1)^32768", 0}, {"x*x", 1e200}, {"2+x/x", 0},
  };
  for (const auto& c : cases) {
    formula_test::tree_ptr tree = build(c.formula);
    undefined_flag = 0;
    EXPECT_TRUE(formula_test::same_bits(evaluate(tree.get(), c.x), 0.0)) << c.formula;
    EXPECT_EQ(undefined_flag, 1) << c.formula;
  }
}

TEST_F(Evaluate, ASetFlagOnEntryGivesZeroForAnyTreeAndStaysSet) {
  // At 2.0 these formulas are all defined and none of them is zero, so a result of 0.0 can only
  // come from the flag.
  for (const char* formula : {"x", "5", "sin(x)+1", "1/x", "x^2"}) {
    formula_test::tree_ptr tree = build(formula);
    ASSERT_NE(tree, nullptr);
    undefined_flag = 1;
    EXPECT_EQ(evaluate(tree.get(), 2.0), 0.0) << formula;
    EXPECT_EQ(undefined_flag, 1) << formula;
  }
}

TEST_F(Evaluate, AnOperatorOutsideTheFiveGivesZero) {
  // The tree is put together by hand, so both children need their parent link set here, which the
  // building helpers would otherwise see to.
  expr_node* node = new_node(NODE_OPERATOR);
  node->op = '%';
  node->left = new_node(NODE_X);
  node->right = new_node(NODE_NUMBER);
  node->right->value = 2.0;
  node->left->parent = node->right->parent = node;
  EXPECT_EQ(evaluate(node, 7.0), 0.0);
  EXPECT_EQ(undefined_flag, 0);
  // The x leaf becomes the number 7 so that the sub-tree is constant; otherwise ok could be 0
  // because of x and not because of the operator.
  node->left->kind = NODE_NUMBER;
  node->left->value = 7.0;
  // Starts at 1 so that the 0 checked below must have been written by eval_constant.
  std::int16_t ok = 1;
  EXPECT_EQ(eval_constant(node, ok), 0.0);
  EXPECT_EQ(ok, 0);
  // No tree_ptr owns this node. The checks above are EXPECTs, which do not leave the function, so
  // this line is reached even when one fails.
  free_tree(node);
}

// ---------------------------------------------------------------- Math routines

struct routine_case {
  const char* name;
  // Called directly, with no tree in between, so a failure here points at the routine and not at
  // evaluate.
  double (*routine)(double);
  double argument;
  double expected;  // bit for bit, when defined
  bool undefined = false;
};

// Limits are probed with close neighbours: 1.0000000000000002 is the next double above 1, already
// outside the domain of arcsin. sinh and cosh pass the largest double a little above 710, so 711
// saturates, with the sign kept for sinh. ceil(-0.5) is -0.0, which the bit comparison insists on.
TEST(MathRoutines, ReportAsTheirTableSays) {
  const routine_case cases[] = {
      {"ln", math_ln, 0.0, 0, UNDEFINED},           {"ln", math_ln, -0.0, 0, UNDEFINED},
      {"ln", math_ln, -1e-300, 0, UNDEFINED},       {"ln", math_ln, 1.0, 0.0},
      {"log", math_log, 0.0, 0, UNDEFINED},         {"log", math_log, -5.0, 0, UNDEFINED},
      {"log", math_log, 100.0, 2.0},                {"sqrt", math_sqrt, -1e-300, 0, UNDEFINED},
      {"sqrt", math_sqrt, -0.0, -0.0},              {"sqrt", math_sqrt, 4.0, 2.0},
      {"arcsin", math_arcsin, 1.0000000000000002, 0, UNDEFINED},
      {"arcsin", math_arcsin, -1.0, -1.5707963267948966},
      {"arccos", math_arccos, -1.0000000000000002, 0, UNDEFINED},
      {"arccos", math_arccos, 1.0, 0.0},            {"sin", math_sin, -0x1p53, 0.0},
      {"sin", math_sin, 1e300, 0.0},                {"cos", math_cos, 0x1p60, 0.0},
      {"tan", math_tan, -1e20, 0.0},                {"cos", math_cos, 0.0, 1.0},
      {"sinh", math_sinh, 711.0, DBL_MAX},          {"sinh", math_sinh, -711.0, -DBL_MAX},
      {"cosh", math_cosh, -711.0, DBL_MAX},         {"tanh", math_tanh, 1e300, 1.0},
      {"arctan", math_arctan, 0.0, 0.0},            {"abs", math_abs, -1e300, 1e300},
      {"ceil", math_ceil, -0.5, -0.0},              {"floor", math_floor, -0.5, -1.0},
  };
  for (const auto& c : cases) {
    // The flag must start clear for each row, or one row's report would be counted against the
    // next.
    undefined_flag = 0;
    double v = c.routine(c.argument);
    EXPECT_EQ(undefined_flag != 0, c.undefined) << c.name << "(" << c.argument << ")";
    if (!c.undefined) {
      EXPECT_TRUE(formula_test::same_bits(v, c.expected)) << c.name << "(" << c.argument << ")";
    }
  }
  // Just below 2^53 the phase still means something.
  undefined_flag = 0;
  // This is the largest double below 2^53. Together with the row at -0x1p53 it fixes where sine
  // starts to give 0.
  EXPECT_NE(math_sin(0x1p53 - 1.0), 0.0);
  EXPECT_EQ(undefined_flag, 0);
}

// Saturated and underflowed results count as defined and keep the sign of an odd power: (-10)^309
// is -DBL_MAX and (-10)^-401 is -0.0. The last row shows that power itself takes a whole exponent
// of any size with a negative base, unlike evaluate, which stops at 16 bits.
TEST(MathRoutines, PowerReportsDomainOverflowAndUnderflow) {
  struct { double base, exponent, expected; bool undefined = false; } cases[] = {
      {0.0, 0.0, 0, UNDEFINED},    {-0.0, -1.0, 0, UNDEFINED}, {0.0, -0.5, 0, UNDEFINED},
      {0.0, 2.0, 0.0},             {-8.0, 1.0 / 3, 0, UNDEFINED}, {-2.0, 0.5, 0, UNDEFINED},
      {-2.0, 3.0, -8.0},           {-10.0, 309.0, -DBL_MAX},   {10.0, 309.0, DBL_MAX},
      {-10.0, 310.0, DBL_MAX},     {10.0, -400.0, 0.0},        {-10.0, -401.0, -0.0},
      {3.0, 2.0, 9.0},             {1e200, 2.0, DBL_MAX},      {-1e200, 2.0, DBL_MAX},
      {1e-200, 2.0, 0.0},          {2.0, 0.5, std::sqrt(2.0)}, {-2.0, 1e300, DBL_MAX},
  };
  for (const auto& c : cases) {
    undefined_flag = 0;
    double v = power(c.base, c.exponent);
    EXPECT_EQ(undefined_flag != 0, c.undefined) << c.base << "^" << c.exponent;
    if (!c.undefined) {
      EXPECT_TRUE(formula_test::same_bits(v, c.expected)) << c.base << "^" << c.exponent;
    }
  }
  // A plain TEST has no fixture to clear the shared flag, so it is done by hand before another
  // test runs.
  undefined_flag = 0;
}

TEST(MathErrorHook, DomainAndSingularityAreUndefinedLossOfSignificanceIsZero) {
  // The result handed in is 7.0, so a row expecting 7.0 checks that the hook left it alone. Only
  // TLOSS has it replaced by 0.0; DOMAIN and SING set the flag and keep the value.
  struct { int type; bool undefined; double result; } cases[] = {
      {DOMAIN, true, 7.0},  {SING, true, 7.0},      {OVERFLOW, false, 7.0},
      {UNDERFLOW, false, 7.0}, {TLOSS, false, 0.0}, {PLOSS, false, 7.0},
  };
  for (const auto& c : cases) {
    undefined_flag = 0;
    math_exception report{c.type, "f", 1.0, 2.0, 7.0};
    EXPECT_EQ(math_error_hook(&report), 1) << c.type;
    EXPECT_EQ(undefined_flag != 0, c.undefined) << c.type;
    EXPECT_EQ(report.retval, c.result) << c.type;
  }
  undefined_flag = 0;
}

// ---------------------------------------------------------------- Folding

class Fold : public Evaluate {};

TEST_F(Fold, EveryLargestConstantSubTreeBecomesOneNumber) {
  // Folding works on sub-trees as they are grouped and does not reorder or simplify. 2*x*3 is
  // (2*x)*3, where neither product is free of x, so the 2 and 3 stay apart; sin(1e16)*x becomes
  // 0*x and not 0.
  struct { const char* formula; const char* folded; } cases[] = {
      {"2*3+x", "(6+x)"},
      {"sin(pii/2)+x", "(1+x)"},
      {"x*(1+1)", "(x*2)"},
      {"2^10", "1024"},
      {"2*x*3", "((2*x)*3)"},
      {"-(2*3)*x", "(-6*x)"},
      {"x+ln(e)", "(x+1)"},
      {"sinx+cos(0)", "(sin[x]+1)"},
      {"(x+1)^(2^3)", "((x+1)^8)"},
      {"-x", "-[x]"},
      {"5", "5"},
      {"-(-(2))", "2"},
      {"sinh(1000)", "1.7976931348623157e+308"},
      {"sin(1e16)*x", "(0*x)"},
  };
  for (const auto& c : cases) {
    formula_test::tree_ptr tree = build_folded(c.formula);
    ASSERT_NE(tree, nullptr) << c.formula;
    EXPECT_EQ(shape(tree.get()), c.folded) << c.formula;
    // A replacement number takes the place of a whole sub-tree, so its link to the parent has to
    // be set anew; shape alone would not show a wrong one.
    EXPECT_TRUE(formula_test::parents_consistent(tree.get())) << c.formula;
    EXPECT_EQ(undefined_flag, 0) << c.formula;
  }
}

// An undefined constant stays a sub-tree (its defined parts folded), every
// evaluation of it is undefined, and folding leaves the flag as it was.
TEST_F(Fold, UndefinedConstantsStayUnfoldedAndLeaveTheFlagClear) {
  // In x+1/(2-2) the inner 2-2 is defined and becomes 0, while the division above it stays. The
  // cube root of -8 keeps both operands as numbers, its exponent written out to 17 digits.
  struct { const char* formula; const char* folded; } cases[] = {
      {"1/0", "(1/0)"},
      {"x+1/(2-2)", "(x+(1/0))"},
      {"ln(0)*x", "(ln[0]*x)"},
      {"(0-8)^(1/3)", "(-8^0.33333333333333331)"},
      {"1e308*10", "(1e+308*10)"},
      {"sinh(1000)*sinh(1000)", "(1.7976931348623157e+308*1.7976931348623157e+308)"},
      {"0^0+x", "((0^0)+x)"},
      {"sqrt(0-1)", "sqrt[-1]"},
  };
  for (const auto& c : cases) {
    formula_test::tree_ptr tree = build_folded(c.formula);
    ASSERT_NE(tree, nullptr) << c.formula;
    EXPECT_EQ(undefined_flag, 0) << c.formula;
    EXPECT_EQ(shape(tree.get()), c.folded) << c.formula;
    for (double x : {-1.0, 0.0, 2.5}) {
      // Cleared for each x: a flag left over from the previous one would make the check for 1 pass
      // whatever evaluate did.
      undefined_flag = 0;
      evaluate(tree.get(), x);
      EXPECT_EQ(undefined_flag, 1) << c.formula << " at " << x;
    }
    undefined_flag = 0;
  }
}

// Evaluation refuses a negative base whose whole exponent is beyond -32768 to
// 32767, but a constant one is computed at entry by the power routine, as any
// constant is: it folds to the power's value, which counts as defined.
TEST_F(Fold, NegativeConstantBasesTakeAnyWholeExponent) {
  // The results follow from the parity of the exponent: (-1)^40000 is 1 and (-1)^40001 is -1. With
  // base -2 the power overflows, to DBL_MAX for 32768 and to -DBL_MAX for 32769.
  struct { const char* formula; const char* folded; } cases[] = {
      {"(0-1)^40000", "1"},
      {"(0-1)^40001+x", "(-1+x)"},
      {"(0-2)^32768", "1.7976931348623157e+308"},
      {"(0-2)^32769", "-1.7976931348623157e+308"},
      {"x*(0-1)^(0-40000)", "(x*1)"},
  };
  for (const auto& c : cases) {
    formula_test::tree_ptr tree = build_folded(c.formula);
    ASSERT_NE(tree, nullptr) << c.formula;
    EXPECT_EQ(shape(tree.get()), c.folded) << c.formula;
    EXPECT_EQ(undefined_flag, 0) << c.formula;
    // The power is now a plain number, so the exponent test that would have made it undefined is
    // not reached.
    evaluate(tree.get(), 2.0);
    EXPECT_EQ(undefined_flag, 0) << c.formula;
    undefined_flag = 0;
  }
}

TEST_F(Fold, FoldingNeitherSetsNorClearsTheFlag) {
  for (const char* formula : {"1/0", "2+3", "x*(1+1)"}) {
    formula_test::tree_ptr tree = build(formula);
    // The second round folds the tree the first has already folded, so it does not show that
    // folding works under a set flag. The fresh 2+3 after the loop does.
    for (std::int16_t before : {std::int16_t{0}, std::int16_t{1}}) {
      undefined_flag = before;
      // fold_constants takes the tree and returns the root to use from then on, which may be a new
      // node; reset makes the pointer own that one.
      tree.reset(fold_constants(tree.release()));
      EXPECT_EQ(undefined_flag, before) << formula;
    }
  }
  formula_test::tree_ptr folded = build("2+3");
  undefined_flag = 1;
  folded.reset(fold_constants(folded.release()));
  EXPECT_EQ(shape(folded.get()), "5") << "a set flag does not stop folding";
}

TEST_F(Fold, EvalConstantTellsWhetherTheSubTreeHoldsX) {
  struct { const char* formula; std::int16_t ok; double value; } cases[] = {
      {"2+3", 1, 5}, {"-pii", 1, -CONSTANT_PI}, {"x", 0, 0}, {"2+x", 0, 0},
      {"sin(x)", 0, 0}, {"x+ln(0)", 0, 0},
  };
  for (const auto& c : cases) {
    formula_test::tree_ptr tree = build(c.formula);
    // Cleared before each row, so the check after the loop sees only the last one. Keep x+ln(0) at
    // the end of the table, or that check loses its meaning.
    undefined_flag = 0;
    // 7 is neither of the two answers, so an ok that was not written shows up.
    std::int16_t ok = 7;
    EXPECT_EQ(eval_constant(tree.get(), ok), c.value) << c.formula;
    EXPECT_EQ(ok, c.ok) << c.formula;
  }
  // The right operand of x+ln(0) is never looked at, so nothing is reported.
  EXPECT_EQ(undefined_flag, 0);
}

// Without memory for a replacement number the sub-tree stays as it was: the
// tree is still whole and gives the same values.
TEST_F(Fold, OutOfMemoryKeepsTheSubTreeAndItsValue) {
  // The three largest constant sub-trees are 2*3, 1+1 and sin(pii/2), with the values 6, 2 and 1.
  // Folded or not, the formula is therefore 6+x*2-1, for example 6 at x = 0.5.
  const char* formula = "2*3+x*(1+1)-sin(pii/2)";
  for (long allowed = 0; allowed < 6; ++allowed) {
    formula_test::tree_ptr tree = build(formula);
    // Set only once the tree is built, so that the failure falls within folding, and lifted
    // straight afterwards so that the next round can build its tree.
    fail_node_allocation_after(allowed);
    tree.reset(fold_constants(tree.release()));
    fail_node_allocation_after(-1);
    EXPECT_TRUE(formula_test::parents_consistent(tree.get())) << allowed;
    for (double x : {-2.0, 0.5, 3.0})
      EXPECT_EQ(formula_test::value_at(tree.get(), x), 6 + x * 2 - 1) << allowed << " at " << x;
  }
}

}  // namespace
