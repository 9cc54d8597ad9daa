// Characters and pastes as keys.
#include "platform/keys/text_keys.h"

#include "platform/cp437.h"
#include "platform/keys/keys.h"

namespace platform {

namespace {

// Turns text into bioskey values by way of code page 437: typed and pasted characters lose those
// whose byte is below 0x20 or 0x7F, while the byte form lets these through.
bool is_control_byte(int code) { return code < 0x20 || code == 0x7F; }

}  // namespace

int key_of_character(char32_t c) {
  int code = c < 0x20 ? -1 : cp437::from_unicode(c);
  return code < 0 || is_control_byte(code) ? NO_KEY : key_for_character(static_cast<unsigned char>(code));
}

int key_of_byte_character(char32_t c) {
  int code = c < 0x20 ? static_cast<int>(c) : cp437::from_unicode(c);
  return code < 0 ? NO_KEY : key_for_character(static_cast<unsigned char>(code));
}

text_keys keys_of_text(std::string_view utf8, std::size_t limit) {
  text_keys result;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t c = cp437::next_utf8(utf8, pos);
    // The decoder has already moved pos past the CR, so utf8[pos] is the byte after it.
    if (c == '\r' && pos < utf8.size() && utf8[pos] == '\n') ++pos;  // CR LF is one break
    // Counting goes on past the limit, so "abc" with limit 2 gives two keys, characters 3 and
    // beyond_limit 1.
    if (++result.characters > limit) {
      ++result.beyond_limit;
      continue;
    }
    int key = c == '\n' || c == '\r' ? KEY_ENTER : key_of_character(c);
    if (key == NO_KEY)
      ++result.without_key;
    else
      result.keys.push_back(key);
  }
  return result;
}

text_keys keys_of_paste(std::string_view utf8) { return keys_of_text(utf8, MAX_PASTED_CHARACTERS); }

}  // namespace platform
