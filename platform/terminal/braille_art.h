// Braille art: the graphics screen drawn with the Unicode braille patterns
// (U+2800 to U+28FF, 2 x 4 dots a cell) in the 16 colours, for terminals that
// show no images.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal/colours.h"
#include "platform/screen_state.h"
#include "platform/terminal/image_layout.h"

namespace platform {

struct braille_cell {
  std::uint8_t dots;          // the pattern's bits: dot 1 is bit 0, dot 8 bit 7
  std::uint8_t colour;        // the colour most of the cell's lit pixels have (0: none lit)
  bool lone_pixels = false;   // every lit pixel behind it has no lit neighbour (a grid's dots)
  char text = 0;              // a character of the graph's texts shown instead, in colour
};

// The cells of an indexed image (colour 0 the dark background) drawn in a grid
// of dots: a dot is lit when any pixel of the block it stands for is lit.
// Row by row, (dots.width + 1) / 2 cells wide and (dots.height + 3) / 4 high.
std::vector<braille_cell> braille_cells(const std::vector<std::uint8_t>& pixels, int width, int height,
                                        pixel_size dots);

// The cells of the graphics screen in a grid of dots, its texts (the axes'
// labels) as characters in the cells where they stand, in their colour, over
// whatever else is there; their pixels are left out of the dots around them.
std::vector<braille_cell> graph_cells(const framebuffer_state& frame, pixel_size dots);

// Appends the cells as text from the top-left corner of the terminal: each
// row placed with a cursor move, colours as SGR on a black background. With
// plain, for terminals without Unicode, a cell with any dot lit is a #
// instead, or where all its lit pixels are lone ones, a . (a : where they
// stand in both halves of the cell), so that a grid is told from a curve.
void append_braille_art(const std::vector<braille_cell>& cells, int columns, colour_depth depth,
                        std::string& out, bool plain = false);

}  // namespace platform
