// The headless backend and its snapshots.
#include "platform/headless/headless_backend.h"

#include <cstdio>
#include <string>

#include "platform/conio.h"
#include "platform/cp437.h"
#include "platform/program_exit.h"
#include "platform/png_image.h"
#include "platform/text_picture.h"
#include "platform/screen_state.h"

namespace platform {

namespace {

bool ends_with(const std::string& s, const char* suffix) {
  std::string e(suffix);
  return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
}

std::vector<std::uint8_t> text_snapshot() {
  std::string out;
  const auto& cells = text_screen().cells;
  for (int row = 1; row <= conio::SCREEN_ROWS; ++row) {
    for (int col = 1; col <= conio::SCREEN_COLUMNS; ++col) cp437::append_utf8(out, cells[conio::cell_offset(col, row)]);
    out += '\n';
  }
  return {out.begin(), out.end()};
}

std::vector<std::uint8_t> png_snapshot() {
  const framebuffer_state& frame = framebuffer();
  if (frame.graphics_showing) return encode_png(frame.width, frame.height, frame.pixels);
  return encode_png(640, 400, render_text_screen(text_screen().cells.data()));
}

[[noreturn]] void end_of_script() {
  std::fputs("vertolan: key script ended\n", stderr);
  exit_program(EXIT_SCRIPT_ENDED);
}

class headless_backend final : public backend {
 public:
  headless_backend(std::vector<script_step> steps, script_end_action on_end)
      : steps_(std::move(steps)), on_end_(std::move(on_end)) {}

  int wait_key() override {
    while (next_ < steps_.size() && steps_[next_].is_snapshot) {
      const std::string& path = steps_[next_++].path;
      if (!write_snapshot(path)) {
        std::fprintf(stderr, "vertolan: cannot write snapshot %s\n", path.c_str());
        exit_program(EXIT_SNAPSHOT_FAILED);
      }
    }
    if (next_ >= steps_.size()) {
      if (!on_end_) end_of_script();
      on_end_();
      return 0;
    }
    return steps_[next_++].key;
  }

  void restore() override {}

 private:
  std::vector<script_step> steps_;
  std::size_t next_ = 0;
  script_end_action on_end_;
};

}  // namespace

bool write_snapshot(const std::string& path) {
  if (ends_with(path, ".cells")) {
    const auto& cells = text_screen().cells;
    return write_file(path, {cells.begin(), cells.end()});
  }
  if (ends_with(path, ".txt")) return write_file(path, text_snapshot());
  std::vector<std::uint8_t> png = png_snapshot();
  return !png.empty() && write_file(path, png);
}

std::unique_ptr<backend> make_headless_backend(std::vector<script_step> steps,
                                               script_end_action on_end) {
  return std::make_unique<headless_backend>(std::move(steps), std::move(on_end));
}

}  // namespace platform
