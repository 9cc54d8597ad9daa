// Axes and grid (placeholder).
#include "graph/axes.h"

double tick_step(double range) { return range / 10.0; }
void draw_axes() {}
