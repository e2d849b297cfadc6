#include "tests/support/database/transcript.h"

namespace kavrel {
namespace {

QString shown(const Value& value, const sql::Column& column) {
    if (value.isNull())
        return "NULL";
    if (value.kind() == Value::Kind::Bytes)
        return "0x" + value.toBytes().toHex().toUpper();
    const QString text = value.toString();
    return column.type == sql::DataType::Date   ? text.section(' ', 0, 0)
           : column.type == sql::DataType::Time ? text.section(' ', 1)
                                                : text;
}

} // namespace

QStringList transcriptOf(sql::Connection& connection, const QString& batch, QStringList* messages, bool* failed) {
    sql::Outcome outcome;
    QStringList failure;
    try {
        connection.runInto(outcome, batch);
    } catch (const sql::SqlError& error) {
        failure << QString("ERROR %1: ").arg(error.number) + error.message().replace('\n', ' ');
    }
    if (messages)
        *messages = outcome.messages;
    if (failed)
        *failed = !failure.isEmpty();

    QStringList lines;
    for (const sql::Result& result : outcome.results) {
        for (const Values& row : result.rows) {
            QStringList cells;
            for (size_t column = 0; column < row.size(); ++column)
                cells << shown(row[column], result.columns[column]);
            lines << cells.join('\t');
        }
    }
    return lines + failure;
}

} // namespace kavrel
