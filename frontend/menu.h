// Start-up, the main screen, the menu loop and shutdown.
#pragma once

inline constexpr const char* MENU_KEYS = "1234567NKLP";

// Checks the adapter, learns the graphics screen, sets colour text mode with
// the cursor hidden and fills the global state. Ends the program on failure.
void start_up();
void draw_main_screen();
// Runs menu actions until P.
void run_menu();
// Carries out the action of one menu key (1-7, N, K, L); P does nothing here.
void do_menu_action(int key);
void shut_down();

// Ends the program as start-up does when memory runs out: the host given
// back, "Liian vähän muistia" and exit code 2.
[[noreturn]] void refuse_for_memory();

#ifdef VERTOLAN_TEST_HOOKS
// Test hook, built into the tests' copy of this unit only: make the
// allocation of screen_save fail.
extern bool fail_screen_save_allocation;
#endif
