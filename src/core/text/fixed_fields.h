#pragma once

#include "platform/sql/value.h"

#include <QStringList>

/// The fields of the files that cash registers and other programs exchange.
namespace kavrel {

/// Exactly `width` characters, aligned right unless `textFirst`. With `decimals` it is a number with a point, whose
/// further decimals are cut: 12,5 gives "00012.50".
QString FormatFixedField(const Value& value, QChar pad, int width, int decimals = 0, bool textFirst = false);

/// Counted from 1; empty when the text has no such piece.
QString GetDelimitedField(const QString& text, int number, QChar separator);
/// The pieces without the blanks around them; a final separator adds none.
QStringList SplitTrimmedToList(const QString& text, QChar separator = u';');

/// A duration in seconds (the unit "Sn") as "01:02:05"; empty for any other unit.
QString GetSaat(double Sure, const QString& SureTipi);

/// The MD5 digest that the web shop expects. Up to U+00FF it is that of the Latin-1 bytes; a higher letter spills its
/// high byte into the next one.
QString Md5HexHash(const QString& text);

} // namespace kavrel
