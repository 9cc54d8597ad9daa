// Messages, key choice, centred text and the cursor shape.
#include "console/console_helpers.h"

#include <cstring>

#include "platform/conio.h"
#include "platform/texts.h"

// Shows messages and reads keys for text dialogues through conio. The message line is placed by
// centre_text, which skips a line that does not fit, yet the wait for a key still follows.
void show_message(std::int16_t row, const char* text) {
  // The caller's text is at most 57 characters and the request of every
  // language at most 24, so the line fits 82 bytes.
  char line[82];
  std::strncpy(line, text, 57);
  // strncpy adds no terminator when text has 57 characters or more, and strcat needs one.
  line[57] = '\0';
  std::strcat(line, platform::text(platform::text_id::PRESS_ANY_KEY));
  conio::textattr(conio::YELLOW_ON_BLACK);
  centre_text(row, line);
  conio::bioskey(0);
  conio::textattr(conio::WHITE_ON_BLACK);
  conio::gotoxy(1, row);
  conio::clreol();
}

std::int16_t choose_key(const char* keys) {
  for (;;) {
    int code = conio::bioskey(0) & 0xFF;
    // Only a to z are folded, so keys must list letters as capitals.
    if (code >= 'a' && code <= 'z') code -= 'a' - 'A';
    // Keys without a character give 0, which strchr would match to the terminator of keys.
    if (code != 0 && std::strchr(keys, code) != nullptr) return static_cast<std::int16_t>(code);
  }
}

void centre_text(std::int16_t row, const char* text) {
  conio::text_info info;
  conio::gettextinfo(&info);
  int height = info.winbottom - info.wintop + 1;
  int width = info.winright - info.winleft + 1;
  int length = static_cast<int>(std::strlen(text));
  if (row > height || length > width) return;
  // Columns count from 1: width 80 and length 20 give column 31, and an odd spare column falls on
  // the right.
  conio::gotoxy((width - length) / 2 + 1, row);
  conio::cprintf("%s", text);
}

void get_cursor_shape(std::int16_t& start, std::int16_t& end) {
  int s = 0, e = 0;
  conio::bios_read_cursor_shape(s, e);
  start = static_cast<std::int16_t>(s);
  end = static_cast<std::int16_t>(e);
}

void set_cursor_shape(std::int16_t start, std::int16_t end) {
  // The start has a wider range than the end because it can also carry the CURSOR_HIDDEN bit.
  if (start < 0 || start > 63 || end < 0 || end > 31) return;
  conio::bios_set_cursor_shape(start, end);
}
