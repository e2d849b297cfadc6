#include "core/text/fixed_fields.h"

#include "core/text/text.h"
#include "platform/data/formats.h"

// The digest's blocks are laid out here, so only the block function is taken.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/md5.h>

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
    // Each code unit is one byte of the message, and a unit above Latin-1 spills its high byte into the next byte of
    // its word, the end mark's too: exchanged digests depend on it, so the padding is laid out here.
    const qsizetype length = text.size();
    QByteArray message(((length + 8) / 64 + 1) * 64, '\0');
    for (qsizetype i = 0; i < length; ++i) {
        message[i] = char(message[i] | text[i].cell());
        if (i % 4 != 3)
            message[i + 1] = char(text[i].row());
    }
    message[length] = char(message[length] | 0x80);
    quint64 bits = quint64(length) * 8;
    for (qsizetype i = message.size() - 8; i < message.size(); ++i, bits >>= 8)
        message[i] = char(bits & 0xFF);
    MD5_CTX state;
    MD5_Init(&state);
    for (qsizetype block = 0; block < message.size(); block += 64)
        MD5_Transform(&state, reinterpret_cast<const unsigned char*>(message.constData() + block));
    QByteArray digest;
    for (const MD5_LONG word : {state.A, state.B, state.C, state.D})
        for (int shift = 0; shift < 32; shift += 8)
            digest += char((word >> shift) & 0xFF);
    return QString::fromLatin1(digest.toHex());
}

} // namespace kavrel
