// The flat form of an expression tree and its runner: many x values at once,
// operation by operation over a block of columns (one x is a block of one).
//
// The tree walk stops at the first undefined operand; the flat form runs every
// step and looks at undefinedness only at the end. Up to the first undefined
// step both compute the same operations on the same values, so a defined
// value is bit for bit the walk's; the steps after it work on values that mean
// nothing and, at worst, report again what already made the value undefined.
// Nothing here traps: the arithmetic runs with the host's exceptions masked.
#include "formula/flat_formula.h"

#include "formula/arithmetic.h"

using namespace formula_arithmetic;

namespace {

// The operand forms of a binary step: both on the stack (the left one below,
// the right one in the accumulator), or one of them x or a number.
enum operand_form : std::uint8_t {
  BOTH_COMPUTED = 0,  // left popped from the stack, right the accumulator
  RIGHT_X = 1,        // left the accumulator, right x
  RIGHT_NUMBER = 2,   // left the accumulator, right the step's number
  LEFT_X = 3,         // left x, right the accumulator
  LEFT_NUMBER = 4,    // left the step's number, right the accumulator
};
constexpr int FORMS = 5;

enum operator_index : std::uint8_t { ADD = 0, SUBTRACT, MULTIPLY, DIVIDE, POWER, OTHER };

enum step_code : std::uint8_t {
  LOAD_X = 0,       // accumulator = x (the first step, nothing to keep)
  LOAD_NUMBER = 1,  // accumulator = number
  PUSH_X = 2,       // push the accumulator; accumulator = x
  PUSH_NUMBER = 3,  // push the accumulator; accumulator = number
  CALL = 4,         // accumulator = routine(accumulator)
  NEGATE = 5,       // accumulator = -accumulator, the unary minus without a call
  FIRST_BINARY = 6, // then one code per operator and operand form
};

constexpr std::uint8_t binary_code(int op, int form) {
  return static_cast<std::uint8_t>(FIRST_BINARY + op * FORMS + form);
}

int operator_index_of(char op) {
  switch (op) {
    case '+': return ADD;
    case '-': return SUBTRACT;
    case '*': return MULTIPLY;
    case '/': return DIVIDE;
    case '^': return POWER;
    default: return OTHER;
  }
}

// ---------------------------------------------------------------- Flattening

// Leaves are read as the walk reads them: a number's value, else x.
bool is_leaf(const expr_node* node) { return node->kind <= NODE_X; }

struct flattener {
  flat_formula& form;
  int depth = 0;          // values on the stack
  bool holding = false;   // the accumulator holds a value to keep
  bool fits = true;

  void emit(std::uint8_t code, double number = 0.0, math_routine routine = nullptr) {
    if (form.count == FLAT_STEPS) {
      fits = false;
      return;
    }
    form.steps[form.count++] = flat_step{code, number, routine};
  }

  void leaf(const expr_node* node) { load(node->kind == NODE_NUMBER, node->value); }

  void load(bool is_number, double number) {
    if (holding && ++depth > FLAT_DEPTH) fits = false;
    std::uint8_t code = is_number ? (holding ? PUSH_NUMBER : LOAD_NUMBER) : (holding ? PUSH_X : LOAD_X);
    emit(code, is_number ? number : 0.0);
    holding = true;
  }

  // An operand that is not a leaf: an operator, a function, or any other kind,
  // which the walk takes as 0.0 without looking further.
  void inner(const expr_node* node, int levels) {
    if (levels > FLAT_STEPS || !fits) {
      fits = false;
    } else if (node->kind == NODE_OPERATOR) {
      binary(node, levels);
    } else if (node->kind == NODE_FUNCTION) {
      operand(node->right, levels);
      if (node->routine == negate)
        emit(NEGATE);
      else
        emit(CALL, 0.0, node->routine);
    } else {
      load(true, 0.0);
    }
  }

  void operand(const expr_node* node, int levels) {
    if (is_leaf(node))
      leaf(node);
    else
      inner(node, levels + 1);
  }

  void binary(const expr_node* node, int levels) {
    const int op = operator_index_of(node->op);
    const expr_node* left = node->left;
    const expr_node* right = node->right;
    if (is_leaf(right)) {
      operand(left, levels);
      bool number = right->kind == NODE_NUMBER;
      emit(binary_code(op, number ? RIGHT_NUMBER : RIGHT_X), number ? right->value : 0.0);
    } else if (is_leaf(left)) {
      inner(right, levels + 1);
      bool number = left->kind == NODE_NUMBER;
      emit(binary_code(op, number ? LEFT_NUMBER : LEFT_X), number ? left->value : 0.0);
    } else {
      inner(left, levels + 1);
      inner(right, levels + 1);
      emit(binary_code(op, BOTH_COMPUTED));
      --depth;
    }
  }
};

}  // namespace

bool flatten(const expr_node* tree, flat_formula& form) {
  form.count = 0;
  flattener f{form};
  // The root as evaluate reads it: a number, x, or an inner node.
  if (tree->kind == NODE_NUMBER || tree->kind == NODE_X)
    f.leaf(tree);
  else
    f.inner(tree, 0);
  if (!f.fits) form.count = 0;
  return f.fits;
}

// ---------------------------------------------------------------- Many x

namespace {

constexpr int BLOCK = 64;  // columns a step runs over at once

struct column_block {
  double stack[FLAT_DEPTH + 1][BLOCK];
  double acc[BLOCK];
  std::uint8_t bad[BLOCK];  // 1 where the column's value is undefined
  int count;                // columns in this block
};

inline std::uint8_t mark(std::uint8_t bad, bool undefined) {
  return static_cast<std::uint8_t>(bad | (undefined ? 1 : 0));
}

// The common powers in line; the rest through apply_power and its reports,
// which a column already undefined does not need.
inline double column_power(double l, double r, std::uint8_t& bad) {
  double v;
  if (unreported_power(l, r, v)) [[likely]] return v;
  if (bad != 0) return 0.0;
  v = apply_power(l, r);
  bad = mark(bad, undefined_flag != 0);
  undefined_flag = 0;
  return v;
}

// One column of a binary operator. The four arithmetic operators are made
// undefined by a result that is not finite (a zero divisor gives one too),
// without a branch, so a block's loop runs straight; the power goes through
// the routine that reports, and is not called for a column already undefined.
template <int OP>
inline double column_operator(double l, double r, std::uint8_t& bad) {
  double v;
  if constexpr (OP == ADD) v = l + r;
  else if constexpr (OP == SUBTRACT) v = l - r;
  else if constexpr (OP == MULTIPLY) v = l * r;
  else if constexpr (OP == DIVIDE) v = l / r;
  else if constexpr (OP == POWER) {
    return column_power(l, r, bad);
  } else {
    return 0.0;
  }
  bad = mark(bad, !is_finite(v) || (OP == DIVIDE && r == 0.0));
  return v;
}

template <int OP, class Left, class Right>
void combine(column_block& b, Left left, Right right) {
  for (int i = 0; i < b.count; ++i) b.acc[i] = column_operator<OP>(left(i), right(i), b.bad[i]);
}

template <int OP>
void binary_block(column_block& b, int form, double number, const double* xs, int& depth) {
  const double* acc = b.acc;
  auto accumulator = [acc](int i) { return acc[i]; };
  auto x = [xs](int i) { return xs[i]; };
  auto constant = [number](int) { return number; };
  switch (form) {
    case BOTH_COMPUTED: {
      const double* below = b.stack[--depth];
      combine<OP>(b, [below](int i) { return below[i]; }, accumulator);
      break;
    }
    case RIGHT_X: combine<OP>(b, accumulator, x); break;
    case RIGHT_NUMBER: combine<OP>(b, accumulator, constant); break;
    case LEFT_X: combine<OP>(b, x, accumulator); break;
    default: combine<OP>(b, constant, accumulator); break;
  }
}

void load_block(column_block& b, int& depth, bool keep, const double* xs, bool is_number, double number) {
  if (keep) {
    double* below = b.stack[depth++];
    for (int i = 0; i < b.count; ++i) below[i] = b.acc[i];
  }
  for (int i = 0; i < b.count; ++i) b.acc[i] = is_number ? number : xs[i];
}

// A routine's reports set undefined_flag; each column's are taken into its
// own mark, and the flag cleared for the next.
void call_block(column_block& b, math_routine routine) {
  for (int i = 0; i < b.count; ++i) {
    if (b.bad[i] != 0) continue;
    b.acc[i] = routine(b.acc[i]);
    if (undefined_flag != 0) [[unlikely]] {
      b.bad[i] = 1;
      undefined_flag = 0;
    }
  }
}

void negate_block(column_block& b) {
  for (int i = 0; i < b.count; ++i) b.acc[i] = -b.acc[i];
}

void run_block(const flat_formula& form, column_block& b, const double* xs) {
  int depth = 0;
  for (int i = 0; i < b.count; ++i) b.bad[i] = 0;
  for (int s = 0; s < form.count; ++s) {
    const flat_step& step = form.steps[s];
    const int code = step.code;
    if (code <= PUSH_NUMBER) {
      load_block(b, depth, code >= PUSH_X, xs, code == LOAD_NUMBER || code == PUSH_NUMBER, step.number);
      continue;
    }
    if (code == CALL) {
      call_block(b, step.routine);
      continue;
    }
    if (code == NEGATE) {
      negate_block(b);
      continue;
    }
    const int form_of_step = (code - FIRST_BINARY) % FORMS;
    switch ((code - FIRST_BINARY) / FORMS) {
      case ADD: binary_block<ADD>(b, form_of_step, step.number, xs, depth); break;
      case SUBTRACT: binary_block<SUBTRACT>(b, form_of_step, step.number, xs, depth); break;
      case MULTIPLY: binary_block<MULTIPLY>(b, form_of_step, step.number, xs, depth); break;
      case DIVIDE: binary_block<DIVIDE>(b, form_of_step, step.number, xs, depth); break;
      case POWER: binary_block<POWER>(b, form_of_step, step.number, xs, depth); break;
      default: binary_block<OTHER>(b, form_of_step, step.number, xs, depth); break;
    }
  }
}

}  // namespace

// A value typed by hand is one column: a person waits no nanoseconds for it,
// so it takes the graph's pass rather than a runner of its own.
double evaluate_flat(const flat_formula& form, double x) {
  double value;
  std::uint8_t undefined;
  evaluate_flat_columns(form, &x, 1, &value, &undefined);
  if (undefined != 0) undefined_flag = 1;
  return value;
}

void evaluate_flat_columns(const flat_formula& form, const double* xs, int count, double* values,
                           std::uint8_t* undefined) {
  if (undefined_flag != 0 || form.count == 0) {
    for (int i = 0; i < count; ++i) {
      undefined[i] = 1;
      values[i] = 0.0;
    }
    return;
  }
  // Static, not on the stack: some 21 KB, more than a small host stack
  // should give to one call. Nothing here calls back into the pass.
  static column_block b;
  for (int first = 0; first < count; first += BLOCK) {
    b.count = count - first < BLOCK ? count - first : BLOCK;
    run_block(form, b, xs + first);
    for (int i = 0; i < b.count; ++i) {
      undefined[first + i] = b.bad[i];
      values[first + i] = b.bad[i] != 0 ? 0.0 : b.acc[i];
    }
  }
}
