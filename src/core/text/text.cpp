#include "core/text/text.h"

#include <QUuid>

#include <algorithm>

namespace kavrel {
namespace {

bool isDigit(QChar character) { return character >= u'0' && character <= u'9'; }

QString collect(const QString& text, TextRun mode, bool digits) {
    const auto wanted = [digits](QChar character) { return isDigit(character) == digits; };
    switch (mode) {
    case TextRun::Leading:
        return text.left(std::find_if_not(text.begin(), text.end(), wanted) - text.begin());
    case TextRun::Trailing:
        return text.right(std::find_if_not(text.rbegin(), text.rend(), wanted) - text.rbegin());
    case TextRun::All:
        break;
    }
    QString collected;
    std::copy_if(text.begin(), text.end(), std::back_inserter(collected), wanted);
    return collected;
}

void removeFirst(QString& text, QChar character) {
    if (const auto position = text.indexOf(character); position >= 0)
        text.remove(position, 1);
}

bool standsBetweenDigits(const QString& text, QChar character) {
    for (qsizetype i = 1; i + 1 < text.size(); ++i)
        if (text[i] == character && isDigit(text[i - 1]) && isDigit(text[i + 1]))
            return true;
    return false;
}

Qt::CaseSensitivity sensitivity(bool caseSensitive) { return caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive; }

} // namespace

QString Format(const QString& pattern, const QStringList& arguments) {
    QString text;
    qsizetype next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar letter = pattern[i] == u'%' && i + 1 < pattern.size() ? pattern[i + 1].toLower() : QChar();
        if (letter == u's' || letter == u'd')
            text += arguments.value(next++);
        else
            text += pattern[i];
        if (letter == u's' || letter == u'd' || letter == u'%')
            ++i;
    }
    return text;
}

QString foldCase(const QString& text) { return text.toUpper().replace(u'İ', u'I'); }

QString UpperAsciiTurkish(const QString& text) {
    QString ascii = TurkishToAsciiCase(text);
    for (QChar& character : ascii)
        if (character >= u'a' && character <= u'z')
            character = character.toUpper();
    return ascii;
}

QString TurkishToAsciiCase(const QString& text, bool removeBlank) {
    static constexpr QStringView turkish = u"ÇÖÜçöüĞğİıŞş";
    static constexpr QStringView lookAlikes = u"COUcouGgIiSs";
    QString ascii = text;
    if (removeBlank)
        removeFirst(ascii, u' ');
    for (QChar& character : ascii)
        if (const auto position = turkish.indexOf(character); position >= 0)
            character = lookAlikes[position];
    return ascii;
}

bool TextContains(const QString& text, const QString& part) {
    return !part.isEmpty() && foldCase(text).contains(foldCase(part));
}

bool TextContainsWords(const QString& words, const QString& text, WordMatch mode) {
    const auto contained = [&](const QString& word) { return !word.isEmpty() && text.contains(word); };
    const QStringList list = words.split(u';');
    return mode == WordMatch::All ? std::all_of(list.begin(), list.end(), contained)
                                  : std::any_of(list.begin(), list.end(), contained);
}

QString WordWithNext(const QString& text, const QString& word) {
    const QStringList tokens = text.split(u' ');
    for (qsizetype i = 0; i + 1 < tokens.size(); ++i)
        if (foldCase(tokens[i]) == foldCase(word))
            return tokens[i] + u' ' + tokens[i + 1];
    return {};
}

bool MatchTextPart(const QString& part, const QString& text, TextPart mode, TextSpan* span) {
    if (part.isEmpty() || text.size() < part.size())
        return false;
    if (mode == TextPart::Start)
        return text.startsWith(part);
    if (mode == TextPart::End)
        return text.endsWith(part);
    if (span && (span->from != 0 || span->to != 0))
        return 1 <= span->from && span->from < span->to && span->to < text.size() &&
               text.mid(span->from - 1, span->to - span->from + 1) == part;
    const int position = FindSubStrPos(part, text, Occurrence::First);
    if (position > 1 && span)
        *span = {position, position + int(part.size()) - 1};
    return position > 1;
}

int FindSubStrPos(const QString& part, const QString& text, Occurrence mode) {
    if (part.isEmpty())
        return 0;
    return int(mode == Occurrence::First ? text.indexOf(part) : text.lastIndexOf(part)) + 1;
}

bool ContainsAnyChar(const QString& characters, const QString& text) {
    return std::any_of(text.begin(), text.end(), [&](QChar character) { return characters.contains(character); });
}

bool ContainsDigit(const QString& text) { return std::any_of(text.begin(), text.end(), isDigit); }

bool IsBlankOrNullText(const QString& text) {
    const QString word = text.trimmed().toUpper();
    return word.isEmpty() || word == "NULL" || word == "NIL";
}

QStringList SplitStr(const QString& sInput, const QString& Delimiter) {
    return Delimiter.isEmpty() ? QStringList{sInput} : sInput.split(Delimiter);
}

QStringList SplitTextToList(const QString& text, QChar separator) {
    QStringList pieces = text.split(separator);
    if (pieces.last().isEmpty())
        pieces.removeLast();
    return pieces;
}

QStringList SplitDelimited(QChar delimiter, const QString& text) {
    QStringList items;
    qsizetype at = 0;
    const auto isBlank = [&] { return text[at] <= u' ' && text[at] != delimiter; };
    const auto skipBlanks = [&] {
        while (at < text.size() && isBlank())
            ++at;
    };
    const auto readQuoted = [&] {
        QString item;
        for (++at; at < text.size(); item += text[at++])
            if (text[at] == u'"' && (++at == text.size() || text[at] != u'"'))
                break;
        return item;
    };
    const auto readBare = [&] {
        const qsizetype start = at;
        while (at < text.size() && !isBlank() && text[at] != delimiter)
            ++at;
        return text.mid(start, at - start);
    };
    for (skipBlanks(); at < text.size();) {
        items += text[at] == u'"' ? readQuoted() : readBare();
        skipBlanks();
        if (at < text.size() && text[at] == delimiter) {
            ++at;
            skipBlanks();
            if (at == text.size())
                items += QString();
        }
    }
    return items;
}

QString RemovePrefix(const QString& text, const QString& affix, bool trim, bool caseSensitive) {
    const QString rest = text.startsWith(affix, sensitivity(caseSensitive)) ? text.mid(affix.size()) : text;
    return trim ? rest.trimmed() : rest;
}

QString RemoveSuffix(const QString& text, const QString& affix, bool trim, bool caseSensitive) {
    const QString rest = text.endsWith(affix, sensitivity(caseSensitive)) ? text.chopped(affix.size()) : text;
    return trim ? rest.trimmed() : rest;
}

QString RemoveChar(QString text, QChar character) { return text.remove(character); }

QString CollapseSpaces(const QString& text) { return text.split(u' ', Qt::SkipEmptyParts).join(u' '); }

QString RepeatChar(QChar character, int count) { return QString(std::max(count, 0), character); }

QString PadString(const QString& text, QChar character, int width, bool padAfter, bool cut) {
    width = std::max(width, 0);
    return padAfter ? text.leftJustified(width, character, cut) : text.rightJustified(width, character, cut);
}

QString PadStr(const QString& text, QChar character, int length, bool left) {
    return PadString(text, character, length, !left, true);
}

QString AddRuleLines(const QString& text, bool above, bool below, QChar character) {
    if (text.isEmpty())
        return {};
    const QString rule = QString(text.size(), character) + "\r\n";
    return (above ? rule : QString()) + text + "\r\n" + (below ? rule : QString());
}

void HarfTamamla(QString& Path, QChar Eklenecek) {
    if (!Path.isEmpty() && Path != "-" && !Path.endsWith(Eklenecek))
        Path += Eklenecek;
}

QString DigitsOnly(const QString& text) { return collect(text, TextRun::All, true); }

QString DigitsPart(const QString& text, TextRun mode, bool zeroIfEmpty) {
    if (text.isEmpty() && zeroIfEmpty)
        return "0";
    const QString digits = collect(text, mode, true);
    return digits.isEmpty() ? text : digits;
}

QString NonDigitsPart(const QString& text, TextRun mode) {
    QString others = collect(text, mode, false);
    for (const QChar separator : {u'.', u','})
        if (standsBetweenDigits(text, separator))
            removeFirst(others, separator);
    return others.isEmpty() ? text : others;
}

QString toBase64Lines(const QByteArray& bytes) {
    constexpr qsizetype LineLength = 76;
    const QByteArray encoded = bytes.toBase64();
    QByteArrayList lines;
    for (qsizetype start = 0; start < encoded.size(); start += LineLength)
        lines += encoded.mid(start, LineLength);
    return QString::fromLatin1(lines.join("\r\n"));
}

QString EncodeBase64Str(const QString& text) { return toBase64Lines(text.toUtf8()); }

QByteArray DecodeBase64ToBytes(const QString& text) { return QByteArray::fromBase64(text.toLatin1()); }

QString NewGuidStr() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

} // namespace kavrel
