// Test support.
#include "support/test_host.h"

#include "formula/evaluate.h"
#include "formula/tokens.h"
#include "formula/tree.h"
#include "frontend/menu.h"
#include "frontend/records/state.h"
#include "platform/backend.h"
#include "platform/bgi.h"
#include "platform/conio.h"
#include "platform/cp437.h"
#include "platform/headless/headless_backend.h"
#include "platform/screen_state.h"
#include "platform/texts.h"

namespace test_host {

namespace {

// The formula engine's globals as a fresh program has them.
void reset_formula_engine() {
  undefined_flag = 0;
  token_state = AFTER_OPERATOR;
  formula_cursor = nullptr;
  // The value -1 lets every allocation through, undoing a failure that an earlier test set up.
  fail_node_allocation_after(-1);
  node_allocation_failed = 0;
  build_out_of_memory = 0;
}

}  // namespace

void reset() {
  platform::install_backend(nullptr);
  platform::reset_text_screen();
  platform::reset_graphics();
  reset_slots_and_window();
  reset_formula_engine();
  fail_screen_save_allocation = false;
  platform::set_language(platform::language::FINNISH);
}

namespace {

// Plays a parsed key script in place of a keyboard. Each wait writes the snapshots that are due,
// calls the observer, then returns a key or throws.
class scripted_backend final : public platform::backend {
 public:
  scripted_backend(platform::key_script script, wait_observer observer)
      : script_(std::move(script)), observer_(std::move(observer)) {}

  int wait_key() override {
    const auto& snapshots = script_.snapshots;
    // Snapshots are taken in list order, and the first one not yet due stops the loop. With
    // before_key values 0, 0 and 2, the first wait writes two pictures and the third wait writes
    // the last.
    for (; next_snapshot_ < snapshots.size() && snapshots[next_snapshot_].before_key <= next_key_;
         ++next_snapshot_) {
      std::string path(script_.path_of(snapshots[next_snapshot_]));
      if (!platform::write_snapshot(path)) throw std::runtime_error("cannot write " + path);
    }
    // Runs before the check for remaining keys, so the observer also sees the wait that throws:
    // two keys give calls with 0, 1 and 2.
    if (observer_) observer_(static_cast<int>(next_key_));
    if (next_key_ >= script_.keys.size()) throw keys_used_up();
    return script_.keys[next_key_++];
  }
  void restore() override {}

 private:
  platform::key_script script_;
  wait_observer observer_;
  std::size_t next_key_ = 0;       // also the number of keys taken
  std::size_t next_snapshot_ = 0;
};

}  // namespace

void feed_keys(const std::string& script, wait_observer observer) {
  platform::key_script parsed;
  std::string error;
  // A script that does not parse throws before the installed backend is replaced.
  if (!platform::parse_key_script(script, parsed, error)) throw std::invalid_argument(error);
  platform::install_backend(std::make_unique<scripted_backend>(std::move(parsed), std::move(observer)));
}

void start_program(const std::string& adapter) {
  // Any name other than "ega" or "cga" selects VGA.
  platform::set_adapter(adapter == "ega" ? bgi::EGA : adapter == "cga" ? bgi::CGA : bgi::VGA);
  start_up();
  draw_main_screen();
}

void enter_graphics(int adapter) {
  // This also removes the backend, so feed_keys must be called after enter_graphics, not before.
  reset();
  platform::set_adapter(adapter);
  int driver = 0, mode = 0;
  bgi::detectgraph(&driver, &mode);
  if (bgi::registerfarbgidriver(bgi::EGAVGA_driver_far) < 0) throw std::runtime_error("no driver");
  bgi::initgraph(&driver, &mode, "");
  // initgraph returns nothing; its outcome is read through graphresult.
  if (bgi::graphresult() != bgi::grOk) throw std::runtime_error("no graphics");
}

std::string row_text(int row, int first, int last) {
  std::string out;
  const auto& cells = platform::text_screen().cells;
  // Both ends are included, so columns 1 to 80 give 80 bytes, and first greater than last gives an
  // empty string.
  for (int col = first; col <= last; ++col)
    out += static_cast<char>(cells[conio::cell_offset(col, row)]);
  return out;
}

std::string row_utf8(int row, int first, int last) { return cp437::to_utf8(row_text(row, first, last)); }

int attribute_at(int column, int row) {
  // A cell is two bytes, the character and then its attribute, hence the 1 added to the offset.
  return platform::text_screen().cells[conio::cell_offset(column, row) + 1];
}

char char_at(int column, int row) {
  return static_cast<char>(platform::text_screen().cells[conio::cell_offset(column, row)]);
}

}  // namespace test_host
