// Our sixel encoder against libsixel's, set up as the program once used it (a
// fixed 16-colour palette, no quantising, its size policy, repeats uncut), on
// the seven-curve plot at 640 x 480 and scaled twice to 1280 x 960. The bytes
// counter is the size of one image.
#include <benchmark/benchmark.h>
#include <sixel.h>

#include <array>
#include <string>
#include <vector>

#include "graph/plot.h"
#include "platform/palette.h"
#include "platform/screen_state.h"
#include "platform/terminal/sixel_image.h"
#include "support/bench_screens.h"

namespace {

// libsixel hands over its output in pieces; target is the string given to sixel_output_new.
int append_to_string(char* data, int size, void* target) {
  static_cast<std::string*>(target)->append(data, static_cast<std::size_t>(size));
  return size;
}

// Returns an empty string on any failure, never a partial image. Pixels are palette indices, one
// byte each.
std::string libsixel_encode(std::vector<unsigned char>& pixels, int width, int height) {
  std::string out;
  sixel_output_t* output = nullptr;
  sixel_dither_t* dither = nullptr;
  if (SIXEL_FAILED(sixel_output_new(&output, append_to_string, &out, nullptr))) return {};
  if (SIXEL_FAILED(sixel_dither_new(&dither, 16, nullptr))) {
    // The output object already exists at this point, so it has to be released before leaving; the
    // earlier return has nothing to release.
    sixel_output_unref(output);
    return {};
  }
  sixel_output_set_encode_policy(output, SIXEL_ENCODEPOLICY_SIZE);
  // Zero turns off the cutting of long repeat counts, so a run of one colour stays a single
  // repeat.
  sixel_output_set_gri_arg_limit(output, 0);
  std::array<unsigned char, 48> palette{};
  for (std::size_t i = 0; i < 16; ++i)
    for (std::size_t channel = 0; channel < 3; ++channel)
      palette[i * 3 + channel] = static_cast<unsigned char>(platform::ega_palette[i] >> (16 - 8 * channel));
  sixel_dither_set_palette(dither, palette.data());
  sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
  bool ok = SIXEL_SUCCEEDED(sixel_encode(pixels.data(), width, height, 0, dither, output));
  sixel_dither_unref(dither);
  sixel_output_unref(output);
  return ok ? out : std::string();
}

// The plot, each pixel repeated scale times across and down.
std::vector<std::uint8_t> seven_curve_plot(int scale, int& width, int& height) {
  // Typing the formulas starts again from the text screen, so the graph screen must be entered
  // after it and before the curves are drawn.
  bench_screens::type_seven_formulas();
  enter_graph_screen();
  draw_curves();
  const platform::framebuffer_state& frame = platform::framebuffer();
  width = frame.width * scale;
  height = frame.height * scale;
  std::vector<std::uint8_t> pixels;
  pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // Integer division maps each target pixel back to its source: at scale 2, columns 0 and 1 both
  // read source column 0, and 1279 reads 639. The result is a copy, independent of later drawing.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels.push_back(frame.pixels[static_cast<std::size_t>(y / scale * frame.width + x / scale)]);
  return pixels;
}

void BM_SixelOurs(benchmark::State& state) {
  int width = 0, height = 0;
  // The plot is drawn and enlarged before the loop, so only the encoding is timed; width and
  // height are filled in by the call.
  std::vector<std::uint8_t> pixels = seven_curve_plot(static_cast<int>(state.range(0)), width, height);
  std::string out;
  for (auto _ : state) {
    out = platform::encode_sixel(pixels, width, height);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_SixelOurs)->Arg(1)->Arg(2)->ArgName("scale")->Unit(benchmark::kMillisecond);

void BM_SixelLibsixel(benchmark::State& state) {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels = seven_curve_plot(static_cast<int>(state.range(0)), width, height);
  std::string out;
  for (auto _ : state) {
    // A new copy for every iteration keeps whatever libsixel does to its input away from the next
    // one; the copying is part of the measured time.
    std::vector<unsigned char> writable(pixels.begin(), pixels.end());  // libsixel takes them writable
    out = libsixel_encode(writable, width, height);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_SixelLibsixel)->Arg(1)->Arg(2)->ArgName("scale")->Unit(benchmark::kMillisecond);

}  // namespace
