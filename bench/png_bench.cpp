// PNG snapshots: encoding the graph of seven curves (640 x 480, and enlarged
// four times; and as SVG) and the main
// text screen (640 x 400) as 4-bit palette PNGs, as a snapshot writes them;
// beside them, in the same run, the same pictures through libpng with a few
// filter and zlib settings (none/default/6 is how snapshots were once made).
#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <string>
#include <vector>

#include "frontend/records/state.h"
#include "graph/plot.h"
#include "platform/conio.h"
#include "platform/picture/png_image.h"
#include "platform/screen_state.h"
#include "platform/picture/snapshot_png.h"
#include "platform/picture/snapshot_svg.h"
#include "support/bench_screens.h"
#include "platform/picture/text_picture.h"

namespace {

// The main screen with seven formulas typed, and their plot in the framebuffer.
void enter_seven_formulas_and_plot() {
  bench_screens::type_seven_formulas();
  // The text screen is saved before the graph screen replaces it; the text benchmarks later render
  // their picture from screen_save, while the graph benchmarks read the framebuffer.
  conio::gettext(1, 1, conio::SCREEN_COLUMNS, conio::SCREEN_ROWS, screen_save);
  enter_graph_screen();
  draw_curves();
}

void BM_GraphSnapshot(benchmark::State& state) {
  enter_seven_formulas_and_plot();
  // A reference to the live framebuffer, so the loop encodes the plot where it lies and nothing
  // may draw while it runs.
  const platform::framebuffer_state& frame = platform::framebuffer();
  std::vector<std::uint8_t> png;
  for (auto _ : state) {
    png = platform::encode_png(frame.width, frame.height, frame.pixels);
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["bytes"] = static_cast<double>(png.size());
}
BENCHMARK(BM_GraphSnapshot)->Unit(benchmark::kMicrosecond);

// The same graph as an SVG snapshot writes it, from the kit's record.
void BM_GraphSvgSnapshot(benchmark::State& state) {
  enter_seven_formulas_and_plot();
  std::vector<std::uint8_t> svg;
  for (auto _ : state) {
    svg = platform::snapshot_svg();
    benchmark::DoNotOptimize(svg.data());
  }
  state.counters["bytes"] = static_cast<double>(svg.size());
}
BENCHMARK(BM_GraphSvgSnapshot)->Unit(benchmark::kMicrosecond);

void BM_TextScreenSnapshot(benchmark::State& state) {
  enter_seven_formulas_and_plot();
  std::vector<std::uint8_t> png;
  for (auto _ : state) {
    // Rendering the cells to pixels is inside the timing here, whereas libpng_snapshot renders
    // once before its loop. The two text figures therefore differ by more than the encoder.
    std::vector<std::uint8_t> pixels = platform::render_text_screen(screen_save);
    png = platform::encode_png(platform::TEXT_PICTURE_WIDTH, platform::TEXT_PICTURE_HEIGHT, pixels);
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["bytes"] = static_cast<double>(png.size());
}
BENCHMARK(BM_TextScreenSnapshot)->Unit(benchmark::kMicrosecond);

// The whole of a graph snapshot at --scale N (enlarging and encoding), 1 and
// 4: the ratio of the two is the cost of a larger picture.
void BM_GraphSnapshotAtScale(benchmark::State& state) {
  enter_seven_formulas_and_plot();
  const int scale = static_cast<int>(state.range(0));
  std::vector<std::uint8_t> png;
  for (auto _ : state) {
    // Only the scale is passed; the picture comes from the shared screen state, which is why the
    // plot must be drawn beforehand.
    png = platform::snapshot_png(scale);
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["bytes"] = static_cast<double>(png.size());
}
// Scale 4 has sixteen times the pixels of scale 1, since both sides are enlarged.
BENCHMARK(BM_GraphSnapshotAtScale)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- libpng

struct libpng_setting {
  int filter;    // PNG_FILTER_NONE, _SUB, _UP, _PAETH
  int strategy;  // Z_DEFAULT_STRATEGY, Z_RLE, Z_FILTERED
  int level;     // zlib 1..9
};

// libpng delivers the file in pieces, and each is added at the end of the vector whose address was
// given to png_set_write_fn.
void append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// An empty function is needed rather than null: given null, libpng falls back to its own flush,
// which takes the io pointer for a FILE, and here it points to a vector.
void no_flush(png_structp) {}

// Rows packed two pixels a byte beforehand and handed over in one call.
bool write_with_libpng(png_structp png, png_infop info, int width, int height, const libpng_setting& s,
                       std::vector<png_bytep>& rows, std::vector<std::uint8_t>& out) {
  // An error in any later libpng call jumps back to this line and returns false. A jump runs no
  // destructors, so the vectors belong to the caller and only plain data is declared below.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &out, append, no_flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[16];
  for (int i = 0; i < 16; ++i) {
    // Each palette entry holds red, green and blue from bit 16 down, and the casts keep the low
    // eight bits: 0xAA5500 becomes 0xAA, 0x55, 0x00.
    colours[i] = {static_cast<png_byte>(platform::ega_palette[i] >> 16),
                  static_cast<png_byte>(platform::ega_palette[i] >> 8), static_cast<png_byte>(platform::ega_palette[i])};
  }
  png_set_PLTE(png, info, colours, 16);
  // Filter, level and strategy are all set explicitly before anything is written; left alone,
  // libpng would choose the strategy according to the filters in use.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, s.filter);
  png_set_compression_level(png, s.level);
  png_set_compression_strategy(png, s.strategy);
  png_write_info(png, info);
  png_write_rows(png, rows.data(), static_cast<png_uint_32>(height));
  png_write_end(png, info);
  return true;
}

std::vector<std::uint8_t> encode_with_libpng(int width, int height, const std::vector<std::uint8_t>& pixels,
                                             const libpng_setting& s) {
  // Two pixels share a byte, and an odd width is rounded up: 640 gives 320 bytes, 641 gives 321.
  const std::size_t row_bytes = static_cast<std::size_t>(width + 1) / 2;
  std::vector<png_byte> packed(row_bytes * static_cast<std::size_t>(height), 0);
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    png_bytep row = packed.data() + row_bytes * static_cast<std::size_t>(y);
    // The even pixel goes into the high four bits and the odd one into the low four, so 3 followed
    // by 10 becomes 0x3A. This relies on the buffer starting at zero and on pixel values staying
    // within 0 to 15.
    for (int x = 0; x < width; ++x)
      row[x / 2] |= static_cast<png_byte>(x % 2 == 0 ? pixels[static_cast<std::size_t>(y * width + x)] << 4
                                                      : pixels[static_cast<std::size_t>(y * width + x)]);
    rows[static_cast<std::size_t>(y)] = row;
  }
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // After an error the vector may hold part of a file, so it is emptied; an empty result means
  // failure. The libpng structures are released either way.
  if (!write_with_libpng(png, info, width, height, s, rows, out)) out.clear();
  png_destroy_write_struct(&png, &info);
  return out;
}

void libpng_snapshot(benchmark::State& state, bool text, libpng_setting setting) {
  enter_seven_formulas_and_plot();
  std::vector<std::uint8_t> pixels = text ? platform::render_text_screen(screen_save) : platform::framebuffer().pixels;
  const int height = text ? platform::TEXT_PICTURE_HEIGHT : platform::framebuffer().height;
  std::vector<std::uint8_t> png;
  for (auto _ : state) {
    // Packing the pixels and creating the libpng structures are repeated in every iteration and
    // count in the time. Both pictures are 640 wide, so only the height varies.
    png = encode_with_libpng(640, height, pixels, setting);
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["bytes"] = static_cast<double>(png.size());
}

int register_libpng_settings() {
  struct named {
    const char* name;
    libpng_setting setting;
  } settings[] = {
      {"none/default/6", {PNG_FILTER_NONE, Z_DEFAULT_STRATEGY, 6}},
      {"none/default/1", {PNG_FILTER_NONE, Z_DEFAULT_STRATEGY, 1}},
      {"none/default/9", {PNG_FILTER_NONE, Z_DEFAULT_STRATEGY, 9}},
      {"none/rle/1", {PNG_FILTER_NONE, Z_RLE, 1}},
      {"none/filtered/1", {PNG_FILTER_NONE, Z_FILTERED, 1}},
      {"sub/default/1", {PNG_FILTER_SUB, Z_DEFAULT_STRATEGY, 1}},
      {"up/rle/1", {PNG_FILTER_UP, Z_RLE, 1}},
      {"paeth/default/1", {PNG_FILTER_PAETH, Z_DEFAULT_STRATEGY, 1}},
  };
  for (const named& n : settings) {
    for (bool text : {false, true}) {
      std::string name = std::string(text ? "libpng_text/" : "libpng_graph/") + n.name;
      // The settings array is local, which works because RegisterBenchmark keeps copies of its
      // arguments. Eight settings with two pictures make sixteen benchmarks, with names such as
      // libpng_text/up/rle/1.
      benchmark::RegisterBenchmark(name.c_str(), libpng_snapshot, text, n.setting)->Unit(benchmark::kMicrosecond);
    }
  }
  return 0;
}

// Initialising this constant runs the registration during static initialisation, as the BENCHMARK
// macros do, so the names are known before the benchmarks are run.
const int registered = register_libpng_settings();

}  // namespace
