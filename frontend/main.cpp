// VERTOLAN: plots up to seven formulas in x on the graphics screen.
#include <cstdlib>
#include <exception>
#include <new>

#include "formula/evaluate.h"
#include "frontend/menu.h"
#include "frontend/state_script.h"
#include "graph/curve_sound.h"
#include "platform/host.h"
#include "platform/program_exit.h"
#include "platform/sound_link.h"
#include "platform/state_link.h"

// Where even the exception of a failed allocation finds no memory, the
// standard library ends the program through std::terminate with no exception
// in flight: that too is too little memory. Anything else, or a second
// failure on the way out, aborts as before.
void end_for_memory_or_abort() {
  static bool ending = false;
  if (!ending && std::current_exception() == nullptr) {
    ending = true;
    refuse_for_memory();
  }
  std::abort();
}

int main(int argc, char** argv) {
  std::set_terminate(end_for_memory_or_abort);
  platform::register_state_script(script_recreating_state);
  platform::register_graph_sound(sound_of_graph);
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
  platform::exit_program(platform::EXIT_QUIT);
}
