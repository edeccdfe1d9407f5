#pragma once
// Numbers read and written with Basic's rules: the Val function and the default
// number-to-text conversion.
#include <QString>

namespace BasicNumber {

// The number a text starts with, as Basic's Val reads it. Blanks, tabs and line feeds
// are ignored wherever they stand. Then either "&H" (hexadecimal) or "&O" (octal)
// digits, letters in any case, or an optional sign, decimal digits, an optional "."
// with more digits and an optional exponent (E or D, optional sign, digits). Reading
// stops at the first character that does not fit; nothing readable gives 0.
//
// Hexadecimal and octal literals read as Basic's own literals do: a value up to &HFFFF
// is a 16-bit integer and a value up to &HFFFFFFFF a 32-bit one, so a set high bit makes
// them negative (&H8000 is -32768, &HFFFFFFFF is -1); a trailing "&" makes the literal
// 32-bit (&H8000& is 32768). Longer literals read as plain positive numbers. Results
// beyond the range of a double saturate at its largest finite value.
double Val(const QString& text);

// The default conversion to text: the shortest form with at most 15 significant
// digits, plain digits for exponents -5 < e < 15 and otherwise a mantissa with
// "E+XX"/"E-XX"; the decimal separator is the one of the default QLocale.
QString NumberText(double value);
QString NumberText(double value, const QString& decimalSeparator);

// True when the number the token starts with, written back by NumberText, is the
// token itself ("10", "-3"; not "010", "1E3", "&H10").
bool IsCanonicalNumber(const QString& token);

} // namespace BasicNumber
