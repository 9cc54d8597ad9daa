// The page's typing: key events and text as the program's keys.
#include "platform/browser/browser_typing.h"

#include <emscripten.h>

#include <vector>

#include "platform/browser/dom_keys.h"
#include "platform/picture/text_picture.h"

namespace {

// Lends the page static buffers to write a key's name or a text into, then turns what lies there
// into key values. Each buffer has to be filled before the call that reads it.
char key_text[64];
std::vector<char> text_room;
std::vector<int> text_answer;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE char* vertolan_key_text() { return key_text; }

extern "C" EMSCRIPTEN_KEEPALIVE int vertolan_bioskey(int ctrl, int alt, int meta, int shift, int keypad) {
  // Ends the name inside the buffer even if the page filled all 64 bytes.
  key_text[sizeof key_text - 1] = '\0';
  return platform::bioskey_of_dom_key(key_text, {ctrl != 0, alt != 0, meta != 0, shift != 0, keypad != 0});
}

extern "C" EMSCRIPTEN_KEEPALIVE char* vertolan_text_buffer(int bytes) {
  // A count of 0 or less still gives one byte, so the pointer returned is usable.
  text_room.assign(static_cast<std::size_t>(bytes > 0 ? bytes : 1), '\0');
  return text_room.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE const int* vertolan_text_keys(int paste) {
  text_room.push_back('\0');  // whatever the page wrote, the text ends
  text_answer = platform::page_text_answer(text_room.data(), paste != 0);
  return text_answer.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE int vertolan_blink_phase_ms() { return platform::BLINK_PHASE_MS; }
