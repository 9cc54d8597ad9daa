// The browser host: the canvas, the keys and the page's link.
#include "platform/browser/browser_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/conio.h"
#include "platform/cp437.h"
#include "platform/keys/key_script.h"
#include "platform/picture/pixel_view.h"
#include "platform/screen_state.h"
#include "platform/state_link.h"
#include "platform/texts.h"
#include "platform/picture/text_picture.h"

// ---------------------------------------------------------------------------
// The page's side (the vertolanPage object of web/js/main.js)
// ---------------------------------------------------------------------------

// Puts up rows first..first + count - 1 of the two blink phases of a
// width x height picture (RGBA, lit and dark pointing at row first); the page
// keeps the other rows as they were and alternates the phases inside the
// blink box (empty when they are the same).
EM_JS(void, page_show, (const std::uint8_t* lit, const std::uint8_t* dark, int width, int height, int first,
                        int count, int blink_x, int blink_y, int blink_width, int blink_height), {
  var bytes = count * width * 4;
  Module.vertolanPage.show(HEAPU8.subarray(lit, lit + bytes), HEAPU8.subarray(dark, dark + bytes), width, height,
                           first, count, [blink_x, blink_y, blink_width, blink_height]);
});

// Waits (unwinding to the event loop) until the page has a key for the program.
EM_ASYNC_JS(int, page_next_key, (), { return await Module.vertolanPage.nextKey(); });

// A key the page holds already (pasted, or typed while the program was
// busy), or -1: taken without a return to the event loop.
EM_JS(int, page_queued_key, (), { return Module.vertolanPage.queuedKey(); });

// Lets the browser paint what was shown and handle its events, then goes on.
EM_ASYNC_JS(void, page_pause, (), { await Module.vertolanPage.pause(); });

EM_JS(void, page_set_link, (const char* script), { Module.vertolanPage.setLink(UTF8ToString(script)); });

// The text screen's rows (UTF-8, one a line) for the page's text copy, and
// whether the graphics screen hides them.
// ... and where the text cursor is: column and row (1-based; 0, 0 while it
// is hidden) and whether it is the tall one of insert mode.
EM_JS(void, page_screen_text, (const char* rows, int graphics, int cursor_column, int cursor_row, int cursor_tall), {
  Module.vertolanPage.screenText(UTF8ToString(rows), graphics !== 0,
                                 { column: cursor_column, row: cursor_row, tall: cursor_tall !== 0 });
});

// The link's keys are not typed: why (UTF-8; for a fault of one place,
// ending in it, "at character N"), and that character (from 1), or 0.
EM_JS(void, page_refuse_link, (const char* reason, int character), {
  Module.vertolanPage.refuseLink(UTF8ToString(reason), character);
});

// The key script of the page's #keys= link as UTF-8 (malloc'd, for the caller
// to free), or none.
EM_JS(char*, page_link_script, (), {
  var script = Module.vertolanPage.linkScript();
  if (script === null) return 0;
  var size = lengthBytesUTF8(script) + 1;
  var text = _malloc(size);
  stringToUTF8(script, text, size);
  return text;
});

EM_JS(void, page_ended, (int code, const char* message), { Module.vertolanPage.ended(code, UTF8ToString(message)); });

EM_ASYNC_JS(void, page_wait_for_ever, (), { await new Promise(function() {}); });

namespace platform {

namespace {

// Where two pictures of one size differ: the smallest box around it, empty
// (width 0) when they do not.
view_rect difference_box(const picture& a, const picture& b) {
  view_rect box;
  int first = 0, last = 0;
  if (!changed_rows(a, b, first, last)) return box;
  int left = a.width, right = -1;
  for (int row = first; row <= last; ++row)
    for (int column = 0; column < a.width; ++column) {
      std::size_t at = static_cast<std::size_t>(row * a.width + column);
      if (a.pixels[at] == b.pixels[at]) continue;
      left = std::min(left, column);
      right = std::max(right, column);
    }
  box.x = left;
  box.y = first;
  box.width = right - left + 1;
  box.height = last - first + 1;
  return box;
}

// The two blink phases as the page holds them: each show converts and hands
// over only the rows that changed since the last one.
class page_phases {
 public:
  void show(picture lit, picture dark) {
    int first = lit.height, last = -1;
    widen_to_changes(lit_, lit, first, last);
    widen_to_changes(dark_, dark, first, last);
    lit_ = std::move(lit);
    dark_ = std::move(dark);
    int width = lit_.width, height = lit_.height;
    std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (lit_rgba_.size() != pixels) {
      lit_rgba_.assign(pixels, 0);
      dark_rgba_.assign(pixels, 0);
    }
    int count = last >= first ? last - first + 1 : 0;
    if (count > 0) {
      convert_rows(lit_, lit_rgba_, first, last);
      convert_rows(dark_, dark_rgba_, first, last);
    }
    view_rect blink = difference_box(lit_, dark_);
    std::size_t from = static_cast<std::size_t>(std::min(first, height)) * static_cast<std::size_t>(width);
    page_show(bytes_of(lit_rgba_.data() + from), bytes_of(dark_rgba_.data() + from), width, height, first, count,
              blink.x, blink.y, blink.width, blink.height);
  }

 private:
  static void widen_to_changes(const picture& before, const picture& after, int& first, int& last) {
    int changed_first = 0, changed_last = 0;
    if (!changed_rows(before, after, changed_first, changed_last)) return;
    first = std::min(first, changed_first);
    last = std::max(last, changed_last);
  }

  // Rows first..last of p in the canvas's RGBA byte order, at its own size:
  // the page scales the canvas.
  static void convert_rows(const picture& p, std::vector<std::uint32_t>& rgba, int first, int last) {
    static const packed_palette palette = pack_palette(pixel_order::rgba_bytes);
    view_rect whole{1, 0, 0, p.width, p.height};
    draw_rows(p, palette, whole, first, last, rgba.data(), p.width, p.height, static_cast<std::size_t>(p.width));
  }

  static const std::uint8_t* bytes_of(const std::uint32_t* rgba) {
    return reinterpret_cast<const std::uint8_t*>(rgba);
  }

  picture lit_, dark_;
  std::vector<std::uint32_t> lit_rgba_, dark_rgba_;
};

page_phases shown_phases;

// Both phases of the PC's blink: the cursor and the blinking characters lit,
// then dark.
void show_blinking_picture() { shown_phases.show(current_picture(true), current_picture(false)); }

// The screen as the program leaves it, without a cursor: nothing waits there.
void show_steady_picture() {
  picture dark = current_picture(false);
  picture same = dark;
  shown_phases.show(std::move(same), std::move(dark));
}

// The 25 rows of the text screen as Unicode, without their trailing blanks,
// one a line.
std::string text_screen_rows() {
  std::string rows;
  for (int row = 1; row <= conio::SCREEN_ROWS; ++row) {
    rows += text_row_utf8(row, true);
    if (row < conio::SCREEN_ROWS) rows += '\n';
  }
  return rows;
}

// A cursor taller than half its cell is insert mode's block, not the underline.
constexpr int TALL_CURSOR_ROWS = TEXT_CELL_HEIGHT / 2;

// What a screen reader is given at every wait: the text rows, the cursor,
// and the link.
void tell_page_the_state() {
  const text_screen_state& screen = text_screen();
  int first = 0, last = 0;
  bool shown = cursor_rows(screen.cursor_start, screen.cursor_end, first, last);
  // The link first: the graph is named by the formulas it holds.
  page_set_link(state_script().c_str());
  page_screen_text(text_screen_rows().c_str(), framebuffer().graphics_showing ? 1 : 0, shown ? screen.cursor_x : 0,
                   shown ? screen.cursor_y : 0, shown && last - first + 1 >= TALL_CURSOR_ROWS ? 1 : 0);
}

// Keys already at hand (a link's, a paste's) are typed without showing the
// screens in between, which would cost far more than the keys themselves;
// a long run of them still shows its progress this often.
constexpr double PROGRESS_INTERVAL_MS = 100;

class browser_backend final : public backend {
 public:
  int wait_key() override {
    int key = page_queued_key();
    if (key >= 0) {
      key_at_hand();
      return key;
    }
    show_screen();
    return page_next_key();
  }

  void key_at_hand() override {
    if (emscripten_get_now() - last_shown_ms_ < PROGRESS_INTERVAL_MS) return;
    show_screen();
    page_pause();
  }

  void restore() override { show_steady_picture(); }

  void end(int code, std::optional<std::string_view> message) override {
    end_on_page(code, message ? cp437::to_utf8(*message) : std::string());
  }

 private:
  void show_screen() {
    show_blinking_picture();
    tell_page_the_state();
    last_shown_ms_ = emscripten_get_now();
  }

  double last_shown_ms_ = emscripten_get_now();
};

}  // namespace

std::unique_ptr<backend> make_browser_backend() { return std::make_unique<browser_backend>(); }

std::vector<std::uint16_t> page_start_keys() {
  char* text = page_link_script();
  if (text == nullptr) return {};
  std::string script(text);
  std::free(text);
  std::vector<std::uint16_t> keys;
  std::string error;
  std::size_t character = 0;
  switch (parse_typed_script(script, keys, error, &character)) {
    case typed_script_fault::malformed:
      page_refuse_link(error.c_str(), static_cast<int>(character));
      break;
    case typed_script_fault::has_snapshots:
      page_refuse_link(text_utf8(text_id::LINK_WITH_SNAPSHOTS).c_str(), 0);
      break;
    case typed_script_fault::none:
      break;
  }
  return keys;
}

void end_on_page(int code, const std::string& message) {
  // Starting again starts with the formulas of this moment.
  page_set_link(state_script().c_str());
  page_ended(code, message.c_str());
  page_wait_for_ever();
  std::abort();  // never reached: the wait does not end
}

}  // namespace platform
