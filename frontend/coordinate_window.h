// The coordinate window dialog: the four edges of the plotted rectangle.
#pragma once

// The cells of each of the dialog's number fields.
inline constexpr int COORDINATE_FIELD_WIDTH = 10;

// Reads x_min, x_max, y_min, y_max on rows 21 to 23, rewrites row 14 and
// marks every slot with a tree for recomputation.
void change_window();

// Writes the coordinates line of the main screen (row 14) for view_window.
void write_coordinates_line();
