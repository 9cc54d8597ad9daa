// Screens the benchmarks start from, made by the program's own routines.
#pragma once

namespace bench_screens {

// The program just started on VGA, its main screen drawn.
void show_main_screen();

// Slot 1's field as formula entry shows it: text typed so far, the cursor
// after it in the overwrite shape.
void show_field(const char* text);

// The main screen with seven formulas typed into slots 1 to 7 (sin x, 3 cos x,
// x^2/4-3, x/2, e^(x/4)-2, 2 sin 2x, 4/x), still showing.
void type_seven_formulas();

}  // namespace bench_screens
