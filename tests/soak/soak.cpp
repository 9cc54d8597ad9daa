// The keystroke soak: the whole program driven by a long stream of random
// keys, with the menu's invariants checked after every action.
//
//   vertolan_soak [--keys N] [--seed S]
//
// Each action is entered through the menu's own key choice; inside it the keys
// are random (editing keys, formula characters, digits, Finnish letters,
// function keys) until a bound, after which a closing sequence that every
// dialogue accepts takes over. An action that does not return within the
// bound and its closing sequence counts as a hang.
#include <malloc.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "formula/evaluate.h"
#include "console/console_helpers.h"
#include "formula/tree.h"
#include "frontend/menu.h"
#include "frontend/records/state.h"
#include "platform/backend.h"
#include "platform/bgi.h"
#include "platform/keys/key_script.h"
#include "platform/screen_state.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
static std::size_t bytes_in_use() { return __sanitizer_get_current_allocated_bytes(); }
#else
static std::size_t bytes_in_use() { return mallinfo2().uordblks; }
#endif

namespace {

enum class action { formula, graph, window, values, junk };

// Pieces the random keys are drawn from, with their weights.
struct piece {
  const char* keys;
  int weight;
};

const piece formula_pieces[] = {
    {"x", 30}, {"sin(x)", 6}, {"1/x", 5}, {"x^2", 5}, {"sqrt(x)", 4}, {"ln(x)", 4},
    {"2^x^x", 3}, {"sinh(x)*sinh(x)", 2}, {"1e308*10", 2}, {"(0-8)^(1/3)", 2}, {"tan(x)", 3},
    {"1/0", 2}, {"e^-x^2", 2}, {"pii", 2}, {"+", 8}, {"-", 8}, {"*", 6}, {"/", 6}, {"^", 5},
    {"(", 6}, {")", 6}, {"0", 4}, {"1", 4}, {"2", 4}, {".", 3}, {"e", 3}, {" ", 3}, {"ä", 2},
    {"ö", 2}, {"y", 1}, {"2x", 1}, {"<BS>", 6}, {"<Del>", 4}, {"<Left>", 5}, {"<Right>", 5},
    {"<Home>", 3}, {"<End>", 3}, {"<Ins>", 3}, {"<C-Left>", 3}, {"<C-Right>", 3}, {"<Esc>", 2},
    {"<Up>", 1}, {"<F1>", 1}, {"<PgDn>", 1}, {"<Tab>", 1}, {"<Enter>", 8},
};

const piece number_pieces[] = {
    {"0", 6}, {"1", 6}, {"5", 4}, {"9", 3}, {"-", 5}, {".", 4}, {"e", 3}, {"e-300", 1},
    {"e300", 1}, {"1e-9", 1}, {"1000000", 1}, {"inf", 1}, {"nan", 1}, {"abc", 1}, {"1e999", 1},
    {"<BS>", 5}, {"<Del>", 3}, {"<Esc>", 2}, {"<Left>", 3}, {"<Right>", 3}, {"<Home>", 2},
    {"<End>", 2}, {"<Ins>", 2}, {"<C-Left>", 1}, {"<C-Right>", 1}, {"ö", 1}, {"<Enter>", 10},
};

const piece any_key_pieces[] = {
    {"x", 3}, {"<Esc>", 3}, {"<Enter>", 3}, {"<F5>", 1}, {"ä", 1}, {"N", 1}, {"7", 2}, {"<Left>", 1},
};

// What ends each action whatever state its dialogue is in.
const char* closing_keys(action a) {
  switch (a) {
    // F1 ends a message's wait and does nothing in a field, so the closing
    // keys keep in step whichever of the two is waiting.
    case action::formula: return "<F1><Esc><Enter>";
    case action::graph: return "<Esc>";
    // Rising values, each a maximum for the one before, end the window dialog
    // from any field and any minimum it has accepted.
    case action::window:
      return "<Esc>-1e308<Enter><Esc>0<Enter><Esc>1e308<Enter><Esc>179769e303<Enter>"
             "<Esc>-1e308<Enter><Esc>0<Enter><Esc>1e308<Enter><Esc>179769e303<Enter>"
             "<Esc>-1e308<Enter><Esc>0<Enter><Esc>1e308<Enter><Esc>179769e303<Enter>";
    // Each slot key, then Enter: Enter ends the dialog once a slot is chosen,
    // and ends the message of an empty one.
    case action::values:
      return "<Esc><Enter>1<Enter>2<Enter>3<Enter>4<Enter>5<Enter>6<Enter>7<Enter>";
    case action::junk: return "N<Esc>";
  }
  return "";
}

struct failure_report {
  std::uint64_t seed;
  long key;
};
failure_report where{};

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "soak: FAILED after %ld keys (seed %" PRIu64 "): %s\n", where.key, where.seed,
               what);
  std::exit(1);
}

[[noreturn]] void report_hang();

class soak_backend final : public platform::backend {
 public:
  explicit soak_backend(std::uint64_t seed) : random_(seed) {}

  void begin(action a, const std::string& menu_keys, int bound) {
    action_ = a;
    queue_ = parse(menu_keys);
    random_keys_left_ = bound;
    hang_limit_ = bound * 16L + 200;
    closing_queued_ = false;
    keys_in_action_ = 0;
  }

  int wait_key() override {
    if (keys_in_action_ > hang_limit_) report_hang();
    if (queue_.empty()) refill();
    int key = queue_.front();
    queue_.erase(queue_.begin());
    ++keys_in_action_;
    ++total_keys_;
    return key;
  }
  void restore() override {}

  long keys_in_action() const { return keys_in_action_; }
  long total_keys() const { return total_keys_; }
  std::mt19937_64& random() { return random_; }

 private:
  static std::vector<int> parse(const std::string& script) {
    platform::key_script parsed;
    std::string error;
    if (!platform::parse_key_script(script, parsed, error)) {
      std::fprintf(stderr, "soak: bad keys %s: %s\n", script.c_str(), error.c_str());
      std::exit(2);
    }
    return {parsed.keys.begin(), parsed.keys.end()};
  }

  template <std::size_t N>
  const char* draw(const piece (&pieces)[N]) {
    int total = 0;
    for (const piece& p : pieces) total += p.weight;
    int pick = std::uniform_int_distribution<int>(0, total - 1)(random_);
    for (const piece& p : pieces)
      if ((pick -= p.weight) < 0) return p.keys;
    return pieces[0].keys;
  }

  void refill() {
    if (random_keys_left_ > 0) {
      --random_keys_left_;
      const char* keys = action_ == action::window ? draw(number_pieces)
                         : action_ == action::formula ? draw(formula_pieces)
                         : action_ == action::values ? draw(number_pieces)
                                                     : draw(any_key_pieces);
      queue_ = parse(keys);
    } else if (!closing_queued_) {
      closing_queued_ = true;
      queue_ = parse(closing_keys(action_));
    }
    if (queue_.empty()) queue_ = parse("<Esc><Enter>");  // only reached by a hang
  }

  std::mt19937_64 random_;
  action action_ = action::junk;
  std::vector<int> queue_;
  int random_keys_left_ = 0;
  bool closing_queued_ = false;
  long keys_in_action_ = 0;
  long total_keys_ = 0;
  long hang_limit_ = 0;
};

void report_hang() { fail("an action did not return within its bound of keys"); }

void check_slots() {
  for (const function_slot& slot : slots) {
    bool has_text = slot.text[0] != '\0';
    if (has_text != (slot.tree != nullptr)) fail("a slot's tree does not match its text");
    if (slot.recompute != 0 && slot.tree == nullptr) fail("recompute set in a slot without a tree");
    if (slot.tree == nullptr)
      for (int column = 0; column < max_x; ++column)
        if (slot.column_cache[column] != NO_POINT) fail("an empty slot's cache holds a point");
  }
}

void check_window() {
  const view_rectangle& w = view_window;
  if (!(w.x_min < w.x_max) || !(w.y_min < w.y_max)) fail("the window lost its order");
  if (!std::isfinite(w.x_max - w.x_min) || !std::isfinite(w.y_max - w.y_min))
    fail("the window's width or height is not finite");
}

struct options {
  long keys = 200000;
  std::uint64_t seed = std::random_device{}();
};

options read_options(int argc, char** argv) {
  options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--keys") == 0) o.keys = std::atol(argv[i + 1]);
    else if (std::strcmp(argv[i], "--seed") == 0) o.seed = std::strtoull(argv[i + 1], nullptr, 10);
  }
  return o;
}

// Formulas typed whole, so that the slots fill with curves that are defined,
// undefined in parts, overflowing or undefined everywhere.
const char* const whole_formulas[] = {
    "x", "sin(x)", "1/x", "sqrt(x)", "ln(x)+1", "x^x", "sinh(x)*sinh(x)", "1e308*10+x",
    "(0-8)^(1/3)*x", "tan(x)", "e^-(x^2)", "2^x^2", "floor(x)", "arcsin(x)", "x^-1", "cosh(x)^9",
};

action pick_action(std::mt19937_64& random, std::string& menu_keys) {
  int pick = std::uniform_int_distribution<int>(0, 99)(random);
  int slot = std::uniform_int_distribution<int>(1, 7)(random);
  if (pick < 25) {
    std::size_t which = std::uniform_int_distribution<std::size_t>(0, std::size(whole_formulas) - 1)(random);
    menu_keys = std::to_string(slot) + "<Esc>" + whole_formulas[which] + "<Enter>";
    return action::formula;
  }
  if (pick < 55) { menu_keys = std::to_string(slot); return action::formula; }
  if (pick < 67) { menu_keys = pick % 2 ? "n" : "N"; return action::graph; }
  if (pick < 80) { menu_keys = pick % 2 ? "k" : "K"; return action::window; }
  if (pick < 95) { menu_keys = pick % 2 ? "l" : "L"; return action::values; }
  menu_keys = "x<F1><Left>ä<Esc>";
  return action::junk;
}

// One menu choice and its action; returns which.
action run_one_action(soak_backend& keys, int bound) {
  std::string menu_keys;
  action a = pick_action(keys.random(), menu_keys);
  keys.begin(a, menu_keys, bound);
  do_menu_action(choose_key(MENU_KEYS));
  return a;
}

// How often each dialogue was entered and left, and what it left behind.
struct tally {
  long formula = 0, formulas_kept = 0, graph = 0, window = 0, windows_changed = 0, values = 0, junk = 0;

  void count(action a, int slot_trees, bool window_changed) {
    switch (a) {
      case action::formula: ++formula; formulas_kept += slot_trees; break;
      case action::graph: ++graph; break;
      case action::window: ++window; windows_changed += window_changed ? 1 : 0; break;
      case action::values: ++values; break;
      case action::junk: ++junk; break;
    }
  }
  void print() const {
    std::printf("soak: formula entry %ld (slots holding a formula after it, summed: %ld), plots %ld, "
                "window dialogues %ld (%ld changed the window), value dialogues %ld, ignored keys %ld\n",
                formula, formulas_kept, graph, window, windows_changed, values, junk);
  }
};

int slots_with_trees() {
  int n = 0;
  for (const function_slot& slot : slots) n += slot.tree != nullptr ? 1 : 0;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  options o = read_options(argc, argv);
  where.seed = o.seed;
  std::printf("soak: %ld keys, seed %" PRIu64 "\n", o.keys, o.seed);
  std::fflush(stdout);
  auto backend = std::make_unique<soak_backend>(o.seed);
  soak_backend& keys = *backend;
  platform::install_backend(std::move(backend));
  start_up();
  draw_main_screen();
  std::size_t baseline = 0;
  long actions = 0;
  tally counts;
  while (keys.total_keys() < o.keys) {
    int bound = std::uniform_int_distribution<int>(1, 60)(keys.random());
    view_rectangle before = view_window;
    action a = run_one_action(keys, bound);
    bool changed = before.x_min != view_window.x_min || before.x_max != view_window.x_max ||
                   before.y_min != view_window.y_min || before.y_max != view_window.y_max;
    counts.count(a, slots_with_trees(), changed);
    where.key = keys.total_keys();
    check_slots();
    check_window();
    if (++actions == 200) baseline = bytes_in_use();
  }
  std::size_t final_bytes = bytes_in_use();
  // Seven slots of at most 60 characters hold a bounded number of nodes, so
  // memory in use may differ from the baseline by only that much.
  const std::size_t allowance = 7 * 61 * 96 + 65536;
  std::printf("soak: %ld actions, memory in use %zu bytes after 200 actions, %zu at the end\n",
              actions, baseline, final_bytes);
  counts.print();
  if (baseline != 0 && final_bytes > baseline + allowance) fail("memory in use grew with the keys");
  for (function_slot& slot : slots)
    if (slot.tree != nullptr) free_tree(slot.tree);
  delete[] screen_save;
  std::printf("1 passed, 0 failed\n");
  return 0;
}
