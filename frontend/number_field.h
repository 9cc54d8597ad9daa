// Number fields of the dialogues: the text a value is offered with, and the
// reading of a typed number.
#pragma once

#include <cstddef>

// Reads the number at the start of text by the "%lg" rules (leading white
// space skipped, text after the number ignored). Returns true and sets value
// only for a finite number; an infinity or a NaN (also one made by overflow,
// as "1e999") counts as no number and leaves value alone.
bool read_finite_number(const char* text, double& value);

// Writes value into buffer (size bytes) with "%.4g", or with "%.3g" where
// "%.4g" would need more than width characters, so that a field of width
// cells shows the whole exponent. A finite value's text always reads back
// finite: digits that rounded to nearest would leave the double range are
// rounded toward zero. size must hold "%.4g" of any double (12).
void format_offered_value(double value, int width, char* buffer, std::size_t size);
