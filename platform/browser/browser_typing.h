// The page's typing: what the page's script calls to turn the browser's key
// events and text into the program's keys, by the rules every host shares
// (platform/browser/dom_keys.h, platform/keys/text_keys.h), so that the
// script keeps no rules of its own. (ccall cannot be used while the program
// is suspended in its wait, as it takes any call then for one that went
// async: the page calls these as Module._name directly.)
#pragma once

extern "C" {

// A key event: the page writes the event's key text (KeyboardEvent.key,
// UTF-8, NUL-terminated, at most 63 bytes) into this buffer of 64 bytes, then
// calls vertolan_bioskey.
char* vertolan_key_text();

// The bioskey value of the key text in vertolan_key_text's buffer with the
// event's modifiers (each 0 or 1), or -1 for a key left to the browser.
int vertolan_bioskey(int ctrl, int alt, int meta, int shift, int keypad);

// Room for a text of bytes bytes (its UTF-8 and the NUL) that the page is
// about to type through vertolan_text_keys: valid until the next call.
char* vertolan_text_buffer(int bytes);

// The keys that type the text in vertolan_text_buffer's room, as a paste
// (paste 1: its first 4096 characters only) or as text from a soft keyboard,
// an IME or dictation (paste 0: all of it): each character that has a key as
// that key, a line break (LF, CR or CR LF) as Enter, any other character
// (control characters, their glyphs such as ♪, characters outside code page
// 437) left out. Returns where the answer lies in the module's memory, 32-bit
// integers valid until the next call:
//   [0] n, the number of keys      [1] the characters of the text
//   [2] those left out for want of a key
//   [3] those left out beyond the limit   [4] the limit (0: none)
//   [5] .. [5 + n - 1] the keys, to be handed to the program in order
// read as HEAP32.subarray(at / 4, at / 4 + 5 + HEAP32[at / 4]).
const int* vertolan_text_keys(int paste);

// How long each phase of the text screen's blink lasts, in milliseconds.
int vertolan_blink_phase_ms();

}
