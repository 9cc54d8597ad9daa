// The terminal's character set.
#include "platform/terminal/charset.h"

#include <iconv.h>
#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstdlib>

#include "platform/cp437.h"

namespace platform {

namespace {

// The nearest plain character of each byte of code page 437: the control
// glyphs 0x00 to 0x1F, then 0x80 to 0xFF (0x20 to 0x7E are ASCII already;
// 0x7F, the house, is '^'). Box lines become + - |, blocks and the darker
// shades #, the light shade a space, letters lose their marks.
constexpr char plain_low[33] = " oo*****#oO*****><|!PS-|^v><L-^v";
constexpr char plain_high[129] =
    "CueaaaaceeeiiiAA"   // 80 Ç ü é â ä à å ç ê ë è ï î ì Ä Å
    "EaAooouuyOUcLYPf"   // 90 É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    "aiounNao?--?" "?!<>"  // A0 á í ó ú ñ Ñ ª º ¿ ⌐ ¬ ½ ¼ ¡ « »
    " ##|++++++|+++++"   // B0 ░ ▒ ▓ │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    "++++-++++++++-++"   // C0 └ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    "+++++++++++#####"   // D0 ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
    "asGpSsutFOOd8fen"   // E0 α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ ε ∩
    "=+><()/~o..vn2# ";  // F0 ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■ nbsp
static_assert(sizeof plain_low == 32 + 1 && sizeof plain_high == 128 + 1, "one character a byte");

bool names_utf8(const std::string& codeset) {
  std::string letters;
  for (char c : codeset)
    if (std::isalnum(static_cast<unsigned char>(c))) letters += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return letters == "utf8";
}

// One conversion through iconv; false where the set has no such character.
bool convert(iconv_t cd, const std::string& in, std::string& out) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
  char buffer[16];
  char* from = const_cast<char*>(in.data());
  char* to = buffer;
  std::size_t from_left = in.size(), to_left = sizeof buffer;
  if (iconv(cd, &from, &from_left, &to, &to_left) == static_cast<std::size_t>(-1) || from_left != 0) return false;
  out.assign(buffer, sizeof buffer - to_left);
  return true;
}

// A byte a terminal shows as one character: no control (C0, DEL, nor the C1
// bytes, which 8-bit terminals take for controls).
bool printable_byte(unsigned char b) { return b >= 0x20 && b != 0x7F && (b < 0x80 || b >= 0xA0); }

char32_t single_character(const std::string& utf8) {
  std::size_t pos = 0;
  char32_t c = cp437::next_utf8(utf8, pos);
  return pos == utf8.size() && c != 0xFFFD ? c : 0;
}

}  // namespace

char plain_character(unsigned char b) {
  if (b < 0x20) return plain_low[b];
  if (b < 0x7F) return static_cast<char>(b);
  if (b == 0x7F) return '^';
  return plain_high[b - 0x80];
}

terminal_charset terminal_charset::named(const std::string& codeset) {
  terminal_charset set;
  if (names_utf8(codeset)) return set;
  set.utf8_ = false;
  for (int b = 0; b < 256; ++b) set.shown_[static_cast<std::size_t>(b)] = plain_character(static_cast<unsigned char>(b));
  iconv_t to_set = iconv_open(codeset.c_str(), "UTF-8");
  iconv_t from_set = iconv_open("UTF-8", codeset.c_str());
  for (int b = 0x80; to_set != reinterpret_cast<iconv_t>(-1) && b < 256; ++b) {
    std::string utf8, bytes;
    cp437::append_utf8(utf8, static_cast<unsigned char>(b));
    if (convert(to_set, utf8, bytes) && bytes.size() == 1 && printable_byte(static_cast<unsigned char>(bytes[0])))
      set.shown_[static_cast<std::size_t>(b)] = bytes[0];
  }
  for (int b = 0xA0; from_set != reinterpret_cast<iconv_t>(-1) && b < 256; ++b) {
    std::string utf8;
    if (convert(from_set, std::string(1, static_cast<char>(b)), utf8))
      set.typed_[static_cast<std::size_t>(b - 0x80)] = single_character(utf8);
  }
  if (to_set != reinterpret_cast<iconv_t>(-1)) iconv_close(to_set);
  if (from_set != reinterpret_cast<iconv_t>(-1)) iconv_close(from_set);
  return set;
}

void terminal_charset::append(std::string& out, unsigned char b) const {
  if (utf8_)
    cp437::append_utf8(out, b);
  else
    out += shown_[b];
}

namespace {

// The locale the environment names for LC_CTYPE, as setlocale reads it.
std::string locale_name() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"})
    if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') return value;
  return "C";
}

// The set spelled in a locale's name: language_TERRITORY.SET@modifier.
std::string set_in_name(const std::string& name) {
  std::size_t dot = name.find('.');
  if (dot == std::string::npos) return "ANSI_X3.4-1968";
  return name.substr(dot + 1, name.find('@', dot) - dot - 1);
}

}  // namespace

std::string user_codeset() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  std::string before = current != nullptr ? current : "C";
  std::string codeset;
  if (std::setlocale(LC_CTYPE, "") != nullptr)
    codeset = nl_langinfo(CODESET);
  else
    codeset = set_in_name(locale_name());
  // The program's character classes stay those of the C locale: its text is code page 437.
  std::setlocale(LC_CTYPE, before.c_str());
  return codeset;
}

}  // namespace platform
