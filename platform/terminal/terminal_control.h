// Raw mode and signals: taking the user's terminal over and giving it back
// exactly as it was on every way out.
#pragma once

#include <string_view>

namespace platform {

struct terminal_size {
  int columns = 80, rows = 25;         // in cells
  int pixel_width = 0, pixel_height = 0;  // of the text area; 0 where the terminal does not tell
};

// Takes the terminal on input_fd (read) and output_fd (written) over: saves
// its modes, sets raw mode (no echo, no line editing, Ctrl-C, Ctrl-Z and
// Ctrl-\ as characters), enters the alternate screen and arranges for the
// give-back at exit and on every catchable signal whose default ends the
// process (the program then ends by that signal). A stop from outside
// (SIGTSTP, SIGTTIN, SIGTTOU) gives the terminal back before stopping; on
// continuing in the foreground the terminal is taken again and the resize
// descriptor signals, so that everything is drawn anew. linux_console picks
// that console's cursor sequences. before_screen is written in raw mode, just
// before the alternate screen is entered (tmux drops what passes through to
// its terminal while it redraws a pane that changed screens). Returns false,
// changing nothing, when input_fd is not a terminal.
bool take_over_terminal(int input_fd, int output_fd, bool linux_console, std::string_view before_screen = {});

// Gives the terminal back for good: images deleted, colours reset, the
// user's cursor style and visibility back, the main screen back, the saved modes set. Safe in a
// signal handler; does nothing when the terminal is not taken.
void give_back_terminal();

// Whether the terminal was given back for a stop and not yet taken again
// (the program was continued in the background): nothing may be drawn.
bool terminal_suspended();

// Stops the program as the terminal stops a background program that wants
// it; it goes on, the terminal taken again, once continued in the foreground.
void stop_until_foreground();

// Reads and drops input for at most ms milliseconds, or until an answer to a
// DA1 query (ESC [ ? ... c) has gone by, so that a late answer does not reach
// the shell after the give-back. Safe in a signal handler.
void swallow_device_attributes(int ms);

// The user's cursor style as the terminal answered it (a DECSCUSR number),
// set again at the give-back; the terminal's default (0) where style is -1.
void note_user_cursor_style(int style);

// Whether kitty images may be on the screen (the give-back then deletes
// them), shown directly or through tmux (by placeholders).
void note_kitty_images(bool shown, bool through_tmux = false);

// The size in cells the terminal is asked to take again at the last give-back
// (the program made it grow); none where rows is 0.
void note_size_to_give_back(int rows, int columns);

// A descriptor that becomes readable when the window size changed or the
// terminal was taken again after a stop (either way: measure, draw it all),
// and the routine that empties it once the change has been handled.
int resize_signal_fd();
void clear_resize_signal();

// The size of the taken terminal as the kernel knows it: cells, and pixels
// where the terminal told them (0 otherwise); 80 x 25 where even the cells
// are unknown.
terminal_size measure_terminal();

// Writes bytes to the terminal: one write() unless the terminal takes less.
void write_to_terminal(std::string_view bytes);

}  // namespace platform
