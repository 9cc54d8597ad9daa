// Key decoding: byte sequences of xterm, tmux, screen, rxvt, kitty and the
// Linux console against the PC's bioskey values, and the Esc timing.
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Feeds terminal bytes to a key_decoder and compares the keys with PC values, whose high byte is
// the scan code and low byte the character: a is 0x1E61. feed takes the bytes and the milliseconds
// of silence before them, and appends finished keys to the caller's vector. Bytes that could still
// begin a longer sequence are held until more arrive or the wait runs out, so a test that wants
// the last key feeds an empty string with ESC_WAIT_MS. Replies to queries yield no keys; they
// collect in answers(), hence a new decoder for each case.
struct SequenceCase {
  const char* name;
  std::string bytes;
  std::vector<int> keys;
};

std::ostream& operator<<(std::ostream& out, const SequenceCase& c) { return out << c.name; }

// Fed in one piece, then once more a byte at a time with no pause: a key
// must not depend on how the terminal's bytes are split across reads.
std::vector<int> decode_whole(const std::string& bytes) {
  platform::key_decoder decoder;
  std::vector<int> keys;
  decoder.feed(bytes, 0, keys);
  // An empty feed only lets time pass. Without it a trailing Esc, as in LoneEscAtEnd, would stay
  // held and its key would be missing.
  decoder.feed("", platform::ESC_WAIT_MS, keys);
  return keys;
}

std::vector<int> decode_bytewise(const std::string& bytes) {
  platform::key_decoder decoder;
  std::vector<int> keys;
  // Each byte gets its own read, 1 ms after the one before and well within the wait, so partial
  // sequences and partial UTF-8 have to survive from one call to the next.
  for (char b : bytes) decoder.feed(std::string(1, b), 1, keys);
  decoder.feed("", platform::ESC_WAIT_MS, keys);
  return keys;
}

class KeySequences : public testing::TestWithParam<SequenceCase> {};

TEST_P(KeySequences, DecodeToPcKeys) {
  const SequenceCase& c = GetParam();
  EXPECT_EQ(decode_whole(c.bytes), c.keys);
  EXPECT_EQ(decode_bytewise(c.bytes), c.keys);
}

// The modifier parameter is 1 plus a bit set of Shift 1, Alt 2 and Ctrl 4: 5 is Ctrl, 6 is Ctrl
// and Shift. On cursor and function keys Shift is dropped, Ctrl has codes of its own for Left and
// Right and otherwise gives no key, and Alt gives none. In the 27;5;97~ form the last number is
// the character, so Ctrl with 97 becomes 0x1E01. The paste markers vanish while the x between them
// is still a key.
const SequenceCase xterm_cases[] = {
    {"Left", "\x1b[D", {0x4B00}},
    {"Right", "\x1b[C", {0x4D00}},
    {"Up", "\x1b[A", {0x4800}},
    {"Down", "\x1b[B", {0x5000}},
    {"AppLeft", "\x1bOD", {0x4B00}},
    {"AppRight", "\x1bOC", {0x4D00}},
    {"AppUp", "\x1bOA", {0x4800}},
    {"AppDown", "\x1bOB", {0x5000}},
    {"Home", "\x1b[H", {0x4700}},
    {"End", "\x1b[F", {0x4F00}},
    {"AppHome", "\x1bOH", {0x4700}},
    {"AppEnd", "\x1bOF", {0x4F00}},
    {"CtrlLeft", "\x1b[1;5D", {0x7300}},
    {"CtrlRight", "\x1b[1;5C", {0x7400}},
    {"CtrlShiftLeft", "\x1b[1;6D", {0x7300}},
    {"OldCtrlLeft", "\x1b[5D", {0x7300}},
    {"OldCtrlRight", "\x1b[5C", {0x7400}},
    {"ShiftLeft", "\x1b[1;2D", {0x4B00}},
    {"ShiftHome", "\x1b[1;2H", {0x4700}},
    {"AltLeftIgnored", "\x1b[1;3D", {}},
    {"CtrlHomeIgnored", "\x1b[1;5H", {}},
    {"CtrlUpIgnored", "\x1b[1;5A", {}},
    {"Insert", "\x1b[2~", {0x5200}},
    {"Delete", "\x1b[3~", {0x5300}},
    {"ShiftDelete", "\x1b[3;2~", {0x5300}},
    {"CtrlDeleteIgnored", "\x1b[3;5~", {}},
    {"PgUp", "\x1b[5~", {0x4900}},
    {"PgDn", "\x1b[6~", {0x5100}},
    {"F1toF4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {0x3B00, 0x3C00, 0x3D00, 0x3E00}},
    {"F5toF8", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~", {0x3F00, 0x4000, 0x4100, 0x4200}},
    {"F9toF12", "\x1b[20~\x1b[21~\x1b[23~\x1b[24~", {0x4300, 0x4400, 0x8500, 0x8600}},
    {"ShiftF1", "\x1b[1;2P", {0x3B00}},
    {"ShiftF4", "\x1b[1;2S", {0x3E00}},
    {"CtrlF1Ignored", "\x1b[1;5P", {}},
    {"ShiftF5", "\x1b[15;2~", {0x3F00}},
    {"BackTab", "\x1b[Z", {0x0F00}},
    {"ModifyOtherKeysCtrlA", "\x1b[27;5;97~", {0x1E01}},
    {"ModifyOtherKeysShiftA", "\x1b[27;2;97~", {0x1E41}},
    {"ModifyOtherKeysAltIgnored", "\x1b[27;3;97~", {}},
    {"DeviceAttributesAnswer", "\x1b[?64;1;2;4;6;9;15;18;21;22c", {}},
    {"SecondaryAttributesAnswer", "\x1b[>41;379;0c", {}},
    {"CursorPositionReport", "\x1b[12;40R", {}},
    {"FocusInIgnored", "\x1b[I", {}},
    {"BracketedPasteMarkersIgnored", "\x1b[200~x\x1b[201~", {0x2D78}},
};

const SequenceCase tmux_cases[] = {
    {"Home", "\x1b[1~", {0x4700}},
    {"End", "\x1b[4~", {0x4F00}},
    {"CtrlLeft", "\x1b[1;5D", {0x7300}},
    {"CtrlRight", "\x1b[1;5C", {0x7400}},
    {"F1", "\x1bOP", {0x3B00}},
    {"F5", "\x1b[15~", {0x3F00}},
    {"ShiftHome", "\x1b[1;2H", {0x4700}},
    {"DeviceAttributesAnswer", "\x1b[?1;2c", {}},
};

const SequenceCase screen_cases[] = {
    {"Home", "\x1b[1~", {0x4700}},
    {"End", "\x1b[4~", {0x4F00}},
    {"AppUp", "\x1bOA", {0x4800}},
    {"CtrlLeft", "\x1b[1;5D", {0x7300}},
    {"CtrlRight", "\x1b[1;5C", {0x7400}},
    {"F10", "\x1b[21~", {0x4400}},
};

// Here the final byte carries the modifier: $ is Shift, ^ is Ctrl and @ is both, while lower-case
// arrow letters mean Ctrl after ESC O and Shift after ESC [. By the general rule for such
// sequences $ would be an intermediate byte with a final still to come, so ShiftHomeThenLetter
// pins down that it ends the key and leaves the x alone. A doubled ESC makes two keys: Esc, then
// the arrow or Home.
const SequenceCase rxvt_cases[] = {
    {"Home", "\x1b[7~", {0x4700}},
    {"End", "\x1b[8~", {0x4F00}},
    {"CtrlLeft", "\x1bOd", {0x7300}},
    {"CtrlRight", "\x1bOc", {0x7400}},
    {"CtrlUpIgnored", "\x1bOa", {}},
    {"F1toF4", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {0x3B00, 0x3C00, 0x3D00, 0x3E00}},
    {"ShiftLeft", "\x1b[d", {0x4B00}},
    {"ShiftRight", "\x1b[c", {0x4D00}},
    {"ShiftHome", "\x1b[7$", {0x4700}},
    {"ShiftDelete", "\x1b[3$", {0x5300}},
    {"CtrlHomeIgnored", "\x1b[7^", {}},
    {"CtrlShiftDeleteIgnored", "\x1b[3@", {}},
    {"EscThenLeftForAltLeft", "\x1b\x1b[D", {0x011B, 0x4B00}},
    {"EscThenHomeForAltHome", "\x1b\x1b[7~", {0x011B, 0x4700}},
    {"ShiftHomeThenLetter", "\x1b[7$x", {0x4700, 0x2D78}},
};

const SequenceCase kitty_cases[] = {
    {"CtrlLeft", "\x1b[1;5D", {0x7300}},
    {"CtrlRight", "\x1b[1;5C", {0x7400}},
    {"Home", "\x1b[H", {0x4700}},
    {"F1", "\x1bOP", {0x3B00}},
    {"F12", "\x1b[24~", {0x8600}},
    {"GraphicsAnswerNoKey", "\x1b_Gi=31;OK\x1b\\", {}},
    {"GraphicsErrorNoKey", "\x1b_Gi=1;ENOENT:no such image\x1b\\a", {0x1E61}},
    {"CsiUCtrlA", "\x1b[97;5u", {0x1E01}},
    {"CsiUShiftA", "\x1b[97;2u", {0x1E41}},
    {"CsiUCapsLockA", "\x1b[97;65u", {0x1E61}},
    {"CsiUEnter", "\x1b[13u", {0x1C0D}},
    {"CsiUEsc", "\x1b[27u", {0x011B}},
    {"CsiUBackspace", "\x1b[127u", {0x0E08}},
    {"CsiUAltIgnored", "\x1b[97;3u", {}},
    {"CsiUAUmlaut", "\x1b[228u", {0x2884}},
};

// A second [ announces one more byte that belongs to the sequence. It is taken even when no key is
// known for it, so [[Z gives nothing and the q after it is an ordinary key.
const SequenceCase linux_cases[] = {
    {"F1toF5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {0x3B00, 0x3C00, 0x3D00, 0x3E00, 0x3F00}},
    {"F6", "\x1b[17~", {0x4000}},
    {"F11F12", "\x1b[23~\x1b[24~", {0x8500, 0x8600}},
    {"Home", "\x1b[1~", {0x4700}},
    {"End", "\x1b[4~", {0x4F00}},
    {"Insert", "\x1b[2~", {0x5200}},
    {"Delete", "\x1b[3~", {0x5300}},
    {"PlainLeftForCtrlLeft", "\x1b[D", {0x4B00}},
    {"Backspace", "\x7f", {0x0E08}},
    {"DeviceAttributesAnswer", "\x1b[?6c", {}},
    {"UnknownBracketKeyDropped", "\x1b[[Zq", {0x1071}},
};

// A character needs a code page 437 form to become a key; alpha has one and comes out with scan
// code 0, while the euro sign and the emoji are dropped. Literals are split before b and c because
// a hex escape would take those letters as further digits. NulDropped gives its length since a C
// string would end at the zero byte.
const SequenceCase character_cases[] = {
    {"Letters", "aA", {0x1E61, 0x1E41}},
    {"DigitSpaceBracket", "1 (", {0x0231, 0x3920, 0x0A28}},
    {"FinnishLetters", "\xc3\xa4\xc3\xb6\xc3\x84\xc3\x96", {0x2884, 0x2794, 0x288E, 0x2799}},
    {"SwedishA", "\xc3\xa5\xc3\x85", {0x1A86, 0x1A8F}},
    {"GreekAlphaHasCp437Form", "\xce\xb1", {0x00E0}},
    {"EuroHasNoCp437Form", "\xe2\x82\xac" "b", {0x3062}},
    {"EmojiDropped", "\xf0\x9f\x98\x80" "c", {0x2E63}},
    {"EnterCr", "\r", {0x1C0D}},
    {"EnterLf", "\n", {0x1C0D}},
    {"Tab", "\t", {0x0F09}},
    {"BackspaceDel", "\x7f", {0x0E08}},
    {"BackspaceCtrlH", "\x08", {0x0E08}},
    {"CtrlC", "\x03", {0x2E03}},
    {"CtrlZ", "\x1a", {0x2C1A}},
    {"CtrlBackslash", "\x1c", {0x2B1C}},
    {"CtrlA", "\x01", {0x1E01}},
    {"NulDropped", std::string("\0x", 2), {0x2D78}},
    {"MixedWithSequences", "a\x1b[Db", {0x1E61, 0x4B00, 0x3062}},
    {"LoneEscAtEnd", "\x1b", {0x011B}},
    {"TwoEscs", "\x1b\x1b", {0x011B, 0x011B}},
};

// Broken UTF-8 is dropped without taking the valid byte after it. Escape sequences go two ways: a
// complete one that means nothing is swallowed, but one broken by a control byte or left
// unfinished is given back as Esc and the keys of its bytes, so ESC [ 1 ; and Enter make five
// keys. Eighty digits must not turn into typed ones either. For keypad bytes after ESC O, taking
// away 0x40 leaves the character: k is 0x6B and gives 0x2B, the plus sign.
const SequenceCase invalid_cases[] = {
    {"LeadWithoutContinuation", "\xc3" "a", {0x1E61}},
    {"StrayContinuation", "\x80" "a", {0x1E61}},
    {"ImpossibleByte", "\xff" "a", {0x1E61}},
    {"Overlong", "\xc0\xaf" "a", {0x1E61}},
    {"OverlongThreeBytes", "\xe0\x80\xaf" "a", {0x1E61}},
    {"Surrogate", "\xed\xa0\x80" "a", {0x1E61}},
    {"BeyondUnicode", "\xf4\x90\x80\x80" "a", {0x1E61}},
    {"CutShortThenLetter", "\xe2\x82" "x", {0x2D78}},
    {"CutShortAtEnd", "\xe2\x82", {}},
    {"UnknownTilde", "\x1b[99~a", {0x1E61}},
    {"UnknownFinal", "\x1b[1;5Ya", {0x1E61}},
    {"PrivateModeNoKey", "\x1b[?1049h", {}},
    {"IntermediateNoKey", "\x1b[2 qz", {0x2C7A}},
    {"BrokenByControlByteIsEscThenKeys", "\x1b[1;\ra", {0x011B, 0x1A5B, 0x0231, 0x273B, 0x1C0D, 0x1E61}},
    {"UnfinishedSequenceIsEscThenKeys", "\x1b[1;5", {0x011B, 0x1A5B, 0x0231, 0x273B, 0x0635}},
    {"OverlongParameters", "\x1b[" + std::string(80, '1') + "~a", {0x1E61}},
    {"KeypadInAppMode", "\x1bOM\x1bOp\x1bOk", {0x1C0D, 0x0B30, 0x0D2B}},
};

// An Esc followed at once by bytes that begin no known sequence: the Esc
// key, then exactly the keys those bytes make alone, however the bytes are
// split across reads (tmux and screen send an Esc with the next key).
struct EscCase {
  const char* name;
  std::string after;  // the bytes that follow the Esc
};

std::ostream& operator<<(std::ostream& out, const EscCase& c) { return out << c.name; }

class EscThen : public testing::TestWithParam<EscCase> {};

TEST_P(EscThen, IsEscThenTheKeysOfWhatFollows) {
  const EscCase& c = GetParam();
  std::vector<int> keys = {0x011B};
  // The expectation comes from the decoder itself, so this test proves only that a leading Esc
  // adds its own key and changes nothing after it; the tables above pin the actual values.
  std::vector<int> rest = decode_whole(c.after);
  keys.insert(keys.end(), rest.begin(), rest.end());
  std::string bytes = "\x1b" + c.after;
  EXPECT_EQ(decode_whole(bytes), keys) << "in one read";
  EXPECT_EQ(decode_bytewise(bytes), keys) << "a byte a read";
  platform::key_decoder decoder;  // the Esc, then the rest just within the wait
  std::vector<int> split;
  decoder.feed("\x1b", 0, split);
  // One millisecond less than the wait, so these bytes could still join the Esc. The empty feed
  // after it releases what may be held, such as a lone [.
  decoder.feed(c.after, platform::ESC_WAIT_MS - 1, split);
  decoder.feed("", platform::ESC_WAIT_MS, split);
  EXPECT_EQ(split, keys) << "split after the Esc";
}

// [, O, P and _ can each open a longer sequence after ESC, so these rows check that the decoder
// gives the Esc and the character back when nothing fitting follows.
const EscCase esc_cases[] = {
    {"Letter", "x"},
    {"CapitalP", "P"},
    {"Digit", "5"},
    {"Space", " "},
    {"Enter", "\r"},
    {"EnterLf", "\n"},
    {"Tab", "\t"},
    {"Backspace", "\x7f"},
    {"CtrlC", "\x03"},
    {"Esc", "\x1b"},
    {"ThreeEscs", "\x1b\x1b"},
    {"Umlaut", "\xc3\xa4"},
    {"InvalidByte", "\xff" "a"},
    {"Punctuation", "*"},
    {"OpenBracketAlone", "["},
    {"SS3StartAlone", "O"},
    {"UnderscoreThenLetter", "_x"},
    {"PThenLetter", "Px"},
    {"ArrowKey", "\x1b[D"},
    {"CtrlLeft", "\x1b[1;5D"},
    {"Letters", "abc"},
};

INSTANTIATE_TEST_SUITE_P(Bytes, EscThen, testing::ValuesIn(esc_cases),
                         [](const testing::TestParamInfo<EscCase>& p) { return std::string(p.param.name); });

TEST(EscThenKnown, KnownSequencesStayOneKeyAndEscBeforeThemIsItsOwnKey) {
  const SequenceCase cases[] = {
      {"Esc Enter", "\x1b\r", {0x011B, 0x1C0D}},
      {"Esc x", "\x1bx", {0x011B, 0x2D78}},
      {"Esc Esc", "\x1b\x1b", {0x011B, 0x011B}},
      {"arrow", "\x1b[A", {0x4800}},
      {"application arrow", "\x1bOB", {0x5000}},
      {"Ctrl-Right", "\x1b[1;5C", {0x7400}},
      {"Esc then Home", "\x1b\x1b[1~", {0x011B, 0x4700}},
      {"Esc [ then Enter", "\x1b[\r", {0x011B, 0x1A5B, 0x1C0D}},
  };
  for (const SequenceCase& c : cases) {
    EXPECT_EQ(decode_whole(c.bytes), c.keys) << c.name;
    EXPECT_EQ(decode_bytewise(c.bytes), c.keys) << c.name;
  }
}

std::string case_name(const testing::TestParamInfo<SequenceCase>& info) {
  std::string name;
  // Strips what gtest does not accept in a test name. Names in one table must still differ after
  // this, because duplicates are refused.
  for (const char* p = info.param.name; *p != '\0'; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
  return name;
}

INSTANTIATE_TEST_SUITE_P(Xterm, KeySequences, testing::ValuesIn(xterm_cases), case_name);
INSTANTIATE_TEST_SUITE_P(Tmux, KeySequences, testing::ValuesIn(tmux_cases), case_name);
INSTANTIATE_TEST_SUITE_P(Screen, KeySequences, testing::ValuesIn(screen_cases), case_name);
INSTANTIATE_TEST_SUITE_P(Rxvt, KeySequences, testing::ValuesIn(rxvt_cases), case_name);
INSTANTIATE_TEST_SUITE_P(Kitty, KeySequences, testing::ValuesIn(kitty_cases), case_name);
INSTANTIATE_TEST_SUITE_P(LinuxConsole, KeySequences, testing::ValuesIn(linux_cases), case_name);
INSTANTIATE_TEST_SUITE_P(Characters, KeySequences, testing::ValuesIn(character_cases), case_name);
INSTANTIATE_TEST_SUITE_P(Invalid, KeySequences, testing::ValuesIn(invalid_cases), case_name);

// One feed of the decoder: bytes arriving after a pause, and the keys that
// must be complete after it.
struct Feed {
  std::string bytes;
  int pause_ms;
  std::vector<int> keys;
};

struct TimingCase {
  const char* name;
  std::vector<Feed> feeds;
};

TEST(KeyDecoderTiming, EscIsToldApartByTheSilenceAfterIt) {
  // The pause counts before its bytes are read: with [D arriving ESC_WAIT_MS + 10 after the Esc,
  // the Esc is released first, and [ and D are typed characters. Arriving bytes restart the wait,
  // so three pauses of 99 ms still make one Ctrl-Left, whereas empty feeds let it run on. The
  // literal 90 and 99 need an ESC_WAIT_MS of at least 100. When time runs out, an unfinished key
  // sequence is replayed as keys, but the start of a terminal's reply, such as ESC [ ? or ESC P 1
  // $ r, is dropped.
  const TimingCase cases[] = {
      {"lone Esc after the wait",
       {{"\x1b", 0, {}}, {"", platform::ESC_WAIT_MS - 1, {}}, {"", 1, {0x011B}}}},
      {"Esc, then the rest of a sequence 90 ms later: one key", {{"\x1b", 0, {}}, {"[D", 90, {0x4B00}}}},
      {"a byte every 50 ms: one key each",
       {{"\x1b", 0, {}}, {"[", 50, {}}, {"1", 50, {}}, {";", 50, {}}, {"5", 50, {}}, {"C", 50, {0x7400}},
        {"\x1b", 50, {}}, {"[", 50, {}}, {"3", 50, {}}, {"~", 50, {0x5300}}}},
      {"a sequence in three reads, each pause within the wait",
       {{"\x1b", 0, {}}, {"[1", 99, {}}, {";5", 99, {}}, {"D", 99, {0x7300}}}},
      {"sequence within the wait", {{"\x1b", 0, {}}, {"[D", 20, {0x4B00}}}},
      {"Esc, then characters after the wait",
       {{"\x1b", 0, {}}, {"[D", platform::ESC_WAIT_MS + 10, {0x011B, 0x1A5B, 0x2044}}}},
      {"sequence split across reads", {{"\x1b[1;", 0, {}}, {"5D", 5, {0x7300}}}},
      {"UTF-8 split across reads", {{"\xc3", 0, {}}, {"\xa4", 5, {0x2884}}}},
      {"pauses add up",
       {{"\x1b", 0, {}}, {"", platform::ESC_WAIT_MS / 2, {}}, {"", platform::ESC_WAIT_MS / 2, {0x011B}}}},
      {"unfinished sequence: Esc, then its bytes as keys",
       {{"\x1b[1;5", 0, {}}, {"", platform::ESC_WAIT_MS, {0x011B, 0x1A5B, 0x0231, 0x273B, 0x0635}}}},
      {"Esc Esc then a sequence: Esc, then the sequence's key",
       {{"\x1b\x1b", 0, {0x011B}}, {"[C", 5, {0x4D00}}}},
      {"Esc and P at once: Esc, then P after the wait",
       {{"\x1bP", 0, {}}, {"", platform::ESC_WAIT_MS, {0x011B, 0x1950}}}},
      {"cursor style answer cut short: dropped, never Esc and P",
       {{"\x1bP1$r2", 0, {}}, {"", platform::ESC_WAIT_MS, {}}, {"a", 0, {0x1E61}}}},
      {"device attributes answer cut short: dropped",
       {{"\x1b[?1;", 0, {}}, {"", platform::ESC_WAIT_MS, {}}, {"a", 0, {0x1E61}}}},
      {"kitty answer cut short: dropped", {{"\x1b_Gi=1;O", 0, {}}, {"", platform::ESC_WAIT_MS, {}}}},
  };
  for (const TimingCase& c : cases) {
    platform::key_decoder decoder;
    for (const Feed& f : c.feeds) {
      // Starts empty for each feed, so a key that comes one feed early or late fails at that step.
      std::vector<int> keys;
      decoder.feed(f.bytes, f.pause_ms, keys);
      EXPECT_EQ(keys, f.keys) << c.name << ", after '" << f.bytes << "' +" << f.pause_ms << " ms";
    }
  }
}

TEST(KeyDecoderTiming, TellsHowLongHeldBytesMayWait) {
  platform::key_decoder decoder;
  std::vector<int> keys;
  EXPECT_EQ(decoder.ms_until_timeout(), -1);
  decoder.feed("\x1b", 0, keys);
  EXPECT_EQ(decoder.ms_until_timeout(), platform::ESC_WAIT_MS);
  decoder.feed("", 10, keys);
  EXPECT_EQ(decoder.ms_until_timeout(), platform::ESC_WAIT_MS - 10);
  decoder.feed("[1", 5, keys);
  // New bytes start the full wait again, though 15 ms have passed since the Esc.
  EXPECT_EQ(decoder.ms_until_timeout(), platform::ESC_WAIT_MS);
  decoder.feed("~", 5, keys);
  EXPECT_EQ(decoder.ms_until_timeout(), -1);
  EXPECT_EQ(keys, std::vector<int>{0x4700});
}

TEST(KeyDecoderAnswers, DeviceAttributesTellWhetherSixelIsOffered) {
  struct AnswerCase {
    std::string bytes;
    bool answered, sixel;
  };
  // Sixel is parameter 4 anywhere in the list after ESC [ ?, compared as a whole number. The >
  // form contains a 4 as well but answers another question, so neither flag may be set.
  const AnswerCase cases[] = {
      {"\x1b[?64;1;2;4;6;9;15;18;21;22c", true, true},  // xterm -ti vt340
      {"\x1b[?62;4c", true, true},                      // foot, mlterm
      {"\x1b[?1;2c", true, false},                      // tmux, libvterm
      {"\x1b[?6c", true, false},                        // Linux console
      {"\x1b[?62;14;22c", true, false},                 // parameter 14 is not 4
      {"\x1b[>1;4;0c", false, false},                   // secondary attributes
      {"\x1b[4~", false, false},                        // the End key
  };
  for (const AnswerCase& c : cases) {
    platform::key_decoder decoder;
    std::vector<int> keys;
    decoder.feed(c.bytes, 0, keys);
    EXPECT_EQ(decoder.answers().device_attributes, c.answered) << c.bytes.substr(1);
    EXPECT_EQ(decoder.answers().sixel, c.sixel) << c.bytes.substr(1);
  }
}

TEST(KeyDecoderAnswers, WindowReportsGiveThePixelSizesAndAreNoKeys) {
  struct ReportCase {
    std::string bytes;
    // Widths come first here, though the reports give height first: 4;524;604 means 524 high and
    // 604 wide.
    int text_width, text_height, cell_width, cell_height, rows = 0, columns = 0;
  };
  // A report with a missing or oversized number is discarded as a whole: 6;70000;10 leaves the
  // width at 0 too, although 10 alone would be accepted.
  const ReportCase cases[] = {
      {"\x1b[4;524;604t", 604, 524, 0, 0},                  // xterm, CSI 14 t
      {"\x1b[6;13;6t", 0, 0, 6, 13},                        // xterm, CSI 16 t
      {"\x1b[4;800;1000t\x1b[6;20;10t", 1000, 800, 10, 20},  // both, as asked
      {"\x1b[4;0;0t", 0, 0, 0, 0},                          // a terminal that will not tell
      {"\x1b[4;524t", 0, 0, 0, 0},                          // cut short
      {"\x1b[8;25;80t", 0, 0, 0, 0, 25, 80},                // CSI 18 t: the size in cells
      {"\x1b[8;24t", 0, 0, 0, 0, 0, 0},                     // cut short
      {"\x1b[?4;524;604t", 0, 0, 0, 0},                     // a private form
      {"\x1b[6;70000;10t", 0, 0, 0, 0},                      // beyond any window size
  };
  for (const ReportCase& c : cases) {
    platform::key_decoder decoder;
    std::vector<int> keys;
    // The added a shows that the report was taken to its last byte and no further: a shorter
    // reading would type the rest, a longer one would swallow the a.
    decoder.feed(c.bytes + "a", 0, keys);
    EXPECT_EQ(keys, std::vector<int>{0x1E61}) << c.bytes.substr(1) << ": only the a is a key";
    const platform::terminal_answers& a = decoder.answers();
    EXPECT_EQ(a.text_area_width, c.text_width) << c.bytes.substr(1);
    EXPECT_EQ(a.text_area_height, c.text_height) << c.bytes.substr(1);
    EXPECT_EQ(a.cell_width, c.cell_width) << c.bytes.substr(1);
    EXPECT_EQ(a.cell_height, c.cell_height) << c.bytes.substr(1);
    EXPECT_EQ(a.text_rows, c.rows) << c.bytes.substr(1);
    EXPECT_EQ(a.text_columns, c.columns) << c.bytes.substr(1);
  }
}

TEST(KeyDecoderAnswers, GraphicsGeometryGivesTheLargestSixelImage) {
  struct GeometryCase {
    std::string bytes;
    int width, height;
  };
  // The numbers are the item, the status, the width and the height. Item 2 with status 0 is the
  // only combination here that may set the maximum, and both sizes must be there.
  const GeometryCase cases[] = {
      {"\x1b[?2;0;1000;780S", 1000, 780},    // xterm -ti vt340, 200 x 60 cells of 6 x 13
      {"\x1b[?2;0;1804;1144S", 1804, 1144},
      {"\x1b[?2;3;0;0S", 0, 0},              // failure: no answer
      {"\x1b[?2;0;1000S", 0, 0},             // cut short
      {"\x1b[?1;0;256S", 0, 0},              // the colour registers, not the geometry
  };
  for (const GeometryCase& c : cases) {
    platform::key_decoder decoder;
    std::vector<int> keys;
    decoder.feed(c.bytes + "a", 0, keys);
    EXPECT_EQ(keys, std::vector<int>{0x1E61}) << c.bytes.substr(1) << ": only the a is a key";
    EXPECT_EQ(decoder.answers().graphics_max_width, c.width) << c.bytes.substr(1);
    EXPECT_EQ(decoder.answers().graphics_max_height, c.height) << c.bytes.substr(1);
  }
}

TEST(KeyDecoderAnswers, KittyQueryAnsweredOkMeansKittyGraphics) {
  struct KittyCase {
    std::string bytes;
    bool kitty;
  };
  // The id must be exactly 31 and the text OK. 310 guards against comparing just the start of the
  // number, and p=1 shows that a further key after the id does no harm.
  const KittyCase cases[] = {
      {"\x1b_Gi=31;OK\x1b\\", true},                    // kitty, Ghostty, through tmux
      {"\x1b_Gi=31,p=1;OK\x1b\\", true},
      {"\x1b_Gi=31;ENOENT:no such image\x1b\\", false},  // the protocol, but not this
      {"\x1b_Gi=1;OK\x1b\\", false},                     // an answer to another image
      {"\x1b_Gi=310;OK\x1b\\", false},
  };
  for (const KittyCase& c : cases) {
    platform::key_decoder decoder;
    std::vector<int> keys;
    decoder.feed(c.bytes + "a", 0, keys);
    EXPECT_EQ(keys, std::vector<int>{0x1E61}) << c.bytes.substr(1) << ": only the a is a key";
    EXPECT_EQ(decoder.answers().kitty_graphics, c.kitty) << c.bytes.substr(1);
  }
}

TEST(KeyDecoderAnswers, DeviceAttributesAnswersAreCounted) {
  platform::key_decoder decoder;
  std::vector<int> keys;
  // One complete answer, a window report and the start of a second answer: the count stays at 1
  // until the final c arrives in the next feed.
  decoder.feed("\x1b[?1;2c\x1b[4;1;1t\x1b[?1;2", 0, keys);
  EXPECT_EQ(decoder.answers().device_attributes_count, 1);
  decoder.feed("c", 0, keys);
  EXPECT_EQ(decoder.answers().device_attributes_count, 2);
  EXPECT_TRUE(keys.empty());
}

}  // namespace

namespace {

TEST(KeyDecoderAnswers, CursorStyleAnswerIsRecordedAndIsNoKey) {
  struct StyleCase {
    std::string bytes;
    bool answered;
    int style;
  };
  const StyleCase cases[] = {
      {"\x1bP1$r6 q\x1b\\", true, 6},   // xterm: a steady bar
      {"\x1bP1$r2 q\x1b\\", true, 2},   // a steady block
      {"\x1bP1$r q\x1b\\", true, -1},   // no number: no style to give back
      {"\x1bP0$r\x1b\\", true, -1},     // the terminal does not know the request
      {"\x1bP1$r0 q\x07", true, 0},     // ended by BEL
      {"\x1bP1$r1;2m\x1b\\", true, -1}, // the answer to another request
  };
  for (const StyleCase& c : cases) {
    platform::key_decoder decoder;
    std::vector<int> keys;
    decoder.feed(c.bytes + "a", 0, keys);
    EXPECT_EQ(keys, std::vector<int>{0x1E61}) << c.bytes.substr(1) << ": only the a is a key";
    EXPECT_EQ(decoder.answers().cursor_style_answered, c.answered) << c.bytes.substr(1);
    EXPECT_EQ(decoder.answers().cursor_style, c.style) << c.bytes.substr(1);
  }
}

}  // namespace

namespace {

TEST(KeyDecoderSingleByteSet, ReadsTypedBytesAsTheSetsCharacters) {
  struct SetCase {
    const char* codeset;
    std::string bytes;
    std::vector<int> keys;
  };
  // In UTF-8 the byte e4 would open a longer character; here it is ä at once. 9b is the one-byte
  // form of ESC [, so 9b A could be read as Up, but the A must come out as a letter. a4 is a
  // different sign in the two ISO sets and gives no key in either.
  const SetCase cases[] = {
      {"ISO-8859-1", "\xe4\xf6\xc4\xd6", {0x2884, 0x2794, 0x288E, 0x2799}},  // ä ö Ä Ö
      {"ISO-8859-1", "\x1b\xe4", {0x011B, 0x2884}},                          // Esc, then ä
      {"ISO-8859-1", "\xa4x", {0x2D78}},             // ¤ has no code page 437 form
      {"ISO-8859-1", "\x9b" "A", {0x1E41}},          // a C1 byte is no character
      {"ISO-8859-1", "\x1b[D", {0x4B00}},            // sequences as ever
      {"ISO-8859-15", "\xe5\xa4", {0x1A86}},         // å, and € without a form
      {"ANSI_X3.4-1968", "\xe4" "a", {0x1E61}},      // no byte beyond ASCII is a character
  };
  for (const SetCase& c : cases) {
    platform::key_decoder decoder;
    decoder.read_high_bytes_as(platform::terminal_charset::named(c.codeset).typed());
    std::vector<int> keys;
    decoder.feed(c.bytes, 0, keys);
    decoder.feed("", platform::ESC_WAIT_MS, keys);
    EXPECT_EQ(keys, c.keys) << c.codeset << ", " << c.bytes.substr(1);
  }
}

}  // namespace
