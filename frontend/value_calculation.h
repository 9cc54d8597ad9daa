// Value calculation: f(x) of one slot for typed x values.
#pragma once

// Runs the dialog on rows 17 to 25 and restores the whole screen afterwards.
void calculate_values();
