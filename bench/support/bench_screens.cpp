// Screens the benchmarks start from.
#include "support/bench_screens.h"

#include <string>

#include "frontend/formula_entry.h"
#include "frontend/menu.h"
#include "frontend/records/state.h"
#include "platform/backend.h"
#include "platform/bgi.h"
#include "platform/conio.h"
#include "platform/headless/headless_backend.h"
#include "platform/keys/key_script.h"
#include "platform/screen_state.h"

namespace bench_screens {

namespace {

// Puts the emulated text screen into known states by running the program's own start-up, drawing
// and formula entry. A key script stands in for the keyboard, so the slots are filled through
// edit_formula. The results stay in the shared screen state and slots, where the caller reads
// them.
constexpr const char* seven_formulas =
    "sin(x)<Enter>3*cos(x)<Enter>x^2/4-3<Enter>x/2<Enter>e^(x/4)-2<Enter>2*sin(2*x)<Enter>4/x<Enter>";

}  // namespace

void show_main_screen() {
  platform::reset_text_screen();
  platform::reset_graphics();
  platform::set_adapter(bgi::VGA);
  start_up();
  draw_main_screen();
}

void show_field(const char* text) {
  conio::gotoxy(12, 6);
  conio::textattr(conio::WHITE_ON_BLUE);
  // Padding to 60 columns wipes what a longer earlier text left behind, as when "sin(x)" follows
  // "sin(x)+".
  conio::cprintf("%-60s", text);
  // The padding moved the cursor on, so it is put back: six characters give column 18.
  conio::gotoxy(12 + static_cast<int>(std::string(text).size()), 6);
  platform::text_screen().cursor_start = 6;  // the overwrite shape
}

void type_seven_formulas() {
  show_main_screen();
  platform::key_script script;
  std::string error;
  platform::parse_key_script(seven_formulas, script, error);
  platform::install_backend(platform::make_headless_backend(std::move(script), [] {}));
  // The script needs one formula ended by <Enter> for each slot.
  for (int slot = 0; slot < SLOT_COUNT; ++slot) edit_formula(slot);
  platform::install_backend(nullptr);
}

}  // namespace bench_screens
