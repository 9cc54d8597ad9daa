// Key decoding: the bytes a terminal sends, turned into the PC's bioskey
// values (scan code in the high byte, character code in the low byte).
//
// The decoder does no I/O and reads no clock: the caller feeds it the bytes as
// they arrive together with the time that passed since the previous feed, so
// a lone Esc is told apart from the start of an escape sequence by the gap
// after it. Answers to the backend's queries arrive on the same input; they are
// recorded, never delivered as keys.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/charset.h"

namespace platform {

// Milliseconds of silence after which held bytes are given up: a lone ESC is
// the Esc key, an unfinished sequence Esc and then its bytes as keys. As long
// as vim waits by default, so that a slow or bursty link (ssh, a serial line)
// may split a key's bytes across any number of reads without losing it.
inline constexpr int ESC_WAIT_MS = 100;

// What the terminal said about itself in its answers.
struct terminal_answers {
  bool device_attributes = false;  // a primary device attributes (DA1) answer came
  bool sixel = false;              // that answer lists sixel graphics (parameter 4)
  int device_attributes_count = 0; // DA1 answers so far (each query asked last is answered last)
  int text_area_width = 0, text_area_height = 0;  // pixels, from CSI 4 ; height ; width t; 0 unknown
  int cell_width = 0, cell_height = 0;            // pixels, from CSI 6 ; height ; width t; 0 unknown
  int text_rows = 0, text_columns = 0;            // cells, from CSI 8 ; rows ; columns t; 0 unknown
  int graphics_max_width = 0, graphics_max_height = 0;  // pixels, from XTSMGRAPHICS's sixel geometry; 0 unknown
  bool kitty_graphics = false;         // the kitty query (image 31) was answered OK
  bool cursor_style_answered = false;  // an answer to DECRQSS came (valid or not)
  int cursor_style = -1;               // the DECSCUSR style it named; -1 none
};

class key_decoder {
 public:
  // Takes bytes (possibly none) that arrived elapsed_ms after the previous
  // call and appends the bioskey values of the keys they complete to keys.
  // An ESC that begins no sequence known here (or one never finished within
  // the wait) is the Esc key, and the bytes after it are keys of their own.
  // Complete sequences of unknown meaning, invalid UTF-8, characters without
  // a code page 437 form and keys the PC keyboard has no meaning for are
  // dropped whole.
  void feed(std::string_view bytes, int elapsed_ms, std::vector<int>& keys);

  // Milliseconds until the held bytes time out (the caller then feeds no
  // bytes with the time passed); -1 when nothing is held.
  int ms_until_timeout() const;

  const terminal_answers& answers() const { return answers_; }

  // Reads the bytes 0x80 to 0xFF as the characters of a single-byte set
  // from now on (0 in the table: no character, dropped) instead of UTF-8.
  void read_high_bytes_as(const high_byte_characters& characters);

 private:
  void decode_held(std::vector<int>& keys);
  void time_out_held(std::vector<int>& keys);

  std::string held_;        // bytes of a key not yet complete
  int quiet_ms_ = 0;        // time since the last byte arrived
  terminal_answers answers_;
  bool single_byte_ = false;      // bytes 0x80 to 0xFF are characters of high_
  high_byte_characters high_{};
};

}  // namespace platform
