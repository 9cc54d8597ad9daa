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
#include "platform/cp437.h"
#include "platform/program_exit.h"
#include "platform/version.h"

#ifdef VERTOLAN_TEST_HOOKS
bool fail_screen_save_allocation = false;
#else
constexpr bool fail_screen_save_allocation = false;
#endif

namespace {

// A start-up failure: the message goes out once the host is given back.
[[noreturn]] void refuse(const char* message, int code) {
  platform::exit_with_message(message, code);
}

void start_graphics() {
  int driver = bgi::DETECT, mode = 0;
  bgi::detectgraph(&driver, &mode);
  if (driver != bgi::EGA && driver != bgi::VGA)
    refuse("Tämä ohjelma toimii vain EGA:lla tai VGA:lla\n\r"_cp, platform::EXIT_FAILED);
  if (bgi::registerfarbgidriver(bgi::EGAVGA_driver_far) < 0)
    refuse("En saa grafiikkaohjainta käyttöön\n\r"_cp, platform::EXIT_FAILED);
  bgi::initgraph(&driver, &mode, "");
  int result = bgi::graphresult();
  if (result == bgi::grNoLoadMem) refuse_for_memory();
  if (result != bgi::grOk) refuse("En pysty vaihtamaan grafiikkaa päälle\n\r"_cp, platform::EXIT_FAILED);
  graph_mode = static_cast<std::int16_t>(mode);
  max_x = static_cast<std::int16_t>(bgi::getmaxx());
  max_y = static_cast<std::int16_t>(bgi::getmaxy());
  bgi::restorecrtmode();
}

void allocate_screen_save() {
  if (screen_save == nullptr && !fail_screen_save_allocation)
    screen_save = new (std::nothrow) unsigned char[conio::SCREEN_BYTES];
  if (screen_save == nullptr || fail_screen_save_allocation) refuse_for_memory();
}

void write_at(int column, int row, int attribute, const char* text) {
  conio::gotoxy(column, row);
  conio::textattr(attribute);
  conio::cputs(text);
}

void draw_slot_labels() {
  for (int n = 1; n <= SLOT_COUNT; ++n) {
    conio::textattr(conio::WHITE_ON_BLACK);
    conio::textcolor(slot_colours[n - 1]);
    conio::gotoxy(8, n + 5);
    conio::cprintf("%2d)", n);
  }
}

void draw_menu_lines() {
  write_at(3, 17, conio::WHITE_ON_BLACK,
           "Näytä kuvaajat   1-7 muuta yhtälöä   Koordinaatiston muutos   Laske arvoja"_cp);
  write_at(3, 17, conio::YELLOW_ON_BLACK, "N");
  write_at(20, 17, conio::YELLOW_ON_BLACK, "1");
  write_at(22, 17, conio::YELLOW_ON_BLACK, "7");
  write_at(40, 17, conio::YELLOW_ON_BLACK, "K");
  write_at(65, 17, conio::YELLOW_ON_BLACK, "L");
  write_at(38, 18, conio::YELLOW_ON_BLACK, "P");
  write_at(39, 18, conio::WHITE_ON_BLACK, "oistu");
}

}  // namespace

void refuse_for_memory() { refuse("Liian vähän muistia\n\r"_cp, platform::EXIT_NO_MEMORY); }

void start_up() {
  start_graphics();
  allocate_screen_save();
  conio::textmode(conio::BW80);
  conio::textmode(conio::C80);
  get_cursor_shape(saved_cursor.start, saved_cursor.end);
  set_cursor_shape(static_cast<std::int16_t>(saved_cursor.start | CURSOR_HIDDEN), saved_cursor.end);
  conio::textattr(conio::WHITE_ON_BLACK);
  conio::clrscr();
  reset_slots_and_window();
}

void draw_main_screen() {
  conio::textattr(conio::YELLOW_ON_BLACK);
  centre_text(1, "V E R T O L A N");
  centre_text(2, "Versio " VERTOLAN_VERSION);
  conio::textattr(conio::WHITE_ON_BLACK);
  centre_text(4, "Piirrä jopa seitsemän funktion kuvaajat samaan koordinaatistoon."_cp);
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
  conio::window(1, 1, conio::SCREEN_COLUMNS, conio::SCREEN_ROWS);
  conio::clrscr();
  set_cursor_shape(saved_cursor.start, saved_cursor.end);
}
