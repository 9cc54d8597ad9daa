// The program in a real terminal: vertolan run in a pseudo-terminal in front
// of libvterm, checked on the emulator's screen, cursor and modes.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "frontend/menu.h"
#include "platform/picture/png_image.h"
#include "platform/screen_state.h"
#include "support/test_host.h"
#include "emulator.h"

namespace {

// One 80 x 25 text screen as the headless run leaves it. Cells lie row by row, so the attribute of
// 0-based row 5, column 3 is attributes[5 * 80 + 3], which is 403. The low four bits of an
// attribute are the foreground colour and bits 4 to 6 the background.
struct expected_screen {
  std::vector<std::string> rows;  // UTF-8 text of the 25 rows
  std::vector<int> attributes;    // attribute of each cell, rows first
};

// Where and how the cursor should stand. The headless state counts rows and columns from 1, so
// screen_after takes one off each to match the emulator. When visible is false the other three
// fields are not compared.
struct expected_cursor {
  bool visible;
  int shape;        // VTERM_PROP_CURSORSHAPE_*
  int row, column;  // 0-based
};

// The screen of a headless run of key script at the wait after its last key,
// from an in-process start.
expected_screen screen_after(const std::string& script, expected_cursor* cursor = nullptr) {
  // The headless screen is shared state reached through free functions. It is reset before the run
  // so that nothing of an earlier script counts, and again once everything needed has been copied
  // into e and the cursor.
  test_host::reset();
  test_host::feed_keys(script);
  test_host::start_program();
  try {
    // When the script has run out, the next wait for a key throws keys_used_up, and that is the
    // normal way out of the menu here. The screen is then exactly what a user would see while the
    // program waits.
    run_menu();
  } catch (const test_host::keys_used_up&) {
  }
  expected_screen e;
  // The host counts rows and columns from 1; pushing them in this order makes both vectors 0-based
  // and attributes row by row, which the index row * 80 + column used throughout relies on.
  for (int row = 1; row <= 25; ++row) {
    e.rows.push_back(test_host::row_utf8(row));
    for (int column = 1; column <= 80; ++column) e.attributes.push_back(test_host::attribute_at(column, row));
  }
  // Bit 0x20 of the cursor's start line hides it, and the low five bits are the scan line it
  // starts on. A start of 6 is therefore an underline, 0 a block that fills the cell, and 0x20 no
  // cursor at all. This has to be read before the reset below.
  const platform::text_screen_state& text = platform::text_screen();
  if (cursor != nullptr)
    *cursor = {(text.cursor_start & 0x20) == 0,
               (text.cursor_start & 0x1F) >= 5 ? VTERM_PROP_CURSORSHAPE_UNDERLINE : VTERM_PROP_CURSORSHAPE_BLOCK,
               text.cursor_y - 1, text.cursor_x - 1};
  test_host::reset();
  return e;
}

// An empty script stops at the menu's first wait for a key, so this is the screen as the program
// starts.
expected_screen main_screen() { return screen_after(""); }

// COLORTERM is left out altogether when colorterm is null; the palette colour tests depend on
// that, since the direct colour tests differ from them by this variable. LANG is set to UTF-8 so
// that the rows can be compared as UTF-8 text.
std::vector<std::string> environment(const char* term, const char* colorterm = nullptr) {
  std::vector<std::string> env = {std::string("TERM=") + term, "LANG=C.UTF-8"};
  if (colorterm != nullptr) env.push_back(std::string("COLORTERM=") + colorterm);
  return env;
}

// Cuts the row at 80 columns, so that a wider terminal can be compared with the same expected
// rows.
std::string screen_row(const emulator::session& s, int row) { return s.screen.row_text(row, 0, 80); }

// Compares text alone, which makes it a cheap condition to wait on. Colours need shows_exactly.
// The emulator must have at least 25 rows.
bool shows_main_screen(const emulator::session& s, const expected_screen& e) {
  for (int row = 0; row < 25; ++row)
    if (screen_row(s, row) != e.rows[static_cast<std::size_t>(row)]) return false;
  return true;
}

// Every character and colour of the emulator against the expected screen,
// whose rows first_row + 1 to first_row + rows the terminal shows from its top.
::testing::AssertionResult shows_exactly(const emulator::session& s, const expected_screen& e, int first_row = 0,
                                         int rows = 25) {
  // first_row + rows may not exceed 25, as both index the expected screen. With first_row 1 and
  // rows 24, terminal row 0 is held against e.rows[1] and the attributes from 80 on. The result
  // stops at the first difference and serves both as a condition for wait_until and, asked again,
  // as the failure message.
  for (int row = 0; row < rows; ++row) {
    const std::string& want = e.rows[static_cast<std::size_t>(first_row + row)];
    if (screen_row(s, row) != want)
      return ::testing::AssertionFailure() << "terminal row " << row + 1 << ": \"" << screen_row(s, row) << "\" for \""
                                           << want << "\"";
    for (int column = 0; column < 80; ++column) {
      // An attribute of 0x1E, for example, asks for palette colour 14 on background 1. Bit 7 is
      // masked out of the background and so is not compared.
      int attribute = e.attributes[static_cast<std::size_t>((first_row + row) * 80 + column)];
      if (s.screen.colour(row, column, false) != platform::ega_palette[attribute & 15] ||
          s.screen.colour(row, column, true) != platform::ega_palette[(attribute >> 4) & 7])
        return ::testing::AssertionFailure() << "colours at terminal row " << row + 1 << ", column " << column + 1;
    }
  }
  return ::testing::AssertionSuccess();
}

void expect_cursor(const emulator::session& s, const expected_cursor& c) {
  EXPECT_EQ(s.screen.cursor_visible, c.visible);
  // A hidden cursor has no place or shape that a user could see, so nothing more is required of
  // it.
  if (!c.visible) return;
  EXPECT_EQ(s.screen.cursor_shape, c.shape);
  EXPECT_EQ(s.screen.cursor().row, c.row);
  EXPECT_EQ(s.screen.cursor().col, c.column);
}

// Starts vertolan in an 80 x 25 terminal and waits for the main screen.
class ProgramInTerminal : public testing::Test {
 protected:
  void start(std::vector<std::string> env, std::string_view shown_before = {}, int rows = 25, int columns = 80) {
    // A test may call start again in a loop: the new session is built first, and the assignment
    // then destroys the one before it.
    s = std::make_unique<emulator::session>(std::vector<std::string>{VERTOLAN_BINARY}, std::move(env), rows,
                                            columns, shown_before);
    ASSERT_TRUE(s->wait_until([&] { return shows_main_screen(*s, expected); }))
        << "first row: " << screen_row(*s, 0);
    // The text can match before the last of the output has been taken in, so the terminal is left
    // to settle before a test looks at colours, cursor or modes.
    s->settle();
  }

  // To be called once the program has ended or been ended by a signal. It holds the terminal
  // against what it was before the start: normal screen, visible cursor, the text that stood on
  // the first row, the line modes and the user's cursor style.
  void expect_terminal_given_back(const char* shown_before_text) {
    EXPECT_FALSE(s->screen.altscreen);
    EXPECT_TRUE(s->screen.cursor_visible);
    EXPECT_EQ(s->screen.row_text(0).substr(0, std::string(shown_before_text).size()), shown_before_text);
    termios now = s->modes_now();
    EXPECT_EQ(now.c_iflag, s->modes_before.c_iflag);
    EXPECT_EQ(now.c_oflag, s->modes_before.c_oflag);
    EXPECT_EQ(now.c_cflag, s->modes_before.c_cflag);
    EXPECT_EQ(now.c_lflag, s->modes_before.c_lflag);
    // Raw mode usually changes VMIN and VTIME, which are kept in this array and not in the flags
    // above, so each entry is compared.
    for (int i = 0; i < NCCS; ++i) EXPECT_EQ(now.c_cc[i], s->modes_before.c_cc[i]) << "control character " << i;
    // The user's own cursor style, as the terminal answered it, is the last one set.
    EXPECT_EQ(s->screen.cursor_shape, user_cursor_shape);
    EXPECT_EQ(s->screen.cursor_blink, user_cursor_blink);
    // Only the last occurrence matters: the style may be sent more than once, but none of the
    // program's own may follow it.
    std::size_t user_style = s->output.rfind(user_cursor_style);
    ASSERT_NE(user_style, std::string::npos);
    // These are the steady block and the steady underline that the program uses for its own
    // cursor. Either may be absent, as in a run that never opened a field, and then there is
    // nothing to compare. The message skips the escape character to stay printable.
    for (const char* ours : {"\x1b[2 q", "\x1b[4 q"}) {
      std::size_t last = s->output.rfind(ours);
      EXPECT_TRUE(last == std::string::npos || last < user_style) << "style " << ours + 1 << " after the give-back";
    }
  }

  // The user's cursor style before the program: the emulator's blinking block unless a test sets another.
  int user_cursor_shape = VTERM_PROP_CURSORSHAPE_BLOCK;
  // Shape, blinking and sequence describe one and the same style, so a test that changes one has
  // to change all three, and do so before expect_terminal_given_back reads them.
  bool user_cursor_blink = true;
  std::string user_cursor_style = "\x1b[1 q";

  // Made by a headless run inside the test process as the fixture is built, so it is ready before
  // any session starts.
  expected_screen expected = main_screen();
  std::unique_ptr<emulator::session> s;
};

// The text has already been checked by start. This goes through the colours cell by cell, with
// foreground and background apart, so that a failure names the place and which of the two is
// wrong.
TEST_F(ProgramInTerminal, MainScreenInExactColoursWhereTheTerminalTakesDirectColour) {
  start(environment("xterm-256color", "truecolor"));
  for (int row = 0; row < 25; ++row)
    for (int column = 0; column < 80; ++column) {
      int attribute = expected.attributes[static_cast<std::size_t>(row * 80 + column)];
      ASSERT_EQ(s->screen.colour(row, column, false), platform::ega_palette[attribute & 15])
          << "foreground at row " << row + 1 << ", column " << column + 1;
      ASSERT_EQ(s->screen.colour(row, column, true), platform::ega_palette[(attribute >> 4) & 7])
          << "background at row " << row + 1 << ", column " << column + 1;
    }
  EXPECT_FALSE(s->screen.cursor_visible);
  EXPECT_TRUE(s->screen.altscreen);
}

// Formula entry typed as two terminals send the keys: the screen, cursor
// place and cursor style as in the headless run of the same keys.
TEST_F(ProgramInTerminal, FormulaEntryWithCtrlLeftAndInsertAsInTheHeadlessRun) {
  struct TerminalKeys {
    const char* name;
    const char* ctrl_left;
    const char* insert;
  };
  // Ctrl-Left is sent in two different forms, while TERM stays xterm-256color for both below. The
  // program therefore has to know the rxvt form whatever the terminal is called.
  const TerminalKeys terminals[] = {{"xterm", "\x1b[1;5D", "\x1b[2~"}, {"rxvt", "\x1bOd", "\x1b[2~"}};
  expected_cursor typing{}, inserting{}, after{};
  // Three stages of the same entry: typed in overwrite mode, changed in insert mode, and accepted.
  // Each terminal run below is compared with them in this order.
  expected_screen typed = screen_after("1sin(x)+2", &typing);
  expected_screen edited = screen_after("1sin(x)+2<C-Left><Ins>3*", &inserting);
  expected_screen accepted = screen_after("1sin(x)+2<C-Left><Ins>3*<Enter>", &after);
  // If the headless run gave the same shape for both modes, the cursor checks below could not tell
  // them apart, so the two shapes are made sure of first.
  ASSERT_EQ(typing.shape, VTERM_PROP_CURSORSHAPE_UNDERLINE) << "overwrite shape in the headless run";
  ASSERT_EQ(inserting.shape, VTERM_PROP_CURSORSHAPE_BLOCK) << "insert shape in the headless run";
  for (const TerminalKeys& t : terminals) {
    SCOPED_TRACE(t.name);
    start(environment("xterm-256color", "truecolor"));
    s->type("1sin(x)+");
    ASSERT_TRUE(s->wait_until([&] { return screen_row(*s, 5).find("sin(x)+") != std::string::npos; }));
    s->settle();
    // All but the last character has been typed and drawn by now, so what is added to the output
    // from here on is the cost of one key. Drawing all 2000 cells again would take at least 2000
    // bytes, so the limit of 200 shows that only a small part is sent.
    std::size_t sent = s->output.size();
    s->type("2");
    EXPECT_TRUE(s->wait_until([&] { return shows_exactly(*s, typed); })) << shows_exactly(*s, typed).message();
    s->settle();
    EXPECT_LT(s->output.size() - sent, 200u) << "bytes for one keystroke in the field";
    expect_cursor(*s, typing);
    s->type(t.ctrl_left);
    s->type(t.insert);
    s->type("3*");
    EXPECT_TRUE(s->wait_until([&] { return shows_exactly(*s, edited); })) << shows_exactly(*s, edited).message();
    s->settle();
    expect_cursor(*s, inserting);
    s->type("\r");
    // The text can be complete before the cursor is hidden, so both are waited for together.
    EXPECT_TRUE(s->wait_until([&] { return shows_exactly(*s, accepted) && !s->screen.cursor_visible; }))
        << shows_exactly(*s, accepted).message();
    s->settle();
    expect_cursor(*s, after);
    EXPECT_FALSE(s->screen.cursor_visible);
  }
}

// Terminals without direct colour: each PC colour as the palette entry the
// TERM names, foreground and background alike.
struct indexed_colours_case {
  const char* name;
  const char* term;
  // The position is the PC colour and the value the terminal's palette entry: in the plain
  // terminal's table position 4, red, holds 1, which is ANSI red.
  int entry_of_pc[16];
};

// In the 256-colour palette, entries from 16 form a cube, 16 + 36 * red + 6 * green + blue, with
// levels 0, 95, 135, 175, 215 and 255. Brown AA5500 is nearest to levels 3, 1 and 0, so 16 + 108 +
// 6 = 130. Light grey AAAAAA is nearer to grey entry 248, of value 168, than to the cube's 175.
const indexed_colours_case indexed_colours_cases[] = {
    // PC order blue, green, red against ANSI's red, green, blue: yellow 14 is ANSI 11.
    {"SixteenAnsiColoursOfAPlainTerminal", "xterm", {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15}},
    // xterm's entries nearest to the 16 PC colours (the first 16 entries are
    // left out: terminals set them as they like).
    {"NearestOfThe256ColourPalette", "xterm-256color",
     {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231}},
};

class MainScreenInPaletteColours : public ProgramInTerminal,
                                   public ::testing::WithParamInterface<indexed_colours_case> {};

TEST_P(MainScreenInPaletteColours, EveryCellTakesTheEntryOfItsPcColour) {
  const indexed_colours_case& c = GetParam();
  // Without COLORTERM, TERM alone tells the program which palette it may use.
  start(environment(c.term));
  for (int row = 0; row < 25; ++row)
    for (int column = 0; column < 80; ++column) {
      int attribute = expected.attributes[static_cast<std::size_t>(row * 80 + column)];
      // With the last argument true, palette entry n is reported as -1 - n: entry 0 gives -1 and
      // entry 248 gives -249. Negative numbers cannot be mistaken for a direct 0xRRGGBB colour, so
      // a cell sent in direct colour fails here.
      ASSERT_EQ(s->screen.colour(row, column, false, true), -1 - c.entry_of_pc[attribute & 15])
          << "row " << row + 1 << ", column " << column + 1;
      ASSERT_EQ(s->screen.colour(row, column, true, true), -1 - c.entry_of_pc[(attribute >> 4) & 7])
          << "row " << row + 1 << ", column " << column + 1;
    }
}

// The names become part of the test names, where googletest takes only letters, digits and
// underscores and wants each to be unique.
INSTANTIATE_TEST_SUITE_P(Terminals, MainScreenInPaletteColours, testing::ValuesIn(indexed_colours_cases),
                         [](const testing::TestParamInfo<indexed_colours_case>& p) { return p.param.name; });

TEST_F(ProgramInTerminal, QuitGivesTheTerminalBackAsItWas) {
  // The line put on the terminal beforehand stands on the normal screen. Finding it there
  // afterwards shows that the program drew on the alternate screen and left it again.
  start(environment("xterm-256color"), "prompt$ before\r\n");
  s->type("p");
  int status = s->wait_exit();
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  expect_terminal_given_back("prompt$ before");
}

TEST_F(ProgramInTerminal, UsersOwnCursorStyleComesBackAtTheEnd) {
  struct StyleCase {
    const char* set;  // DECSCUSR the user's shell left
    int shape;
    bool blink;
    int signal_number;  // how the program ends: by a signal, or 0 for P
  };
  // A steady bar, a blinking bar and a blinking underline: none is the emulator's own blinking
  // block or one of the program's two styles. A program that merely went back to a default at the
  // end would fail.
  const StyleCase cases[] = {
      {"\x1b[6 q", VTERM_PROP_CURSORSHAPE_BAR_LEFT, false, 0},
      {"\x1b[5 q", VTERM_PROP_CURSORSHAPE_BAR_LEFT, true, SIGTERM},
      {"\x1b[3 q", VTERM_PROP_CURSORSHAPE_UNDERLINE, true, SIGHUP},
  };
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(c.set + 1);
    user_cursor_shape = c.shape;
    user_cursor_blink = c.blink;
    user_cursor_style = c.set;
    start(environment("xterm-256color"), std::string(c.set) + "prompt$ before\r\n");
    s->type("1sin");  // the field's cursor: underline, steady
    // The menu hides the cursor, so a visible one tells that the field is open.
    ASSERT_TRUE(s->wait_until([&] { return s->screen.cursor_visible; }));
    s->settle();
    // For the two bar styles this proves that the program did replace the user's cursor, without
    // which its return would mean nothing. In the underline case the shape is the same before and
    // after, and only the blinking differs.
    ASSERT_EQ(s->screen.cursor_shape, VTERM_PROP_CURSORSHAPE_UNDERLINE);
    if (c.signal_number != 0) {
      s->signal(c.signal_number);
    } else {
      // While the field is open a p would be typed into the formula. Waiting for the cursor to
      // vanish makes sure that the menu is the one to read the p that quits.
      s->type("\x1b\r");  // the field emptied and left
      ASSERT_TRUE(s->wait_until([&] { return !s->screen.cursor_visible; }));
      s->type("p");
    }
    s->wait_exit();
    expect_terminal_given_back("prompt$ before");
  }
}

TEST_F(ProgramInTerminal, EndingSignalsGiveTheTerminalBackWhateverIsShowing) {
  struct State {
    const char* name;
    const char* keys;  // typed before the signal
    std::function<bool(const emulator::session&)> showing;
  };
  // The menu needs no condition of its own, as start has already waited for it. The graph view is
  // known by the program's title being gone from the first row.
  const State states[] = {
      {"menu", "", [](const emulator::session&) { return true; }},
      {"field in insert mode", "1sin(x\x1b[2~",
       [](const emulator::session& t) { return t.screen.row_text(5).find("sin(x") != std::string::npos; }},
      {"graph view", "1x\rN",
       [](const emulator::session& t) { return t.screen.row_text(0).find("V E R T O L A N") == std::string::npos; }},
  };
  for (const State& state : states) {
    // Each signal is tried in each state, which makes fifteen runs of the program, each in a new
    // session.
    for (int signal_number : {SIGTERM, SIGHUP, SIGQUIT, SIGINT, SIGABRT}) {
      SCOPED_TRACE(std::string(state.name) + ", " + strsignal(signal_number));
      start(environment("xterm-256color", "truecolor"), "prompt$ before\r\n");
      s->type(state.keys);
      ASSERT_TRUE(s->wait_until([&] { return state.showing(*s); }));
      s->settle();
      s->signal(signal_number);
      int status = s->wait_exit();
      // The program must give the terminal back and then still die of the same signal, so that its
      // parent sees the true cause. An ordinary exit would not do.
      ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
      EXPECT_EQ(WTERMSIG(status), signal_number);
      expect_terminal_given_back("prompt$ before");
    }
  }
}

TEST_F(ProgramInTerminal, ClosedTerminalEndsTheProgramWithoutAHang) {
  // The menu, an open field and the graph view wait for input in different situations, and the
  // loss of the terminal has to be noticed in each.
  for (const char* keys : {"", "1sin(x", "1x\rN"}) {
    SCOPED_TRACE(keys);
    start(environment("xterm-256color"));
    s->type(keys);
    s->settle();
    int status = s->hang_up();
    ASSERT_NE(status, -1) << "the program runs on without its terminal";
    // Two endings are accepted: death by SIGHUP, or exit status 1 when the program finds its
    // terminal gone by itself. The check after it names the signal if some other one, such as a
    // crash, ended the program.
    EXPECT_TRUE(WIFSIGNALED(status) ? WTERMSIG(status) == SIGHUP : WEXITSTATUS(status) == 1)
        << "status " << status;
    EXPECT_FALSE(WIFSIGNALED(status) && WTERMSIG(status) != SIGHUP) << "ended by signal " << WTERMSIG(status);
  }
}

TEST_F(ProgramInTerminal, BytesThatAreNoKeyAreDroppedWithoutEffect) {
  expected_screen typed = screen_after("1x+1");
  start(environment("xterm-256color", "truecolor"));
  // Invalid UTF-8, unknown and unfinished sequences, a character without a
  // code page 437 form: none of them is a key, none leaks as characters.
  s->type("1");
  // FF and FE occur nowhere in UTF-8, C3 C3 is two lead bytes without a continuation, E2 82 AC is
  // the euro sign and the final 80 is a continuation on its own. They are sent in the middle of
  // the formula, where anything leaking through would change the text.
  s->type("\xff\xfe\xc3\xc3\x1b[99~\x1b[1;9Z\xe2\x82\xac\x80");
  s->type("x+1");
  EXPECT_TRUE(s->wait_until([&] { return shows_exactly(*s, typed); })) << shows_exactly(*s, typed).message();
}

// Editing keys over a slow or bursty link: the bytes of a key arrive in any
// number of reads, each within the wait after the one before it.
TEST_F(ProgramInTerminal, EditingKeysSurviveASlowLinkAndBurstsThatCutTheirSequences) {
  // Left and 3 overwrite the 2, giving cos(x)+3. Ctrl-Left, Insert and 2* make it cos(x)+2*3.
  // Home, three deletes and sin give sin(x)+2*3, and End, backspace and 4 end with sin(x)+2*4. The
  // literal is split after \x7f because the digit 4 would otherwise be read as part of the escape.
  const std::string bytes = "1cos(x)+2\x1b[D3\x1b[1;5D\x1b[2~2*\x1b[H\x1b[3~\x1b[3~\x1b[3~sin\x1b[F\x7f" "4\r";
  expected_screen typed = screen_after("1cos(x)+2<Left>3<C-Left><Ins>2*<Home><Del><Del><Del>sin<End><BS>4<Enter>");
  // Makes sure that the headless run itself got the intended formula. The blank at the end of the
  // searched text rules out characters left over behind the 4.
  ASSERT_NE(typed.rows[5].find("1) sin(x)+2*4 "), std::string::npos) << typed.rows[5];
  struct pacing {
    std::string name;
    std::vector<std::string> pieces;
    // The byte by byte pacing gives one gap for all its pieces, while the bursts give one for each
    // piece.
    std::vector<int> gaps_ms;
  };
  std::vector<pacing> pacings;
  pacing bytewise{"a byte every 50 ms", {}, {50}};
  for (char b : bytes) bytewise.pieces.emplace_back(1, b);
  pacings.push_back(bytewise);
  // A fixed seed, so that a failing cut comes back when the test is run again with the same
  // library.
  std::mt19937 random(20270103);
  for (int run = 0; run < 3; ++run) {
    pacing bursts{"bursts, cut at random " + std::to_string(run + 1), {}, {}};
    for (std::size_t at = 0; at < bytes.size();) {
      // Pieces of one to six bytes often end inside a key's sequence, such as the six bytes of
      // Ctrl-Left. At the end substr gives only what is left, and at then lies at or past the end,
      // which stops the loop.
      std::size_t length = std::uniform_int_distribution<std::size_t>(1, 6)(random);
      bursts.pieces.push_back(bytes.substr(at, length));
      bursts.gaps_ms.push_back(std::uniform_int_distribution<int>(0, 90)(random));
      at += length;
    }
    pacings.push_back(bursts);
  }
  for (const pacing& p : pacings) {
    SCOPED_TRACE(p.name);
    start(environment("xterm-256color", "truecolor"));
    s->type_paced(p.pieces, p.gaps_ms);
    EXPECT_TRUE(s->wait_until([&] { return shows_exactly(*s, typed); })) << shows_exactly(*s, typed).message();
  }
}

TEST_F(ProgramInTerminal, BreakKeysAreKeystrokesNotSignals) {
  start(environment("xterm"));
  // In a terminal's ordinary modes these bytes would raise SIGINT, SIGTSTP and SIGQUIT. The
  // program has to have turned that off and read them as plain input.
  s->type("\x03\x1a\x1c");  // Ctrl-C, Ctrl-Z, Ctrl-\ (the menu ignores them)
  // A result of -1 means that the program had not ended within the 400 ms, which is what is wanted
  // here.
  EXPECT_EQ(s->wait_exit(400), -1) << "the program ended or stopped";
  EXPECT_TRUE(shows_main_screen(*s, expected));
  s->type("P");
  int status = s->wait_exit();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(ProgramInTerminal, SmallWindowShowsTheNeededSizeAndTheScreenComesBackUnchanged) {
  start(environment("xterm-256color", "truecolor"));
  // Taken before the window shrinks and compared in the same order afterwards, so the test depends
  // on the terminal's own earlier state and not on the headless run.
  std::vector<long> colours_before;
  for (int row = 0; row < 25; ++row)
    for (int column = 0; column < 80; ++column) colours_before.push_back(s->screen.colour(row, column, false));
  s->resize(20, 60);
  ASSERT_TRUE(s->wait_until([&] { return s->screen.row_text(0).find("Ikkuna on liian pieni") == 0; }))
      << "first row: " << s->screen.row_text(0);
  s->settle();
  // Looks for the needed size in any of the 20 rows. The assertion is reached only while it has
  // not been found, so it fails at row 19, the last one.
  for (int row = 0; row < 20; ++row) {
    std::string text = s->screen.row_text(row);
    if (text.find("80 x 24") != std::string::npos) break;
    ASSERT_LT(row, 19) << "the notice does not name the size needed";
  }
  s->resize(25, 80);
  ASSERT_TRUE(s->wait_until([&] { return shows_main_screen(*s, expected); }));
  s->settle();
  std::size_t i = 0;
  for (int row = 0; row < 25; ++row)
    for (int column = 0; column < 80; ++column, ++i)
      ASSERT_EQ(s->screen.colour(row, column, false), colours_before[i]) << row << ", " << column;
  s->type("p");
  int status = s->wait_exit();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a resize must not be taken for a key";
}

TEST_F(ProgramInTerminal, LargerWindowKeepsTheScreenAtTheTopLeft) {
  start(environment("xterm-256color", "truecolor"), {}, 30, 100);
  EXPECT_EQ(s->screen.row_text(0, 80, 100), std::string(20, ' '));
  // The screen is already right before the resize, so comparing it could not tell whether it was
  // drawn again. Growing output is the sign to wait for.
  std::size_t before = s->output.size();
  s->resize(40, 120);
  ASSERT_TRUE(s->wait_until([&] { return s->output.size() > before; })) << "no redraw after the resize";
  s->settle();
  EXPECT_TRUE(shows_exactly(*s, expected));
}

}  // namespace

namespace {

TEST(ProgramInTerminalStartUp, RefusalIsPrintedOnTheGivenBackTerminal) {
  // The session is built directly, because the fixture's start waits for a main screen that does
  // not come when the program refuses to run.
  emulator::session s({VERTOLAN_BINARY, "--adapter", "cga"}, environment("xterm-256color"), 25, 80,
                      "prompt$ before\r\n");
  int status = s.wait_exit();
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_FALSE(s.screen.altscreen);
  EXPECT_TRUE(s.screen.cursor_visible);
  EXPECT_EQ(s.screen.row_text(0).substr(0, 14), "prompt$ before");
  // The message is 44 characters wide and stands right below the line that was there before, so
  // nothing was cleared or moved.
  EXPECT_EQ(s.screen.row_text(1, 0, 44), "Tämä ohjelma toimii vain EGA:lla tai VGA:lla");
  EXPECT_EQ(s.output.find("\x1b[?1049h"), std::string::npos) << "the screen changed before the refusal";
  // Answers to questions the program asked the terminal would arrive as input. Any that it left
  // unread would go to the shell.
  EXPECT_EQ(s.unread_input(), 0);
  termios now = s.modes_now();
  EXPECT_EQ(now.c_lflag, s.modes_before.c_lflag);
  EXPECT_EQ(now.c_iflag, s.modes_before.c_iflag);
  EXPECT_EQ(now.c_oflag, s.modes_before.c_oflag);
}

}  // namespace

namespace {

// A terminal that cannot place the cursor: one line naming the ways out,
// exit 1, and not one byte of control sequences.
TEST(ProgramInTerminalStartUp, TerminalWithoutCursorAddressingIsRefusedInOneLine) {
  // An installed entry without cursor addressing under a name of its own.
  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("vertolan-glass-" + std::to_string(getpid()));
  // Terminfo keeps each entry in a folder named by the first letter of its name, so glass goes
  // into g. The process number in the path keeps runs at the same time apart.
  std::filesystem::create_directories(folder / "g");
  std::filesystem::path dumb = "/lib/terminfo/d/dumb";  // ncurses-base; /usr/share where /lib is not merged
  if (!std::filesystem::exists(dumb)) dumb = "/usr/share/terminfo/d/dumb";
  std::filesystem::copy_file(dumb, folder / "g" / "glass");
  // The second terminal has the abilities of dumb under another name, which shows that the refusal
  // goes by what the entry can do and not by the name. TERMINFO leads the program to the copied
  // entry.
  const std::vector<std::string> environments[] = {
      {"TERM=dumb"},
      {"TERM=glass", "TERMINFO=" + folder.string()},
  };
  for (const std::vector<std::string>& env : environments) {
    SCOPED_TRACE(env[0]);
    emulator::session s({VERTOLAN_BINARY}, env, 25, 80, "prompt$ before\r\n");
    int status = s.wait_exit();
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(s.output.find('\x1b'), std::string::npos) << "control sequences sent: " << s.output;
    // The first line feed has to be the last byte. An empty output would pass this comparison too,
    // as size() - 1 then wraps round to npos, but the searches that follow need text to be there.
    ASSERT_EQ(s.output.find('\n'), s.output.size() - 1) << "one line: " << s.output;
    EXPECT_NE(s.output.find("cannot move the cursor"), std::string::npos) << s.output;
    EXPECT_NE(s.output.find("--keys"), std::string::npos) << s.output;
    EXPECT_NE(s.output.find("--window"), std::string::npos) << s.output;
    EXPECT_EQ(s.unread_input(), 0);
  }
  std::filesystem::remove_all(folder);
}

TEST(ProgramInTerminalStartUp, LateAnswerToTheTerminalQueryIsNotLeftForTheShell) {
  emulator::session s({VERTOLAN_BINARY, "--adapter", "cga"}, environment("xterm-256color"), 25, 80);
  // Set before the session is first waited on. The program is about to refuse and end, so it has
  // to stay for the terminal's answer even when that takes 40 ms.
  s.answer_delay_ms = 40;  // a terminal across a slow link
  int status = s.wait_exit();
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  // Longer than the 40 ms of delay, so an answer that the program did not wait for has arrived by
  // the time the unread input is counted.
  s.pump(100);
  EXPECT_EQ(s.unread_input(), 0) << "the shell would read the answer as typed text";
  EXPECT_FALSE(s.screen.altscreen);
}

}  // namespace

// ---------------------------------------------------------------- The first frame

namespace {

// A light theme: whatever the program leaves uncoloured shows in these.
constexpr std::uint32_t THEME_FOREGROUND = 0x202020, THEME_BACKGROUND = 0xFFFFDD;

std::string all_text(const emulator::session& s, int rows) {
  std::string text;
  // The line feed after each row keeps a search from matching across the edge of two rows, and
  // makes the text readable in a failure message.
  for (int row = 0; row < rows; ++row) text += s.screen.row_text(row) + "\n";
  return text;
}

// Every cell outside the 80 x 25 screen (outside nothing when whole is set)
// blank on black.
::testing::AssertionResult black_around_screen(const emulator::session& s, int rows, int columns,
                                               bool whole = false) {
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) {
      if (!whole && row < 25 && column < 80) continue;
      // Only the background is compared; blank text is checked by the test that needs it. Tests
      // give the terminal a light default background, so a cell the program left unpainted shows
      // up as not black.
      if (s.screen.colour(row, column, true) != 0x000000)
        return ::testing::AssertionFailure() << "background at row " << row + 1 << ", column " << column + 1;
    }
  return ::testing::AssertionSuccess();
}

struct first_frame_case {
  const char* name;
  int rows, columns;
  int pixel_width, pixel_height;  // as the kernel tells them
  bool notice;                    // too small: the notice instead of the screen
};

// Googletest finds this by the parameter's type and prints the name, where it would otherwise list
// the bytes of the struct.
void PrintTo(const first_frame_case& c, std::ostream* os) { *os << c.name; }

class FirstFrame : public testing::TestWithParam<first_frame_case> {};

TEST_P(FirstFrame, IsRightWithoutAResize) {
  const first_frame_case& c = GetParam();
  expected_screen expected = main_screen();
  emulator::start_options start;
  start.pixel_width = c.pixel_width;
  start.pixel_height = c.pixel_height;
  emulator::session s({VERTOLAN_BINARY}, environment("xterm-256color", "truecolor"), c.rows, c.columns, {},
                      start);
  // Replaces the emulator's own default colours before the first frame is waited for, so that
  // whatever the program leaves in default colours differs from black.
  s.screen.set_default_colours(THEME_FOREGROUND, THEME_BACKGROUND);
  // Columns come first, as the notice writes them: 25 rows of 79 columns are looked for as 79 x
  // 25.
  std::string size = std::to_string(c.columns) + " x " + std::to_string(c.rows);
  if (c.notice) {
    ASSERT_TRUE(s.wait_until([&] { return all_text(s, c.rows).find("lopettaa") != std::string::npos; }))
        << all_text(s, c.rows);
    s.settle();
    std::string text = all_text(s, c.rows);
    EXPECT_NE(text.find("80 x 24"), std::string::npos) << "the size needed\n" << text;
    EXPECT_NE(text.find(size), std::string::npos) << "the size there is\n" << text;
    EXPECT_NE(text.find("Ctrl-C"), std::string::npos) << "how to quit\n" << text;
    // The whole output is searched and not just the final screen, so that a frame drawn for a
    // moment before the notice is found as well.
    EXPECT_EQ(s.output.find("V E R T O L A N"), std::string::npos) << "the screen was drawn into " << size;
    EXPECT_TRUE(black_around_screen(s, c.rows, c.columns, true));
  } else {
    int rows = std::min(c.rows, 25);  // 24 rows show rows 1 to 24 of the main screen
    ASSERT_TRUE(s.wait_until([&] { return shows_exactly(s, expected, 0, rows); })) << all_text(s, c.rows);
    s.settle();
    EXPECT_TRUE(shows_exactly(s, expected, 0, rows));
    EXPECT_EQ(s.output.find("Ikkuna"), std::string::npos) << "a notice in " << size;
    EXPECT_TRUE(black_around_screen(s, c.rows, c.columns));
    // Rows 1 to 25 are looked at from column 81 on, and those below from their first column. No
    // position found means that there are only blanks.
    for (int row = 0; row < c.rows; ++row)
      ASSERT_EQ(s.screen.row_text(row, row < 25 ? 80 : 0).find_first_not_of(' '), std::string::npos)
          << "row " << row + 1;
  }
  s.type("\x03");  // Ctrl-C quits from the notice, and is a key on the screen
  if (!c.notice) s.type("p");
  int status = s.wait_exit();
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The sizes lie on both sides of the limit of 80 x 24: one column or one row less brings the
// notice. Pixel sizes of 0 are what a kernel reports when it has not been told. Others give whole
// cells, such as 640 / 80 = 8 by 400 / 25 = 16, while 604 pixels do not divide evenly among 100
// columns.
const first_frame_case first_frame_cases[] = {
    {"default_xterm_80x24", 24, 80, 0, 0, false},
    {"wide_120x24", 24, 120, 0, 0, false},
    {"short_80x23", 23, 80, 0, 0, true},
    {"pane_60x20", 20, 60, 480, 320, true},
    {"narrow_79x25", 25, 79, 0, 0, true},
    {"narrow_79x24", 24, 79, 0, 0, true},
    {"exact_80x25", 25, 80, 640, 400, false},
    {"xterm_100x40", 40, 100, 604, 524, false},
    {"large_200x60", 60, 200, 1800, 1200, false},
};

INSTANTIATE_TEST_SUITE_P(Sizes, FirstFrame, testing::ValuesIn(first_frame_cases),
                         [](const testing::TestParamInfo<first_frame_case>& p) { return p.param.name; });

TEST(SizeNoticeInTerminal, DropsTheKeysTypedAndCtrlCQuits) {
  expected_screen expected = main_screen();
  emulator::session s({VERTOLAN_BINARY}, environment("xterm-256color", "truecolor"), 23, 80,
                      "prompt$ before\r\n");
  ASSERT_TRUE(s.wait_until([&] { return s.screen.row_text(0).find("Ikkuna on liian pieni") == 0; }));
  s.settle();
  s.type("1sin(x)\rKp\x1b\x1a");  // a formula, a dialogue, P and Esc: none may act
  EXPECT_EQ(s.wait_exit(400), -1) << "a key typed under the notice ended the program";
  // Growing the window shows whether the keys were dropped or only kept back: had they been kept,
  // the formula and the dialogue would appear as soon as the screen returns.
  s.resize(25, 80);
  ASSERT_TRUE(s.wait_until([&] { return shows_main_screen(s, expected); }));
  s.settle();
  EXPECT_TRUE(shows_exactly(s, expected)) << "the keys under the notice changed the screen";
  s.resize(23, 80);
  ASSERT_TRUE(s.wait_until([&] { return s.screen.row_text(0).find("Ikkuna on liian pieni") == 0; }));
  s.settle();
  // Under the notice Ctrl-C is a key that quits with status 0. It must not end the program as
  // SIGINT would.
  s.type("\x03");
  int status = s.wait_exit();
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(s.screen.altscreen);
  EXPECT_TRUE(s.screen.cursor_visible);
  EXPECT_EQ(s.screen.row_text(0).substr(0, 14), "prompt$ before");
  termios now = s.modes_now();
  EXPECT_EQ(now.c_lflag, s.modes_before.c_lflag);
  EXPECT_EQ(now.c_iflag, s.modes_before.c_iflag);
}

// ---------------------------------------------------------------- One row short

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // The search goes on one character after each find, so finds that overlap count too: aa occurs
  // twice in aaa.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// An 80 x 24 terminal that takes the request to grow: the whole screen from
// the first frame on, and 24 rows again at the end, however it ends.
TEST(OneRowShort, TerminalThatGrowsShowsTheWholeScreenAndGetsItsSizeBack) {
  expected_screen expected = main_screen();
  // 0 is no signal and stands for quitting with P.
  for (int signal_number : {0, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal_number == 0 ? "P" : strsignal(signal_number));
    emulator::session s({VERTOLAN_BINARY}, environment("xterm-256color", "truecolor"), 24, 80, "prompt$ before\r\n");
    // Lets the emulator carry out the program's requests for another window size. It has to be set
    // before the first wait, or the first request would pass without effect.
    s.honours_resize = true;
    // The row count is tested first, so that row 25 is not asked for while the terminal still has
    // 24.
    ASSERT_TRUE(s.wait_until([&] { return s.screen.rows() == 25 && shows_exactly(s, expected); }))
        << all_text(s, s.screen.rows());
    s.settle();
    // The title is part of each full drawing of the main screen, so a single occurrence proves
    // that nothing was drawn before the terminal had grown.
    EXPECT_EQ(occurrences(s.output, "V E R T O L A N"), 1u) << "a frame of 24 rows came first";
    if (signal_number == 0)
      s.type("p");
    else
      s.signal(signal_number);
    s.wait_exit();
    EXPECT_EQ(s.screen.rows(), 24) << "the user's size is not back";
    EXPECT_FALSE(s.screen.altscreen);
    EXPECT_EQ(s.screen.row_text(0).substr(0, 14), "prompt$ before");
  }
}

// A terminal may answer the size query before its window has grown, and
// the program end before the change reaches it: the user's size still comes
// back. The program is held while the row arrives and the signal is sent, so
// that it ends before it reads of the change.
TEST(OneRowShort, TerminalThatGrowsLateStillGetsItsSizeBack) {
  emulator::session s({VERTOLAN_BINARY}, environment("xterm-256color", "truecolor"), 24, 80, "prompt$ before\r\n");
  ASSERT_TRUE(s.wait_until([&] { return shows_exactly(s, main_screen(), 0, 24); })) << all_text(s, 24);
  s.settle();
  // SIGSTOP holds the program at once and cannot be handled by it. The larger window and SIGTERM
  // then wait together, and SIGCONT lets the program meet both of them at one time.
  s.signal(SIGSTOP);
  // Until now the request to grow had no effect. From here on the emulator obeys, so that it can
  // also carry out the request for 24 rows at the end.
  s.honours_resize = true;
  s.resize(25, 80);
  s.signal(SIGTERM);
  s.signal(SIGCONT);
  s.wait_exit();
  EXPECT_EQ(s.screen.rows(), 24) << "the terminal was left at the program's size";
  EXPECT_FALSE(s.screen.altscreen);
}

// A stop gives the terminal back at the size the program made it: the
// user's size comes back only at the end.
TEST(OneRowShort, GrownTerminalWhoseUserChoseAnotherSizeKeepsIt) {
  emulator::session s({VERTOLAN_BINARY}, environment("xterm-256color", "truecolor"), 24, 80);
  s.honours_resize = true;
  ASSERT_TRUE(s.wait_until([&] { return s.screen.rows() == 25; }));
  s.settle();
  // The window no longer has the 25 x 80 that the program asked for, and that is how it can tell
  // that the user has chosen since. It must then leave the size alone.
  s.resize(30, 100);  // the user's own choice afterwards
  s.settle();
  s.type("p");
  s.wait_exit();
  EXPECT_EQ(s.screen.rows(), 30);
  // This is the request for 24 rows and 80 columns. Looking for it in the output catches an
  // attempt even if the size came out right.
  EXPECT_EQ(s.output.find("\x1b[8;24;80t"), std::string::npos) << "the program shrank the user's window";
}

// An 80 x 24 terminal that stays so (tmux, xterm by default, a console):
// rows 1 to 24, or rows 2 to 25 while value calculation uses the last row.
TEST(OneRowShort, TerminalThatStaysShowsTheRowsInUse) {
  // Enters x^2 as formula 1, opens value calculation for it and gives the numbers from 1 to count.
  // For a count of 2 the script is 1x^2<Enter>L11<Enter>2<Enter>.
  auto values = [](int count) {
    std::string script = "1x^2<Enter>L1";
    for (int i = 1; i <= count; ++i) script += std::to_string(i) + "<Enter>";
    return script;
  };
  expected_cursor on_row_24{}, on_row_25{}, scrolled{};
  // Five values leave the prompt on row 24 and six put it on row 25, which is just where a
  // terminal of 24 rows has to change the part it shows. Nine go past the bottom of the screen and
  // scroll it.
  expected_screen five = screen_after(values(5), &on_row_24), six = screen_after(values(6), &on_row_25);
  expected_screen nine = screen_after(values(9), &scrolled), back = screen_after(values(9) + "<Enter>");
  ASSERT_EQ(on_row_24.row, 23) << "the prompt of the sixth value on row 24";
  ASSERT_EQ(on_row_25.row, 24) << "the prompt of the seventh value on row 25";
  emulator::session s({VERTOLAN_BINARY}, environment("xterm-256color", "truecolor"), 24, 80);
  ASSERT_TRUE(s.wait_until([&] { return shows_exactly(s, main_screen(), 0, 24); })) << all_text(s, 24);
  // The request is made although this emulator does not follow it, since honours_resize is not set
  // here. The program has to look at the size it really got.
  EXPECT_NE(s.output.find("\x1b[8;25;80t"), std::string::npos) << "the terminal was not asked to grow";
  s.type("1x^2\rL1");
  for (int i = 1; i <= 5; ++i) s.type(std::to_string(i) + "\r");
  EXPECT_TRUE(s.wait_until([&] { return shows_exactly(s, five, 0, 24); })) << shows_exactly(s, five, 0, 24).message();
  s.settle();
  EXPECT_TRUE(s.screen.cursor_visible);
  EXPECT_EQ(s.screen.cursor().row, 23);
  s.type("6\r");
  // The terminal now begins at row 2 of the screen. The cursor at 0-based row 24 of the headless
  // screen is therefore at row 23 here, in the same column.
  EXPECT_TRUE(s.wait_until([&] { return shows_exactly(s, six, 1, 24); })) << shows_exactly(s, six, 1, 24).message();
  s.settle();
  EXPECT_TRUE(s.screen.cursor_visible);
  EXPECT_EQ(s.screen.cursor().row, 23) << "the cursor on row 25, the terminal's last";
  EXPECT_EQ(s.screen.cursor().col, on_row_25.column);
  s.type("7\r8\r9\r");
  EXPECT_TRUE(s.wait_until([&] { return shows_exactly(s, nine, 1, 24); })) << shows_exactly(s, nine, 1, 24).message();
  // An empty entry leaves value calculation. Row 25 is then no longer in use, and the terminal
  // goes back to showing rows 1 to 24.
  s.type("\r");
  EXPECT_TRUE(s.wait_until([&] { return shows_exactly(s, back, 0, 24); })) << shows_exactly(s, back, 0, 24).message();
  s.settle();
  EXPECT_FALSE(s.screen.cursor_visible);
  s.type("p");
  int status = s.wait_exit();
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace

// ---------------------------------------------------------------- Signals

namespace {

struct signal_case {
  const char* name;
  int number;
};

void PrintTo(const signal_case& c, std::ostream* os) { *os << c.name; }

class EndingSignal : public ProgramInTerminal, public testing::WithParamInterface<signal_case> {};

// The sanitizers would catch the crash signals themselves and end the
// program by an exit: here, as for any user, they are left to the program.
std::vector<std::string> environment_without_sanitizer_handlers() {
  std::vector<std::string> env = {"TERM=xterm-256color", "COLORTERM=truecolor", "LANG=C.UTF-8"};
  // Sanitizer options are separated by colons, and a later one overrides an earlier one. Added
  // behind the user's own value, these take effect without losing the rest, and the colon in front
  // does no harm when that value is empty.
  const char* own = ":handle_segv=0:handle_sigbus=0:handle_sigill=0:handle_sigfpe=0:handle_abort=0";
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
    const char* value = std::getenv(name);
    env.push_back(std::string(name) + "=" + (value != nullptr ? value : "") + own);
  }
  return env;
}

TEST_P(EndingSignal, GivesTheTerminalBackThenEndsTheProgramByIt) {
  const signal_case& c = GetParam();
  start(environment_without_sanitizer_handlers(), "prompt$ before\r\n");
  s->type("1sin(x\x1b[2~");  // the field in insert mode: raw, block cursor shown
  ASSERT_TRUE(s->wait_until([&] { return s->screen.row_text(5).find("sin(x") != std::string::npos; }));
  s->settle();
  // The signal comes while raw mode, the alternate screen and the program's own cursor style are
  // all in force, so each of them has to be undone by the handling of the signal.
  s->signal(c.number);
  int status = s->wait_exit();
  if (c.number == SIGFPE) {
    // The program's own floating-point handler reports it and ends with 1.
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
  } else {
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), c.number);
  }
  expect_terminal_given_back("prompt$ before");
}

// Signals whose default action is to end a process. SIGKILL is not among them, as no program can
// act on it. 34 and 64 are SIGRTMIN and SIGRTMAX as glibc gives them on Linux, where it keeps 32
// and 33 for its threads.
const signal_case ending_signal_cases[] = {
    {"TERM", SIGTERM}, {"HUP", SIGHUP},   {"QUIT", SIGQUIT},     {"INT", SIGINT},   {"PIPE", SIGPIPE},
    {"ALRM", SIGALRM}, {"USR1", SIGUSR1}, {"USR2", SIGUSR2},     {"VTALRM", SIGVTALRM},
    {"PROF", SIGPROF}, {"XCPU", SIGXCPU}, {"XFSZ", SIGXFSZ},     {"SYS", SIGSYS},   {"TRAP", SIGTRAP},
    {"SEGV", SIGSEGV}, {"BUS", SIGBUS},   {"ILL", SIGILL},       {"ABRT", SIGABRT}, {"FPE", SIGFPE},
    {"IO", SIGIO},     {"PWR", SIGPWR},   {"STKFLT", SIGSTKFLT}, {"RTMIN", 34},     {"RTMAX", 64},
};

INSTANTIATE_TEST_SUITE_P(Each, EndingSignal, testing::ValuesIn(ending_signal_cases),
                         [](const testing::TestParamInfo<signal_case>& p) { return p.param.name; });

// ---------------------------------------------------------------- Stop and continue

struct stop_case {
  const char* name;
  int number;
  const char* keys;    // typed before the stop
  const char* script;  // the same keys as a key script
  bool braille;        // the graph view shows
};

void PrintTo(const stop_case& c, std::ostream* os) { *os << c.name; }

class StopAndContinue : public testing::TestWithParam<stop_case> {};

int braille_cells_on(const emulator::session& s) {
  int count = 0;
  for (int row = 0; row < 25; ++row)
    for (int column = 0; column < 80; ++column) {
      std::uint32_t c = s.screen.cell(row, column).chars[0];
      // U+2800 is the braille pattern without dots and is not counted; U+2801 to U+28FF have at
      // least one. Only the first 25 rows and 80 columns are looked at, even in a larger terminal.
      count += c > 0x2800 && c <= 0x28FF;
    }
  return count;
}

TEST_P(StopAndContinue, GivesTheTerminalBackAndRedrawsEverything) {
  const stop_case& c = GetParam();
  expected_cursor cursor{};
  expected_screen typed = screen_after(c.script, &cursor);
  emulator::start_options start;
  // Run as a job, the program has a shell above it that reports the stop and later takes fg. Both
  // are needed for the steps below.
  start.as_job = true;
  emulator::session s({VERTOLAN_BINARY, "--graphics", "symbols"}, environment("xterm-256color", "truecolor"), 30,
                      100, "prompt$ before\r\n", start);
  s.screen.set_default_colours(THEME_FOREGROUND, THEME_BACKGROUND);
  ASSERT_TRUE(s.wait_until([&] { return s.screen.row_text(0).find("V E R T O L A N") != std::string::npos; }));
  s.type(c.keys);
  // A graph is not part of the headless text screen, so there is nothing to compare it with cell
  // by cell. More than 64 cells with braille dots are taken as the sign that it has been drawn.
  if (c.braille)
    ASSERT_TRUE(s.wait_until([&] { return braille_cells_on(s) > 64; }));
  else
    ASSERT_TRUE(s.wait_until([&] { return shows_exactly(s, typed); })) << shows_exactly(s, typed).message();
  s.settle();
  // The modes while the program is running, kept to check that the continue sets the same ones
  // again.
  termios raw = s.modes_now();

  s.signal(c.number);
  // The shell writes this word once it has seen the job stop, so from here on the terminal is as
  // the user finds it at the prompt.
  ASSERT_TRUE(s.wait_until([&] { return all_text(s, 30).find("Stopped") != std::string::npos; }))
      << all_text(s, 30);
  s.settle();
  EXPECT_FALSE(s.screen.altscreen) << "the shell's message on the program's screen";
  EXPECT_TRUE(s.screen.cursor_visible);
  EXPECT_EQ(s.screen.row_text(0).substr(0, 14), "prompt$ before");
  termios stopped = s.modes_now();
  EXPECT_EQ(stopped.c_lflag, s.modes_before.c_lflag);
  EXPECT_EQ(stopped.c_iflag, s.modes_before.c_iflag);
  EXPECT_EQ(stopped.c_oflag, s.modes_before.c_oflag);

  s.type("fg\n");
  if (c.braille) {
    // Both conditions must hold at once: the alternate screen has to be back, and the picture has
    // to be drawn on it.
    EXPECT_TRUE(s.wait_until([&] { return s.screen.altscreen && braille_cells_on(s) > 64; }));
  } else {
    EXPECT_TRUE(s.wait_until([&] { return s.screen.altscreen && shows_exactly(s, typed); }))
        << shows_exactly(s, typed).message();
  }
  s.settle();
  // The shell had the terminal in between, and its default background is light, so a cell that was
  // not painted again shows. In the graph view the whole terminal is checked, as the picture is
  // not limited to 80 x 25.
  EXPECT_TRUE(black_around_screen(s, 30, 100, c.braille));
  if (!c.braille) expect_cursor(s, cursor);
  termios again = s.modes_now();
  EXPECT_EQ(again.c_lflag, raw.c_lflag) << "raw mode again";
  EXPECT_EQ(again.c_iflag, raw.c_iflag);

  // Esc leaves the graph view and Enter leaves the field; in the menu case the Enter changes
  // nothing that matters here. The title must be back before p is typed, so that the menu reads it
  // as the command to quit.
  s.type(c.braille ? "\x1b" : "\r");  // back to the menu
  ASSERT_TRUE(s.wait_until([&] { return s.screen.row_text(0).find("V E R T O L A N") != std::string::npos; }));
  s.type("p");
  int status = s.wait_exit();
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(s.screen.altscreen);
  termios after = s.modes_now();
  EXPECT_EQ(after.c_lflag, s.modes_before.c_lflag);
}

// The three stop signals that a program can catch, spread over a field, the menu and the graph
// view. The keys and the script of a case must mean the same input, as the headless run of one is
// compared with the terminal run of the other.
const stop_case stop_cases[] = {
    {"TSTP_in_a_field", SIGTSTP, "1sin(x)\x1b[2~", "1sin(x)<Ins>", false},
    {"TTIN_in_the_menu", SIGTTIN, "", "", false},
    {"TTOU_in_the_graph_view", SIGTTOU, "1x\rN", "1x<Enter>N", true},
    {"TSTP_in_the_graph_view", SIGTSTP, "1x\rN", "1x<Enter>N", true},
};

INSTANTIATE_TEST_SUITE_P(Each, StopAndContinue, testing::ValuesIn(stop_cases),
                         [](const testing::TestParamInfo<stop_case>& p) { return p.param.name; });

// SIGSTOP cannot be caught: the shell writes over the program's screen and
// sets its own modes; the continue takes both back.
TEST(StopAndContinueUnseen, ContinueAfterSigstopRedrawsAndSetsRawModeAgain) {
  expected_screen expected = main_screen();
  emulator::start_options start;
  start.as_job = true;
  emulator::session s({VERTOLAN_BINARY}, environment("xterm-256color", "truecolor"), 25, 80, {}, start);
  ASSERT_TRUE(s.wait_until([&] { return shows_main_screen(s, expected); }));
  s.settle();
  // Has to be read before the stop, because the shell sets modes of its own as soon as it takes
  // the terminal.
  termios raw = s.modes_now();
  s.signal(SIGSTOP);
  ASSERT_TRUE(s.wait_until([&] { return all_text(s, 25).find("Stopped") != std::string::npos; }));
  s.type("fg\n");
  // The shell's message was written on the program's own screen, since SIGSTOP left no time to
  // leave it. An exact match therefore needs each overwritten cell to be drawn again.
  EXPECT_TRUE(s.wait_until([&] { return shows_exactly(s, expected); })) << shows_exactly(s, expected).message();
  s.settle();
  EXPECT_TRUE(shows_exactly(s, expected));
  EXPECT_EQ(s.modes_now().c_lflag, raw.c_lflag);
  s.type("p");
  int status = s.wait_exit();
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace

// ---------------------------------------------------------------- Character sets

namespace {

struct locale_case {
  const char* name;
  const char* lang;      // the user's LANG
  const char* encoding;  // the terminal's set, as iconv names it
  bool latin1;           // ä and ö are in the set
};

void PrintTo(const locale_case& c, std::ostream* os) { *os << c.name; }

class TerminalCharacterSet : public testing::TestWithParam<locale_case> {
 protected:
  // The program in a 100 x 30 terminal reading and writing the locale's set.
  std::unique_ptr<emulator::session> start(std::vector<std::string> arguments = {}) {
    emulator::start_options options;
    options.encoding = GetParam().encoding;
    // Callers pass only the options; the program's path goes in front of them as the first
    // argument.
    arguments.insert(arguments.begin(), VERTOLAN_BINARY);
    return std::make_unique<emulator::session>(
        arguments, std::vector<std::string>{"TERM=xterm-256color", std::string("LANG=") + GetParam().lang}, 30, 100,
        std::string_view{}, options);
  }

  // A row of the headless screen as this terminal shows it: ä and ö lose
  // their dots where the set has none.
  std::string in_set(std::string row) const {
    if (GetParam().latin1) return row;
    // Each pass replaces the first letter found and searches again from the start. It ends because
    // no replacement contains the letter searched for. A letter of two bytes becomes one byte, but
    // the row stays as many cells wide.
    for (auto [from, to] : {std::pair{"ä", "a"}, {"ö", "o"}, {"Ä", "A"}, {"Ö", "O"}})
      for (std::size_t at; (at = row.find(from)) != std::string::npos;) row.replace(at, std::string(from).size(), to);
    return row;
  }
};

TEST_P(TerminalCharacterSet, MainScreenInTheSetEightyCellsWideCellForCell) {
  const locale_case& c = GetParam();
  expected_screen expected = main_screen();
  auto s = start();
  // This row is compared without in_set, so the wait holds in the ASCII case only as long as the
  // first row has no ä or ö.
  ASSERT_TRUE(s->wait_until([&] { return s->screen.row_text(0, 0, 80) == expected.rows[0]; }));
  s->settle();
  for (int row = 0; row < 25; ++row) {
    EXPECT_EQ(s->screen.row_text(row, 0, 80), in_set(expected.rows[static_cast<std::size_t>(row)])) << "row " << row + 1;
    EXPECT_EQ(s->screen.row_text(row, 80, 100), std::string(20, ' ')) << "row " << row + 1 << " runs over the edge";
  }
  // A few cells byte for byte: the texts with ä and ö in the set's own bytes.
  const char* bytes_latin1[] = {"Piirr\xe4 jopa seitsem\xe4n", "yt\xe4 kuvaajat", "yht\xe4l\xf6\xe4"};
  // The same three texts without their dots. ISO-8859-15 has ä and ö at the same bytes as
  // ISO-8859-1, E4 and F6, so the list above serves both.
  const char* bytes_ascii[] = {"Piirra jopa seitseman", "yta kuvaajat", "yhtaloa"};
  for (const char* text : c.latin1 ? bytes_latin1 : bytes_ascii)
    EXPECT_NE(s->output.find(text), std::string::npos) << text;
  // C3 is the first byte of ä and ö in UTF-8, so it would appear if the texts were sent in that
  // form.
  EXPECT_EQ(s->output.find("\xc3"), std::string::npos) << "UTF-8 sent to a terminal that does not read it";
  if (!c.latin1) {
    for (char b : s->output) ASSERT_LT(static_cast<unsigned char>(b), 0x80) << "a byte beyond ASCII";
  }
}

TEST_P(TerminalCharacterSet, TypedBytesAreReadInTheSet) {
  const locale_case& c = GetParam();
  auto s = start();
  ASSERT_TRUE(s->wait_until([&] { return s->screen.row_text(0).find("V E R T O L A N") != std::string::npos; }));
  s->type("1");
  // The plus sign also ends the escape before it: a b straight after \xf6 would be read as one
  // more hexadecimal digit.
  s->type("\xe4\xf6+b");  // ä ö in Latin-1, nothing in ASCII
  std::string want = c.latin1 ? "1) äö+b" : "1) +b";
  EXPECT_TRUE(s->wait_until([&] { return s->screen.row_text(5).find(want) != std::string::npos; }))
      << s->screen.row_text(5);
  s->type("\x1b\r");
  s->type("p");
  int status = s->wait_exit();
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_P(TerminalCharacterSet, GraphIsPlainCharactersWhereTheSetHasNoBraille) {
  auto s = start({"--graphics", "symbols"});
  ASSERT_TRUE(s->wait_until([&] { return s->screen.row_text(0).find("V E R T O L A N") != std::string::npos; }));
  s->type("1x\rN");
  ASSERT_TRUE(s->wait_until([&] { return s->screen.row_text(0).find("V E R T O L A N") == std::string::npos; }));
  // The title goes before the picture is complete, so the output is left to settle before the
  // cells are counted.
  s->settle();
  // Lines are #, the grid's dots . in light grey, the labels their digits:
  // the white curve of slot 1 is told from the grid.
  int lines = 0, white_lines = 0, dots = 0;
  for (int row = 0; row < 30; ++row)
    for (int column = 0; column < 100; ++column) {
      std::uint32_t ch = s->screen.cell(row, column).chars[0];
      // Digits and the minus sign make up the labels on the axes. Together with the line, dot and
      // blank characters tested next they are the only ones allowed in the whole terminal.
      bool label = (ch >= '0' && ch <= '9') || ch == '-';
      ASSERT_TRUE(ch == 0 || ch == ' ' || ch == '#' || ch == '.' || ch == ':' || label)
          << "cell " << row << ", " << column << " is U+" << std::hex << ch;
      long entry = s->screen.colour(row, column, false, true);  // of the 256-colour palette: TERM says 256
      // The entries for PC colours 7 and 15 in the 256-colour table above, in the form colour()
      // reports them: 248 becomes -249 and 231 becomes -232.
      constexpr long light_grey = -1 - 248, white = -1 - 231;
      if (ch == '.' || ch == ':') {
        ++dots;
        EXPECT_EQ(entry, light_grey) << "a grid dot at " << row << ", " << column;
      }
      lines += ch == '#';
      white_lines += ch == '#' && entry == white;
    }
  EXPECT_GT(lines, 100) << "the axes and the curve";
  EXPECT_GT(white_lines, 20) << "the curve of slot 1";
  EXPECT_GT(dots, 50) << "the grid";
  // The labels in reading order, row by row: 6 down to 1 on the upright axis, then -8 to 8 in
  // steps of 2 along the level one, then -1 to -6 below it. Zero has no label.
  EXPECT_EQ(emulator::numbers_shown(s->screen, 30, 100),
            (std::vector<std::string>{"6", "5", "4", "3", "2", "1", "-8", "-6", "-4", "-2", "2", "4", "6", "8", "-1",
                                      "-2", "-3", "-4", "-5", "-6"}));
  // These two bytes begin the UTF-8 form of the patterns U+2800 to U+283F.
  EXPECT_EQ(s->output.find("\xe2\xa0"), std::string::npos) << "braille sent";
}

// ANSI_X3.4-1968 is the name glibc gives the character set of the C locale, which is plain ASCII.
// It is the case in which ä and ö cannot be sent or typed.
const locale_case locale_cases[] = {
    {"Latin1", "fi_FI.ISO-8859-1", "ISO-8859-1", true},
    {"Latin9", "fi_FI.ISO-8859-15@euro", "ISO-8859-15", true},
    {"Ascii", "C", "ANSI_X3.4-1968", false},
};

INSTANTIATE_TEST_SUITE_P(Locales, TerminalCharacterSet, testing::ValuesIn(locale_cases),
                         [](const testing::TestParamInfo<locale_case>& p) { return p.param.name; });

}  // namespace
