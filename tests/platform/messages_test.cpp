// Error messages: nothing they quote can reach the terminal as a control.
#include "platform/messages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(EscapeControlBytes, ControlsAndStrayBytesAreEscapedCharactersStay) {
  struct Case {
    std::string text;
    std::string shown;
  } cases[] = {
      {"plain ascii <Enter> ~", "plain ascii <Enter> ~"},
      {"\x1b]2;PWNED\x07\x1b[2J", "\\x1b]2;PWNED\\x07\\x1b[2J"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\t\n\r\x7f", "\\x09\\x0a\\x0d\\x7f"},
      {"\xc2\x9b" "31m", "\\xc2\\x9b31m"},          // C1 CSI in UTF-8
      {"\xc2\x80 \xc2\x9f", "\\xc2\\x80 \\xc2\\x9f"},  // the ends of C1
      {"\x9b" "2J", "\\x9b2J"},                     // raw C1 byte
      {"\xc2\xa0 \xc3\xa4 \xe2\x82\xac \xf0\x9f\x98\x80", "\xc2\xa0 \xc3\xa4 \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"\xc3", "\\xc3"},                            // cut short
      {"\xc3(", "\\xc3("},
      {"\xc0\x9b", "\\xc0\\x9b"},                   // overlong forms
      {"\xe0\x82\x9b", "\\xe0\\x82\\x9b"},
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},          // a surrogate
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // beyond U+10FFFF
      {"\xff\xfe", "\\xff\\xfe"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::escape_control_bytes(c.text), c.shown) << c.shown;
}

}  // namespace
