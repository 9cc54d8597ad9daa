// The browser host: the canvas, the keys and the page's link.
#include "platform/browser/browser_backend.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/browser/dom_keys.h"
#include "platform/cp437.h"
#include "platform/key_script.h"
#include "platform/pixel_view.h"
#include "platform/screen_state.h"
#include "platform/state_link.h"
#include "platform/text_picture.h"

// ---------------------------------------------------------------------------
// The page's side (the vertolanPage object of index.html)
// ---------------------------------------------------------------------------

// Puts up the two blink phases of the picture, RGBA rows from the top; the
// page alternates them when blinks is not 0.
EM_JS(void, page_show, (const std::uint8_t* lit, const std::uint8_t* dark, int width, int height, int blinks), {
  var bytes = width * height * 4;
  Module.vertolanPage.show(HEAPU8.slice(lit, lit + bytes), HEAPU8.slice(dark, dark + bytes), width, height,
                           blinks !== 0);
});

// Waits (unwinding to the event loop) until the page has a key for the program.
EM_ASYNC_JS(int, page_next_key, (), { return await Module.vertolanPage.nextKey(); });

EM_JS(void, page_set_link, (const char* script), { Module.vertolanPage.setLink(UTF8ToString(script)); });

// The text screen's rows (UTF-8, one a line) for the page's text copy, and
// whether the graphics screen hides them.
EM_JS(void, page_screen_text, (const char* rows, int graphics), {
  Module.vertolanPage.screenText(UTF8ToString(rows), graphics !== 0);
});

EM_JS(void, page_notice, (const char* text), { Module.vertolanPage.notice(UTF8ToString(text)); });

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

// The page's keydown events, through the same mapping as every other host:
// the page writes the event's key text (UTF-8, NUL-terminated) into the
// buffer, then asks for its value. (ccall cannot be used while the program is
// suspended in its wait: it takes any call then for one that went async.)
static char dom_key_text[64];

extern "C" EMSCRIPTEN_KEEPALIVE char* vertolan_key_text() { return dom_key_text; }

extern "C" EMSCRIPTEN_KEEPALIVE int vertolan_bioskey(int ctrl, int alt, int meta, int shift) {
  dom_key_text[sizeof dom_key_text - 1] = '\0';
  return platform::bioskey_of_dom_key(dom_key_text, {ctrl != 0, alt != 0, meta != 0, shift != 0});
}

namespace platform {

namespace {

// The picture in the canvas's RGBA byte order at its own size: the page
// scales the canvas by whole factors.
std::vector<std::uint32_t> rgba_of(const picture& p) {
  std::vector<std::uint32_t> rgba(p.pixels.size());
  draw_fitted(p, pixel_order::rgba_bytes, rgba.data(), p.width, p.height);
  return rgba;
}

const std::uint8_t* bytes_of(const std::vector<std::uint32_t>& rgba) {
  return reinterpret_cast<const std::uint8_t*>(rgba.data());
}

// Both phases of the PC's blink: the cursor and the blinking characters lit,
// then dark.
void show_blinking_picture() {
  picture lit = current_picture(true);
  std::vector<std::uint32_t> lit_rgba = rgba_of(lit);
  std::vector<std::uint32_t> dark_rgba = rgba_of(current_picture(false));
  page_show(bytes_of(lit_rgba), bytes_of(dark_rgba), lit.width, lit.height, lit_rgba != dark_rgba ? 1 : 0);
}

// The screen as the program leaves it, without a cursor: nothing waits there.
void show_steady_picture() {
  picture dark = current_picture(false);
  std::vector<std::uint32_t> rgba = rgba_of(dark);
  page_show(bytes_of(rgba), bytes_of(rgba), dark.width, dark.height, 0);
}

// The 25 rows of the text screen as Unicode, without their trailing blanks,
// one a line.
std::string text_screen_rows() {
  constexpr int COLUMNS = 80, ROWS = 25;
  const text_screen_state& screen = text_screen();
  std::string rows;
  for (int row = 0; row < ROWS; ++row) {
    std::string bytes;
    for (int column = 0; column < COLUMNS; ++column)
      bytes += static_cast<char>(screen.cells[static_cast<std::size_t>((row * COLUMNS + column) * 2)]);
    while (!bytes.empty() && (bytes.back() == ' ' || bytes.back() == '\0')) bytes.pop_back();
    for (char& c : bytes)
      if (c == '\0') c = ' ';  // a blank cell, not the end of the row
    rows += cp437::to_utf8(bytes);
    if (row + 1 < ROWS) rows += '\n';
  }
  return rows;
}

// What a screen reader is given at every wait: the text rows, and the link.
void tell_page_the_state() {
  page_screen_text(text_screen_rows().c_str(), framebuffer().graphics_showing ? 1 : 0);
  page_set_link(state_script().c_str());
}

class browser_backend final : public backend {
 public:
  explicit browser_backend(std::vector<int> start_keys) : start_keys_(std::move(start_keys)) {}

  int wait_key() override {
    if (next_start_key_ < start_keys_.size()) return start_keys_[next_start_key_++];
    show_blinking_picture();
    tell_page_the_state();
    return page_next_key();
  }

  void restore() override { show_steady_picture(); }

 private:
  std::vector<int> start_keys_;
  std::size_t next_start_key_ = 0;
};

}  // namespace

std::unique_ptr<backend> make_browser_backend(std::vector<int> start_keys) {
  return std::make_unique<browser_backend>(std::move(start_keys));
}

std::vector<int> page_start_keys() {
  char* text = page_link_script();
  if (text == nullptr) return {};
  std::string script(text);
  std::free(text);
  key_script parsed;
  std::string error;
  if (!parse_key_script(script, parsed, error)) {
    page_notice(("The link's keys were not typed: " + error + ".").c_str());
    return {};
  }
  if (!parsed.snapshots.empty()) {
    page_notice("The link's keys were not typed: a page cannot write snapshots (<snap ...>).");
    return {};
  }
  return {parsed.keys.begin(), parsed.keys.end()};
}

void end_on_page(int code, const std::string& message) {
  // Starting again starts with the formulas of this moment.
  page_set_link(state_script().c_str());
  page_ended(code, message.c_str());
  page_wait_for_ever();
  std::abort();  // never reached: the wait does not end
}

}  // namespace platform
