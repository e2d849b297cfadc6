#include "service/protocol/message.h"

#include "platform/os/code_pages.h"

namespace kavrel::service {
namespace {

const QString ProtocolTag = "qvtprotokol";
const QString ProtocolClosing = "qvt";

QString field(const QString& tag, const QString& closing, QString value) {
    // A value that held byte 3 would end its field early and make the rest of it fields of their own.
    value.remove(FieldEnd);
    return tag + FieldEnd + value + "/" + closing + FieldEnd;
}

QString between(const QString& message, const QString& opening, const QString& closing) {
    const qsizetype start = message.indexOf(opening + FieldEnd);
    const qsizetype end = message.indexOf("/" + closing + FieldEnd);
    if (start < 0 || end < 0)
        return {};
    const qsizetype from = start + opening.size() + 1;
    if (end < from)
        return {};
    QString value = message.mid(from, end - from);
    // Blanks and control characters on either side do not count.
    qsizetype first = 0, last = value.size();
    while (first < last && value[first] <= QChar(' '))
        ++first;
    while (last > first && value[last - 1] <= QChar(' '))
        --last;
    return value.mid(first, last - first);
}

bool isWhole(const QByteArray& message) {
    QByteArrayView text(message);
    if (text.endsWith('\r'))
        text.chop(1);
    return text.endsWith(FieldEnd) && text.count(FieldEnd) % 2 == 0;
}

} // namespace

QString composeMessage(const MessageFields& fields) {
    QString text = field(ProtocolTag, ProtocolClosing, ProtocolVersion);
    for (const auto& [tag, value] : fields)
        text += field(tag, tag, value);
    return text;
}

QByteArray encodeMessage(const MessageFields& fields) { return toCodePage(composeMessage(fields)); }

QString decodeMessage(const QByteArray& bytes) { return fromCodePage(bytes); }

QString fieldValue(const QString& message, const QString& tag) { return between(message, tag, tag); }

QString GetFieldProtocol(const QString& message) { return between(message, ProtocolTag, ProtocolClosing); }
QString GetFieldReq(const QString& message) { return fieldValue(message, "req"); }
QString GetFieldCmd(const QString& message) { return fieldValue(message, "cmd"); }
QString GetFieldUsr(const QString& message) { return fieldValue(message, "usr"); }
QString GetFieldSusr(const QString& message) { return fieldValue(message, "susr"); }
QString GetFieldSusri(const QString& message) { return fieldValue(message, "susri"); }
QString GetFieldScomp(const QString& message) { return fieldValue(message, "scomp"); }
QString GetFieldPwd(const QString& message) { return fieldValue(message, "pwd"); }
QString GetFieldSmsg(const QString& message) { return fieldValue(message, "smsg"); }
QString GetFieldAusrs(const QString& message) { return fieldValue(message, "ausrs"); }
int GetFieldRptId(const QString& message) { return numericField(message, "rptid"); }

int numericField(const QString& message, const QString& tag) {
    bool isNumber = false;
    const int number = fieldValue(message, tag).toInt(&isNumber);
    return isNumber ? number : -1;
}

QString ExtractToken(const QString& values, QChar separator, int& position) {
    const qsizetype start = position - 1;
    qsizetype end = values.indexOf(separator, start);
    if (end < 0)
        end = values.size();
    position = int(end) + 2;
    return values.mid(start, end - start).trimmed();
}

void SplitToList(QStringList& list, QChar separator, const QString& text) {
    int position = 1;
    while (position <= text.size())
        list.append(ExtractToken(text, separator, position));
}

void SplitBackslashList(QStringList& list, const QString& text) { SplitToList(list, '\\', text); }

bool MessageReader::add(const QByteArray& bytes) {
    if (overflowed)
        return false;
    pending += bytes;
    if (pending.size() > longest) {
        overflowed = true;
        pending.clear();
    }
    return !overflowed;
}

bool MessageReader::next(QString& message) {
    static const QByteArray opening = (ProtocolTag + FieldEnd).toLatin1();
    for (;;) {
        // What comes before a protocol field belongs to no message.
        const qsizetype start = pending.indexOf(opening);
        // Bytes that cannot be the start of a protocol field belong to no message.
        if (start < 0) {
            // Keep what may be the first bytes of a protocol field that is still on its way.
            if (!opening.startsWith(pending)) {
                discarded = true;
                pending.clear();
            }
            return false;
        }
        if (start > 0)
            discarded = true;
        pending.remove(0, start);
        const qsizetype following = pending.indexOf(opening, opening.size());
        const QByteArray candidate = following < 0 ? pending : pending.first(following);
        if (isWhole(candidate)) {
            pending.remove(0, candidate.size());
            message = decodeMessage(candidate);
            return true;
        }
        if (following < 0)
            return false;
        // A message cut short by the next one stays incomplete for good.
        discarded = true;
        pending.remove(0, following);
    }
}

} // namespace kavrel::service
