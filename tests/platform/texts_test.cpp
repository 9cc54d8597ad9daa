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
      EXPECT_EQ(std::string(platform::language_code(lang)), c.code);
    }
  }
}

TEST(Languages, TextsFollowTheLanguageOfTheRun) {
  test_host::reset();
  EXPECT_EQ(platform::current_language(), language::FINNISH);
  for (language lang : {language::ENGLISH, language::SWEDISH, language::FINNISH}) {
    platform::set_language(lang);
    for (int id = 0; id < static_cast<int>(text_id::COUNT); ++id)
      EXPECT_STREQ(platform::text(static_cast<text_id>(id)), platform::text(static_cast<text_id>(id), lang)) << id;
  }
}

// Each text of the original is translated; the host's line that the
// original wrote in English stays English in Finnish.
TEST(Languages, EveryTextIsTranslated) {
  for (int n = 0; n < static_cast<int>(text_id::COUNT); ++n) {
    const auto id = static_cast<text_id>(n);
    const std::string finnish = platform::text(id, language::FINNISH);
    if (id == text_id::FLOATING_POINT_ERROR) {
      EXPECT_EQ(finnish, "Floating point error: %d");
      continue;
    }
    EXPECT_NE(platform::text(id, language::ENGLISH), finnish) << n;
    EXPECT_NE(platform::text(id, language::SWEDISH), finnish) << n;
  }
}

}  // namespace
