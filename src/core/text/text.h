#pragma once

#include <QStringList>

namespace kavrel {

/// Fills "%s" and "%d" (in either letter case) with the arguments in order; "%%" is a percent sign.
QString Format(const QString& pattern, const QStringList& arguments);

// Letters

/// Capitals in which i, ı, İ and I are one letter: equal for two texts that differ in letter case only, by Turkish
/// rules or by English ones.
QString foldCase(const QString& text);
/// Capitals without Turkish letters: "şirket" gives "SIRKET".
QString UpperAsciiTurkish(const QString& text);
/// Turkish letters become their ASCII look-alikes of the same case; `removeBlank` also drops the first blank.
QString TurkishToAsciiCase(const QString& text, bool removeBlank = false);

// Searching

/// Letter case is ignored; an empty `part` is never contained.
bool TextContains(const QString& text, const QString& part);

enum class WordMatch { All = 0, Any = 1 };
/// `words` are separated by ";" and compared exactly.
bool TextContainsWords(const QString& words, const QString& text, WordMatch mode);

/// The first blank-separated token equal to `word` (letter case ignored), a blank and the token after it.
QString WordWithNext(const QString& text, const QString& word);

enum class TextPart { Start = 0, End = 1, Inside = 2 };
/// First and last position of a part, counted from 1.
struct TextSpan {
    int from = 0;
    int to = 0;
};
/// Inside: the first occurrence is not at the start. An empty `span` receives it; a filled one says where to look.
bool MatchTextPart(const QString& part, const QString& text, TextPart mode, TextSpan* span = nullptr);

enum class Occurrence { Last = 1, First = 3 };
/// Counted from 1; 0 when the part does not occur.
int FindSubStrPos(const QString& part, const QString& text, Occurrence mode);

bool ContainsAnyChar(const QString& characters, const QString& text);
bool ContainsDigit(const QString& text);
/// Nothing but blanks, "NULL" or "NIL".
bool IsBlankOrNullText(const QString& text);

// Splitting

/// Keeps every empty piece: an empty text gives one.
QStringList SplitStr(const QString& sInput, const QString& Delimiter);
/// Like SplitStr, but a final separator ends the last piece, and an empty text has none.
QStringList SplitTextToList(const QString& text, QChar separator);
/// Blanks also separate items, and double quotes group one.
QStringList SplitDelimited(QChar delimiter, const QString& text);

// Trimming and filling

QString RemovePrefix(const QString& text, const QString& affix, bool trim = true, bool caseSensitive = true);
QString RemoveSuffix(const QString& text, const QString& affix, bool trim = true, bool caseSensitive = true);
QString RemoveChar(QString text, QChar character);
/// Runs of blanks become one; those at the ends go.
QString CollapseSpaces(const QString& text);
QString RepeatChar(QChar character, int count);
QString PadString(const QString& text, QChar character, int width, bool padAfter, bool cut = false);
/// Exactly `length` characters: cut, or filled on the left or the right.
QString PadStr(const QString& text, QChar character, int length, bool left);
/// The text as a line, with a rule of its own length above or below it.
QString AddRuleLines(const QString& text, bool above, bool below, QChar character = u'-');
/// Appends `Eklenecek` unless the path is empty, unset ("-") or already ends with it.
void HarfTamamla(QString& Path, QChar Eklenecek);

// Digits

QString DigitsOnly(const QString& text);

enum class TextRun { All, Leading, Trailing };
/// The digits of the text, or the text itself when there are none in that place.
QString DigitsPart(const QString& text, TextRun mode = TextRun::All, bool zeroIfEmpty = false);
/// The other characters, less a "." or "," that stands between digits; the text itself when there are none.
QString NonDigitsPart(const QString& text, TextRun mode = TextRun::All);

// Encoded texts

/// Base64 in lines of 76 characters.
QString toBase64Lines(const QByteArray& bytes);
QString EncodeBase64Str(const QString& text);
QByteArray DecodeBase64ToBytes(const QString& text);
/// 36 characters in capitals, without braces.
QString NewGuidStr();

} // namespace kavrel
