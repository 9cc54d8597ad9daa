// Value calculation (placeholder).
#include "frontend/value_calculation.h"

void calculate_values() {}
