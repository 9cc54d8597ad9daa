// The table of the program's texts, Finnish, English and Swedish side by side.
#include "platform/texts.h"

#include <array>
#include <cstddef>

#include "platform/cp437.h"
#include "platform/version.h"

namespace platform {

namespace {

// To add a text: a name in text_id (texts.h) and a row here in the same
// place, the three languages and the cells the screen leaves it. The build
// checks the order, the room and that every language keeps the conversions
// (%s, %g, %d) and the key letters ([N]) of the Finnish original.
struct text_row {
  text_id id;
  // The cells the screen leaves the text's own characters: without the
  // brackets of key letters and without its conversions, to which the
  // layout gives room of their own. 0: a line on the host, not the screen.
  int room;
  const char* finnish;  // "": the host's line, which the original wrote in English
  const char* english;
  const char* swedish;
};

constexpr int HOST_LINE = 0;

// ORDER TEXTS
constexpr text_row TABLE[] = {
    {text_id::VERSION_LINE, 80, "Versio " VERTOLAN_VERSION ""_cp, "Version " VERTOLAN_VERSION ""_cp,
     "Version " VERTOLAN_VERSION ""_cp},
    {text_id::MAIN_NOTICE, 80, "Piirrä jopa seitsemän funktion kuvaajat samaan koordinaatistoon."_cp,
     "Draw the graphs of up to seven functions on the same axes."_cp,
     "Rita grafer för upp till sju funktioner i samma koordinatsystem."_cp},
    {text_id::MENU_LINE, 78, "[N]äytä kuvaajat   [1]-[7] muuta yhtälöä   [K]oordinaatiston muutos   [L]aske arvoja"_cp,
     "[N] show graphs   [1]-[7] edit formula   [K] change window   [L] calculate values"_cp,
     "[N] visa grafer   [1]-[7] ändra formel   [K] ändra koordinater   [L] beräkna värden"_cp},
    {text_id::MENU_QUIT, 43, "[P]oistu"_cp, "[P] quit"_cp, "[P] avsluta"_cp},
    {text_id::COORDINATES_LINE, 34, "Koordinaatisto: X: %s - %s  Y: %s - %s"_cp,
     "Window: X: %s - %s  Y: %s - %s"_cp, "Koordinater: X: %s - %s  Y: %s - %s"_cp},
    {text_id::X_MIN_PROMPT, 20, "Anna uusi X-minimi: "_cp, "New X-axis minimum: "_cp, "Nytt minimum för X: "_cp},
    {text_id::X_MAX_PROMPT, 21, "Anna uusi X-maksimi: "_cp, "New X-axis maximum: "_cp, "Nytt maximum för X: "_cp},
    {text_id::Y_MIN_PROMPT, 20, "Anna uusi Y-minimi: "_cp, "New Y-axis minimum: "_cp, "Nytt minimum för Y: "_cp},
    {text_id::Y_MAX_PROMPT, 21, "Anna uusi Y-maksimi: "_cp, "New Y-axis maximum: "_cp, "Nytt maximum för Y: "_cp},
    {text_id::HEIGHT_ADVICE, 66, "Suositeltava Y-akselin korkeus %g."_cp, "Recommended height of the Y axis: %g."_cp,
     "Rekommenderad höjd på Y-axeln: %g."_cp},
    {text_id::PRESS_ANY_KEY, 24, " Paina jotain näppäintä."_cp, " Press any key."_cp, " Tryck på en tangent."_cp},
    {text_id::TOO_MANY_CLOSING, 56, "Sulkuja liikaa kiinni."_cp, "Too many closing brackets."_cp,
     "För många stängande parenteser."_cp},
    {text_id::TOO_MANY_OPEN, 56, "Sulkuja liikaa auki."_cp, "Too many brackets left open."_cp,
     "För många öppna parenteser."_cp},
    {text_id::INVALID_FORMULA, 56, "Virheellinen funktio."_cp, "Invalid formula."_cp, "Ogiltig formel."_cp},
    {text_id::FORMULA_NO_MEMORY, 56, "Liian vähän muistia."_cp, "Not enough memory."_cp, "För lite minne."_cp},
    {text_id::CHOOSE_SLOT, 80, "Paina sen funktion numeroa, jonka arvoja haluat laskea"_cp,
     "Press the number of the function to compute values for"_cp,
     "Tryck på numret för den funktion vars värden ska räknas ut"_cp},
    {text_id::SLOT_EMPTY, 56, "Funktiota ei ole määritelty."_cp, "That function has not been defined."_cp,
     "Den funktionen har inte definierats."_cp},
    {text_id::NO_FORMULAS, 56, "Yhtään funktiota ei ole määritelty."_cp, "No function has been defined."_cp,
     "Ingen funktion har definierats."_cp},
    {text_id::HOW_TO_END, 78, "Anna x:n arvoksi tyhjä, kun haluat lopettaa"_cp, "Leave x empty to stop"_cp,
     "Lämna x tomt när du vill sluta"_cp},
    {text_id::FORMULA_SHOWN, 18, "Funktio: %s"_cp, "Function: %s"_cp, "Funktion: %s"_cp},
    {text_id::X_PROMPT, 17, "  Anna x:n arvo: "_cp, "  Enter x value: "_cp, "  Ange x-värdet: "_cp},
    // "  f(x) " takes 28 cells at most (x with 15 digits and an exponent);
    // the line feed must not be pushed beyond the last column.
    {text_id::NOT_DEFINED, 51, "ei ole määritelty"_cp, "is not defined"_cp, "är inte definierad"_cp},
    {text_id::NOT_EGA_OR_VGA, HOST_LINE, "Tämä ohjelma toimii vain EGA:lla tai VGA:lla"_cp,
     "This program runs only on an EGA or a VGA"_cp, "Det här programmet fungerar bara med EGA eller VGA"_cp},
    {text_id::NO_GRAPHICS_DRIVER, HOST_LINE, "En saa grafiikkaohjainta käyttöön"_cp, "Cannot load the graphics driver"_cp,
     "Kan inte ladda grafikdrivrutinen"_cp},
    {text_id::NO_GRAPHICS_MODE, HOST_LINE, "En pysty vaihtamaan grafiikkaa päälle"_cp, "Cannot switch the graphics on"_cp,
     "Kan inte slå på grafiken"_cp},
    {text_id::NO_MEMORY, HOST_LINE, "Liian vähän muistia"_cp, "Not enough memory"_cp, "För lite minne"_cp},
    {text_id::FLOATING_POINT_ERROR, HOST_LINE, "", "Floating point error: %d"_cp, "Flyttalsfel: %d"_cp},
    {text_id::TOO_SMALL_NOTICE, HOST_LINE, "Ikkuna on liian pieni: tarvitaan 80 x 24, nyt %s. Ctrl-C lopettaa."_cp,
     "The window is too small: VERTOLAN needs 80 x 24, this one is %s. Ctrl-C quits."_cp,
     "Fönstret är för litet: VERTOLAN behöver 80 x 24, det här är %s. Ctrl-C avslutar."_cp},
    // The hosts' lines were English in the Finnish original and stay so there.
    {text_id::TERMINAL_NOT_SET_UP, HOST_LINE, "", "cannot set up the terminal"_cp, "kan inte ställa in terminalen"_cp},
    {text_id::NOT_A_TERMINAL, HOST_LINE, "", "standard input is not a terminal (use --keys to run without one)"_cp,
     "standard in är ingen terminal (kör med --keys utan terminal)"_cp},
    {text_id::TERMINAL_CANNOT_MOVE_CURSOR, HOST_LINE, "",
     "the terminal type %s cannot move the cursor; run with --keys SCRIPT without a terminal, or with --window"_cp,
     "terminaltypen %s kan inte flytta markören; kör med --keys SKRIPT utan terminal, eller med --window"_cp},
    {text_id::NO_WINDOW_IN_BUILD, HOST_LINE, "", "this build has no window (SDL2 was missing)"_cp,
     "den här versionen byggdes utan fönster (SDL2 saknades)"_cp},
    {text_id::SOUND_IN_WINDOW_ONLY, HOST_LINE, "", "--sound plays in the window only: the terminal stays silent"_cp,
     "--sound spelar bara i fönstret: terminalen förblir tyst"_cp},
    {text_id::WINDOW_NOT_OPENED, HOST_LINE, "", "cannot open a window: %s"_cp, "kan inte öppna något fönster: %s"_cp},
    {text_id::WINDOW_NOT_OPENED_ON, HOST_LINE, "", "cannot open a window on %s: %s"_cp,
     "kan inte öppna något fönster på %s: %s"_cp},
    {text_id::DISPLAY_NAMED, HOST_LINE, "", "display %s"_cp, "skärmen %s"_cp},
    {text_id::WAYLAND_DISPLAY_NAMED, HOST_LINE, "", "Wayland display %s"_cp, "Wayland-skärmen %s"_cp},
    {text_id::ONE_OR_OTHER, HOST_LINE, "", "%s or %s"_cp, "%s eller %s"_cp},
    {text_id::NO_DISPLAY, HOST_LINE, "", "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"_cp,
     "ingen skärm (varken DISPLAY eller WAYLAND_DISPLAY är satt)"_cp},
    {text_id::NO_SDL, HOST_LINE, "", "SDL2 is not installed (%s)"_cp, "SDL2 är inte installerat (%s)"_cp},
    {text_id::SDL_FAILED_OPENING, HOST_LINE, "", "SDL failed while opening it"_cp,
     "SDL misslyckades med att öppna det"_cp},
    {text_id::SDL_FAILED_CONNECTING, HOST_LINE, "", "SDL failed while connecting to it"_cp,
     "SDL misslyckades med att ansluta till den"_cp},
    {text_id::NO_X_SERVER, HOST_LINE, "", "no X server answers there"_cp, "ingen X-server svarar där"_cp},
    {text_id::NO_WAYLAND_COMPOSITOR, HOST_LINE, "", "no Wayland compositor answers there"_cp,
     "ingen Wayland-kompositor svarar där"_cp},
    {text_id::NO_DISPLAY_SERVER, HOST_LINE, "", "no display server answers there"_cp,
     "ingen skärmserver svarar där"_cp},
    {text_id::NO_PIXELS, HOST_LINE, "", "the display gives the window no pixels (%s)"_cp,
     "skärmen ger fönstret inga bildpunkter (%s)"_cp},
    {text_id::DISPLAY_GONE, HOST_LINE, "", "the display %s has gone away"_cp, "skärmen %s har försvunnit"_cp},
    {text_id::WAYLAND_DISPLAY_GONE, HOST_LINE, "", "the Wayland display %s has gone away"_cp,
     "Wayland-skärmen %s har försvunnit"_cp},
    {text_id::NO_SOUND, HOST_LINE, "", "no sound: %s"_cp, "inget ljud: %s"_cp},
    {text_id::LINK_WITH_SNAPSHOTS, HOST_LINE, "sivu ei voi tallentaa tilannekuvia (<snap ...>)"_cp,
     "a page cannot write snapshots (<snap ...>)"_cp, "en sida kan inte spara ögonblicksbilder (<snap ...>)"_cp},
};

constexpr const char* in_language(const text_row& row, language lang) {
  switch (lang) {
    case language::ENGLISH: return row.english;
    case language::SWEDISH: return row.swedish;
    case language::FINNISH: break;
  }
  // An address is no constant to compare under the sanitizers; a character is.
  return row.finnish[0] != '\0' ? row.finnish : row.english;
}

constexpr bool is_conversion_letter(char c) { return c == 's' || c == 'g' || c == 'd'; }

// The next conversion (as "%s") or key letter (as "[N]") of text from pos on,
// advancing pos past it; empty at the end. "%%" is a plain character.
constexpr std::string_view next_mark(std::string_view text, std::size_t& pos) {
  while (pos < text.size()) {
    std::size_t start = pos++;
    if (text[start] == '[' && pos + 1 < text.size() && text[pos + 1] == ']') {
      pos += 2;
      return text.substr(start, 3);
    }
    if (text[start] != '%') continue;
    while (pos < text.size() && !is_conversion_letter(text[pos]) && text[pos] != '%') ++pos;
    if (pos < text.size()) ++pos;
    if (text[pos - 1] != '%') return text.substr(start, pos - start);
  }
  return {};
}

// A translation that formats other arguments than the original is a fault a
// printf cannot survive; one that loses a key letter hides a menu key.
constexpr bool same_marks(std::string_view a, std::string_view b) {
  std::size_t pa = 0, pb = 0;
  for (;;) {
    std::string_view ma = next_mark(a, pa), mb = next_mark(b, pb);
    if (ma != mb) return false;
    if (ma.empty()) return true;
  }
}

// The characters of text that take cells of their own: all but the brackets
// of key letters and the conversions.
constexpr int words_length(std::string_view text) {
  int length = static_cast<int>(text.size());
  std::size_t pos = 0;
  for (std::string_view mark = next_mark(text, pos); !mark.empty(); mark = next_mark(text, pos))
    length -= mark[0] == '[' ? 2 : static_cast<int>(mark.size());
  return length;
}

constexpr bool table_holds_together() {
  for (std::size_t i = 0; i < std::size(TABLE); ++i) {
    const text_row& row = TABLE[i];
    if (static_cast<std::size_t>(row.id) != i) return false;
    for (language lang : {language::FINNISH, language::ENGLISH, language::SWEDISH}) {
      std::string_view text = in_language(row, lang);
      if (!same_marks(text, in_language(row, language::FINNISH))) return false;
      if (row.room != HOST_LINE && words_length(text) > row.room) return false;
    }
  }
  return true;
}

static_assert(std::size(TABLE) == static_cast<std::size_t>(text_id::COUNT), "a row for every text");
static_assert(table_holds_together(),
              "each row in text_id's order, each translation within its room, with the original's "
              "conversions and key letters");

language chosen_language = language::FINNISH;

constexpr std::array<const char*, LANGUAGE_COUNT> CODES = {"fi", "en", "sv"};

}  // namespace

void set_language(language chosen) { chosen_language = chosen; }

language current_language() { return chosen_language; }

const char* language_code(language lang) { return CODES[static_cast<std::size_t>(lang)]; }

bool language_of_code(std::string_view code, language& lang) {
  for (std::size_t i = 0; i < CODES.size(); ++i) {
    if (code == CODES[i]) {
      lang = static_cast<language>(i);
      return true;
    }
  }
  return false;
}

const char* text(text_id id, language lang) { return in_language(TABLE[static_cast<std::size_t>(id)], lang); }

const char* text(text_id id) { return text(id, chosen_language); }

std::string text_utf8(text_id id, std::initializer_list<std::string_view> args) {
  const std::string line = cp437::to_utf8(text(id));
  std::string out;
  auto arg = args.begin();
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (arg != args.end() && line.compare(i, 2, "%s") == 0) {
      out += *arg++;
      ++i;
    } else {
      out += line[i];
    }
  }
  return out;
}

}  // namespace platform
