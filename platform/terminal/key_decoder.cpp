// Key decoding: terminal byte sequences to bioskey values.
//
// Every token of the input is read from the front of the held bytes: a
// character (ASCII or UTF-8), or a sequence that starts with ESC. Sequences
// are split by their grammar (CSI parameters and final byte, SS3 and a final
// byte) and their meaning is looked up in the tables below, one line per form
// with the terminals that send it.
#include "platform/terminal/key_decoder.h"

#include <algorithm>
#include <cstddef>

#include "platform/cp437.h"
#include "platform/keys/keys.h"
#include "platform/keys/text_keys.h"

namespace platform {

namespace {

// ---------------------------------------------------------------- PC keys

constexpr unsigned char ESC = 0x1B;

// The PC codes of the control characters that are not Ctrl+letter.
int control_key(unsigned c) {
  switch (c) {
    case 8: case 127: return KEY_BACKSPACE;  // vt220 and some consoles send 8
    case 9: return KEY_TAB;
    case 10: case 13: return KEY_ENTER;      // LF where the terminal sends it
    case 27: return KEY_ESC;
    case 28: return KEY_CTRL_BACKSLASH;
    case 29: return KEY_CTRL_RIGHT_BRACKET;
    case 30: return KEY_CTRL_CARET;
    case 31: return KEY_CTRL_UNDERSCORE;
    default: break;
  }
  if (c >= 1 && c <= 26) return ctrl_letter_key(static_cast<char>('a' + c - 1));
  return NO_KEY;  // NUL (Ctrl-Space) has no character code on the PC
}

// The key of a character the terminal sends: a control character is the key
// that sends it, any other the key that types it as text.
int character_key(char32_t c) {
  if (c < 0x20 || c == 0x7F) return control_key(static_cast<unsigned>(c));
  return key_of_character(c);
}

// ---------------------------------------------------------------- Tables

struct numbered_key {
  int number;  // parameter of CSI n ~
  int key;
};

constexpr numbered_key tilde_keys[] = {
    {1, KEY_HOME},                    // tmux, screen, Linux console
    {2, KEY_INSERT},                  // all
    {3, KEY_DELETE},                  // all
    {4, KEY_END},                     // tmux, screen, Linux console
    {5, KEY_PGUP},                    // all
    {6, KEY_PGDN},                    // all
    {7, KEY_HOME},                    // rxvt
    {8, KEY_END},                     // rxvt
    {11, KEY_F1}, {12, KEY_F2},       // rxvt
    {13, KEY_F3}, {14, KEY_F4},       // rxvt
    {15, KEY_F5},                     // xterm, tmux, screen, rxvt, kitty
    {17, KEY_F6}, {18, KEY_F7}, {19, KEY_F8}, {20, KEY_F9}, {21, KEY_F10},
    {23, KEY_F11}, {24, KEY_F12},
};

struct lettered_key {
  char final;  // final byte of the sequence
  int key;
};

constexpr lettered_key csi_letter_keys[] = {
    {'A', KEY_UP}, {'B', KEY_DOWN}, {'C', KEY_RIGHT}, {'D', KEY_LEFT},  // all
    {'H', KEY_HOME}, {'F', KEY_END},       // xterm, kitty, VTE, foot
    {'P', KEY_F1}, {'Q', KEY_F2}, {'S', KEY_F4},  // xterm with modifiers (F3's R is a position report)
    {'Z', KEY_BACKTAB},                    // Shift-Tab
    {'a', KEY_UP}, {'b', KEY_DOWN}, {'c', KEY_RIGHT}, {'d', KEY_LEFT},  // rxvt Shift+arrows
};

constexpr lettered_key ss3_letter_keys[] = {
    {'A', KEY_UP}, {'B', KEY_DOWN}, {'C', KEY_RIGHT}, {'D', KEY_LEFT},  // application cursor keys
    {'H', KEY_HOME}, {'F', KEY_END},                                   // application cursor keys
    {'P', KEY_F1}, {'Q', KEY_F2}, {'R', KEY_F3}, {'S', KEY_F4},         // xterm, tmux, screen, kitty
    {'d', KEY_CTRL_LEFT}, {'c', KEY_CTRL_RIGHT},                       // rxvt
    {'M', KEY_ENTER},                                                  // keypad Enter
};

// The keypad in application mode (SS3 and a letter) types these characters.
constexpr char keypad_finals[] = "jklmnopqrstuvwxy";
constexpr char keypad_characters[] = "*+,-./0123456789";
static_assert(sizeof keypad_finals == sizeof keypad_characters);

// Linux console F1 to F5: CSI [ and a letter.
constexpr lettered_key linux_function_keys[] = {
    {'A', KEY_F1}, {'B', KEY_F2}, {'C', KEY_F3}, {'D', KEY_F4}, {'E', KEY_F5},
};

template <std::size_t N>
int look_up(const lettered_key (&table)[N], char final) {
  for (const lettered_key& k : table)
    if (k.final == final) return k.key;
  return NO_KEY;
}

int tilde_key(int number) {
  for (const numbered_key& k : tilde_keys)
    if (k.number == number) return k.key;
  return NO_KEY;
}

int keypad_key(char final) {
  for (std::size_t i = 0; keypad_finals[i] != '\0'; ++i)
    if (keypad_finals[i] == final) return key_for_character(static_cast<unsigned char>(keypad_characters[i]));
  return NO_KEY;
}

// ---------------------------------------------------------------- Modifiers

// xterm's modifier parameter is 1 + (Shift 1, Alt 2, Ctrl 4, Meta 8); kitty
// adds Caps Lock 64 and Num Lock 128, which change nothing here.
constexpr int SHIFT = 1, CTRL = 4;

int modifier_bits(int parameter) { return parameter > 1 ? (parameter - 1) & ~(64 | 128) : 0; }

// As the PC does: Shift+key is the key, Ctrl with Left and Right has codes of
// its own, and every other combination is a key with no meaning (dropped).
int with_modifier(int key, int parameter) {
  int bits = modifier_bits(parameter) & ~SHIFT;
  if (key == NO_KEY || bits == 0) return key;
  if (bits == CTRL && key == KEY_LEFT) return KEY_CTRL_LEFT;
  if (bits == CTRL && key == KEY_RIGHT) return KEY_CTRL_RIGHT;
  return NO_KEY;
}

// A character key reported with its modifiers (kitty's CSI code;mods u and
// xterm's modifyOtherKeys CSI 27;mods;code ~).
int modified_character(int code, int parameter) {
  int bits = modifier_bits(parameter);
  if ((bits & ~(SHIFT | CTRL)) != 0 || code <= 0 || code > 0x10FFFF) return NO_KEY;
  if ((bits & CTRL) != 0) {
    bool letter = (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
    return letter ? control_key(static_cast<unsigned>(code & 0x1F)) : NO_KEY;
  }
  if ((bits & SHIFT) != 0 && code >= 'a' && code <= 'z') code -= 'a' - 'A';
  return character_key(static_cast<char32_t>(code));
}

// ---------------------------------------------------------------- Tokens

struct token {
  bool complete = false;   // false: the token needs more bytes
  std::size_t length = 0;  // bytes it takes
  int key = NO_KEY;        // its bioskey value, NO_KEY when it is dropped
};

token needs_more() { return {}; }
token taken(std::size_t length, int key = NO_KEY) { return {true, length, key}; }

constexpr std::size_t MAX_HELD = 4096;  // a longer unfinished sequence is garbage
constexpr int MAX_PARAMS = 8;

bool continuation_fits(unsigned char lead, std::size_t index, unsigned char b) {
  if ((b & 0xC0) != 0x80) return false;
  if (index != 1) return true;
  if (lead == 0xE0) return b >= 0xA0;  // overlong
  if (lead == 0xED) return b <= 0x9F;  // surrogates
  if (lead == 0xF0) return b >= 0x90;  // overlong
  if (lead == 0xF4) return b <= 0x8F;  // beyond U+10FFFF
  return true;
}

token utf8_token(std::string_view s) {
  auto lead = static_cast<unsigned char>(s[0]);
  std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                     : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (length == 0) return taken(1);  // a stray continuation byte or an impossible lead
  char32_t c = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if (k >= s.size()) return needs_more();
    auto b = static_cast<unsigned char>(s[k]);
    if (!continuation_fits(lead, k, b)) return taken(k);  // the stray byte starts afresh
    c = (c << 6) | (b & 0x3F);
  }
  return taken(length, character_key(c));
}

struct csi_sequence {
  char marker = 0;             // private marker ('?', '>', '<', '=') or 0
  int params[MAX_PARAMS] = {}; // numeric parameters, 0 where left out
  int count = 0;               // parameters given
  bool intermediate = false;   // an intermediate byte came before the final byte
  char final = 0;
};

// Splits the bytes between CSI and the final byte into marker and parameters;
// sub-parameters after ':' are ignored.
csi_sequence split_csi(std::string_view body, char final) {
  csi_sequence seq;
  seq.final = final;
  std::size_t i = 0;
  if (!body.empty() && body[0] >= '<' && body[0] <= '?') seq.marker = body[i++];
  bool in_sub = false;
  if (i < body.size()) seq.count = 1;
  for (; i < body.size(); ++i) {
    char c = body[i];
    if (c == ';') {
      in_sub = false;
      seq.count = std::min(seq.count + 1, MAX_PARAMS);
    } else if (c == ':') {
      in_sub = true;
    } else if (c >= '0' && c <= '9' && !in_sub) {
      int& p = seq.params[seq.count - 1];
      p = std::min(p * 10 + (c - '0'), 99999);
    } else if (c >= 0x20 && c <= 0x2F) {
      seq.intermediate = true;
    }
  }
  return seq;
}

bool has_parameter(const csi_sequence& seq, int value) {
  for (int i = 0; i < seq.count; ++i)
    if (seq.params[i] == value) return true;
  return false;
}

// The modifier of CSI 1;N X, or of old xterm's CSI N X.
int letter_modifier(const csi_sequence& seq) {
  if (seq.count >= 2) return seq.params[1];
  return seq.count == 1 ? seq.params[0] : 1;
}

// The answers to CSI 14 t (text area) and CSI 16 t (cell) in pixels, and to
// CSI 18 t (text area) in cells.
void record_window_report(const csi_sequence& seq, terminal_answers& answers) {
  // Sizes beyond what the kernel's window size can hold are no answer.
  if (seq.count < 3 || seq.params[1] <= 0 || seq.params[2] <= 0 || seq.params[1] > 65535 || seq.params[2] > 65535)
    return;
  if (seq.params[0] == 4) {
    answers.text_area_height = seq.params[1];
    answers.text_area_width = seq.params[2];
  } else if (seq.params[0] == 6) {
    answers.cell_height = seq.params[1];
    answers.cell_width = seq.params[2];
  } else if (seq.params[0] == 8) {
    answers.text_rows = seq.params[1];
    answers.text_columns = seq.params[2];
  }
}

// The answer to XTSMGRAPHICS's read of the sixel geometry (CSI ? 2 ; 1 S):
// CSI ? 2 ; 0 ; width ; height S, where 0 is success.
void record_graphics_geometry(const csi_sequence& seq, terminal_answers& answers) {
  if (seq.count < 4 || seq.params[0] != 2 || seq.params[1] != 0 || seq.params[2] <= 0 || seq.params[3] <= 0) return;
  answers.graphics_max_width = seq.params[2];
  answers.graphics_max_height = seq.params[3];
}

int csi_key(const csi_sequence& seq, terminal_answers& answers) {
  if (seq.marker == '?' && seq.final == 'S') {
    record_graphics_geometry(seq, answers);
    return NO_KEY;
  }
  if (seq.marker == '?' && seq.final == 'c') {  // primary device attributes
    answers.device_attributes = true;
    answers.sixel = answers.sixel || has_parameter(seq, 4);
    ++answers.device_attributes_count;
    return NO_KEY;
  }
  if (seq.marker == 0 && seq.final == 't') {  // window reports, never keys
    record_window_report(seq, answers);
    return NO_KEY;
  }
  if (seq.marker != 0 || seq.intermediate) return NO_KEY;
  const int* p = seq.params;
  switch (seq.final) {
    case '~':
      if (p[0] == 27 && seq.count >= 3) return modified_character(p[2], p[1]);  // modifyOtherKeys
      return with_modifier(tilde_key(p[0]), seq.count >= 2 ? p[1] : 1);
    case '$': return with_modifier(tilde_key(p[0]), 1 + SHIFT);        // rxvt Shift
    case '^': return with_modifier(tilde_key(p[0]), 1 + CTRL);         // rxvt Ctrl
    case '@': return with_modifier(tilde_key(p[0]), 1 + CTRL + SHIFT); // rxvt Ctrl+Shift
    case 'u': return modified_character(p[0], seq.count >= 2 ? p[1] : 1);  // kitty
    case 'R': return NO_KEY;  // cursor position report
    default: return with_modifier(look_up(csi_letter_keys, seq.final), letter_modifier(seq));
  }
}

bool only_digits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

token csi_token(std::string_view s, terminal_answers& answers) {
  if (s.size() < 3) return needs_more();
  if (s[2] == '[') {  // Linux console function keys
    if (s.size() < 4) return needs_more();
    return taken(4, look_up(linux_function_keys, s[3]));
  }
  std::size_t i = 2;
  while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
  // rxvt ends shifted keys with '$', which the grammar calls an intermediate byte
  if (i < s.size() && s[i] == '$' && i > 2 && only_digits(s.substr(2, i - 2)))
    return taken(i + 1, csi_key(split_csi(s.substr(2, i - 2), '$'), answers));
  while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F) ++i;
  if (i >= s.size()) return s.size() > MAX_HELD ? taken(s.size()) : needs_more();
  if (s[i] < 0x40 || s[i] > 0x7E) return taken(1, KEY_ESC);  // broken: Esc, then the bytes as keys
  return taken(i + 1, csi_key(split_csi(s.substr(2, i - 2), s[i]), answers));
}

token ss3_token(std::string_view s) {
  std::size_t i = 2;
  int modifier = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i < 6) modifier = modifier * 10 + (s[i++] - '0');
  if (i >= s.size()) return needs_more();
  char final = s[i];
  if (final < 0x40 || final > 0x7E) return taken(1, KEY_ESC);
  int key = look_up(ss3_letter_keys, final);
  if (key == NO_KEY) key = keypad_key(final);
  return taken(i + 1, with_modifier(key, modifier));
}

// Bytes up to ST (ESC \\) or BEL, from index first: an answer to a query,
// never keys.
std::size_t string_end(std::string_view s, std::size_t first) {
  for (std::size_t i = first; i < s.size(); ++i) {
    if (s[i] == 0x07) return i + 1;
    if (s[i] == static_cast<char>(ESC) && i + 1 < s.size() && s[i + 1] == '\\') return i + 2;
  }
  return 0;
}

// kitty's answers to graphics commands: ESC _ G ... ESC \; the OK of the
// query of image 31 tells that the terminal shows kitty graphics.
token apc_token(std::string_view s, terminal_answers& answers) {
  if (s.size() < 3) return needs_more();
  if (s[2] != 'G') return taken(1, KEY_ESC);  // Esc, then _ typed
  std::size_t end = string_end(s, 3);
  if (end == 0) return s.size() > MAX_HELD ? taken(s.size()) : needs_more();
  std::string_view body = s.substr(3, end - 3);
  std::size_t semicolon = body.find(';');
  if (semicolon != std::string_view::npos) {
    std::string_view keys = body.substr(0, semicolon), message = body.substr(semicolon + 1);
    bool image_31 = keys == "i=31" || keys.starts_with("i=31,") || keys.ends_with(",i=31") ||
                    keys.find(",i=31,") != std::string_view::npos;
    if (image_31 && message.starts_with("OK")) answers.kitty_graphics = true;
  }
  return taken(end);
}

// The answer to DECRQSS for DECSCUSR: ESC P 1 $ r N SP q ESC \ (0 $ r: no
// answer). Only that answer is read as a string: ESC and a typed P is Esc, P.
token dcs_token(std::string_view s, terminal_answers& answers) {
  std::string_view head = s.substr(2, 3);
  bool valid = std::string_view("1$r").starts_with(head), invalid = std::string_view("0$r").starts_with(head);
  if (!valid && !invalid) return taken(1, KEY_ESC);
  if (head.size() < 3) return needs_more();
  std::size_t end = string_end(s, 5);
  if (end == 0) return s.size() > MAX_HELD ? taken(s.size()) : needs_more();
  std::string_view body = s.substr(5, end - 5 - (s[end - 1] == 0x07 ? 1 : 2));
  answers.cursor_style_answered = true;
  std::string_view number = body.substr(0, body.size() >= 2 ? body.size() - 2 : 0);
  if (valid && body.ends_with(" q") && !number.empty() && number.size() <= 2 && only_digits(number))
    answers.cursor_style = std::stoi(std::string(number));
  return taken(end);
}

// Nothing is bound to Alt: an Esc followed by anything that begins no
// sequence known here is the Esc key, and what follows is read afresh (tmux,
// screen and slow links deliver an Esc and the next key in one read).
token escape_token(std::string_view s, terminal_answers& answers) {
  if (s.size() < 2) return needs_more();
  switch (s[1]) {
    case '[': return csi_token(s, answers);
    case 'O': return ss3_token(s);
    case '_': return apc_token(s, answers);
    case 'P': return dcs_token(s, answers);
    default: return taken(1, KEY_ESC);
  }
}

token next_token(std::string_view s, terminal_answers& answers, const high_byte_characters* high) {
  auto b = static_cast<unsigned char>(s[0]);
  if (b == ESC) return escape_token(s, answers);
  if (b < 0x80) return taken(1, character_key(b));
  if (high != nullptr) return taken(1, (*high)[b - 0x80] == 0 ? NO_KEY : character_key((*high)[b - 0x80]));
  return utf8_token(s);
}

// The start of an answer to one of the backend's queries, cut short: a
// private CSI (DA1), the cursor style's DCS or kitty's APC. No typing makes
// these bytes, and read as keys they would be Esc and P (quit).
bool cut_answer(std::string_view held) {
  for (std::string_view start : {"\x1b[?", "\x1b[>", "\x1bP1$r", "\x1bP0$r", "\x1b_G"})
    if (held.starts_with(start)) return true;
  return false;
}

}  // namespace

void key_decoder::feed(std::string_view bytes, int elapsed_ms, std::vector<int>& keys) {
  if (!held_.empty()) {
    quiet_ms_ += std::max(elapsed_ms, 0);
    if (quiet_ms_ >= ESC_WAIT_MS) time_out_held(keys);
  }
  if (bytes.empty()) return;
  held_.append(bytes);
  quiet_ms_ = 0;
  decode_held(keys);
}

void key_decoder::read_high_bytes_as(const high_byte_characters& characters) {
  high_ = characters;
  single_byte_ = true;
}

int key_decoder::ms_until_timeout() const {
  if (held_.empty()) return -1;
  return std::max(ESC_WAIT_MS - quiet_ms_, 0);
}

void key_decoder::decode_held(std::vector<int>& keys) {
  std::size_t pos = 0;
  while (pos < held_.size()) {
    token t = next_token(std::string_view(held_).substr(pos), answers_, single_byte_ ? &high_ : nullptr);
    if (!t.complete) break;
    if (t.key != NO_KEY) keys.push_back(t.key);
    pos += t.length;
  }
  held_.erase(0, pos);
}

// Nothing more came: a held ESC is the Esc key and whatever followed it
// (the start of a sequence never finished) is read afresh as keys; a
// character or an answer cut short is dropped.
void key_decoder::time_out_held(std::vector<int>& keys) {
  while (!held_.empty()) {
    if (held_[0] != static_cast<char>(ESC) || cut_answer(held_)) {
      held_.clear();
      return;
    }
    keys.push_back(KEY_ESC);
    held_.erase(0, 1);
    decode_held(keys);
  }
}

}  // namespace platform
