// The flat form of an expression tree: its operations in evaluation order,
// an operand that is x or a number taken into the operation that uses it, run
// over a small stack of values. Made from a folded tree once before a series
// of evaluations (a plot's columns, a dialogue's x values), it gives bit for
// bit the values of evaluate on the tree and is undefined exactly where that is.
#pragma once

#include <cstdint>

#include "formula/tokens.h"

// A slot's formula always fits: its 60 characters make at most 60 nodes, and
// each value waiting on the stack takes a node of its own and one above it,
// so the stack never holds more than half the steps (the fuzz target checks
// every formula of 60 characters). Nothing but the form evaluates a slot.
inline constexpr int FLAT_STEPS = 64;
inline constexpr int FLAT_DEPTH = 40;  // values waiting on the stack at most
static_assert(FLAT_DEPTH >= FLAT_STEPS / 2, "the steps run out before the stack does");

struct flat_step {
  std::uint8_t code;  // what the step does, with where its operands come from
  double number;      // the number operand, or the value a load pushes
  math_routine routine;
};

struct flat_formula {
  flat_step steps[FLAT_STEPS];  // in evaluation order
  int count;                    // steps in use; 0 when the tree did not fit
};

// Makes the flat form of the complete tree; false (count 0) when the tree has
// more steps or a deeper stack than the form holds. Allocates nothing.
bool flatten(const expr_node* tree, flat_formula& form);

// evaluate(tree, x) through the flat form of tree, as a pass over one column:
// the same value, the same undefined_flag (0.0 when the flag is set on entry
// or the value is undefined). Allocates nothing; never clears the flag. A
// form of no steps (a tree that did not fit) is undefined everywhere.
double evaluate_flat(const flat_formula& form, double x);

// The values at count x values in one pass: values[i] as evaluate_flat gives
// it at xs[i], undefined[i] 1 where undefined_flag would be set (values[i] then
// means nothing), else 0. With undefined_flag set on entry every value is
// undefined and the flag stays set; otherwise it is clear on return.
void evaluate_flat_columns(const flat_formula& form, const double* xs, int count, double* values,
                           std::uint8_t* undefined);
