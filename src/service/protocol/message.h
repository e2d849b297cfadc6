#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

/// The tagged text messages between the reporting service and its clients. A field is its tag, byte 3, the value,
/// "/", the tag again and byte 3; every message opens with the protocol field, which closes with "/qvt".
namespace kavrel::service {

inline constexpr auto ProtocolVersion = "dorv_v2";
inline constexpr char FieldEnd = '\x03';

/// The fields of one message, in the order in which they are written after the protocol field.
using MessageFields = std::vector<std::pair<QString, QString>>;

/// The message as text: the protocol field, then the fields. Values lose what would end their field.
QString composeMessage(const MessageFields& fields);
/// The same in the ANSI code page, as it goes over the wire.
QByteArray encodeMessage(const MessageFields& fields);
QString decodeMessage(const QByteArray& bytes);

/// The value between the first "tag" + byte 3 and the first "/tag" + byte 3, trimmed; empty when either is missing.
/// Tags are searched as plain text, so "usr" is also found at the end of "susr": a sender writes usr first.
QString fieldValue(const QString& message, const QString& tag);

QString GetFieldProtocol(const QString& message);
QString GetFieldReq(const QString& message);
QString GetFieldCmd(const QString& message);
QString GetFieldUsr(const QString& message);
QString GetFieldSusr(const QString& message);
QString GetFieldSusri(const QString& message);
QString GetFieldScomp(const QString& message);
QString GetFieldPwd(const QString& message);
QString GetFieldSmsg(const QString& message);
QString GetFieldAusrs(const QString& message);
/// -1 when it is empty or no whole number.
int GetFieldRptId(const QString& message);
/// A numeric field: -1 when it is empty or no whole number.
int numericField(const QString& message, const QString& tag);

/// From `position` (from 1) up to the next separator or the end, trimmed; `position` moves past the separator.
QString ExtractToken(const QString& values, QChar separator, int& position);
/// Appends the trimmed pieces between separators, empty ones too; a separator at the very end adds none.
void SplitToList(QStringList& list, QChar separator, const QString& text);
void SplitBackslashList(QStringList& list, const QString& text);

/// Cuts what arrived on a connection into whole messages. A message is whole when every field it opened is closed:
/// it ends in byte 3 (and perhaps a carriage return) and holds an even number of them. A new message begins at
/// each protocol field.
class MessageReader {
public:
    explicit MessageReader(qsizetype longest) : longest(longest) {}

    /// Adds the bytes; false when they make a message longer than the limit, after which the reader stays refused.
    bool add(const QByteArray& bytes);
    /// The next whole message; false when none is complete yet.
    bool next(QString& message);
    bool refused() const { return overflowed; }
    /// Whether bytes arrived that belong to no message.
    bool discardedBytes() const { return discarded; }

private:
    QByteArray pending;
    qsizetype longest;
    bool overflowed = false;
    bool discarded = false;
};

} // namespace kavrel::service
