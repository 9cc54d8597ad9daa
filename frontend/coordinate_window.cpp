// The coordinate window dialog (placeholder).
#include "frontend/coordinate_window.h"

void change_window() {}
