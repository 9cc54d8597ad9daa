// Every screen and message of the program in Finnish, English and Swedish:
// one tour of keys played in each language, each stop's screen compared with
// its golden snapshot, checked for fit against the Finnish screen of the same
// stop, and searched for Finnish words left in the translations.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/menu.h"
#include "frontend/records/state.h"
#include "platform/conio.h"
#include "platform/cp437.h"
#include "platform/screen_state.h"
#include "platform/texts.h"
#include "staged_keys.h"
#include "support/test_host.h"

namespace {

using platform::language;
using platform::text_id;
using screen_cells = std::array<unsigned char, 4000>;

constexpr language LANGUAGES[] = {language::FINNISH, language::ENGLISH, language::SWEDISH};
constexpr int CENTRED = 0;
constexpr int YELLOW = conio::YELLOW_ON_BLACK, WHITE = conio::WHITE_ON_BLACK;

// A text of the language where the layout puts it: its row, its first column
// (or centred), the attribute of its characters (key letters marked [N] are
// yellow in a white text). Code page 437.
struct placement {
  int row, column;
  std::string text;
  int attribute;
};

std::string printed(const char* format, const std::vector<std::string>& args) {
  char out[200];
  switch (args.size()) {
    case 1: std::snprintf(out, sizeof out, format, args[0].c_str()); break;
    case 4: std::snprintf(out, sizeof out, format, args[0].c_str(), args[1].c_str(), args[2].c_str(), args[3].c_str()); break;
    default: throw std::logic_error("no such format");
  }
  return out;
}

std::string in(language lang, text_id id) { return platform::text(id, lang); }

std::vector<placement> main_top(language lang) {
  return {{2, CENTRED, in(lang, text_id::VERSION_LINE), YELLOW},
          {4, CENTRED, in(lang, text_id::MAIN_NOTICE), WHITE},
          {14, 3, printed(platform::text(text_id::COORDINATES_LINE, lang), {"-8.000", "8.000", "-6.000", "6.000"}), WHITE}};
}

std::vector<placement> main_screen(language lang) {
  std::vector<placement> p = main_top(lang);
  p.push_back({17, 3, in(lang, text_id::MENU_LINE), WHITE});
  p.push_back({18, 38, in(lang, text_id::MENU_QUIT), WHITE});
  return p;
}

std::vector<placement> with(std::vector<placement> p, const std::vector<placement>& more) {
  p.insert(p.end(), more.begin(), more.end());
  return p;
}

placement message(language lang, int row, text_id id) {
  return {row, CENTRED, in(lang, id) + in(lang, text_id::PRESS_ANY_KEY), YELLOW};
}

placement progress(language lang, std::vector<std::string> shown) {
  return {21, 3, printed(platform::text(text_id::COORDINATES_LINE, lang), shown), WHITE};
}

placement height_advice(language lang) {
  char line[100];
  std::snprintf(line, sizeof line, platform::text(text_id::HEIGHT_ADVICE, lang), 12.0);
  return {22, 3, line, WHITE};
}

// One stop of the tour: the keys that lead to it from the one before, and
// what of the screen is in the language.
struct stop {
  const char* name;
  const char* keys;
  std::function<std::vector<placement>(language)> layout;
};

const std::vector<stop>& tour() {
  static const std::vector<stop> stops = {
      {"main screen", "", main_screen},
      {"no formula to calculate", "L", [](language l) { return with(main_screen(l), {message(l, 21, text_id::NO_FORMULAS)}); }},
      {"brackets left open", "<Enter>1sin(x<Enter>",
       [](language l) { return with(main_screen(l), {message(l, 21, text_id::TOO_MANY_OPEN)}); }},
      {"brackets closed too often", "<Enter><Esc>sin(x))<Enter>",
       [](language l) { return with(main_screen(l), {message(l, 21, text_id::TOO_MANY_CLOSING)}); }},
      {"invalid formula", "<Enter><Esc>x+*2<Enter>",
       [](language l) { return with(main_screen(l), {message(l, 21, text_id::INVALID_FORMULA)}); }},
      {"a formula", "<Enter><Esc>1/x<Enter>", main_screen},
      {"window: x minimum", "K",
       [](language l) { return with(main_screen(l), {{22, 3, in(l, text_id::X_MIN_PROMPT), YELLOW}}); }},
      {"window: x maximum", "<Enter>",
       [](language l) {
         return with(main_screen(l), {progress(l, {"-8.000", "?", "?", "?"}), {22, 3, in(l, text_id::X_MAX_PROMPT), YELLOW}});
       }},
      {"window: y minimum and the advice", "<Enter>",
       [](language l) {
         return with(main_screen(l), {progress(l, {"-8.000", "8.000", "?", "?"}), height_advice(l),
                                      {23, 3, in(l, text_id::Y_MIN_PROMPT), YELLOW}});
       }},
      {"window: y maximum", "<Enter>",
       [](language l) {
         return with(main_screen(l), {progress(l, {"-8.000", "8.000", "-6.000", "?"}), height_advice(l),
                                      {23, 3, in(l, text_id::Y_MAX_PROMPT), YELLOW}});
       }},
      {"window set", "<Enter>", main_screen},
      {"values: choose a slot", "L",
       [](language l) { return with(main_top(l), {{17, CENTRED, in(l, text_id::CHOOSE_SLOT), YELLOW}}); }},
      {"values: an empty slot", "2",
       [](language l) {
         return with(main_top(l), {{17, CENTRED, in(l, text_id::CHOOSE_SLOT), YELLOW}, message(l, 19, text_id::SLOT_EMPTY)});
       }},
      {"values: the first x", "<Enter>1",
       [](language l) {
         return with(main_top(l), {{17, 3, in(l, text_id::HOW_TO_END), YELLOW},
                                   {18, 3, printed(platform::text(text_id::FORMULA_SHOWN, l), {"1/x"}), WHITE},
                                   {19, 1, in(l, text_id::X_PROMPT), YELLOW}});
       }},
      {"values: defined and undefined", "2<Enter>0<Enter>",
       [](language l) {
         return with(main_top(l), {{17, 3, in(l, text_id::HOW_TO_END), YELLOW},
                                   {18, 3, printed(platform::text(text_id::FORMULA_SHOWN, l), {"1/x"}), WHITE},
                                   {20, 1, "  f(0) " + in(l, text_id::NOT_DEFINED), WHITE},
                                   {21, 1, in(l, text_id::X_PROMPT), YELLOW}});
       }},
      {"values done", "<Enter>", main_screen},
  };
  return stops;
}

screen_cells current_screen() {
  screen_cells cells{};
  conio::gettext(1, 1, 80, 25, cells.data());
  return cells;
}

// The screen at each stop of the tour, played in lang.
std::vector<screen_cells> screens_of_tour(language lang) {
  test_host::reset();
  platform::set_language(lang);
  test_host::start_program();
  std::vector<screen_cells> screens;
  std::vector<staged_keys::stage> stages;
  for (const stop& s : tour()) {
    stages.emplace_back(s.keys);
    stages.emplace_back([&screens] { screens.push_back(current_screen()); });
  }
  staged_keys::play_from_menu(stages);
  return screens;
}

const std::vector<screen_cells>& tour_in(language lang) {
  static std::array<std::vector<screen_cells>, platform::LANGUAGE_COUNT> played;
  auto& screens = played[static_cast<std::size_t>(lang)];
  if (screens.empty()) screens = screens_of_tour(lang);
  return screens;
}

unsigned char char_at(const screen_cells& s, int column, int row) { return s[conio::cell_offset(column, row)]; }
unsigned char attribute_at(const screen_cells& s, int column, int row) {
  return s[conio::cell_offset(column, row) + 1];
}

// The cells of a placement: each character with its column and attribute.
struct placed_char {
  int column;
  unsigned char character;
  int attribute;
};

std::vector<placed_char> cells_of(const placement& p) {
  std::vector<placed_char> out;
  std::string shown;
  std::vector<bool> key;
  for (std::size_t i = 0; i < p.text.size(); ++i) {
    bool marked = p.text[i] == '[' && i + 2 < p.text.size() && p.text[i + 2] == ']';
    shown += marked ? p.text[i + 1] : p.text[i];
    key.push_back(marked);
    if (marked) i += 2;
  }
  int first = p.column == CENTRED ? (80 - static_cast<int>(shown.size())) / 2 + 1 : p.column;
  for (std::size_t i = 0; i < shown.size(); ++i)
    out.push_back({first + static_cast<int>(i), static_cast<unsigned char>(shown[i]), key[i] ? YELLOW : p.attribute});
  return out;
}

std::string lang_name(language lang) { return platform::language_code(lang); }

// ------------------------------------------------------------ Golden snapshots

std::string screen_utf8(const screen_cells& s) {
  std::string out;
  for (int row = 1; row <= 25; ++row) {
    std::string line;
    for (int column = 1; column <= 80; ++column) line += static_cast<char>(char_at(s, column, row));
    line = cp437::to_utf8(line);
    out += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
  }
  return out;
}

std::string tour_document(language lang) {
  std::string out;
  const auto& screens = tour_in(lang);
  for (std::size_t i = 0; i < screens.size(); ++i) out += std::string("== ") + tour()[i].name + "\n" + screen_utf8(screens[i]);
  return out;
}

class LanguageTour : public ::testing::TestWithParam<language> {};

TEST_P(LanguageTour, EveryStopShowsItsGoldenScreen) {
  const std::string golden_path = std::string(VERTOLAN_TEST_DATA) + "/tour/" + lang_name(GetParam()) + ".txt";
  std::ifstream golden_file(golden_path);
  std::stringstream golden;
  golden << golden_file.rdbuf();
  const std::string got = tour_document(GetParam());
  if (got != golden.str()) {
    const std::string got_path = "tour-" + lang_name(GetParam()) + ".got.txt";
    std::ofstream(got_path) << got;
    ADD_FAILURE() << "the tour differs from " << golden_path << "; what it showed is in " << got_path;
  }
}

// Each text of the language stands where the layout puts it, whole, in its
// attribute, with its key letters yellow; and everything else on the screen
// is what the Finnish screen of the same stop shows there. A text too long for
// its room cuts a field or another text, or wraps onto the next row, and one
// of the two checks fails.
TEST_P(LanguageTour, EachTextFitsWhereTheFinnishOneStands) {
  const language lang = GetParam();
  const auto& screens = tour_in(lang);
  const auto& finnish = tour_in(language::FINNISH);
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const stop& s = tour()[i];
    std::set<int> own, original;  // cell offsets the texts take, in lang and in Finnish
    for (const placement& p : s.layout(lang)) {
      for (const placed_char& c : cells_of(p)) {
        ASSERT_TRUE(c.column >= 1 && c.column <= 80) << s.name << ": row " << p.row << " runs past the screen";
        EXPECT_EQ(char_at(screens[i], c.column, p.row), c.character) << s.name << ": row " << p.row << ", column " << c.column;
        EXPECT_EQ(attribute_at(screens[i], c.column, p.row), c.attribute) << s.name << ": row " << p.row << ", column " << c.column;
        own.insert(conio::cell_offset(c.column, p.row));
      }
    }
    for (const placement& p : s.layout(language::FINNISH))
      for (const placed_char& c : cells_of(p)) original.insert(conio::cell_offset(c.column, p.row));
    for (int cell = 0; cell < 4000; cell += 2) {
      const int column = cell / 2 % 80 + 1, row = cell / 160 + 1;
      const bool in_own = own.count(cell) != 0, in_original = original.count(cell) != 0;
      if (in_own && in_original) continue;
      if (in_own) {
        EXPECT_EQ(finnish[i][cell], ' ') << s.name << ": the text covers what Finnish shows at row " << row << ", column " << column;
      } else if (in_original) {
        EXPECT_EQ(screens[i][cell], ' ') << s.name << ": something beside the text at row " << row << ", column " << column;
      } else {
        EXPECT_EQ(screens[i][cell], finnish[i][cell]) << s.name << ": row " << row << ", column " << column;
        EXPECT_EQ(screens[i][cell + 1], finnish[i][cell + 1]) << s.name << ": attribute at row " << row << ", column " << column;
      }
    }
  }
}

// The words of a code page 437 text (letters, ä and ö among them), lower case;
// the brackets that mark a key letter are no break.
std::set<std::string> words_of(const std::string& text) {
  std::set<std::string> words;
  std::string word;
  for (char c : text + " ") {
    auto b = static_cast<unsigned char>(c);
    if (b == '[' || b == ']') continue;
    if (std::isalpha(b) != 0 || b >= 0x80) {
      word += static_cast<char>(std::tolower(b));
    } else {
      if (!word.empty()) words.insert(word);
      word.clear();
    }
  }
  return words;
}

// The words of the Finnish texts, four letters and more, less those that
// lang shares with Finnish: none of them may show on a screen in lang.
std::set<std::string> finnish_words(language lang) {
  const std::set<std::string> shared =
      lang == language::SWEDISH ? std::set<std::string>{"ctrl", "funktion"} : std::set<std::string>{"ctrl"};
  std::set<std::string> finnish;
  for (int n = 0; n < static_cast<int>(text_id::COUNT); ++n) {
    const auto id = static_cast<text_id>(n);
    const std::string original = platform::text(id, language::FINNISH);
    if (original == platform::text(id, language::ENGLISH)) continue;  // a host's line, English in the original
    for (const std::string& w : words_of(original))
      if (w.size() >= 4 && shared.count(w) == 0) finnish.insert(w);
  }
  return finnish;
}

class TranslatedTour : public ::testing::TestWithParam<language> {};

TEST_P(TranslatedTour, NoFinnishWordIsLeftOnAnyScreen) {
  const language lang = GetParam();
  const std::set<std::string> finnish = finnish_words(lang);
  ASSERT_GT(finnish.size(), 40u) << "the Finnish texts' own words";
  const auto& screens = tour_in(lang);
  for (std::size_t i = 0; i < screens.size(); ++i) {
    std::string shown;
    for (int cell = 0; cell < 4000; cell += 2) shown += static_cast<char>(cell % 160 == 0 ? '\n' : screens[i][cell]);
    for (const std::string& w : words_of(shown))
      EXPECT_EQ(finnish.count(w), 0u) << tour()[i].name << ": \"" << cp437::to_utf8(w) << "\" in " << lang_name(lang);
  }
}

// What a key script leaves behind: the slots' texts, the window, and the
// graph's pixels each time it shows.
struct outcome {
  std::vector<std::string> texts;
  std::vector<double> window;
  std::vector<std::vector<std::uint8_t>> graphs;
  bool operator==(const outcome&) const = default;
};

outcome outcome_of(language lang, const std::string& keys) {
  test_host::reset();
  platform::set_language(lang);
  test_host::start_program();
  outcome got;
  test_host::feed_keys(keys, [&got](int) {
    if (platform::framebuffer().graphics_showing) got.graphs.push_back(platform::framebuffer().pixels);
  });
  run_menu();
  for (const function_slot& slot : slots) got.texts.emplace_back(slot.text);
  got.window = {view_window.x_min, view_window.x_max, view_window.y_min, view_window.y_max};
  return got;
}

// Menu keys in either case, every dialogue, a refused maximum and a bad
// formula: the same keys do the same whatever the language shows.
TEST(LanguageKeys, TheSameScriptGivesTheSameFormulasWindowAndGraphs) {
  const std::string keys =
      "1sin(x<Enter><Enter><End>)<Enter>2x+*2<Enter><Esc>x^2/4<Enter>3tan(x)<Enter>n<Esc>"
      "k<Esc>-4<Enter><Esc>-5<Enter><Esc>4<Enter><Esc>-3<Enter><Esc>3<Enter>"
      "l5<Enter>2.5<Enter>0<Enter><Enter>N<Esc>7<Esc>1/x<Enter>Nxp";
  const outcome finnish = outcome_of(language::FINNISH, keys);
  ASSERT_EQ(finnish.graphs.size(), 3u);
  EXPECT_EQ(finnish.texts[0], "sin(x)");
  EXPECT_EQ(finnish.texts[1], "x^2/4");
  EXPECT_EQ(finnish.texts[6], "1/x");
  EXPECT_EQ(finnish.window, (std::vector<double>{-4, 4, -3, 3}));
  EXPECT_NE(finnish.graphs[0], finnish.graphs[1]) << "the window changed between the plots";
  for (language lang : {language::ENGLISH, language::SWEDISH})
    EXPECT_TRUE(outcome_of(lang, keys) == finnish) << lang_name(lang);
}

std::string name_of(const ::testing::TestParamInfo<language>& param) { return lang_name(param.param); }

INSTANTIATE_TEST_SUITE_P(Languages, LanguageTour, ::testing::ValuesIn(LANGUAGES), name_of);
INSTANTIATE_TEST_SUITE_P(Languages, TranslatedTour, ::testing::Values(language::ENGLISH, language::SWEDISH), name_of);

}  // namespace
