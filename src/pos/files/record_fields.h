#pragma once

#include <QString>

namespace kavrel::pos {

// The fields of the fixed-width records that store registers read. A text longer than its field is cut to its
// first characters.

/// Right-aligned, filled with "0" on the left.
QString Z(const QString& text, int width);
QString Z(qint64 number, int width);
/// Left-aligned, filled with blanks on the right.
QString A(const QString& text, int width);
/// Right-aligned, filled with blanks on the left.
QString R(const QString& text, int width);
/// Left-aligned, filled with "0" on the right.
QString A0(const QString& text, int width);
/// A number with two decimals, cut and not rounded, then `Z` on the whole: 12.5 in ten gives "0000012.50".
QString Z2(double number, int width);

/// The shortest text of a number, whole numbers without decimals, "." between the parts.
QString numberText(double number);
/// The integer part and the first two decimals of a number, cut and not rounded ("0" added to one decimal).
struct PriceParts {
    QString integer;
    QString decimals;
};
PriceParts priceParts(double number);

/// The twelve Turkish letters as the characters that encode to their code-page 857 bytes, so that a file written
/// in the Windows code page carries the DOS bytes for them.
QString TurkishToDosChars(const QString& text);
/// The reverse.
QString DosCharsToTurkish(const QString& text);
/// Ç C, Ö O, Ü U, Ğ G, İ I, Ş S and their small letters.
QString TurkishToAscii(const QString& text);
/// Capitals of the letters a to z only; Turkish letters keep their case.
QString UpperLatin(const QString& text);

} // namespace kavrel::pos
