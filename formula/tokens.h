// Formula text and tokens: the preparation of typed text, the token reader,
// the function table and the expression tree node.
#pragma once

#include <cstdint>

enum node_kind : std::int16_t {
  NODE_NUMBER = 0,    // a constant: literal, e, pii or a folded sub-tree
  NODE_X = 1,         // the variable x
  NODE_FUNCTION = 2,  // routine applied to right (a named function or negate)
  NODE_OPERATOR = 3,  // binary op applied to left and right
};

using math_routine = double (*)(double);

struct expr_node {
  node_kind kind;
  union {
    double value;          // NODE_NUMBER
    math_routine routine;  // NODE_FUNCTION
    char op;               // NODE_OPERATOR: + - * / ^
  };
  expr_node* left;    // left operand of an operator, else none
  expr_node* right;   // right operand of an operator, the operand of a function
  expr_node* parent;  // the node this one is an operand of; none at the root
};

// What read_token may read next.
enum token_expectation : std::int16_t {
  AFTER_NUMBER = 0,
  AFTER_X = 1,
  AFTER_FUNCTION = 2,
  AFTER_OPERATOR = 3,
};

struct function_entry {
  char name[10];        // padded with NUL
  std::uint8_t length;  // characters compared: the name's own length
  math_routine routine;
};

inline constexpr int FUNCTION_COUNT = 15;
extern const function_entry function_table[FUNCTION_COUNT];

extern std::int16_t token_state;   // a token_expectation
extern const char* formula_cursor; // next unread character of the formula

inline constexpr double CONSTANT_E = 2.718281828459045;
inline constexpr double CONSTANT_PI = 3.141592653589793;

// Removes white space and lower-cases A-Z in place, then checks brackets.
// Returns 0, or -1 after showing the bracket message on row 21.
std::int16_t prepare_formula(char* text);

// Reads one token at formula_cursor into a new node; none for a bad token
// (token_state unchanged) or when no memory is left for the node.
expr_node* read_token();

double negate(double v);

// A new node of kind with no links; none when no memory is left (and then
// node_allocation_failed is 1).
expr_node* new_node(node_kind kind);
// Releases one node alone; its links are not followed.
void release_node(expr_node* node);

// 1 once new_node has failed; whoever wants to know clears it first.
extern std::int16_t node_allocation_failed;

#ifdef VERTOLAN_TEST_HOOKS
// Test hooks, built into the tests' copy of this unit only. After n more
// successful allocations every new_node fails; -1 (the start) lets every
// allocation through.
void fail_node_allocation_after(long n);
// Nodes made by new_node and not yet released.
long live_node_count();
#endif
