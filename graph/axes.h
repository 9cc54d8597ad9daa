// Axes, tick marks, labels and the dot grid behind every graph view.
#pragma once

// Tick spacing for a range D > 0: 1, 2 or 5 times a power of ten.
double tick_step(double range);

// Clears the graphics screen and draws axes, ticks, labels and dots for
// view_window; leaves the drawing colour at 7.
void draw_axes();
