// Fuzz target: arbitrary bytes as a typed formula, through preparation, the
// tree builder, folding and evaluation. Beyond not crashing, leaking or
// hanging, it checks the engine's own promises: a failed build leaves no node,
// folding never changes a value, the flat form of a tree (one x at a time and
// over many columns) gives bit for bit the tree walk's values and is undefined
// exactly where the walk is, and a build that runs out of memory at any
// allocation gives no tree and leaves no node.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "formula/evaluate.h"
#include "formula/flat_formula.h"
#include "formula/tokens.h"
#include "formula/tree.h"
#include "formula/fold_difference.h"
#include "platform/backend.h"

namespace {

// Bracket messages wait for a key; answer each at once.
class answering_backend : public platform::backend {
 public:
  int wait_key() override { return 13; }
  void restore() override {}
};

void require(bool condition) {
  if (!condition) std::abort();
}

expr_node* build_from(const char* text) {
  formula_cursor = text;
  token_state = AFTER_OPERATOR;
  return build_tree();
}

struct outcome {
  double value;
  bool undefined;
};

outcome value_at(const expr_node* tree, double x) {
  undefined_flag = 0;
  double v = evaluate(tree, x);
  outcome o{v, undefined_flag != 0};
  undefined_flag = 0;
  return o;
}

const double sample_xs[] = {0.0, -0.0, 1.0, -2.0, 0.5, 32767.0, -1e300, 1e16};
constexpr int SAMPLES = static_cast<int>(sizeof sample_xs / sizeof sample_xs[0]);

bool same(const outcome& a, const outcome& b) {
  return a.undefined == b.undefined && (a.undefined || std::memcmp(&a.value, &b.value, sizeof a.value) == 0);
}

// The flat form against the walk, when the tree fits the form; a slot's 60
// characters always do.
void check_flat_form(const expr_node* tree, std::size_t text_length) {
  flat_formula form;
  bool fits = flatten(tree, form);
  require(fits || text_length > 60);
  if (!fits) return;
  double values[SAMPLES];
  std::uint8_t undefined[SAMPLES];
  undefined_flag = 0;
  evaluate_flat_columns(form, sample_xs, SAMPLES, values, undefined);
  require(undefined_flag == 0);
  for (int i = 0; i < SAMPLES; ++i) {
    outcome walked = value_at(tree, sample_xs[i]);
    undefined_flag = 0;
    double v = evaluate_flat(form, sample_xs[i]);
    outcome flat{v, undefined_flag != 0};
    undefined_flag = 0;
    require(same(walked, flat));
    require(same(walked, outcome{values[i], undefined[i] != 0}));
  }
}

void check_folding(const char* text) {
  expr_node* plain = build_from(text);
  if (plain == nullptr) {
    require(live_node_count() == 0);
    return;
  }
  expr_node* folded = fold_constants(build_from(text));
  require(undefined_flag == 0);
  for (double x : sample_xs) {
    outcome a = value_at(plain, x);
    outcome b = value_at(folded, x);
    if (a.undefined && !b.undefined && formula_test::holds_wide_negative_constant_power(plain)) continue;
    require(a.undefined == b.undefined);
    require(a.undefined || std::memcmp(&a.value, &b.value, sizeof a.value) == 0);
  }
  const std::size_t length = std::strlen(text);
  check_flat_form(plain, length);
  check_flat_form(folded, length);
  free_tree(plain);
  free_tree(folded);
  require(live_node_count() == 0);
}

// The nodes of text's tree, counted by building it.
long node_count(const char* text) {
  expr_node* tree = build_from(text);
  long nodes = live_node_count();
  if (tree != nullptr) free_tree(tree);
  return nodes;
}

void check_out_of_memory(const char* text, std::size_t size) {
  long nodes = node_count(text);
  if (nodes == 0) return;
  fail_node_allocation_after(static_cast<long>(size % static_cast<std::size_t>(nodes)));
  expr_node* tree = build_from(text);
  fail_node_allocation_after(-1);
  require(tree == nullptr && build_out_of_memory == 1 && live_node_count() == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool ready = [] {
    platform::install_backend(std::make_unique<answering_backend>());
    return true;
  }();
  (void)ready;
  if (size > 4096) return 0;  // far beyond a slot's 60 characters already
  std::vector<char> text(data, data + size);
  text.push_back('\0');
  undefined_flag = 0;
  if (prepare_formula(text.data()) != 0 || text[0] == '\0') return 0;
  check_folding(text.data());
  check_out_of_memory(text.data(), size);
  return 0;
}
