// Formula entry (placeholder).
#include "frontend/formula_entry.h"

void edit_formula(int) {}
