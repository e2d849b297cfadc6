#include "core/text/fixed_fields.h"

#include "core/text/text.h"
#include "platform/data/formats.h"

#include <QCryptographicHash>

#include <cmath>

namespace kavrel {

QString FormatFixedField(const Value& value, QChar pad, int width, int decimals, bool textFirst) {
    QString text = value.toString();
    if (value.isNumber())
        text = formatNumber(value.toDouble());
    else if (value.kind() == Value::Kind::DateTime)
        text = formatDate(value.toDateTime());
    if (decimals > 0) {
        if (const auto comma = text.indexOf(u','); comma >= 0)
            text[comma] = u'.';
        text = text.section(u'.', 0, 0) + u'.' + PadString(text.section(u'.', 1), u'0', decimals, true, true);
    }
    return PadString(text, pad, width, textFirst, true);
}

QString GetDelimitedField(const QString& text, int number, QChar separator) {
    return text.split(separator).value(number - 1);
}

QStringList SplitTrimmedToList(const QString& text, QChar separator) {
    QStringList pieces = SplitTextToList(text, separator);
    for (QString& piece : pieces)
        piece = piece.trimmed();
    return pieces;
}

QString GetSaat(double Sure, const QString& SureTipi) {
    if (SureTipi != "Sn")
        return {};
    const long long seconds = std::llround(std::abs(Sure));
    return QString::asprintf("%s%02lld:%02lld:%02lld", Sure < 0 && seconds > 0 ? "-" : "", seconds / 3600,
                             seconds / 60 % 60, seconds % 60);
}

QString Md5HexHash(const QString& text) {
    QByteArray bytes(text.size(), '\0');
    for (qsizetype i = 0; i < text.size(); ++i) {
        bytes[i] = char(bytes[i] | text[i].cell());
        if (i % 4 != 3 && i + 1 < text.size())
            bytes[i + 1] = char(text[i].row());
    }
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

} // namespace kavrel
