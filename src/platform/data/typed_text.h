#pragma once

#include <QString>

/// What a text field takes from the user, counted as a reader counts.
namespace kavrel {

/// Characters, not UTF-16 units: a surrogate pair, such as an emoji, is one.
qsizetype characterCount(QStringView text);
/// At most that many characters from the start, never half of a pair.
QString firstCharacters(const QString& text, qsizetype count);
/// Whether half of a surrogate pair stands alone: no stored text may hold one.
bool hasLoneSurrogate(QStringView text);
/// Whether it holds a tab, a line break or another control character, which a one-line field never takes.
bool hasControlCharacter(QStringView text);
/// The start of what was typed, for a message that quotes it: a paste of a page would fill the screen.
QString quotedInMessage(const QString& typed);
/// Whether it holds a character that a code never takes: quotes, and those that a search reads as a pattern.
bool hasCodeRefusedCharacter(QStringView text);

} // namespace kavrel
