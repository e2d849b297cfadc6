#include "pos/files/record_fields.h"

#include "platform/os/code_pages.h"

#include <QLocale>

namespace kavrel::pos {
namespace {

QString fitted(const QString& text, int width, QChar fill, bool alignRight) {
    if (text.size() >= width)
        return text.left(width);
    return alignRight ? text.rightJustified(width, fill) : text.leftJustified(width, fill);
}

constexpr struct {
    char16_t letter;
    char dos;
} dosLetters[] = {{u'Ç', '\x80'}, {u'ü', '\x81'}, {u'ç', '\x87'}, {u'ı', '\x8D'}, {u'ö', '\x94'}, {u'İ', '\x98'},
                  {u'Ö', '\x99'}, {u'Ü', '\x9A'}, {u'Ş', '\x9E'}, {u'ş', '\x9F'}, {u'Ğ', '\xA6'}, {u'ğ', '\xA7'}};

QChar ansiCharOfByte(char byte) { return fromCodePage(QByteArray(1, byte), CodePage::Ansi).at(0); }

} // namespace

QString Z(const QString& text, int width) { return fitted(text, width, u'0', true); }
QString Z(qint64 number, int width) { return Z(QString::number(number), width); }
QString A(const QString& text, int width) { return fitted(text, width, u' ', false); }
QString R(const QString& text, int width) { return fitted(text, width, u' ', true); }
QString A0(const QString& text, int width) { return fitted(text, width, u'0', false); }

QString numberText(double number) { return QString::number(number, 'f', QLocale::FloatingPointShortest); }

PriceParts priceParts(double number) {
    const QString text = numberText(number);
    const qsizetype point = text.indexOf(u'.');
    if (point < 0)
        return {text, "00"};
    return {text.left(point), text.mid(point + 1, 2).leftJustified(2, u'0')};
}

QString Z2(double number, int width) {
    const PriceParts parts = priceParts(number);
    return Z(parts.integer + "." + parts.decimals, width);
}

QString TurkishToDosChars(const QString& text) {
    QString result = text;
    for (QChar& c : result)
        for (const auto& pair : dosLetters)
            if (c == QChar(pair.letter)) {
                c = ansiCharOfByte(pair.dos);
                break;
            }
    return result;
}

QString DosCharsToTurkish(const QString& text) {
    QString result = text;
    for (QChar& c : result)
        for (const auto& pair : dosLetters)
            if (c == ansiCharOfByte(pair.dos)) {
                c = QChar(pair.letter);
                break;
            }
    return result;
}

QString TurkishToAscii(const QString& text) {
    static const QString from = QStringLiteral("ÇÖÜĞİŞçöüğış"), to = QStringLiteral("COUGIScougis");
    QString result = text;
    for (QChar& c : result)
        if (const qsizetype at = from.indexOf(c); at >= 0)
            c = to.at(at);
    return result;
}

QString UpperLatin(const QString& text) {
    QString result = text;
    for (QChar& c : result)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return result;
}

} // namespace kavrel::pos
