// Formula text and tokens: preparing typed text, the token reader, the
// function table and the allocation of tree nodes.
#include "formula/tokens.h"

#include <cstring>
#include <new>

#include "console/console_helpers.h"
#include "formula/math_routines.h"
#include "formula/number_literal.h"
#include "platform/texts.h"

// Sinh, cosh and tanh stand before sin, cos and tan: names match by prefix,
// in table order.
const function_entry function_table[FUNCTION_COUNT] = {
    {"ln", 2, math_ln},         {"sinh", 4, math_sinh},     {"cosh", 4, math_cosh},
    {"tanh", 4, math_tanh},     {"sin", 3, math_sin},       {"cos", 3, math_cos},
    {"tan", 3, math_tan},       {"abs", 3, math_abs},       {"log", 3, math_log},
    {"sqrt", 4, math_sqrt},     {"ceil", 4, math_ceil},     {"floor", 5, math_floor},
    {"arcsin", 6, math_arcsin}, {"arccos", 6, math_arccos}, {"arctan", 6, math_arctan},
};

// Shared with the tree builder, which steps over brackets itself without changing it. A closed
// group thus leaves the state of its last token: in (2)*x the state after the bracket is still
// AFTER_NUMBER, so an operator is read next.
std::int16_t token_state = AFTER_OPERATOR;
const char* formula_cursor = "";
std::int16_t node_allocation_failed = 0;

namespace {

#ifdef VERTOLAN_TEST_HOOKS
long allocations_allowed = -1;  // successes left before failing; -1 no limit
long live_nodes = 0;            // made and not yet released

bool allocation_refused() { return allocations_allowed == 0; }
// With 2 allowed, two nodes succeed and the third is refused. Only positive counts go down, so -1
// never reaches the refusing 0.
void count_made() {
  if (allocations_allowed > 0) --allocations_allowed;
  ++live_nodes;
}
void count_released() { --live_nodes; }
#else
constexpr bool allocation_refused() { return false; }
void count_made() {}
void count_released() {}
#endif

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_white_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

// ---------------------------------------------------------------- Nodes

expr_node* new_node(node_kind kind) {
  // The braces clear the three links. The builder relies on this: it takes a null parent for the
  // root and a null right for a missing operand.
  auto* node = allocation_refused() ? nullptr : new (std::nothrow) expr_node{};
  if (node == nullptr) {
    // Set here but never cleared here: build_tree clears it before a build, so that afterwards it
    // can tell lack of memory from a bad formula.
    node_allocation_failed = 1;
    return nullptr;
  }
  count_made();
  node->kind = kind;
  return node;
}

void release_node(expr_node* node) {
  count_released();
  delete node;
}

#ifdef VERTOLAN_TEST_HOOKS
void fail_node_allocation_after(long n) { allocations_allowed = n; }
long live_node_count() { return live_nodes; }
#endif

double negate(double v) { return -v; }

// ---------------------------------------------------------------- Preparing

std::int16_t prepare_formula(char* text) {
  char* out = text;
  for (const char* in = text; *in != '\0'; ++in) {
    if (is_white_space(*in)) continue;
    *out++ = (*in >= 'A' && *in <= 'Z') ? static_cast<char>(*in - 'A' + 'a') : *in;
  }
  *out = '\0';
  int depth = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '(') ++depth;
    // Testing at each ')' also refuses ")(", whose brackets balance in number but not in order.
    if (*p == ')' && --depth < 0) {
      show_message(MESSAGE_ROW, platform::text(platform::text_id::TOO_MANY_CLOSING));
      return -1;
    }
  }
  if (depth > 0) {
    show_message(MESSAGE_ROW, platform::text(platform::text_id::TOO_MANY_OPEN));
    return -1;
  }
  return 0;
}

// ---------------------------------------------------------------- Token reader

namespace {

expr_node* finish_token(expr_node* node, std::int16_t next_state) {
  if (node != nullptr) token_state = next_state;
  return node;
}

expr_node* read_operator() {
  char c = *formula_cursor;
  // The NUL needs its own test, since strchr also finds the terminator of its string and would
  // take the end of the formula for an operator.
  if (c == '\0' || std::strchr("+-*/^", c) == nullptr) return nullptr;
  expr_node* node = new_node(NODE_OPERATOR);
  if (node == nullptr) return nullptr;
  node->op = c;
  ++formula_cursor;
  return finish_token(node, AFTER_OPERATOR);
}

bool begins_number(char c) { return is_digit(c) || c == '.' || c == 'e' || c == 'p'; }

expr_node* read_number(double sign) {
  double value = 0.0;
  // Only an e that starts an operand is the constant. In 2e3 the literal reader consumes it as the
  // exponent, giving 2000.
  if (*formula_cursor == 'e') {
    value = CONSTANT_E;
    formula_cursor += 1;
  } else if (std::strncmp(formula_cursor, "pii", 3) == 0) {
    value = CONSTANT_PI;
    formula_cursor += 3;
  } else if (*formula_cursor == 'p' || (*formula_cursor == '.' && !is_digit(formula_cursor[1]))) {
    return nullptr;
  } else {
    value = read_number_literal(formula_cursor, &formula_cursor);
  }
  expr_node* node = new_node(NODE_NUMBER);
  if (node == nullptr) return nullptr;
  // The sign becomes part of the constant before any operator is seen, so -2^2 is (-2)^2 = 4. A
  // negate node binds tighter than '^' too, so -x^2 at x = 2 also gives 4.
  node->value = sign * value;
  return finish_token(node, AFTER_NUMBER);
}

expr_node* make_function(math_routine routine) {
  expr_node* node = new_node(NODE_FUNCTION);
  if (node == nullptr) return nullptr;
  node->routine = routine;
  return finish_token(node, AFTER_FUNCTION);
}

expr_node* read_function_name() {
  for (const function_entry& entry : function_table) {
    if (std::strncmp(formula_cursor, entry.name, entry.length) != 0) continue;
    formula_cursor += entry.length;
    return make_function(entry.routine);
  }
  return nullptr;
}

expr_node* read_operand() {
  char c = *formula_cursor;
  if (c == 'x') {
    ++formula_cursor;
    return finish_token(new_node(NODE_X), AFTER_X);
  }
  // Reached only where an operand is due, so this minus is a sign. In 2--3 read_operator takes the
  // first minus and this branch the second, giving 2 - (-3).
  if (c == '-') {
    ++formula_cursor;
    if (begins_number(*formula_cursor)) return read_number(-1.0);
    return make_function(negate);
  }
  if (begins_number(c)) return read_number(1.0);
  return read_function_name();
}

}  // namespace

// Two operands in a row are refused, as there is no implied multiplication: in 2x the x is offered
// to read_operator, which returns none. A function name is followed by an operand, so sinx reads
// as sin and then x.
expr_node* read_token() {
  if (token_state < AFTER_NUMBER || token_state > AFTER_OPERATOR) return nullptr;
  if (token_state == AFTER_NUMBER || token_state == AFTER_X) return read_operator();
  return read_operand();
}
