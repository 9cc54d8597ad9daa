// Test support: an SVG document read back with libxml2, a parser written
// apart from our writer, as the list of shapes it draws.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace svg_reading {

struct shape {
  std::string name;                               // line, polyline, rect or use
  std::map<std::string, std::string> attributes;  // its own
  std::string colour;                             // the stroke (lines) or fill in force, "#rrggbb"
  bool crisp = false;                             // shape-rendering="crispEdges" in force
  std::string label;                              // aria-label of the text it belongs to
};

struct document {
  bool well_formed = false;
  std::string error;             // libxml2's message when not well formed
  std::string width, height;     // of the root
  std::string view_box;
  std::vector<shape> shapes;     // in document order, outside <defs>
};

document read_svg(const std::string& text);

// The shapes of one colour that draw lines or lone pixels (line, polyline,
// rect), the background excepted.
std::vector<shape> marks_of_colour(const document& svg, const std::string& colour);

}  // namespace svg_reading
