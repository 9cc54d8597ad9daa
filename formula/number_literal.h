// Number literals of formulas: the decimal constant at the start of a text.
#pragma once

// Reads the literal at text, which begins with a digit, or with '.' and a digit.
// Returns the nearest double to the longest decimal constant there (digits,
// optional '.' with digits, optional 'e' with optional sign and digits):
// 1.7976931348623157e308 when it is too large for a double, 0 when too small.
// Never depends on the locale. *end is set past the digits, a '.' and its
// digits, and an 'e' with one sign and its digits: an 'e' always belongs to
// the literal, even with no digit after it.
double read_number_literal(const char* text, const char** end);
