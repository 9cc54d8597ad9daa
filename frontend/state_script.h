// The key script that re-creates the slots and the window from a fresh start:
// what a link to the program's present formulas carries.
#pragma once

#include <string>

// Keys in key script syntax that, typed at the main menu right after start-up,
// enter the text of every slot that holds a formula into its slot and, unless
// the window is the default one, set the window to view_window exactly; the
// program is back on the main menu after them. Asked in the middle of a
// dialogue, it types the slot being edited with its formula from before the
// edit, and leaves out a window whose minimum is already above its old maximum. Empty when no slot holds a formula and the
// window is the default.
std::string script_recreating_state();

// The shortest text that the number fields read back as exactly value, in at
// most width characters where such a text exists ("-8", "0.1", "1234567e-9"),
// the leading zero dropped where only that makes it fit (".123456789").
std::string exact_number_text(double value, int width);
