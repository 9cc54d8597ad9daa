// The page's "Save picture" and "Save as SVG": the showing screen as PNG
// bytes, and the graph as SVG bytes, called from the page's script. The bytes
// are those of a .png snapshot of the native program at the same scale
// (platform/picture/snapshot_png.h) and of its .svg snapshot
// (platform/picture/snapshot_svg.h).
#pragma once

#include <cstdint>

extern "C" {

// Encodes the screen showing now (the graph, or the text screen drawn steady,
// without its cursor), enlarged by scale (1 to 8), and returns where its bytes
// lie in the module's memory: valid until the next call. Null (and a size of
// 0) for a scale outside 1..8. The page reads the bytes as
//   HEAPU8.slice(at, at + _vertolan_picture_png_size())
// right after the call.
const std::uint8_t* vertolan_picture_png(int scale);

// The length in bytes of what the last vertolan_picture_png returned.
int vertolan_picture_png_size();

// The graph showing now as SVG, where its bytes lie in the module's memory
// until the next call; null (and a size of 0) while the text screen shows or
// when no memory is left. Read as
//   HEAPU8.slice(at, at + _vertolan_picture_svg_size())
const std::uint8_t* vertolan_picture_svg();

// The length in bytes of what the last vertolan_picture_svg returned.
int vertolan_picture_svg_size();

}
