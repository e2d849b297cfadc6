#include "edocuments/routines/texts.h"

#include "platform/data/formats.h"
#include "platform/sql/error.h"

namespace kavrel {
namespace {

QDateTime fromDigits(const QString& digits) {
    return digits.size() < 8 ? QDateTime()
                             : QDateTime::fromString(digits.left(14).leftJustified(14, '0'), "yyyyMMddhhmmss");
}

template <class Date>
Date required(Date date, const QString& text) {
    if (!date.isValid())
        throw Error(QString("'%1' geçerli bir tarih değil.").arg(text));
    return date;
}

} // namespace

QString GetXMLChildText(const QString& name, XmlNode node) {
    return node[name].children().empty() ? node[name].text() : "";
}

int GetXMLChildInt(const QString& name, XmlNode node) {
    bool valid = false;
    const int number = GetXMLChildText(name, node).toInt(&valid);
    return valid ? number : -1;
}

QDateTime GetXMLChildDateTime(const QString& name, XmlNode node) { return fromDigits(GetXMLChildText(name, node)); }

QString StripDateSeparators(const QString& text) {
    return QString(text)
        .removeIf([](QChar letter) { return QStringView(u"-.:T+ ").contains(letter); })
        .trimmed()
        .left(14);
}

QDateTime ParseXMLDateTime(const QString& text) { return required(fromDigits(StripDateSeparators(text)), text); }

QDate ParseXMLDate(const QString& text) { return required(fromDigits(StripDateSeparators(text).left(8)).date(), text); }

QDate StrToDateByMask(const QString& text, const QString& mask) {
    if (mask.isEmpty())
        return required(readDate(text).value_or(QDateTime()).date(), text);
    const auto part = [&](QChar letter) {
        QString digits;
        for (qsizetype place = 0; place < std::min(text.size(), mask.size()); ++place) {
            if (mask[place].toUpper() == letter)
                digits += text[place];
        }
        return digits.toInt();
    };
    return required(QDate(part('Y'), part('M'), part('D')), text);
}

QString NormalizeDecimalText(const QString& text) {
    QString number = text.trimmed();
    if (const qsizetype last = std::max(number.lastIndexOf('.'), number.lastIndexOf(',')); last >= 0)
        number[last] = ',';
    return number;
}

QString IncAlphaNumeric(QString text, int minLength) {
    if (text.isEmpty())
        return "1";
    for (auto letter = text.rbegin(); letter != text.rend(); ++letter) {
        if (const qsizetype last = QStringView(u"9Zz").indexOf(*letter); last >= 0) {
            *letter = "0Aa"[last];
        } else if (letter->unicode() < 0x80 && letter->isLetterOrNumber()) {
            ++letter->unicode();
            break;
        }
    }
    return text.rightJustified(minLength, '0');
}

QString TrimToMaxLength(const QString& text, int maxLength) { return text.trimmed().left(maxLength); }

QString TrimTextLines(const QString& text) {
    QString trimmed;
    QTextStream lines(text.toUtf8());
    while (!lines.atEnd())
        trimmed += lines.readLine().trimmed() + "\r\n";
    return trimmed;
}

} // namespace kavrel
