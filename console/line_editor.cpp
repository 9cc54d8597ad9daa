// The line editor (placeholder).
#include "console/line_editor.h"

void edit_line(char*, std::int16_t) {}
