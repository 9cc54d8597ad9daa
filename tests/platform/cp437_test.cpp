// Code page 437 and UTF-8.
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The suffix turns each character of the UTF-8 literal into one byte, and leaves ASCII and control
// characters as they are.
TEST(Cp437, LiteralsBecomeCodePageBytes) {
  EXPECT_EQ(std::string("Näytä"_cp), "N\x84yt\x84");
  EXPECT_EQ(std::string("ÄÖåÅéü"_cp), "\x8E\x99\x86\x8F\x82\x81");
  EXPECT_EQ(std::string("abc\n\r"_cp), "abc\n\r");
}

TEST(Cp437, EveryByteRoundTripsThroughUnicode) {
  for (int b = 1; b < 0x100; ++b) EXPECT_EQ(cp437::from_unicode(cp437::to_unicode[b]), b) << b;
  EXPECT_EQ(cp437::from_unicode(U'€'), -1);
}

// A bad sequence gives U+FFFD and uses up one byte, so decoding resumes at the very next one:
// after a lone C3 the letter a is still read. Overlong forms, surrogates and values above 10FFFF
// are bad too.
TEST(Cp437, Utf8DecodingRefusesMalformedSequences) {
  struct Case {
    std::string text;
    char32_t first;
    std::size_t consumed;
  } cases[] = {
      {"a", U'a', 1},          {"\xC3\xA4", U'ä', 2}, {"\xE2\x82\xAC", U'€', 3},
      {"\xC3", 0xFFFD, 1},     {"\xC3" "a", 0xFFFD, 1}, {"\x80", 0xFFFD, 1},
      {"\xC0\xAF", 0xFFFD, 1},     {"\xE0\x80\x80", 0xFFFD, 1}, {"\xED\xA0\x80", 0xFFFD, 1},
      {"\xF4\x90\x80\x80", 0xFFFD, 1}, {"\xF0\x9F\x98\x80", 0x1F600, 4},
  };
  for (const Case& c : cases) {
    std::size_t pos = 0;
    EXPECT_EQ(cp437::next_utf8(c.text, pos), c.first) << c.text;
    EXPECT_EQ(pos, c.consumed) << c.text;
  }
  EXPECT_EQ(cp437::to_utf8("N\x84yt\x84"), "Näytä");
}

}  // namespace
