// The graph screen as an SVG picture, from the record of what was drawn.
#include "platform/picture/snapshot_svg.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <new>
#include <string_view>

#include "platform/cp437.h"
#include "platform/font8x8.h"
#include "platform/palette.h"
#include "platform/screen_state.h"

namespace platform {

namespace {

constexpr int GLYPH_SIZE = 8;
constexpr char HEX_DIGITS[] = "0123456789abcdef";

void append_number(std::string& out, long long n) {
  char digits[24];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, n);
  (void)error;  // 24 digits hold any long long
  out.append(digits, end);
}

void append_colour(std::string& out, std::uint8_t colour) {
  const std::uint32_t rgb = ega_palette[colour & 0x0F];
  out += '#';
  for (int shift = 20; shift >= 0; shift -= 4) out += HEX_DIGITS[(rgb >> shift) & 0x0F];
}

// Text as XML character data: code page 437 shown as UTF-8, markup escaped.
void append_escaped(std::string& out, std::string_view bytes) {
  for (char c : bytes) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '"') out += "&quot;";
    else cp437::append_utf8(out, static_cast<unsigned char>(c));
  }
}

bool axis_parallel(const drawn_shape& line) { return line.x1 == line.x2 || line.y1 == line.y2; }

// ---------------------------------------------------------------- Glyphs

void append_glyph_id(std::string& out, unsigned char c) {
  out += 'c';
  out += HEX_DIGITS[c >> 4];
  out += HEX_DIGITS[c & 0x0F];
}

bool glyph_is_blank(unsigned char c) {
  const std::uint8_t* rows = font_glyph(c);
  for (int r = 0; r < GLYPH_SIZE; ++r)
    if (rows[r] != 0) return false;
  return true;
}

// The lit pixels of a character, a rectangle for each run along a row, in
// the coordinates of its own cell.
void append_glyph_path(std::string& out, unsigned char c) {
  const std::uint8_t* rows = font_glyph(c);
  for (int r = 0; r < GLYPH_SIZE; ++r) {
    for (int column = 0; column < GLYPH_SIZE;) {
      if ((rows[r] & (0x80 >> column)) == 0) {
        ++column;
        continue;
      }
      int run = 0;
      while (column + run < GLYPH_SIZE && (rows[r] & (0x80 >> (column + run))) != 0) ++run;
      out += 'M';
      append_number(out, column);
      out += ' ';
      append_number(out, r);
      out += 'h';
      append_number(out, run);
      out += "v1h-";
      append_number(out, run);
      out += 'z';
      column += run;
    }
  }
}

// The text that a TEXT shape stands for; null where the texts no longer hold it.
const graph_text* text_of(const drawn_shape& shape, const std::vector<graph_text>& texts) {
  return shape.text < texts.size() ? &texts[shape.text] : nullptr;
}

// Each character that some text draws, defined once.
void append_glyph_definitions(std::string& out, const drawing_record& record, const std::vector<graph_text>& texts) {
  std::array<bool, 256> used{};
  for (const drawn_shape& shape : record.shapes) {
    const graph_text* text = shape.kind == drawn_kind::TEXT ? text_of(shape, texts) : nullptr;
    if (text == nullptr) continue;
    for (char c : text->text) used[static_cast<unsigned char>(c)] = true;
  }
  out += "<defs>\n";
  for (int c = 0; c < 256; ++c) {
    const auto code = static_cast<unsigned char>(c);
    if (!used[code] || glyph_is_blank(code)) continue;
    out += "<path id=\"";
    append_glyph_id(out, code);
    out += "\" d=\"";
    append_glyph_path(out, code);
    out += "\"/>\n";
  }
  out += "</defs>\n";
}

// ---------------------------------------------------------------- Shapes

// How a shape is drawn: the attributes of the group that holds it.
enum look : std::uint8_t { CRISP_LINES, CURVES, FILLED, LOOKS };

void append_group_start(std::string& out, look kind, std::uint8_t colour) {
  // Lines run through the centres of the pixels they join: their points are
  // the screen's own, shifted half a pixel in one transform.
  if (kind == CRISP_LINES) {
    out += "<g fill=\"none\" stroke=\"";
    append_colour(out, colour);
    out += "\" stroke-linecap=\"square\" shape-rendering=\"crispEdges\" transform=\"translate(0.5 0.5)\">\n";
  } else if (kind == CURVES) {
    out += "<g fill=\"none\" stroke=\"";
    append_colour(out, colour);
    out += "\" stroke-linecap=\"round\" stroke-linejoin=\"round\" transform=\"translate(0.5 0.5)\">\n";
  } else {
    out += "<g fill=\"";
    append_colour(out, colour);
    out += "\" shape-rendering=\"crispEdges\">\n";
  }
}

// Writes the shapes in drawing order, each run of shapes of one colour as one
// group for each look in it. Within such a run the order does not show, since
// a colour drawn over itself changes nothing; between runs it is kept.
class shape_writer {
 public:
  shape_writer(std::string& out, const drawing_record& record, const std::vector<graph_text>& texts)
      : out_(out), record_(record), texts_(texts) {}

  void write_all() {
    const std::vector<drawn_shape>& shapes = record_.shapes;
    for (std::size_t i = 0; i < shapes.size();) {
      const drawn_shape& shape = shapes[i];
      if (shape.colour != colour_) flush(shape.colour);
      if (shape.kind == drawn_kind::LINE) {
        i = write_chain(i);
        continue;
      }
      if (shape.kind == drawn_kind::TEXT) write_text(shape);
      else if (!starts_chain(i + 1, shape)) write_pixel(shape);
      ++i;
    }
    flush(0);
  }

 private:
  // Whether shapes[at] is a line of the pixel's colour that begins on it: the
  // pixel is then the chain's first point, drawn by the chain.
  bool starts_chain(std::size_t at, const drawn_shape& pixel) const {
    if (at >= record_.shapes.size()) return false;
    const drawn_shape& next = record_.shapes[at];
    return next.kind == drawn_kind::LINE && next.colour == pixel.colour && next.x1 == pixel.x1 &&
           next.y1 == pixel.y1;
  }

  // One past the last line of the chain that begins at shapes[first].
  std::size_t chain_end(std::size_t first) const {
    const std::vector<drawn_shape>& shapes = record_.shapes;
    std::size_t end = first + 1;
    while (end < shapes.size() && shapes[end].kind == drawn_kind::LINE &&
           shapes[end].colour == shapes[first].colour && shapes[end].x1 == shapes[end - 1].x2 &&
           shapes[end].y1 == shapes[end - 1].y2)
      ++end;
    return end;
  }

  // A single line as a line, a longer chain as a polyline through its points.
  std::size_t write_chain(std::size_t first) {
    const std::vector<drawn_shape>& shapes = record_.shapes;
    const std::size_t end = chain_end(first);
    bool crisp = true;
    for (std::size_t k = first; k < end; ++k) crisp = crisp && axis_parallel(shapes[k]);
    std::string& out = group(crisp ? CRISP_LINES : CURVES);
    const drawn_shape& line = shapes[first];
    if (end == first + 1) {
      out += "<line x1=\"";
      append_number(out, line.x1);
      out += "\" y1=\"";
      append_number(out, line.y1);
      out += "\" x2=\"";
      append_number(out, line.x2);
      out += "\" y2=\"";
      append_number(out, line.y2);
      out += "\"/>\n";
      return end;
    }
    out += "<polyline points=\"";
    append_point(out, line.x1, line.y1);
    for (std::size_t k = first; k < end; ++k) {
      out += ' ';
      append_point(out, shapes[k].x2, shapes[k].y2);
    }
    out += "\"/>\n";
    return end;
  }

  static void append_point(std::string& out, int x, int y) {
    append_number(out, x);
    out += ',';
    append_number(out, y);
  }

  void write_pixel(const drawn_shape& pixel) {
    std::string& out = group(FILLED);
    out += "<rect x=\"";
    append_number(out, pixel.x1);
    out += "\" y=\"";
    append_number(out, pixel.y1);
    out += "\" width=\"1\" height=\"1\"/>\n";
  }

  void write_text(const drawn_shape& shape) {
    const graph_text* text = text_of(shape, texts_);
    if (text == nullptr) return;
    std::string& out = group(FILLED);
    out += "<g aria-label=\"";
    append_escaped(out, text->text);
    out += "\">";
    long long left = text->left;
    for (char c : text->text) {
      const auto code = static_cast<unsigned char>(c);
      if (!glyph_is_blank(code)) {
        out += "<use xlink:href=\"#";
        append_glyph_id(out, code);
        out += "\" x=\"";
        append_number(out, left);
        out += "\" y=\"";
        append_number(out, text->top);
        out += "\"/>";
      }
      left += GLYPH_SIZE;
    }
    out += "</g>\n";
  }

  // The group of this look in the present run, opened in the order first used.
  std::string& group(look kind) {
    if (groups_[kind].empty()) order_[used_++] = kind;
    return groups_[kind];
  }

  // Ends the run of one colour, writing its groups, and starts one of the next.
  void flush(std::uint8_t next_colour) {
    for (int k = 0; k < used_; ++k) {
      append_group_start(out_, order_[k], colour_);
      out_ += groups_[order_[k]];
      out_ += "</g>\n";
      groups_[order_[k]].clear();
    }
    used_ = 0;
    colour_ = next_colour;
  }

  std::string& out_;
  const drawing_record& record_;
  const std::vector<graph_text>& texts_;
  std::uint8_t colour_ = 0;            // of the present run
  std::array<std::string, LOOKS> groups_;  // its shapes, by look
  std::array<look, LOOKS> order_{};    // its looks in the order first used
  int used_ = 0;
};

void append_header(std::string& out, int width, int height) {
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\"";
  out += " width=\"";
  append_number(out, width);
  out += "\" height=\"";
  append_number(out, height);
  out += "\" viewBox=\"0 0 ";
  append_number(out, width);
  out += ' ';
  append_number(out, height);
  out += "\" stroke-width=\"1\">\n";
}

}  // namespace

std::string graph_svg(const framebuffer_state& frame, const drawing_record& record) {
  const int width = frame.width, height = frame.height;
  std::string out;
  append_header(out, width, height);
  append_glyph_definitions(out, record, frame.texts);
  out += "<rect width=\"";
  append_number(out, width);
  out += "\" height=\"";
  append_number(out, height);
  out += "\" fill=\"";
  append_colour(out, 0);
  out += "\"/>\n";
  shape_writer(out, record, frame.texts).write_all();
  out += "</svg>\n";
  return out;
}

std::vector<std::uint8_t> snapshot_svg() {
  const framebuffer_state& frame = framebuffer();
  if (!frame.graphics_showing) return {};
  const drawing_record& record = drawing_since_clear();
  if (!record.complete) throw std::bad_alloc();
  const std::string svg = graph_svg(frame, record);
  return {svg.begin(), svg.end()};
}

}  // namespace platform
