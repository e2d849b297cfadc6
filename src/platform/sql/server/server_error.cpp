#include "platform/sql/server/server_error.h"

#include <libpq-fe.h>

namespace kavrel::sql {
namespace {

using Kind = SqlError::Kind;

constexpr int unclassified = 50000;
constexpr int connectionLost = 10054;
constexpr int notSupported = 40514;

struct Translation {
    QByteArrayView sqlState; ///< or the two characters of its class
    int number;
    const char* message; ///< %1 is the server's text, %2 the table, %3 the constraint, %4 the column, %5 the key
};

const Translation translations[] = {
    {"23505", 2627,
     "Violation of PRIMARY KEY or UNIQUE constraint '%3'. Cannot insert duplicate key in object "
     "'dbo.%2'. The duplicate key value is %5."},
    {"23502", 515, "Cannot insert the value NULL into column '%4', table 'dbo.%2'; column does not allow nulls."},
    {"23503", 547, "The statement conflicted with the FOREIGN KEY constraint \"%3\" of table \"dbo.%2\"."},
    {"23514", 547, "The statement conflicted with the CHECK constraint \"%3\" of table \"dbo.%2\"."},
    {"22001", 8152, "String or binary data would be truncated."},
    {"22003", 8115, "Arithmetic overflow error: %1."},
    {"2200H", 8115, "Arithmetic overflow error converting IDENTITY: %1."},
    {"22012", 8134, "Divide by zero error encountered."},
    {"22007", 241, "Conversion failed when converting date and/or time from character string."},
    {"22008", 242, "The conversion to a date resulted in an out-of-range value."},
    {"22011", 537, "Invalid length parameter passed to the LEFT or SUBSTRING function."},
    {"2201E", 3623, "An invalid floating point operation occurred."},
    {"2201F", 3623, "An invalid floating point operation occurred."},
    {"22", 245, "Conversion failed: %1."},
    {"21000", 512,
     "Subquery returned more than 1 value. This is not permitted when the subquery follows =, !=, <, "
     "<= , >, >= or when the subquery is used as an expression."},
    {"40P01", 1205,
     "Transaction was deadlocked on lock resources with another process and has been chosen as the "
     "deadlock victim. Rerun the transaction."},
    {"40001", 3960, "Transaction aborted due to update conflict. Rerun the transaction."},
    {"55P03", 1222, "Lock request time out period exceeded."},
    {"57014", -2, "Query timeout expired."},
    {"42P01", 208, "Invalid object name: %1."},
    {"42703", 207, "Invalid column name: %1."},
    {"42803", 8120, "Invalid grouping: %1."},
    {"42P07", 2714, "There is already an object of that name in the database: %1."},
    {"42P04", 1801, "Database already exists: %1."},
    {"42501", 229, "The permission was denied: %1."},
    {"2BP01", 3726, "Could not drop the object because it is referenced: %1."},
    {"3B001", 6401, "No transaction or savepoint of that name was found."},
    {"3D000", 911, "Database does not exist: %1."},
    {"54001", 217, "Maximum stored procedure, function, trigger, or view nesting level exceeded."},
    {"57P", connectionLost, "Communication link failure: %1"},
    {"08", connectionLost, "Communication link failure: %1"},
};

Kind kindOf(int number) {
    static const std::pair<Kind, std::vector<int>> numbersByKind[] = {
        {Kind::Syntax, {102, 105, 156}},
        {Kind::Unsupported, {notSupported}},
        {Kind::UnknownObject, {207, 208, 911, 1088, 2812, 3701, 4121, 4902}},
        {Kind::DuplicateKey, {1505, 2601, 2627}},
        {Kind::Constraint, {515, 547}},
        {Kind::Truncation, {2628, 8152}},
        {Kind::Conversion, {235, 241, 242, 245, 248, 295, 296, 8114, 8169}},
        {Kind::Arithmetic, {220, 232, 517, 535, 3623, 8115, 8134}},
        {Kind::Deadlock, {1205, 3960}},
        {Kind::Timeout, {-2, 1222}},
        {Kind::ConnectionLost, {connectionLost}},
    };
    for (const auto& [kind, numbers] : numbersByKind)
        if (std::ranges::count(numbers, number))
            return kind;
    return Kind::Other;
}

QString field(const PGresult* result, int code) { return QString::fromUtf8(PQresultErrorField(result, code)); }

/// Our own functions raise with the number as their detail.
std::optional<SqlError> raisedError(const PGresult* result) {
    const int number = field(result, PG_DIAG_MESSAGE_DETAIL).toInt();
    if (number == 0)
        return {};
    const QString message = field(result, PG_DIAG_MESSAGE_PRIMARY);
    return SqlError(number >= unclassified ? Kind::Raised : kindOf(number), number, message);
}

SqlError translate(const PGresult* result) {
    if (auto raised = raisedError(result))
        return *raised;
    const QByteArray state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    if (state.isEmpty())
        return connectionLostError(QString::fromUtf8(PQresultErrorMessage(result)));

    const QString text = field(result, PG_DIAG_MESSAGE_PRIMARY);
    // Its SQLSTATE is whatever the system's loader left in errno.
    if (text.startsWith("could not load library"))
        return serverUpgradedError();
    const auto found =
        std::ranges::find_if(translations, [&](auto& known) { return state.startsWith(known.sqlState); });
    if (found == std::end(translations))
        return {Kind::Other, unclassified, text};

    // In PostgreSQL a constraint is named "<name>#c<id>" and an index "<name>#i<id>".
    const QString constraint = field(result, PG_DIAG_CONSTRAINT_NAME);
    const bool isIndex = constraint.section('#', -1).startsWith('i');
    Translation translation = *found;
    if (translation.number == 2627 && isIndex)
        translation = {{},
                       2601,
                       "Cannot insert duplicate key row in object 'dbo.%2' with unique index '%3'. "
                       "The duplicate key value is %5."};

    const QString key = field(result, PG_DIAG_MESSAGE_DETAIL).section(")=", 1).section(')', 0, -2) + ')';
    QString message = translation.message;
    message.replace("%2", field(result, PG_DIAG_TABLE_NAME))
        .replace("%3", constraint.left(constraint.lastIndexOf('#')))
        .replace("%4", field(result, PG_DIAG_COLUMN_NAME))
        .replace("%1", text)
        .replace("%5", key);
    return numberedError(translation.number, message);
}

} // namespace

ServerError::ServerError(const pg_result* result)
    : SqlError(translate(result)), sqlState(PQresultErrorField(result, PG_DIAG_SQLSTATE)),
      endsTransaction(kind == Kind::Deadlock || field(result, PG_DIAG_MESSAGE_HINT) == "rollback") {}

SqlError numberedError(int number, const QString& message) { return {kindOf(number), number, message}; }

QString errorNumberSql(const QString& sqlState, const QString& detail) {
    QString sql = QString("CASE WHEN %1 ~ '^[0-9]+$' THEN %1::int").arg(detail);
    for (const Translation& known : translations)
        sql += QString(" WHEN %1 LIKE '%2%' THEN ").arg(sqlState, QString::fromLatin1(known.sqlState)) +
               QString::number(known.number);
    return '(' + sql + QString(" ELSE %1 END)").arg(unclassified);
}

SqlError unsupportedError(const QString& what) { return numberedError(notSupported, what + " is not supported."); }

SqlError serverUpgradedError() {
    return {Kind::Other, unclassified, "Veritabanı sunucusu güncellendi; lütfen programı yeniden başlatınız."};
}

SqlError connectionLostError(const QString& reason) {
    return numberedError(connectionLost, "Communication link failure: " + reason.trimmed());
}

} // namespace kavrel::sql
