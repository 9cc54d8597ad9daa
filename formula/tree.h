// Expression trees: the precedence builder over the token reader, and release.
#pragma once

#include <cstdint>

#include "formula/tokens.h"

// Builds the tree of the prepared text at formula_cursor (token_state 3 at the
// start). Returns none for a bad formula, having released every node it made.
expr_node* build_tree();

// 1 when the last build_tree returned none because no memory was left.
extern std::int16_t build_out_of_memory;

// Binding rank: 0 function, 1 '^', 2 '*' '/', 3 '+' '-'; lower binds tighter.
int operator_precedence(const expr_node* node);

// Releases node and everything under it (node must not be none: asserted).
void free_tree(expr_node* node);
