// The graph screen as an SVG picture, written from the graphics kit's record
// of what it drew (platform/drawing_record.h): what a .svg snapshot of a key
// script holds, and what the browser page saves as SVG. Both hosts call this
// one routine, so the two give the same bytes.
//
// The picture is the screen's own user space, one unit a pixel, on black:
// lines and curves are stroked one unit wide through the centres of the
// pixels they join, a chain of lines that each begin where the last ended as
// one polyline; lines along the axes, pixels and the 8 x 8 font's characters
// are drawn with crisp edges, so that rasterised at the screen's size they
// light the screen's own pixels. Each text keeps its characters in an
// aria-label.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/drawing_record.h"
#include "platform/screen_state.h"

namespace platform {

// The SVG document of the shapes in record on a black screen of frame's
// size, its texts those of frame; the same bytes for the same record and
// texts; std::bad_alloc when no memory is left.
std::string graph_svg(const framebuffer_state& frame, const drawing_record& record);

// The SVG file bytes of the graphics screen as drawn since it was last
// cleared. Empty while the text screen shows (it has no vector form);
// std::bad_alloc when no memory is left, now or while the drawing was recorded.
std::vector<std::uint8_t> snapshot_svg();

}  // namespace platform
