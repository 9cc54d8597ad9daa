// VERTOLAN: plots up to seven formulas in x on the graphics screen.
#include <new>

#include "formula/evaluate.h"
#include "frontend/menu.h"
#include "platform/host.h"
#include "platform/program_exit.h"

int main(int argc, char** argv) {
  // The program's own allocations report failure by their results (formula
  // entry shows "Liian vähän muistia."); what the standard library throws
  // for the host (options, the key script, the screens' buffers) ends the
  // program as too little memory at start-up does.
  try {
    platform::start_host(platform::parse_host_options(argc, argv));
    install_fpe_handler();
    start_up();
    draw_main_screen();
    run_menu();
  } catch (const std::bad_alloc&) {
    refuse_for_memory();
  }
  shut_down();
  platform::exit_program(0);
}
