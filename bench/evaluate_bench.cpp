// Evaluation speed: ns per value for typical formulas, by the tree walk and by
// the flat form one x at a time (what value calculation uses: a pass over one
// column), beside the same function written directly in C++ (the floor) and
// the same formula in muParser, all in one run; and a fresh plot pass of seven
// slots over 640 columns, as show_graphs makes when every curve must be
// recomputed (the flat form's pass over columns).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <muParser.h>

#include "formula/evaluate.h"
#include "formula/flat_formula.h"
#include "formula/tokens.h"
#include "formula/tree.h"

namespace {

struct bench_formula {
  const char* text;       // in the program's formula language
  const char* muparser;   // the same in muParser's
  double (*direct)(double);
};

const bench_formula formulas[] = {
    {"x", "x", [](double x) { return x; }},
    {"sin(x)+2*x", "sin(x)+2*x", [](double x) { return std::sin(x) + 2 * x; }},
    {"x^2", "x^2", [](double x) { return x * x; }},
    {"e^(-(x^2))*cos(3*x)", "_e^(-(x^2))*cos(3*x)",
     [](double x) { return std::exp(-(x * x)) * std::cos(3 * x); }},
    {"sqrt(abs(x))/(1+x^2)", "sqrt(abs(x))/(1+x^2)",
     [](double x) { return std::sqrt(std::fabs(x)) / (1 + x * x); }},
    {"sin(x)*cos(2*x)+sqrt(abs(x))/(1+x^2)-arctan(x/3)*ln(2+x^2)*2",
     "sin(x)*cos(2*x)+sqrt(abs(x))/(1+x^2)-atan(x/3)*ln(2+x^2)*2",
     [](double x) {
       return std::sin(x) * std::cos(2 * x) + std::sqrt(std::fabs(x)) / (1 + x * x) -
              std::atan(x / 3) * std::log(2 + x * x) * 2;
     }},
    {"tan(x)-x^3/3", "tan(x)-x^3/3", [](double x) { return std::tan(x) - std::pow(x, 3) / 3; }},
};
constexpr int BENCH_FORMULAS = 6;  // the last one only fills the seventh slot
constexpr int SLOTS = 7;
constexpr int COLUMNS = 640;

// The x of each pixel column over the default window, -8 to 8.
std::vector<double> column_xs() {
  std::vector<double> xs(COLUMNS);
  for (int i = 0; i < COLUMNS; ++i) xs[i] = -8.0 + 16.0 * i / (COLUMNS - 1);
  return xs;
}

// The folded tree of text, as formula entry makes it.
expr_node* entered_tree(const char* text) {
  static char buffer[128];
  std::strncpy(buffer, text, sizeof buffer - 1);
  prepare_formula(buffer);
  formula_cursor = buffer;
  token_state = AFTER_OPERATOR;
  return fold_constants(build_tree());
}

int node_count(const expr_node* node) {
  if (node == nullptr) return 0;
  return 1 + node_count(node->left) + node_count(node->right);
}

// ---------------------------------------------------------------- One formula

void evaluate_formula(benchmark::State& state, const bench_formula& f) {
  expr_node* tree = entered_tree(f.text);
  std::vector<double> xs = column_xs();
  std::size_t i = 0;
  for (auto _ : state) {
    double v = evaluate(tree, xs[i++ % COLUMNS]);
    undefined_flag = 0;
    benchmark::DoNotOptimize(v);
  }
  state.counters["nodes"] = node_count(tree);
  free_tree(tree);
}

void flat_formula_value(benchmark::State& state, const bench_formula& f) {
  expr_node* tree = entered_tree(f.text);
  flat_formula form;
  flatten(tree, form);
  std::vector<double> xs = column_xs();
  std::size_t i = 0;
  for (auto _ : state) {
    double v = evaluate_flat(form, xs[i++ % COLUMNS]);
    undefined_flag = 0;
    benchmark::DoNotOptimize(v);
  }
  state.counters["steps"] = form.count;
  free_tree(tree);
}

// The graph view's way: the flat form over the 640 columns in one pass; the
// per_value counter is the time of one value (in seconds, so "13.7n" is 13.7 ns).
void flat_columns(benchmark::State& state, const bench_formula& f) {
  expr_node* tree = entered_tree(f.text);
  flat_formula form;
  flatten(tree, form);
  std::vector<double> xs = column_xs();
  double values[COLUMNS];
  std::uint8_t undefined[COLUMNS];
  for (auto _ : state) {
    evaluate_flat_columns(form, xs.data(), COLUMNS, values, undefined);
    benchmark::DoNotOptimize(values);
    benchmark::DoNotOptimize(undefined);
    benchmark::ClobberMemory();
  }
  state.counters["per_value"] =
      benchmark::Counter(COLUMNS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  free_tree(tree);
}

void direct_formula(benchmark::State& state, const bench_formula& f) {
  std::vector<double> xs = column_xs();
  std::size_t i = 0;
  for (auto _ : state) {
    double x = xs[i++ % COLUMNS];
    benchmark::DoNotOptimize(x);
    double v = f.direct(x);
    benchmark::DoNotOptimize(v);
  }
}

void muparser_formula(benchmark::State& state, const bench_formula& f) {
  mu::Parser parser;
  double x = 0.0;
  parser.DefineVar("x", &x);
  parser.SetExpr(f.muparser);
  std::vector<double> xs = column_xs();
  std::size_t i = 0;
  for (auto _ : state) {
    x = xs[i++ % COLUMNS];
    double v = parser.Eval();
    benchmark::DoNotOptimize(v);
  }
}

// ---------------------------------------------------------------- A fresh pass

// As the graph view's fresh pass: the flat form made from the slot's tree,
// then every column in one pass; each value and its undefinedness consumed.
void flat_pass(benchmark::State& state) {
  expr_node* trees[SLOTS];
  for (int s = 0; s < SLOTS; ++s) trees[s] = entered_tree(formulas[s].text);
  std::vector<double> xs = column_xs();
  double values[COLUMNS];
  std::uint8_t undefined[COLUMNS];
  for (auto _ : state) {
    for (int s = 0; s < SLOTS; ++s) {
      flat_formula form;
      flatten(trees[s], form);
      evaluate_flat_columns(form, xs.data(), COLUMNS, values, undefined);
      benchmark::DoNotOptimize(values);
      benchmark::DoNotOptimize(undefined);
      benchmark::ClobberMemory();
    }
  }
  for (expr_node* tree : trees) free_tree(tree);
}

void evaluate_pass(benchmark::State& state) {
  expr_node* trees[SLOTS];
  for (int s = 0; s < SLOTS; ++s) trees[s] = entered_tree(formulas[s].text);
  std::vector<double> xs = column_xs();
  for (auto _ : state) {
    for (int s = 0; s < SLOTS; ++s) {
      for (int c = 0; c < COLUMNS; ++c) {
        double v = evaluate(trees[s], xs[c]);
        undefined_flag = 0;
        benchmark::DoNotOptimize(v);
      }
    }
  }
  for (expr_node* tree : trees) free_tree(tree);
}

void direct_pass(benchmark::State& state) {
  std::vector<double> xs = column_xs();
  for (auto _ : state) {
    for (int s = 0; s < SLOTS; ++s) {
      for (int c = 0; c < COLUMNS; ++c) {
        double x = xs[c];
        benchmark::DoNotOptimize(x);
        double v = formulas[s].direct(x);
        benchmark::DoNotOptimize(v);
      }
    }
  }
}

void muparser_pass(benchmark::State& state) {
  std::vector<std::unique_ptr<mu::Parser>> parsers;
  double x = 0.0;
  for (int s = 0; s < SLOTS; ++s) {
    parsers.push_back(std::make_unique<mu::Parser>());
    parsers.back()->DefineVar("x", &x);
    parsers.back()->SetExpr(formulas[s].muparser);
  }
  std::vector<double> xs = column_xs();
  for (auto _ : state) {
    for (auto& parser : parsers) {
      for (int c = 0; c < COLUMNS; ++c) {
        x = xs[c];
        double v = parser->Eval();
        benchmark::DoNotOptimize(v);
      }
    }
  }
}

int register_benchmarks() {
  for (int i = 0; i < BENCH_FORMULAS; ++i) {
    const bench_formula& f = formulas[i];
    std::string name = f.text;
    benchmark::RegisterBenchmark(("evaluate/" + name).c_str(), evaluate_formula, f);
    benchmark::RegisterBenchmark(("flat/" + name).c_str(), flat_formula_value, f);
    benchmark::RegisterBenchmark(("columns/" + name).c_str(), flat_columns, f)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("cpp/" + name).c_str(), direct_formula, f);
    benchmark::RegisterBenchmark(("muparser/" + name).c_str(), muparser_formula, f);
  }
  benchmark::RegisterBenchmark("pass7x640/flat", flat_pass)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("pass7x640/evaluate", evaluate_pass)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("pass7x640/cpp", direct_pass)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("pass7x640/muparser", muparser_pass)->Unit(benchmark::kMicrosecond);
  return 0;
}

const int registered = register_benchmarks();

}  // namespace
