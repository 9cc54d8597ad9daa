// The headless backend and its snapshots.
#include "platform/headless/headless_backend.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <string>

#include "platform/conio.h"
#include "platform/file_output.h"
#include "platform/messages.h"
#include "platform/program_exit.h"
#include "platform/screen_state.h"
#include "platform/picture/snapshot_png.h"
#include "platform/picture/snapshot_svg.h"
#include "platform/sound_link.h"
#include "platform/wav_file.h"

namespace platform {

namespace {

// Plays a key script as if someone were typing and writes the screen to files on the way. The
// program's wait for a key drives it all: wait_key first writes the snapshots that have come due,
// then hands out the next key or ends the run. The format of a snapshot follows from the end of
// its path, compared with case, and a snapshot that fails ends the program. The function
// write_snapshot does the writing and also serves callers without a backend, reporting failure
// through errno.
bool ends_with(const std::string& s, const char* suffix) {
  std::string e(suffix);
  return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
}

std::vector<std::uint8_t> text_snapshot() {
  std::string out;
  // Rows count from 1, and the last one gets its line break too.
  for (int row = 1; row <= conio::SCREEN_ROWS; ++row) out += text_row_utf8(row, false) + '\n';
  return {out.begin(), out.end()};
}

[[noreturn]] void end_of_script() {
  report_error("key script ended");
  exit_program(EXIT_SCRIPT_ENDED);
}

class headless_backend final : public backend {
 public:
  headless_backend(key_script script, script_end_action on_end, int png_scale)
      : script_(std::move(script)), on_end_(std::move(on_end)), png_scale_(png_scale) {}

  int wait_key() override {
    // Comes before the check for the end of the script, so that snapshots placed after the last
    // key are still written.
    write_due_snapshots();
    if (next_key_ >= script_.keys.size()) {
      if (!on_end_) end_of_script();
      // May throw instead of returning. If it returns, the position stays at the end, so the next
      // wait calls it again.
      on_end_();
      return 0;
    }
    return script_.keys[next_key_++];
  }

  void restore() override {}

 private:
  void write_due_snapshots() {
    const auto& snapshots = script_.snapshots;
    // A snapshot is due once as many keys are taken as stand before it. In a script of a, a
    // snapshot and b, before_key is 1, so the first wait returns a and the second writes the file
    // before returning b. Snapshots with the same before_key are written in script order.
    for (; next_snapshot_ < snapshots.size() && snapshots[next_snapshot_].before_key <= next_key_;
         ++next_snapshot_) {
      std::string path(script_.path_of(snapshots[next_snapshot_]));
      // Checked here because write_snapshot itself would write a .wav while the text screen shows.
      if (shows_graph_only(path) && !framebuffer().graphics_showing) {
        report_error("cannot write snapshot " + path + ": " + GRAPH_ONLY_REASON);
        exit_program(EXIT_SNAPSHOT_FAILED);
      }
      if (!write_snapshot(path, png_scale_)) {
        const int error = errno;  // before the message's allocations
        report_error("cannot write snapshot " + path + ": " + std::strerror(error));
        exit_program(EXIT_SNAPSHOT_FAILED);
      }
    }
  }

  key_script script_;
  std::size_t next_key_ = 0;       // keys taken so far
  std::size_t next_snapshot_ = 0;  // snapshots written so far
  script_end_action on_end_;
  int png_scale_;  // of every .png snapshot
};

}  // namespace

bool shows_graph_only(const std::string& path) { return ends_with(path, ".svg") || ends_with(path, ".wav"); }

bool write_snapshot(const std::string& path, int png_scale) {
  try {
    if (ends_with(path, ".cells")) {
      const auto& cells = text_screen().cells;
      return write_file(path, {cells.begin(), cells.end()});
    }
    if (ends_with(path, ".txt")) return write_file(path, text_snapshot());
    if (ends_with(path, ".svg")) {
      std::vector<std::uint8_t> svg = snapshot_svg();
      if (svg.empty()) errno = EINVAL;  // the text screen has no vector form
      return !svg.empty() && write_file(path, svg);
    }
    if (ends_with(path, ".wav")) {
      const graph_sound sound = current_graph_sound();
      return write_file(path, wav_file(sound.samples, sound.rate));
    }
    // Reached by every path without one of the endings above, so .png is the fallback. The scale
    // is checked only here and does not matter to the other formats.
    if (png_scale < MIN_PICTURE_SCALE || png_scale > MAX_PICTURE_SCALE) {
      errno = EINVAL;
      return false;
    }
    std::vector<std::uint8_t> png = snapshot_png(png_scale);
    if (png.empty()) errno = ENOMEM;  // with a valid scale, the encoder fails only for want of memory
    return !png.empty() && write_file(path, png);
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
    return false;
  }
}

std::unique_ptr<backend> make_headless_backend(key_script script, script_end_action on_end, int png_scale) {
  return std::make_unique<headless_backend>(std::move(script), std::move(on_end), png_scale);
}

}  // namespace platform
