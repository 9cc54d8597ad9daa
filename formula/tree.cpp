// Expression trees: the builder that works on the right-hand edge of the tree
// built so far (operators climb towards the root to their place), one call per
// bracket level, and the release of a tree.
#include "formula/tree.h"

#include <cassert>

std::int16_t build_out_of_memory = 0;

int operator_precedence(const expr_node* node) {
  if (node->kind == NODE_FUNCTION) return 0;
  switch (node->op) {
    case '^': return 1;
    case '*':
    case '/': return 2;
    default: return 3;
  }
}

void free_tree(expr_node* node) {
  assert(node != nullptr);
  if (node->left != nullptr) free_tree(node->left);
  if (node->right != nullptr) free_tree(node->right);
  release_node(node);
}

namespace {

// The working state of one bracket level.
struct level {
  expr_node* root = nullptr;     // tree built so far at this level
  expr_node* current = nullptr;  // node attached last, on root's right-hand spine
};

expr_node* fail(level& at) {
  if (at.root != nullptr) free_tree(at.root);
  return nullptr;
}

// '^' groups from right to left, so it climbs only over looser parents.
bool climbs_over(const expr_node* op, const expr_node* parent) {
  if (op->op == '^') return operator_precedence(op) > operator_precedence(parent);
  return operator_precedence(op) >= operator_precedence(parent);
}

void attach_operand(level& at, expr_node* operand) {
  at.current->right = operand;
  operand->parent = at.current;
  at.current = operand;
}

void place_operator(level& at, expr_node* op) {
  while (at.current->parent != nullptr && climbs_over(op, at.current->parent))
    at.current = at.current->parent;
  if (at.current == at.root) {
    at.root->parent = op;
    op->left = at.root;
    at.root = op;
  } else {
    op->parent = at.current->parent;
    at.current->parent = op;
    op->left = at.current;
    op->parent->right = op;
  }
  at.current = op;
}

bool lacks_operand(const expr_node* node) {
  return node != nullptr && (node->kind == NODE_FUNCTION || node->kind == NODE_OPERATOR) && node->right == nullptr;
}

// A formula that ends on an operator, a function name or a unary minus (x+,
// sin, 2^-) leaves a node without its operand, so it is bad. Only the node
// attached last can lack one. A bracket group may end so when the node is
// its root: the group is then completed after its ')', the next operand
// becoming the root's right operand as after any node ((2*)x is 2*x, (sin)x
// is sin x); nothing but an operand can follow it, so a group that stays
// incomplete ((2*)+1, (2*) at the end) fails where the formula goes on or
// ends. A group whose node lacking an operand lies deeper ((2+3*)x) cannot
// be completed so, and is bad at its ')'.
expr_node* finish(level& at, bool closes_bracket) {
  if (lacks_operand(at.current) && !(closes_bracket && at.current == at.root)) return fail(at);
  return at.root;
}

// A '(' right after a number, e, pii, x or a closed group stands where an
// operator belongs (2(-x), x(+2), (x+1)(+2)): the formula is bad, and the
// group is not even read, so nothing of the tree can be dropped.
bool operator_expected() { return token_state == AFTER_NUMBER || token_state == AFTER_X; }

expr_node* build_level() {
  level at;
  while (*formula_cursor != '\0') {
    char c = *formula_cursor;
    if (c == ')') {
      ++formula_cursor;
      return finish(at, true);
    }
    if (c == '(' && operator_expected()) return fail(at);
    bool group = c == '(';
    if (group) ++formula_cursor;
    expr_node* next = group ? build_level() : read_token();
    if (next == nullptr) return fail(at);
    if (at.root == nullptr) {
      at.root = at.current = next;
    } else if (!group && next->kind == NODE_OPERATOR) {
      place_operator(at, next);
    } else {
      attach_operand(at, next);
    }
  }
  return finish(at, false);
}

}  // namespace

expr_node* build_tree() {
  node_allocation_failed = 0;
  expr_node* root = build_level();
  build_out_of_memory = (root == nullptr && node_allocation_failed != 0) ? 1 : 0;
  return root;
}
