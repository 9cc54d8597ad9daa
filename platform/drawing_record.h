// What the graphics kit has drawn since the screen was last cleared: every
// line, pixel and text that lit at least one pixel, in the order drawn and
// with the coordinates it was called with; a text stands for its entry in the
// framebuffer's texts (platform/screen_state.h), which hold its characters.
// The vector picture of the graph is written from this record, so it shows by
// construction what was drawn. Only platform/ and tests include this.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

enum class drawn_kind : std::uint8_t { LINE, PIXEL, TEXT };

struct drawn_shape {
  drawn_kind kind;
  std::uint8_t colour;            // 0..15
  int x1, y1;                     // LINE: first end; PIXEL: the pixel
  int x2, y2;                     // LINE: second end (either end may lie off the screen)
  std::uint32_t text;             // TEXT: its index in framebuffer().texts
};

struct drawing_record {
  std::vector<drawn_shape> shapes;  // in drawing order
  bool complete = true;             // false once a shape could not be kept for want of memory
};

// The record since the last cleardevice, setgraphmode or reset of the kit.
const drawing_record& drawing_since_clear();

}  // namespace platform
