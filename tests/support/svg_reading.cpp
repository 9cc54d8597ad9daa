// Test support: SVG documents read with libxml2.
#include "support/svg_reading.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

namespace svg_reading {

namespace {

// Turns SVG text into a flat list of shapes. read_svg parses the text, checks the root and starts
// collect, which recurses through the groups while within works out the colours, label and
// crispness in force at each element. marks_of_colour then filters the finished list.
std::string attribute(xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return {};
  std::string out(reinterpret_cast<const char*>(value));
  // xmlGetProp hands over an allocated copy, which must be freed here once out holds the text.
  xmlFree(value);
  return out;
}

std::string name_of(xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

// What a shape inherits from the groups around it.
struct inherited {
  std::string stroke, fill, label;
  bool crisp = false;
};

// Takes outer by value, so a group's settings reach its descendants but not its siblings. A
// missing or empty attribute keeps the inherited value.
inherited within(xmlNode* node, inherited outer) {
  if (std::string s = attribute(node, "stroke"); !s.empty()) outer.stroke = s;
  if (std::string f = attribute(node, "fill"); !f.empty()) outer.fill = f;
  if (std::string l = attribute(node, "aria-label"); !l.empty()) outer.label = l;
  // Any value other than crispEdges switches an inherited crisp off again.
  if (std::string r = attribute(node, "shape-rendering"); !r.empty()) outer.crisp = r == "crispEdges";
  return outer;
}

void collect(xmlNode* parent, const inherited& outer, std::vector<shape>& out) {
  for (xmlNode* node = parent->children; node != nullptr; node = node->next) {
    // Skipping defs drops its whole subtree, so shapes defined there are not counted as drawn.
    if (node->type != XML_ELEMENT_NODE || name_of(node) == "defs") continue;
    const inherited here = within(node, outer);
    const std::string name = name_of(node);
    if (name == "g") {
      collect(node, here, out);
      continue;
    }
    // A line with stroke "#ff0000" in a group with fill "#000000" gets "#ff0000"; a rect or use
    // there gets "#000000".
    shape s{name, {}, name == "line" || name == "polyline" ? here.stroke : here.fill, here.crisp, here.label};
    for (xmlAttr* a = node->properties; a != nullptr; a = a->next) {
      const char* attribute_name = reinterpret_cast<const char*>(a->name);
      s.attributes[attribute_name] = attribute(node, attribute_name);
    }
    out.push_back(std::move(s));
  }
}

}  // namespace

document read_svg(const std::string& text) {
  document d;
  xmlDoc* doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "snapshot.svg", nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (doc == nullptr) {
    const xmlError* error = xmlGetLastError();
    d.error = error != nullptr && error->message != nullptr ? error->message : "unreadable";
    return d;
  }
  xmlNode* root = xmlDocGetRootElement(doc);
  // Valid XML with another root element leaves well_formed false and error empty.
  d.well_formed = root != nullptr && name_of(root) == "svg";
  if (d.well_formed) {
    d.width = attribute(root, "width");
    d.height = attribute(root, "height");
    d.view_box = attribute(root, "viewBox");
    collect(root, within(root, {}), d.shapes);
  }
  xmlFreeDoc(doc);
  return d;
}

std::vector<shape> marks_of_colour(const document& svg, const std::string& colour) {
  std::vector<shape> out;
  for (std::size_t i = 1; i < svg.shapes.size(); ++i) {  // shapes[0] is the background
    const shape& s = svg.shapes[i];
    // Colours are compared as text, so "#FF0000" does not match "#ff0000".
    if (s.colour == colour && (s.name == "line" || s.name == "polyline" || s.name == "rect")) out.push_back(s);
  }
  return out;
}

}  // namespace svg_reading
