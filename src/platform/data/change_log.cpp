#include "platform/data/change_log.h"

#include "platform/data/query.h"

#include <QHash>
#include <QRegularExpression>
#include <QSysInfo>

#include <cmath>
#include <memory>

namespace kavrel {
namespace {

bool isLogged(const Field& field) {
    return field.FieldKind == fkData && (field.isText() || field.isNumber() || field.DataType == ftBoolean);
}

/// Whether `logText` gives nothing or "0", which a new or deleted record leaves out, told without writing the text.
bool logsAsNothing(const Field& field, const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Null:
        return true;
    case Value::Kind::Text: {
        // Most text columns of a new line are empty. A fraction's text is logged as the number that it reads as.
        const QString* text = value.getIf<QString>();
        return !field.isFraction() && text && (text->isEmpty() || *text == u"0");
    }
    case Value::Kind::Integer:
        return value.toInt64() == 0;
    case Value::Kind::Float:
        return value.toDouble() == 0 && !std::signbit(value.toDouble());
    default:
        return false;
    }
}

QString logText(const Field& field, const Value& value) {
    if (value.kind() == Value::Kind::Boolean)
        return value.toBool() ? "True" : "False";
    return field.isFraction() && !value.isNull() ? Value(value.toDouble()).toString().replace('.', ',')
                                                 : value.toString();
}

/// Appends the field's name, with its caption when it has one, padded to `width`.
void appendLabel(QString& text, const Field& field, qsizetype width) {
    const qsizetype start = text.size();
    if (field.DisplayLabel != field.FieldName())
        text.append(field.DisplayLabel).append(u'[').append(field.FieldName()).append(u']');
    else
        text.append(field.FieldName());
    if (text.size() - start < width)
        text.resize(start + width, u' ');
}

/// Appends the line of a field that held `former`; false, and nothing appended, when it is unchanged or not logged.
bool appendChange(QString& text, const Field& field, const Value& former) {
    const QString before = logText(field, former);
    const QString now = logText(field, field.value());
    if (!isLogged(field) || before == now || field.FieldName() == u"EDITDATE" || holdsSecret(field))
        return false;
    appendLabel(text, field, 40);
    text.append(u"='").append(before).append(u"'>'").append(now).append(u'\'');
    return true;
}

/// Appends the field's line of the change text; false, and nothing appended, when it has nothing to tell.
bool appendEntry(QString& text, const Field& field, bool isDelete, bool isUpdate) {
    if (isUpdate)
        return appendChange(text, field, field.OldValue());
    // What the user could not change says nothing about the deleted record, but its number identifies it.
    if (isDelete && field.ReadOnly && field.DataType != ftInteger)
        return false;
    const Value& value = isDelete ? field.OldValue() : field.value();
    if (logsAsNothing(field, value))
        return false;
    const QString shown = logText(field, value);
    if (shown.isEmpty() || shown == u"0" || holdsSecret(field))
        return false;
    appendLabel(text, field, isDelete ? 40 : 30);
    if (isDelete)
        text.append(u"='").append(shown).append(u'\'');
    else
        text.append(u"= ").append(shown);
    return true;
}

/// The query's name and its lines, each written once into the one text; empty when no field has a line.
QString changeText(const TupQuery& query, bool isDelete) {
    QString text = query.Name + u'\r';
    const qsizetype start = text.size();
    const bool isUpdate = !isDelete && query.State() == dsEdit;
    for (const Field* field : query.Fields()) {
        if (!isLogged(*field) || !appendEntry(text, *field, isDelete, isUpdate))
            continue;
        if (field != query.Fields().back())
            text += u'\r';
    }
    return text.size() == start ? QString() : text;
}

const QStringList logColumns{"COMPANYID", "RECEIPTID", "ITEMNO",    "TAG",    "TRANSDATE", "ID",
                             "USERID",    "PC",        "TABLENAME", "ACTION", "TRANS"};
const QString insertLogRow =
    "INSERT INTO LOGS (COMPANYID, RECEIPTID, ITEMNO, TAG, TRANSDATE, ID, USERID, PC, TABLENAME, ACTION, TRANS) "
    "VALUES (:COMPANYID, :RECEIPTID, :ITEMNO, :TAG, :TRANSDATE, :ID, :USERID, :PC, :TABLENAME, :ACTION, :TRANS)";

/// The log never stops the user's work, unless that work has lost its transaction.
void tolerate(const SqlError& error) {
    if (error.kind == SqlError::Kind::Deadlock || error.kind == SqlError::Kind::ConnectionLost)
        throw error;
}

void writeTolerating(const std::function<void()>& write) {
    try {
        write();
    } catch (const SqlError& error) {
        tolerate(error);
    }
}

/// The rows that a transaction's queries log one after another wait for its next statement, and then go together.
struct WaitingRows {
    sql::Connection* connection = nullptr;
    std::vector<Values> rows;
};

thread_local std::weak_ptr<WaitingRows> waitingRows;

/// The rows go together, and row by row when that fails, so that the rows before a faulty one are written.
sql::HeldWrite writeOf(const std::shared_ptr<WaitingRows>& waiting) {
    if (waiting->rows.size() == 1)
        return {.text = insertLogRow, .parameters = waiting->rows.front(), .failed = tolerate};
    return {.table = "LOGS", .columns = logColumns, .rows = waiting->rows, .failed = [waiting](const SqlError& error) {
                tolerate(error);
                for (const Values& row : waiting->rows)
                    writeTolerating([&] { waiting->connection->run(insertLogRow, row); });
            }};
}

void writeLogRow(sql::Connection& connection, Values row) {
    if (connection.transactionCount() == 0)
        return writeTolerating([&] { connection.run(insertLogRow, row); });
    auto waiting = waitingRows.lock();
    if (!waiting || waiting->connection != &connection) {
        waiting = std::make_shared<WaitingRows>(WaitingRows{.connection = &connection});
        waitingRows = waiting;
        connection.writeBeforeNextStatement([waiting] {
            if (waitingRows.lock() == waiting)
                waitingRows.reset();
            return writeOf(waiting);
        });
    }
    waiting->rows.push_back(std::move(row));
}

/// What a thread has worked out once for a text that comes again with each row it logs: a query's text, a column's
/// name. Forgets all when it holds many, so that a long session does not keep every text that it met.
template <class Answer>
class KeptAnswers {
public:
    template <class Work>
    const Answer& of(const QString& text, Work work) {
        if (const auto kept = answers.constFind(text); kept != answers.cend())
            return *kept;
        if (answers.size() >= limit)
            answers.clear();
        return *answers.insert(text, work(text));
    }

private:
    static constexpr qsizetype limit = 512;
    QHash<QString, Answer> answers;
};

QString tableOf(const TupQuery& query) {
    thread_local KeptAnswers<QString> tables;
    return tables.of(query.SQL, GetTableNameFromSQL);
}

const Field* recordIdField(const TupQuery& query) {
    static const QStringList qualifiers = {"COMPANYID", "CPERIODID", "ITEMNO"};
    for (const Field* field : query.Fields()) {
        if (field->DataType == ftInteger && !qualifiers.contains(field->FieldName()))
            return field;
    }
    return nullptr;
}

} // namespace

std::optional<TupUtils>& upUtils() {
    static std::optional<TupUtils> state;
    return state;
}

QString GetComputerName() {
    static const QString name = QSysInfo::machineHostName().left(15);
    return name;
}

bool holdsSecret(const Field& field) {
    static const QRegularExpression secretName("PASSW|PASS$|PSW|PWD|SIFRE|PAROLA|SECRET|TOKEN|APIKEY",
                                               QRegularExpression::CaseInsensitiveOption);
    thread_local KeptAnswers<bool> secretNames;
    return field.Secret || (field.isText() && secretNames.of(field.FieldName(), [](const QString& name) {
               return secretName.match(name).hasMatch();
           }));
}

QString changeEntry(const Field& field, const Value& former) {
    QString text;
    appendChange(text, field, former);
    return text;
}

void WriteChangeLog(TupQuery& query, bool isDelete) {
    if (query.NoLogs || !upUtils() || !query.Owner() || query.Owner()->Tag == 0)
        return;
    const QString changes = changeText(query, isDelete);
    if (changes.isEmpty())
        return;

    const Field* id = recordIdField(query);
    const Field* itemNo = query.FindField("ITEMNO");
    writeLogRow(query.connection(),
                {upUtils()->VCompanyId, id ? id->value() : Null, itemNo ? Value(itemNo->AsInteger()) : Null,
                 query.Owner()->Tag, QDateTime::currentDateTime(), id ? Value(id->FieldName()) : Null,
                 upUtils()->VUserId, GetComputerName(), tableOf(query),
                 isDelete                  ? "Delete"
                 : query.State() == dsEdit ? "Update"
                                           : "Insert",
                 changes});
}

void writeChangeLogRows(sql::Connection& connection, const std::vector<Values>& rows) {
    if (rows.size() > 1) {
        try {
            return connection.insertRows("LOGS", logColumns, rows);
        } catch (const SqlError& error) {
            if (error.kind == SqlError::Kind::Deadlock || error.kind == SqlError::Kind::ConnectionLost)
                throw;
        }
    }
    // Row by row, so that the rows before a faulty one are written and its fault is raised.
    for (const Values& row : rows)
        connection.run(insertLogRow, row);
}

} // namespace kavrel
