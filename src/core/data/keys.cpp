#include "core/data/keys.h"

#include "core/data/books_lock.h"
#include "core/data/conditions.h"
#include "core/data/transactions.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/data/dataset.h"

#include <QHash>
#include <QList>

namespace kavrel {
namespace {

Value nextQualifiedKey(DataSet& record, const QString& table, const Field& key, const QStringList& qualifiers) {
    QStringList conditions;
    Values values;
    QString resource = "key " + table + u'.' + key.FieldName();
    for (const QString& name : qualifiers) {
        conditions += checkedName(name) + " = :" + name;
        values.push_back(record[name].value());
        resource += u'/' + values.back().toString();
    }

    const bool ranged = key.DataType == ftInteger || key.isFraction();
    const int start = ranged ? std::max(session().CompanyStartId, 0) : 0;
    const int stop = ranged ? session().CompanyStopId : 0;
    if (start > 0)
        conditions += key.FieldName() + " > " + QString::number(start);
    if (stop > 0)
        conditions += key.FieldName() + " < " + QString::number(stop);

    // The posting engine numbers movements in sets, under the lock of the books.
    if (table.endsWith("TRANS") && qualifiers.contains("TRANSDATE"))
        lockBooks();
    else
        lockUntilCommit(resource);
    const QString select = "SELECT MAX(" + key.FieldName() + ") FROM " + table + " WHERE " + conditions.join(" AND ");
    const Value highest = db().run(select, values).results.at(0).rows.at(0).at(0);
    if (highest.isNull())
        return start + 1;
    if (stop > 0 && highest.toDouble() + 1 >= stop)
        throw Error("Şubenin kayıt numarası aralığı doldu: " + table + u'.' + key.FieldName());
    return key.isFraction() ? Value(highest.toDouble() + 1) : Value(highest.toInt64() + 1);
}

/// The keys drawn ahead of the saves of this program, by database and "TABLE.COLUMN": drawn and committed, and given to
/// nobody yet.
QHash<QString, QList<int>>& keysAhead() {
    static QHash<QString, QList<int>> kept;
    return kept;
}

QString counterName(const QString& table, const QString& field) {
    const sql::Address& database = db().address();
    return QString("%1:%2/%3 %4.%5")
        .arg(database.host)
        .arg(database.port)
        .arg(database.database, table, field)
        .toUpper();
}

/// Outside a transaction the procedure's own nests in one whose commit goes with its UPDATE: one exchange.
int drawnKey(const QString& table, const QString& field) {
    const sql::Outcome drawn =
        db().runCommittedLazily("DECLARE @ID INT EXEC DBO.GETTABLEMAXVALUE :TBL, :COL, @ID OUTPUT SELECT @ID ID",
                                {checkedName(table), checkedName(field)});
    return drawn.results.empty() || drawn.results.front().rows.empty() ? 0 : drawn.results.front().rows[0][0].toInt();
}

} // namespace

int GetMaxId(const QString& TableName, const QString& FieldName) {
    if (const auto kept = keysAhead().find(counterName(TableName, FieldName));
        kept != keysAhead().end() && !kept->isEmpty())
        return kept->takeFirst();
    return drawnKey(TableName, FieldName);
}

KeyWithNextTransaction::KeyWithNextTransaction(const QString& TableName, const QString& FieldName)
    : table(checkedName(TableName)), field(checkedName(FieldName)) {
    if (const auto found = keysAhead().find(counterName(table, field)); found != keysAhead().end() && !found->isEmpty())
        kept = found->takeFirst();
    else if (!InTransaction())
        // The counter's statement of the key procedure, without its first use of a column, which makes the counter.
        waiting =
            db().commitAhead(QString("UPDATE FIELDMAXVALUE SET MAXVALUE = CASE WHEN MAXVALUE + 1 >= USED.FREE THEN "
                                     "MAXVALUE + 1 ELSE USED.FREE + 1 END OUTPUT inserted.MAXVALUE FROM (SELECT "
                                     "ISNULL(MAX([%1]), 0) + 1 AS FREE FROM [%2]) USED WHERE TABLENAME = :TBL AND "
                                     "FIELDNAME = :COL")
                                 .arg(field, table),
                             {table, field});
}

// A draw left waiting would go with a transaction that is not its drawer's.
KeyWithNextTransaction::~KeyWithNextTransaction() {
    if (waiting && db().isOpen())
        db().takeCommittedAhead();
}

int KeyWithNextTransaction::take() {
    if (kept != 0)
        return std::exchange(kept, 0);
    waiting = false;
    if (const std::optional<sql::Outcome> drawn = db().takeCommittedAhead();
        drawn && !drawn->results.empty() && !drawn->results.front().rows.empty())
        return drawn->results.front().rows.front().front().toInt();
    return GetMaxId(table, field);
}

void drawKeysAhead(const QString& TableName, const QString& FieldName, int count) {
    if (InTransaction())
        return;
    QList<int>& kept = keysAhead()[counterName(TableName, FieldName)];
    while (kept.size() < count)
        kept.append(drawnKey(TableName, FieldName));
}

void TableMaxValue(DataSet& Table, const QString& TableName, const QString& FieldName) {
    if (Table.State() == dsInsert)
        TableMaxValueForEdit(Table, TableName, FieldName);
}

void TableMaxValueForEdit(DataSet& Table, const QString& TableName, const QString& FieldName) {
    const QStringList names = splitNames(FieldName);
    Field& key = Table[names.value(0)];
    if (names.size() == 1)
        key = GetMaxId(TableName, key.FieldName());
    else
        key = nextQualifiedKey(Table, checkedName(TableName), key, names.mid(1));
}

} // namespace kavrel
