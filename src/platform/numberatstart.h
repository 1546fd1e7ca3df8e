#pragma once

#include <QStringView>

// The number at the start of a text, as the classic Val reads it: blanks,
// tabs and line feeds are ignored anywhere; an optional sign, digits, an
// optional "." fraction and an optional exponent (E or D); or &H hexadecimal
// or &O octal digits. Reading stops at the first character that cannot
// continue the number; a text that does not start with one reads as 0.
namespace NumberAtStart {

double read(QStringView text);

} // namespace NumberAtStart
