// VERTOLAN: plots up to seven formulas in x on the graphics screen.
#include "formula/evaluate.h"
#include "frontend/menu.h"
#include "platform/host.h"
#include "platform/program_exit.h"

int main(int argc, char** argv) {
  platform::host_options options = platform::parse_host_options(argc, argv);
  platform::start_host(options);
  install_fpe_handler();
  start_up();
  draw_main_screen();
  run_menu();
  shut_down();
  platform::exit_program(0);
}
