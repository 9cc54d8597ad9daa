// Expression trees (placeholder until the builder lands).
#include "formula/tree.h"

std::int16_t build_out_of_memory = 0;

expr_node* build_tree() { return nullptr; }

int operator_precedence(const expr_node*) { return 3; }

void free_tree(expr_node* node) {
  if (node->left != nullptr) free_tree(node->left);
  if (node->right != nullptr) free_tree(node->right);
  delete node;
}
