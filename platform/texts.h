// The program's texts in its three languages: Finnish (the original and the
// default), English and Swedish. Every text the program shows, on the screen
// or on the host, is one entry of the table in texts.cpp, looked up here by
// its name in the language of the run.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

enum class language : unsigned char { FINNISH, ENGLISH, SWEDISH };
inline constexpr int LANGUAGE_COUNT = 3;

// Sets the language of text(); a run is Finnish until it is set.
void set_language(language chosen);
language current_language();

// "fi", "en", "sv": the option's and the page's names of the languages.
const char* language_code(language lang);
// The language of code; false for any other text.
bool language_of_code(std::string_view code, language& lang);

// ORDER TEXTS: one name per row of the table in texts.cpp, in its order.
enum class text_id : int {
  // The main screen.
  VERSION_LINE,        // row 2, centred
  MAIN_NOTICE,         // row 4, centred
  MENU_LINE,           // row 17 from column 3; [X] marks a key letter
  MENU_QUIT,           // row 18 from column 38; [X] marks a key letter
  COORDINATES_LINE,    // row 14 (and 21) from column 3, four numbers %s
  // The coordinate window dialog: each prompt ends where its field starts.
  X_MIN_PROMPT,
  X_MAX_PROMPT,
  Y_MIN_PROMPT,
  Y_MAX_PROMPT,
  HEIGHT_ADVICE,       // row 22 from column 3, the height %g
  // Messages: show_message appends PRESS_ANY_KEY.
  PRESS_ANY_KEY,
  TOO_MANY_CLOSING,
  TOO_MANY_OPEN,
  INVALID_FORMULA,
  FORMULA_NO_MEMORY,
  // Value calculation.
  CHOOSE_SLOT,         // row 17, centred
  SLOT_EMPTY,          // a message
  NO_FORMULAS,         // a message
  HOW_TO_END,          // row 17 from column 3
  FORMULA_SHOWN,       // row 18 from column 3, the formula %s
  X_PROMPT,            // from column 1; the field starts after it
  NOT_DEFINED,         // after "  f(x) "
  // Lines on standard output as the program ends.
  NOT_EGA_OR_VGA,
  NO_GRAPHICS_DRIVER,
  NO_GRAPHICS_MODE,
  NO_MEMORY,
  FLOATING_POINT_ERROR,  // the fault code %d
  // The terminal's notice where it is smaller than the screen: the size %s.
  TOO_SMALL_NOTICE,
  // The hosts' own lines on standard error (after "vertolan: "); each %s is
  // a name or a reason given by the caller.
  TERMINAL_NOT_SET_UP,
  NOT_A_TERMINAL,
  TERMINAL_CANNOT_MOVE_CURSOR,  // the terminal type
  NO_WINDOW_IN_BUILD,
  SOUND_IN_WINDOW_ONLY,
  WINDOW_NOT_OPENED,            // the reason
  WINDOW_NOT_OPENED_ON,         // the displays, the reason
  DISPLAY_NAMED,                // the name of an X display
  WAYLAND_DISPLAY_NAMED,        // the name of a Wayland display
  ONE_OR_OTHER,                 // two displays
  NO_DISPLAY,
  NO_SDL,                       // the loader's reason
  SDL_FAILED_OPENING,
  SDL_FAILED_CONNECTING,
  NO_X_SERVER,
  NO_WAYLAND_COMPOSITOR,
  NO_DISPLAY_SERVER,
  NO_PIXELS,                    // SDL's reason
  DISPLAY_GONE,                 // the name of an X display
  WAYLAND_DISPLAY_GONE,         // the name of a Wayland display
  NO_SOUND,                     // SDL's reason
  // The page's reason for a link it does not type.
  LINK_WITH_SNAPSHOTS,
  COUNT
};

// The text of id in the current language (in lang): code page 437 bytes,
// NUL-terminated, alive for the whole run.
const char* text(text_id id);
const char* text(text_id id, language lang);

// text(id) as UTF-8, for the host's lines, with each %s in turn replaced by
// the next of args (UTF-8 too); a %s beyond args stays.
std::string text_utf8(text_id id, std::initializer_list<std::string_view> args = {});

}  // namespace platform
