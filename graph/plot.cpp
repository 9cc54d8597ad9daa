// The graph screen (placeholder).
#include "graph/plot.h"

std::int16_t round_to_pixel(double) { return 0; }
void show_graphs() {}
void enter_graph_screen() {}
void leave_graph_screen() {}
