// The terminal's character set: code page 437 characters in Latin-1, Latin-9,
// ASCII and UTF-8, one character a cell in every set, and typed bytes read back.
#include "platform/terminal/charset.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "platform/cp437.h"

namespace {

// The set appends to the string it is given, so starting from an empty one leaves just the bytes
// of this character.
std::string shown(const platform::terminal_charset& set, unsigned char b) {
  std::string out;
  set.append(out, b);
  return out;
}

TEST(TerminalCharset, ShowsEachCharacterInTheSetOrItsNearestPlainOne) {
  // The expected strings are raw bytes in each set, not UTF-8, which is why they are written as
  // escapes.
  struct CharacterCase {
    unsigned char cp437;
    const char* name;
    std::string latin1, latin9, ascii;
  };
  // For example 0x84 must come out as byte E4 in both Latin sets and as a plain "a" in ASCII. One
  // half shows where the Latin sets part: BD is that character in Latin-1 but another letter in
  // Latin-9, so a question mark is expected there.
  const CharacterCase cases[] = {
      {0x84, "a umlaut", "\xe4", "\xe4", "a"},
      {0x94, "o umlaut", "\xf6", "\xf6", "o"},
      {0x8E, "A umlaut", "\xc4", "\xc4", "A"},
      {0x99, "O umlaut", "\xd6", "\xd6", "O"},
      {0x86, "a ring", "\xe5", "\xe5", "a"},
      {0xE1, "sharp s", "\xdf", "\xdf", "s"},
      {0xF8, "degree", "\xb0", "\xb0", "o"},
      {0xAB, "one half (not in Latin-9)", "\xbd", "?", "?"},
      {0xE6, "micro", "\xb5", "\xb5", "u"},
      {0xE0, "alpha (in neither)", "a", "a", "a"},
      {0xFF, "no-break space", "\xa0", "\xa0", " "},
      {0xC9, "double corner", "+", "+", "+"},
      {0xCD, "double line", "-", "-", "-"},
      {0xB3, "single upright", "|", "|", "|"},
      {0xC5, "cross", "+", "+", "+"},
      {0xDB, "full block", "#", "#", "#"},
      {0xDF, "upper half block", "#", "#", "#"},
      {0xB0, "light shade", " ", " ", " "},
      {0xB2, "dark shade", "#", "#", "#"},
      {0x01, "smiley", "o", "o", "o"},
      {0x18, "arrow up", "^", "^", "^"},
      {0x00, "nothing", " ", " ", " "},
      {'A', "A", "A", "A", "A"},
  };
  platform::terminal_charset latin1 = platform::terminal_charset::named("ISO-8859-1");
  platform::terminal_charset latin9 = platform::terminal_charset::named("ISO-8859-15");
  platform::terminal_charset ascii = platform::terminal_charset::named("ANSI_X3.4-1968");
  for (const CharacterCase& c : cases) {
    EXPECT_EQ(shown(latin1, c.cp437), c.latin1) << c.name;
    EXPECT_EQ(shown(latin9, c.cp437), c.latin9) << c.name;
    EXPECT_EQ(shown(ascii, c.cp437), c.ascii) << c.name;
  }
}

TEST(TerminalCharset, EveryCharacterIsOnePrintableByteOutsideUtf8) {
  for (const char* codeset : {"ISO-8859-1", "ISO-8859-15", "ANSI_X3.4-1968", "KOI8-R", "CP1252", "NO-SUCH-SET"}) {
    platform::terminal_charset set = platform::terminal_charset::named(codeset);
    EXPECT_FALSE(set.is_utf8()) << codeset;
    for (int b = 0; b < 256; ++b) {
      std::string out = shown(set, static_cast<unsigned char>(b));
      // Stops the test on a wrong length, as the next line reads the first byte.
      ASSERT_EQ(out.size(), 1u) << codeset << ", byte " << b;
      auto c = static_cast<unsigned char>(out[0]);
      // Refuses the control ranges: below 0x20, 0x7F, and 0x80 to 0x9F, where a terminal may take
      // a byte such as 0x9B as the start of a control sequence.
      EXPECT_TRUE(c >= 0x20 && c != 0x7F && (c < 0x80 || c >= 0xA0)) << codeset << ", byte " << b << " shows as " << int{c};
    }
  }
  // A name that is not known must fall back to ASCII, so here the high half is ruled out
  // altogether, not just its control bytes.
  platform::terminal_charset unknown = platform::terminal_charset::named("NO-SUCH-SET");
  for (int b = 0; b < 256; ++b)
    EXPECT_LT(static_cast<unsigned char>(shown(unknown, static_cast<unsigned char>(b))[0]), 0x80) << "plain ASCII";
}

TEST(TerminalCharset, Utf8InAnySpellingShowsCodePage437AsItIs) {
  for (const char* codeset : {"UTF-8", "utf8", "UTF8", "utf-8"}) {
    platform::terminal_charset set = platform::terminal_charset::named(codeset);
    EXPECT_TRUE(set.is_utf8()) << codeset;
    for (int b = 0; b < 256; ++b) {
      std::string want;
      // The expected bytes come from the cp437 helper, so this checks that the two agree for all
      // 256 values, not what the bytes are.
      cp437::append_utf8(want, static_cast<unsigned char>(b));
      ASSERT_EQ(shown(set, static_cast<unsigned char>(b)), want) << codeset << ", byte " << b;
    }
  }
}

TEST(TerminalCharset, TypedBytesAreTheSetsCharacters) {
  struct TypedCase {
    const char* codeset;
    unsigned char byte;
    char32_t character;
  };
  // A zero means that the byte is no character to type: 0x9B is a control code in Latin-1, and
  // ASCII has nothing above 0x7F. Byte A4 tells the two Latin sets apart, currency sign against
  // euro sign.
  const TypedCase cases[] = {
      {"ISO-8859-1", 0xE4, U'ä'}, {"ISO-8859-1", 0xF6, U'ö'},  {"ISO-8859-1", 0xC4, U'Ä'},
      {"ISO-8859-1", 0xA4, U'¤'}, {"ISO-8859-15", 0xA4, U'€'}, {"ISO-8859-15", 0xE4, U'ä'},
      {"ISO-8859-1", 0x9B, 0},    {"ANSI_X3.4-1968", 0xE4, 0}, {"NO-SUCH-SET", 0xE4, 0},
  };
  // The typed table starts at byte 0x80, so 0xE4 is looked up at index 100. A case with a byte
  // below 0x80 would index outside it.
  for (const TypedCase& c : cases)
    EXPECT_EQ(platform::terminal_charset::named(c.codeset).typed()[c.byte - 0x80], c.character)
        << c.codeset << ", byte " << int{c.byte};
}

// Sets LC_ALL for the length of a test, as the user's environment.
class UserCodeset : public testing::Test {
 protected:
  // The value is copied because the pointer from getenv may not outlive a later setenv. The flag
  // keeps an unset variable distinct from an empty one.
  void SetUp() override {
    const char* value = std::getenv("LC_ALL");
    had_ = value != nullptr;
    if (had_) saved_ = value;
  }
  // Runs after a failed assertion too, so later tests in the process see the environment as it
  // was.
  void TearDown() override {
    if (had_)
      setenv("LC_ALL", saved_.c_str(), 1);
    else
      unsetenv("LC_ALL");
  }
  bool had_ = false;
  std::string saved_;
};

TEST_F(UserCodeset, ComesFromTheLocaleOrItsNameAndLeavesTheProgramsLocaleBe) {
  struct LocaleCase {
    const char* locale;
    const char* codeset;
  };
  // LC_ALL outranks LC_CTYPE and LANG, so these names decide the result whatever else the
  // environment sets. In the fourth case the part from the @ on must be dropped from the set's
  // name.
  const LocaleCase cases[] = {
      {"C", "ANSI_X3.4-1968"},
      {"C.UTF-8", "UTF-8"},
      {"xx_XX.ISO-8859-15", "ISO-8859-15"},  // not installed: the set its name spells
      {"xx_XX.ISO-8859-1@euro", "ISO-8859-1"},
      {"xx_XX", "ANSI_X3.4-1968"},           // not installed, no set named: the C locale's
  };
  // With a null pointer setlocale only reports the current locale. The answer is copied into a
  // string, since a later call may overwrite it.
  std::string before = std::setlocale(LC_CTYPE, nullptr);
  for (const LocaleCase& c : cases) {
    setenv("LC_ALL", c.locale, 1);
    EXPECT_EQ(platform::user_codeset(), c.codeset) << c.locale;
    // Checked after every case, so a locale left switched is reported with the name that caused
    // it.
    EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), before) << c.locale;
  }
}

}  // namespace
