// Preparing formula text, its bracket messages, and the token reader.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "formula/math_routines.h"
#include "formula/tokens.h"
#include "formula_support.h"
#include "platform/backend.h"
#include "platform/cp437.h"
#include "support/test_host.h"

namespace {

// Answers every key wait with Enter and keeps the text of row 21 at each wait,
// which is when a message stands there.
class message_recorder : public platform::backend {
 public:
  // The recorder keeps only a reference, so the vector given here must outlive it.
  explicit message_recorder(std::vector<std::string>& rows) : rows_(rows) {}
  int wait_key() override {
    // The row is read before the key is returned, because the message is taken off the screen once
    // the key arrives.
    rows_.push_back(test_host::row_text(21));
    return 13;
  }
  void restore() override {}

 private:
  std::vector<std::string>& rows_;
};

// Each test gets a recorder that writes into its own shown. TearDown replaces the recorder while
// shown still exists, since members are destroyed only after it.
class PrepareFormula : public ::testing::Test {
 protected:
  void SetUp() override {
    test_host::reset();
    platform::install_backend(std::make_unique<message_recorder>(shown));
  }
  void TearDown() override { platform::install_backend(nullptr); }
  std::vector<std::string> shown;
};

// Cuts spaces at both ends: "  ab " has first 2 and last 3, so two characters from position 2
// remain. A blank or empty row finds no first character and gives "", without the subtraction
// being reached.
std::string trimmed(const std::string& row) {
  std::size_t first = row.find_first_not_of(' ');
  std::size_t last = row.find_last_not_of(' ');
  return first == std::string::npos ? "" : row.substr(first, last - first + 1);
}

TEST_F(PrepareFormula, DropsWhiteSpaceAndLowerCasesOnlyAToZ) {
  // The third case holds all six ASCII white space characters. Spaces go even between digits, so
  // "1 000" becomes one number.
  struct { std::string typed, prepared; } cases[] = {
      {"SIN ( X )", "sin(x)"},
      {"1 000", "1000"},
      {"\tx\n+\v2\f*\r3 ", "x+2*3"},
      {"PII*2E3", "pii*2e3"},
      {"x\x8E\x84", "x\x8E\x84"},  // Ä and ä of code page 437 stay as they are
      {"   ", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    char text[64];
    // prepare_formula rewrites its argument in place, so each case is copied into a writable
    // buffer.
    std::snprintf(text, sizeof text, "%s", c.typed.c_str());
    EXPECT_EQ(prepare_formula(text), 0) << c.typed;
    EXPECT_EQ(std::string(text), c.prepared) << c.typed;
  }
  // shown is not cleared between the cases, so this one check covers them all.
  EXPECT_TRUE(shown.empty());
}

TEST_F(PrepareFormula, UnbalancedBracketsShowTheirMessageOnRow21) {
  // The first two cases have as many '(' as ')', so comparing totals would pass them. They fail
  // because a ')' comes while nothing is open: in "(x))+(1" the depth goes 1, 0, -1.
  struct { std::string typed, prepared, message; } cases[] = {
      {")x(", ")x(", "Sulkuja liikaa kiinni."},
      {"(x))+(1", "(x))+(1", "Sulkuja liikaa kiinni."},
      {"( ( X )", "((x)", "Sulkuja liikaa auki."},
      {"sin(x", "sin(x", "Sulkuja liikaa auki."},
  };
  for (const auto& c : cases) {
    shown.clear();
    char text[64];
    std::snprintf(text, sizeof text, "%s", c.typed.c_str());
    EXPECT_EQ(prepare_formula(text), -1) << c.typed;
    // The text is left prepared even when the brackets are refused: "( ( X )" has become "((x)".
    EXPECT_EQ(std::string(text), c.prepared) << c.typed;
    // This must stop the test on a mismatch, as the next line reads shown[0].
    ASSERT_EQ(shown.size(), 1u) << c.typed;
    EXPECT_EQ(cp437::to_utf8(trimmed(shown[0])), c.message + " Paina jotain näppäintä.") << c.typed;
    EXPECT_EQ(trimmed(test_host::row_text(21)), "") << "the message is taken away after the key";
  }
}

// Balance is all that counts here. The missing operand is found later, when the tree is built:
// "()" is among the bad formulas of the tree tests.
TEST_F(PrepareFormula, AnEmptyPairOfBracketsPassesTheCheck) {
  char text[] = "()";
  EXPECT_EQ(prepare_formula(text), 0);
  EXPECT_TRUE(shown.empty());
}

// ---------------------------------------------------------------- Tokens

class ReadToken : public formula_test::node_counting_test {
 protected:
  // Reads one token of text in state; the node is released by the caller.
  expr_node* read(const char* text, std::int16_t state) {
    // The cursor points into the caller's own text, so a test gets the characters taken by
    // subtracting the start of its text.
    formula_cursor = text;
    token_state = state;
    return read_token();
  }
};

// The value is compared exactly. The advance may exceed the length of the constant, since an
// exponent without digits is skipped too: "2e+" is worth 2 but moves the cursor by 3.
struct number_case {
  const char* text;
  double value;
  int advance;  // characters the cursor moves
};

TEST_F(ReadToken, NumbersAreTheLongestDecimalConstantWithTheSkipRule) {
  // Overflow gives DBL_MAX and underflow 0, judged on the whole constant and not on its exponent
  // alone: 1 with 24 zeros and e300 is 1e324, too large, and 1e-21 with e-310 is 1e-331, too
  // small. 1e-310 is still a denormal and must keep its value. After an operator, a '-' before a
  // number belongs to the constant.
  const number_case cases[] = {
      {"2", 2, 1},
      {"2e", 2, 2},          // the e is an empty exponent, not the constant
      {"2e+", 2, 3},
      {"2e-x", 2, 3},
      {"2e3", 2000, 3},
      {"2.e3", 2000, 4},
      {".5", 0.5, 2},
      {"0.1", 0.1, 3},
      {"1.5.3", 1.5, 3},     // a second '.' is left for the next token
      {"2e3e4", 2000, 3},
      {"2e3.5", 2000, 3},
      {"007", 7, 3},
      {"12345678901234567890123", 12345678901234567890123.0, 23},
      {"1e400", DBL_MAX, 5},
      {"1000000000000000000000000e300", DBL_MAX, 29},
      {"1e-400", 0, 6},
      {"0.000000000000000000001e-310", 0, 28},
      {"1e-310", 1e-310, 6},
      {"1e99999999999999999999999", DBL_MAX, 25},
      {"1e-99999999999999999999999", 0, 26},
      {"0e99999", 0, 7},
      {"0x1p4", 0, 1},       // no hexadecimal: the x is left over
      {"1.7976931348623157e308", DBL_MAX, 22},
      {"-3", -3, 2},
      {"-.5", -0.5, 3},
      {"-1e400", -DBL_MAX, 6},
      {"e", CONSTANT_E, 1},
      {"-e", -CONSTANT_E, 2},
      {"ex", CONSTANT_E, 1},
      {"pii", CONSTANT_PI, 3},
      {"-pii", -CONSTANT_PI, 4},
      {"piii", CONSTANT_PI, 3},
  };
  for (const auto& c : cases) {
    expr_node* node = read(c.text, AFTER_OPERATOR);
    ASSERT_NE(node, nullptr) << c.text;
    EXPECT_EQ(node->kind, NODE_NUMBER) << c.text;
    EXPECT_EQ(node->value, c.value) << c.text;
    EXPECT_EQ(formula_cursor - c.text, c.advance) << c.text;
    EXPECT_EQ(token_state, AFTER_NUMBER) << c.text;
    EXPECT_EQ(node->left, nullptr);
    EXPECT_EQ(node->right, nullptr);
    EXPECT_EQ(node->parent, nullptr);
    // The fixture compares node counts at the end, so every node read has to be released here.
    release_node(node);
  }
}

// Needs its own test because -0 and 0 compare equal, so the value check of the table above would
// miss a lost sign.
TEST_F(ReadToken, MinusZeroKeepsItsSign) {
  expr_node* node = read("-0", AFTER_FUNCTION);
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(std::signbit(node->value));
  release_node(node);
}

TEST_F(ReadToken, LongLiteralsConvertToTheNearestDouble) {
  // Beyond the 17 digits that tell doubles apart: the smallest denormal written
  // out with its leading zeros, and a literal of 3000 digits.
  std::string text = "0.";
  text += std::string(323, '0');
  text += "49406564584124654417656879286822137236505980";
  expr_node* node = read(text.c_str(), AFTER_OPERATOR);
  ASSERT_NE(node, nullptr);
  // After the point come 323 zeros and then 494..., that is 4.94e-324, which is 2 to the power
  // -1074. Dropping digits after a fixed count would give 0.
  EXPECT_EQ(node->value, 0x1p-1074);
  release_node(node);
  std::string ones(3000, '1');
  node = read(ones.c_str(), AFTER_OPERATOR);
  ASSERT_NE(node, nullptr);
  // 3000 ones are about 1.1e2999, so the value is held at DBL_MAX, while the cursor must still
  // pass every digit.
  EXPECT_EQ(node->value, DBL_MAX);
  EXPECT_EQ(*formula_cursor, '\0');
  release_node(node);
}

struct name_case {
  const char* text;
  math_routine routine;
  int advance;
};

TEST_F(ReadToken, FunctionNamesMatchByPrefixInTableOrder) {
  // The first matching entry wins, so sinh has to be tried before sin: otherwise "sinhx" would be
  // read as sin with "hx" left over. A '-' not followed by a number is the function negate, taken
  // one at a time, so "--x" moves the cursor by 1. Whether an operand follows is not checked here:
  // a lone "-" or "sin" is a good token.
  const name_case cases[] = {
      {"sinhx", math_sinh, 4},     {"sinx", math_sin, 3},       {"coshx", math_cosh, 4},
      {"cos(", math_cos, 3},       {"tanhx", math_tanh, 4},     {"tan", math_tan, 3},
      {"lnx", math_ln, 2},         {"logx", math_log, 3},       {"absx", math_abs, 3},
      {"sqrtx", math_sqrt, 4},     {"ceilx", math_ceil, 4},     {"floorx", math_floor, 5},
      {"arcsinx", math_arcsin, 6}, {"arccosx", math_arccos, 6}, {"arctanx", math_arctan, 6},
      {"-x", negate, 1},           {"--x", negate, 1},          {"-(x)", negate, 1},
      {"-", negate, 1},            {"-sinx", negate, 1},
  };
  for (const auto& c : cases) {
    expr_node* node = read(c.text, AFTER_FUNCTION);
    ASSERT_NE(node, nullptr) << c.text;
    EXPECT_EQ(node->kind, NODE_FUNCTION) << c.text;
    EXPECT_EQ(node->routine, c.routine) << c.text;
    EXPECT_EQ(formula_cursor - c.text, c.advance) << c.text;
    EXPECT_EQ(token_state, AFTER_FUNCTION) << c.text;
    release_node(node);
  }
}

TEST_F(ReadToken, XAndOperatorsSetTheirStates) {
  expr_node* node = read("x+", AFTER_OPERATOR);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->kind, NODE_X);
  EXPECT_EQ(token_state, AFTER_X);
  release_node(node);
  for (const char* op : {"+", "-", "*", "/", "^"}) {
    // After a number or x, '-' is the operator of subtraction; after an operator or a function it
    // is a sign or negate. Only the state tells them apart.
    for (std::int16_t state : {AFTER_NUMBER, AFTER_X}) {
      node = read(op, state);
      ASSERT_NE(node, nullptr) << op;
      EXPECT_EQ(node->kind, NODE_OPERATOR);
      EXPECT_EQ(node->op, op[0]);
      EXPECT_EQ(formula_cursor - op, 1);
      EXPECT_EQ(token_state, AFTER_OPERATOR);
      release_node(node);
    }
  }
}

TEST_F(ReadToken, BadTokensGiveNoneAndLeaveTheStateAlone) {
  // Matching starts at the cursor, so "asinx" does not find the sin inside it. An operand straight
  // after a number or x is refused, as is an operator where an operand is due. The last two cases
  // pass bare numbers as the state.
  struct { const char* text; std::int16_t state; } cases[] = {
      {"+x", AFTER_OPERATOR}, {"*2", AFTER_OPERATOR},   {"pi", AFTER_OPERATOR},
      {"p", AFTER_OPERATOR},  {"pix", AFTER_FUNCTION},  {".x", AFTER_OPERATOR},
      {".", AFTER_OPERATOR},  {"-.", AFTER_OPERATOR},   {"-p", AFTER_OPERATOR},
      {"y", AFTER_OPERATOR},  {"\x84", AFTER_OPERATOR}, {"asinx", AFTER_OPERATOR},
      {"si", AFTER_FUNCTION}, {"arc", AFTER_OPERATOR},  {"2", AFTER_NUMBER},
      {"x", AFTER_X},         {".5", AFTER_NUMBER},     {"e", AFTER_X},
      {"sin", AFTER_NUMBER},  {"x", 4},                 {"+", 7},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read(c.text, c.state), nullptr) << c.text;
    EXPECT_EQ(token_state, c.state) << c.text;
  }
}

TEST_F(ReadToken, NoMemoryForTheNodeGivesNone) {
  for (const char* text : {"x", "2", "pii", "-x", "sin"}) {
    // Cleared for each text, so that the 1 expected below comes from this read and not from the
    // one before.
    node_allocation_failed = 0;
    fail_node_allocation_after(0);
    EXPECT_EQ(read(text, AFTER_OPERATOR), nullptr) << text;
    EXPECT_EQ(token_state, AFTER_OPERATOR) << text;
    EXPECT_EQ(node_allocation_failed, 1) << text;
  }
}

TEST(FunctionTable, NamesArePaddedAndLengthsAreTheirOwn) {
  for (const function_entry& entry : function_table) {
    EXPECT_EQ(std::strlen(entry.name), entry.length) << entry.name;
    // The name is a fixed array, and the bytes after its own characters must all be zero.
    for (std::size_t i = entry.length; i < sizeof entry.name; ++i) EXPECT_EQ(entry.name[i], '\0');
  }
  EXPECT_EQ(negate(0.0), 0.0);
  // The comparison above holds for either zero; this one requires -0, which computing 0 - v would
  // not give.
  EXPECT_TRUE(std::signbit(negate(0.0)));
  EXPECT_EQ(negate(-2.5), 2.5);
}

}  // namespace
