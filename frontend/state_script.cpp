// The key script of the present state: each formula typed into its slot, and
// the window typed into the coordinate dialog, value for value.
#include "frontend/state_script.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "frontend/coordinate_window.h"
#include "frontend/formula_entry.h"
#include "frontend/number_field.h"
#include "frontend/records/state.h"
#include "platform/cp437.h"

namespace {

constexpr int MAX_DIGITS = 17;    // enough for any double to read back exactly

// A key script typing bytes (code page 437) as they stand.
std::string typed(std::string_view bytes) {
  std::string script;
  for (char c : bytes) {
    if (c == '<')
      script += "<lt>";
    else
      cp437::append_utf8(script, static_cast<unsigned char>(c));
  }
  return script;
}

bool reads_back(const std::string& text, double value) {
  double read = 0.0;
  return read_finite_number(text.c_str(), read) && read == value;
}

// "1.5e+07" as "1.5e7", "1e-05" as "1e-5": the exponent without its plus sign
// and leading zeros.
std::string compact_exponent(std::string text) {
  std::size_t e = text.find('e');
  if (e == std::string::npos) return text;
  std::size_t digits = e + 1;
  if (digits < text.size() && text[digits] == '+') text.erase(digits, 1);
  if (digits < text.size() && text[digits] == '-') ++digits;
  while (digits + 1 < text.size() && text[digits] == '0') text.erase(digits, 1);
  return text;
}

std::string formatted(const char* format, int precision, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, precision, value);
  return compact_exponent(buffer);
}

// The digits of "%.*e" as a whole number times a power of ten: "1.234567e-03"
// becomes "1234567e-9", shorter wherever the point would be followed by digits.
std::string whole_mantissa(int precision, double value) {
  std::string text = formatted("%.*e", precision, value);
  std::size_t e = text.find('e');
  if (e == std::string::npos) return text;  // not a finite number
  std::string mantissa = text.substr(0, e);
  long exponent = std::strtol(text.c_str() + e + 1, nullptr, 10);
  std::size_t point = mantissa.find('.');
  if (point != std::string::npos) {
    exponent -= static_cast<long>(mantissa.size() - point - 1);
    mantissa.erase(point, 1);
  }
  return exponent == 0 ? mantissa : mantissa + "e" + std::to_string(exponent);
}

// "0.5" as ".5", "-0.5" as "-.5": the field reads them alike, and the cell
// saved holds one more digit.
std::string without_leading_zero(std::string text) {
  std::size_t zero = !text.empty() && text[0] == '-' ? 1 : 0;
  if (text.compare(zero, 2, "0.") == 0) text.erase(zero, 1);
  return text;
}

using text_form = std::string (*)(std::string);

std::string as_written(std::string text) { return text; }

void keep_if_shorter(std::string& best, const std::string& candidate, double value) {
  if ((best.empty() || candidate.size() < best.size()) && reads_back(candidate, value)) best = candidate;
}

// The shortest text of value that reads back exactly, each candidate in form.
std::string shortest_exact_text(double value, text_form form) {
  std::string best;
  for (int precision = 1; precision <= MAX_DIGITS; ++precision) {
    keep_if_shorter(best, form(formatted("%.*g", precision, value)), value);
    keep_if_shorter(best, form(formatted("%.*e", precision - 1, value)), value);
    keep_if_shorter(best, form(whole_mantissa(precision - 1, value)), value);
  }
  return best;
}

std::string number_keys(double value) { return "<Esc>" + exact_number_text(value, COORDINATE_FIELD_WIDTH) + "<Enter>"; }

// In the middle of the coordinate dialog a minimum is already in force while
// its maximum is still the old one, which need not be above it.
bool window_can_be_typed() {
  double width = view_window.x_max - view_window.x_min, height = view_window.y_max - view_window.y_min;
  return std::isfinite(width) && width > 0.0 && std::isfinite(height) && height > 0.0;
}

bool default_window() {
  return view_window.x_min == DEFAULT_VIEW_WINDOW.x_min && view_window.x_max == DEFAULT_VIEW_WINDOW.x_max &&
         view_window.y_min == DEFAULT_VIEW_WINDOW.y_min && view_window.y_max == DEFAULT_VIEW_WINDOW.y_max;
}

}  // namespace

std::string exact_number_text(double value, int width) {
  // "0.5" reads better than ".5"; the zero goes only where the field needs
  // its cell for a digit.
  std::string best = shortest_exact_text(value, as_written);
  if (static_cast<int>(best.size()) <= width) return best;
  std::string shorter = shortest_exact_text(value, without_leading_zero);
  if (static_cast<int>(shorter.size()) <= width) return shorter;
  // No exact text fits the field: the nearest that does.
  for (int precision = MAX_DIGITS; precision >= 1; --precision) {
    std::string near = without_leading_zero(formatted("%.*g", precision, value));
    if (static_cast<int>(near.size()) <= width) return near;
  }
  return best;
}

std::string script_recreating_state() {
  std::string script;
  for (int i = 0; i < SLOT_COUNT; ++i) {
    // A slot being edited has no tree, and its text is the field as typed so
    // far: it counts with the formula it held before the edit.
    const char* text = slots[i].tree != nullptr ? slots[i].text : text_before_edit(i);
    if (text == nullptr || text[0] == '\0') continue;
    script += std::to_string(i + 1) + "<Esc>" + typed(text) + "<Enter>";
  }
  if (!default_window() && window_can_be_typed())
    script += "K" + number_keys(view_window.x_min) + number_keys(view_window.x_max) +
              number_keys(view_window.y_min) + number_keys(view_window.y_max);
  return script;
}
