// Start-up, the main screen, the menu loop and shutdown.
#include "frontend/menu.h"

#include <new>

#include "console/console_helpers.h"
#include "frontend/coordinate_window.h"
#include "frontend/formula_entry.h"
#include "frontend/records/state.h"
#include "frontend/value_calculation.h"
#include "graph/plot.h"
#include "platform/bgi.h"
#include "platform/conio.h"
#include "platform/program_exit.h"
#include "platform/texts.h"

#ifdef VERTOLAN_TEST_HOOKS
// Start-up measures the screen in graphics mode and then settles in colour text mode, where the
// menu loop takes one key at a time and passes it to a dialogue. The screen size, mode code,
// screen-save buffer and cursor shape go into global records. start_up has to come first, because
// shut_down puts back the cursor shape it saved.
bool fail_screen_save_allocation = false;
#else
constexpr bool fail_screen_save_allocation = false;
#endif

namespace {

// A start-up failure: the message goes out once the host is given back.
[[noreturn]] void refuse(platform::text_id message, int code) {
  platform::exit_with_message(platform::text(message), code);
}

void start_graphics() {
  int driver = bgi::DETECT, mode = 0;
  bgi::detectgraph(&driver, &mode);
  if (driver != bgi::EGA && driver != bgi::VGA)
    refuse(platform::text_id::NOT_EGA_OR_VGA, platform::EXIT_FAILED);
  if (bgi::registerfarbgidriver(bgi::EGAVGA_driver_far) < 0)
    refuse(platform::text_id::NO_GRAPHICS_DRIVER, platform::EXIT_FAILED);
  bgi::initgraph(&driver, &mode, "");
  // BGI resets its error code once graphresult has read it, so the result is kept for both tests.
  int result = bgi::graphresult();
  if (result == bgi::grNoLoadMem) refuse_for_memory();
  if (result != bgi::grOk) refuse(platform::text_id::NO_GRAPHICS_MODE, platform::EXIT_FAILED);
  graph_mode = static_cast<std::int16_t>(mode);
  // The largest coordinates, such as 639 for 640 columns, are asked for while the graphics mode is
  // still active, hence before restorecrtmode.
  max_x = static_cast<std::int16_t>(bgi::getmaxx());
  max_y = static_cast<std::int16_t>(bgi::getmaxy());
  bgi::restorecrtmode();
}

void allocate_screen_save() {
  // A buffer that already exists is reused. The nothrow form yields null on failure, which leads
  // to the memory message instead of an exception.
  if (screen_save == nullptr && !fail_screen_save_allocation)
    screen_save = new (std::nothrow) unsigned char[conio::SCREEN_BYTES];
  if (screen_save == nullptr || fail_screen_save_allocation) refuse_for_memory();
}

// Writes text from column on row in white, each key letter marked as [N] in
// yellow, so that the keys stand out in every language.
void write_menu_text(int column, int row, const char* text) {
  conio::gotoxy(column, row);
  for (const char* c = text; *c != '\0'; ++c) {
    // The tests run left to right and stop at the terminator, so a "[" at the end of the text
    // reads nothing beyond it and prints as itself in white.
    const bool key = c[0] == '[' && c[1] != '\0' && c[2] == ']';
    conio::textattr(key ? conio::YELLOW_ON_BLACK : conio::WHITE_ON_BLACK);
    conio::cprintf("%c", key ? c[1] : c[0]);
    // Together with the loop's own step this passes all three characters of "[N]".
    if (key) c += 2;
  }
}

void draw_slot_labels() {
  for (int n = 1; n <= SLOT_COUNT; ++n) {
    conio::textattr(conio::WHITE_ON_BLACK);
    conio::textcolor(slot_colours[n - 1]);
    // Slots 1 to 7 stand on rows 6 to 12.
    conio::gotoxy(8, n + 5);
    conio::cprintf("%2d)", n);
  }
}

void draw_menu_lines() {
  write_menu_text(3, 17, platform::text(platform::text_id::MENU_LINE));
  write_menu_text(38, 18, platform::text(platform::text_id::MENU_QUIT));
}

}  // namespace

void refuse_for_memory() { refuse(platform::text_id::NO_MEMORY, platform::EXIT_NO_MEMORY); }

void start_up() {
  start_graphics();
  allocate_screen_save();
  conio::textmode(conio::BW80);
  conio::textmode(conio::C80);
  // Read after the mode changes, which set the cursor shape, and before the next line hides the
  // cursor; otherwise shut_down would restore the wrong shape.
  get_cursor_shape(saved_cursor.start, saved_cursor.end);
  set_cursor_shape(static_cast<std::int16_t>(saved_cursor.start | CURSOR_HIDDEN), saved_cursor.end);
  conio::textattr(conio::WHITE_ON_BLACK);
  conio::clrscr();
  reset_slots_and_window();
}

void draw_main_screen() {
  conio::textattr(conio::YELLOW_ON_BLACK);
  centre_text(1, "V E R T O L A N");
  centre_text(2, platform::text(platform::text_id::VERSION_LINE));
  conio::textattr(conio::WHITE_ON_BLACK);
  centre_text(4, platform::text(platform::text_id::MAIN_NOTICE));
  draw_slot_labels();
  write_coordinates_line();
  draw_menu_lines();
}

void do_menu_action(int key) {
  switch (key) {
    case 'N': show_graphs(); break;
    case 'K': change_window(); break;
    case 'L': calculate_values(); break;
    case 'P': break;
    default:
      // Keys '1' to '7' become slot indices 0 to 6.
      if (key >= '1' && key <= '7') edit_formula(key - '1');
      break;
  }
}

void run_menu() {
  for (std::int16_t key = choose_key(MENU_KEYS); key != 'P'; key = choose_key(MENU_KEYS))
    do_menu_action(key);
}

void shut_down() {
  conio::textattr(conio::GREY_ON_BLACK);
  // clrscr clears just the current window, in the current attribute, so both are set first.
  conio::window(1, 1, conio::SCREEN_COLUMNS, conio::SCREEN_ROWS);
  conio::clrscr();
  set_cursor_shape(saved_cursor.start, saved_cursor.end);
}
