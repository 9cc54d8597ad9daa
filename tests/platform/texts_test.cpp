// The table of texts: the languages by their codes, and lookups that follow
// the language of the run.
#include "platform/texts.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_host.h"

namespace {

using platform::language;
using platform::text_id;

TEST(Languages, OnlyTheThreeCodesNameALanguage) {
  // The match is exact: upper case, a prefix, a longer word and a trailing space are all refused.
  // The lang of a refused code is only a filler and is not compared.
  struct code_case {
    const char* code;
    bool known;
    language lang;
  } cases[] = {
      {"fi", true, language::FINNISH}, {"en", true, language::ENGLISH}, {"sv", true, language::SWEDISH},
      {"", false, {}},  {"FI", false, {}}, {"se", false, {}}, {"en_US", false, {}}, {"sv ", false, {}},
      {"f", false, {}}, {"fin", false, {}},
  };
  for (const code_case& c : cases) {
    language lang = language::FINNISH;
    EXPECT_EQ(platform::language_of_code(c.code, lang), c.known) << '"' << c.code << '"';
    if (c.known) {
      EXPECT_EQ(lang, c.lang) << c.code;
      // The way back must give the same code, so the two lookups cannot drift apart.
      EXPECT_EQ(std::string(platform::language_code(lang)), c.code);
    }
  }
}

TEST(Languages, TextsFollowTheLanguageOfTheRun) {
  test_host::reset();
  EXPECT_EQ(platform::current_language(), language::FINNISH);
  // English comes first so that the first step really changes the language, and Finnish last so
  // that the run ends in the language it began with.
  for (language lang : {language::ENGLISH, language::SWEDISH, language::FINNISH}) {
    platform::set_language(lang);
    for (int id = 0; id < static_cast<int>(text_id::COUNT); ++id)
      EXPECT_STREQ(platform::text(static_cast<text_id>(id)), platform::text(static_cast<text_id>(id), lang)) << id;
  }
}

// Each text of the original is translated; the hosts' lines, which the
// original wrote in English, stay English in Finnish and are Swedish in Swedish.
TEST(Languages, EveryTextIsTranslated) {
  // Each lookup names its language, so the language of the run plays no part here.
  for (int n = 0; n < static_cast<int>(text_id::COUNT); ++n) {
    const auto id = static_cast<text_id>(n);
    const std::string finnish = platform::text(id, language::FINNISH), english = platform::text(id, language::ENGLISH);
    const std::string swedish = platform::text(id, language::SWEDISH);
    if (finnish == english) {
      // The ids from FLOATING_POINT_ERROR on are the hosts' lines, so their place in the
      // enumeration matters: a screen text added after it could stay English in Finnish unnoticed.
      EXPECT_GE(id, text_id::FLOATING_POINT_ERROR) << n << ": a text of the screen left in English";
      EXPECT_NE(swedish, english) << n;
      continue;
    }
    EXPECT_NE(swedish, finnish) << n;
  }
  EXPECT_STREQ(platform::text(text_id::FLOATING_POINT_ERROR, language::FINNISH), "Floating point error: %d");
}

TEST(Languages, HostLinesTakeTheirArgumentsInTurn) {
  test_host::reset();
  platform::set_language(language::SWEDISH);
  // The %s inside the second argument must come out as it is: text put in is not searched for
  // further places to fill.
  EXPECT_EQ(platform::text_utf8(text_id::WINDOW_NOT_OPENED_ON, {"skärmen :0", "100 %s"}),
            "kan inte öppna något fönster på skärmen :0: 100 %s");
  // With one argument for two places, the second %s stays in the result.
  EXPECT_EQ(platform::text_utf8(text_id::ONE_OR_OTHER, {"a"}), "a eller %s");
  EXPECT_EQ(platform::text_utf8(text_id::NO_MEMORY), "För lite minne");
  // Puts the language back to Finnish, so Swedish does not carry over into a later test.
  test_host::reset();
}

}  // namespace
