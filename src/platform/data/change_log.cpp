#include "platform/data/change_log.h"

#include "platform/data/query.h"
#include "platform/os/local_time.h"
#include "platform/sql/significant_digits.h"

#include <QHash>
#include <QRegularExpression>
#include <QSysInfo>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <ranges>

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

/// The room that `writeFraction` writes into.
constexpr int fractionRoom = 40;

/// A fraction as `Value::toString` writes a number, with a decimal comma, into the room of `fractionRoom`; null where
/// `Value::toString` has to write it. Below 2^53 a number's whole part is exact in every form, so the shortest digits
/// that read back as it, written out, are those that Qt's shortest form gives.
char* writeFraction(char* out, double number) {
    if (char* end = writeMillionths(out, number, ','))
        return end;
    if (const double size = std::abs(number); size >= 1e-9 && size < 0x1p53) {
        char* end = std::to_chars(out, out + fractionRoom, number, std::chars_format::fixed).ptr;
        std::replace(out, end, '.', ',');
        return end;
    }
    return nullptr;
}

QString fractionText(double number) {
    char digits[fractionRoom];
    if (const char* end = writeFraction(digits, number))
        return QString::fromLatin1(digits, end - digits);
    return Value(number).toString().replace('.', ',');
}

QString logText(const Field& field, const Value& value) {
    if (value.kind() == Value::Kind::Boolean)
        return value.toBool() ? "True" : "False";
    return field.isFraction() && !value.isNull() ? fractionText(value.toDouble()) : value.toString();
}

/// Appends what `logText` gives, written in place where the value is a whole number, a truth value or a text.
void appendLogText(QString& text, const Field& field, const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Boolean:
        text.append(value.toBool() ? u"True" : u"False");
        return;
    case Value::Kind::Integer:
        // A fraction's whole number is written as the number that it reads as.
        if (!field.isFraction()) {
            char digits[24];
            const char* end = std::to_chars(std::begin(digits), std::end(digits), value.toInt64()).ptr;
            text.append(QLatin1StringView(digits, end - digits));
            return;
        }
        break;
    case Value::Kind::Text:
        if (!field.isFraction()) {
            text.append(*value.getIf<QString>());
            return;
        }
        break;
    case Value::Kind::Float:
        if (field.isFraction()) {
            char digits[fractionRoom];
            if (const char* end = writeFraction(digits, *value.getIf<double>())) {
                text.append(QLatin1StringView(digits, end - digits));
                return;
            }
        }
        break;
    default:
        break;
    }
    text.append(logText(field, value));
}

/// Appends the field's name, with its caption when it has one, padded to `width`, and then `separator`: sized once
/// and written in place, as each logged field of each record begins so.
void appendLabel(QString& text, const Field& field, qsizetype width, QStringView separator) {
    const QString& name = field.FieldName();
    const bool captioned = field.DisplayLabel != name;
    const qsizetype length = captioned ? field.DisplayLabel.size() + name.size() + 2 : name.size();
    const qsizetype start = text.size();
    text.resize(start + std::max(length, width) + separator.size());
    QChar* out = text.data() + start;
    const auto put = [&out](QStringView part) { out = std::copy(part.begin(), part.end(), out); };
    if (captioned) {
        put(field.DisplayLabel);
        *out++ = u'[';
        put(name);
        *out++ = u']';
    } else {
        put(name);
    }
    QChar* const padded = text.data() + text.size() - separator.size();
    std::fill(out, padded, QChar(u' '));
    std::copy(separator.begin(), separator.end(), padded);
}

/// Whether a field's name is one that a password or a key goes by.
bool namedAsSecret(const QString& name) {
    static const QRegularExpression secretName("PASSW|PASS$|PSW|PWD|SIFRE|PAROLA|SECRET|TOKEN|APIKEY",
                                               QRegularExpression::CaseInsensitiveOption);
    return secretName.match(name).hasMatch();
}

/// The beginnings of a field's lines, written once for the field while its name and caption stay, as a query logs
/// record after record: that of a new record's line, and that of a deleted or changed record's.
struct FieldLabels {
    QString caption, name; ///< those that the labels were written from, sharing their texts
    QString ofNew, ofFormer;
    bool secretName = false;

    const FieldLabels& of(const Field& field) {
        // A caption or a name given anew is another text, since these share theirs until then.
        if (caption.constData() != field.DisplayLabel.constData() || caption.size() != field.DisplayLabel.size() ||
            name.constData() != field.FieldName().constData() || ofNew.isEmpty()) [[unlikely]]
            relabel(field);
        return *this;
    }

    /// As `holdsSecret`, of the field whose labels these are.
    bool holdSecret(const Field& field) const { return field.Secret || (field.isText() && secretName); }

private:
    /// Those written for a field of another query that reads the same name and caption serve as they are.
    [[gnu::noinline]] void relabel(const Field& field) {
        if (!ofNew.isEmpty() && caption == field.DisplayLabel && name == field.FieldName()) {
            caption = field.DisplayLabel;
            name = field.FieldName();
        } else {
            write(field);
        }
    }

    void write(const Field& field) {
        caption = field.DisplayLabel;
        name = field.FieldName();
        ofNew.clear();
        appendLabel(ofNew, field, 30, u"= ");
        ofFormer.clear();
        appendLabel(ofFormer, field, 40, u"='");
        secretName = namedAsSecret(name);
    }
};

/// Whether the labels were written for fields of the same names as the query's, in the same places, those that were
/// written at all: another query's of the same table, as each save of a document opens its own.
bool writtenForFieldsOf(const std::vector<FieldLabels>& labels, const TupQuery& query) {
    const std::vector<Field*>& fields = query.Fields();
    if (labels.size() != fields.size())
        return false;
    bool written = false;
    for (size_t place = 0; place < fields.size(); ++place) {
        if (labels[place].name.isEmpty())
            continue;
        if (labels[place].name != fields[place]->FieldName())
            return false;
        written = true;
    }
    return written;
}

/// The labels of the fields of the queries that a thread logged last, by the place of each field in its query.
/// A query's fields given anew have another stamp. A query logged for the first time starts from the labels of one
/// before it whose fields share their names, which each label checks again.
std::vector<FieldLabels>& labelsOf(const TupQuery& query) {
    struct Kept {
        const TupQuery* query = nullptr;
        quint64 stamp = 0;
        std::vector<FieldLabels> labels;
    };
    constexpr size_t mostKept = 8;
    thread_local std::vector<Kept> kept;
    const auto found = std::ranges::find_if(
        kept, [&](const Kept& each) { return each.query == &query && each.stamp == query.fieldsStamp(); });
    if (found != kept.end()) {
        if (found->labels.size() < query.Fields().size())
            found->labels.resize(query.Fields().size());
        return found->labels;
    }
    const auto alike =
        std::ranges::find_if(kept, [&](const Kept& each) { return writtenForFieldsOf(each.labels, query); });
    std::vector<FieldLabels> labels = alike != kept.end() ? alike->labels : std::vector<FieldLabels>{};
    if (kept.size() >= mostKept)
        kept.erase(kept.begin());
    kept.push_back({.query = &query, .stamp = query.fieldsStamp(), .labels = std::move(labels)});
    kept.back().labels.resize(query.Fields().size());
    return kept.back().labels;
}

/// Appends the line of a field that held `former`; false, and nothing appended, when it is unchanged or not logged.
/// `labels` are the field's, when its query keeps them.
bool appendChange(QString& text, const Field& field, const Value& former, FieldLabels* labels = nullptr) {
    const QString before = logText(field, former);
    const QString now = logText(field, field.value());
    if (!isLogged(field) || before == now || field.FieldName() == u"EDITDATE")
        return false;
    if (!labels) {
        if (holdsSecret(field))
            return false;
        appendLabel(text, field, 40, u"='");
    } else if (const FieldLabels& label = labels->of(field); label.holdSecret(field)) {
        return false;
    } else {
        text.append(label.ofFormer);
    }
    text.append(before).append(u"'>'").append(now).append(u'\'');
    return true;
}

/// Appends the field's line of the change text; false, and nothing appended, when it has nothing to tell.
bool appendEntry(QString& text, const Field& field, bool isDelete, bool isUpdate, FieldLabels& labels) {
    if (isUpdate)
        return appendChange(text, field, field.OldValue(), &labels);
    // What the user could not change says nothing about the deleted record, but its number identifies it.
    if (isDelete && field.ReadOnly && field.DataType != ftInteger)
        return false;
    const Value& value = isDelete ? field.OldValue() : field.value();
    if (logsAsNothing(field, value))
        return false;
    const FieldLabels& label = labels.of(field);
    if (label.holdSecret(field))
        return false;
    // The line is written in place, and taken back when its value's text is empty or "0".
    const qsizetype start = text.size();
    text.append(isDelete ? label.ofFormer : label.ofNew);
    const qsizetype shown = text.size();
    appendLogText(text, field, value);
    if (const QStringView written = QStringView(text).sliced(shown); written.isEmpty() || written == u"0") {
        text.truncate(start);
        return false;
    }
    if (isDelete)
        text.append(u'\'');
    return true;
}

/// The query's name and its lines, each written once into the one text; empty when no field has a line.
QString changeText(const TupQuery& query, bool isDelete) {
    // Written into a text that keeps its room from one record to the next, and given out as a copy of its length.
    thread_local QString text;
    text.truncate(0);
    text.append(query.Name).append(u'\r');
    const qsizetype start = text.size();
    const bool isUpdate = !isDelete && query.State() == dsEdit;
    // The lines are parted by line breaks; the record's last column ends the text without one, whatever fields the
    // program works out beside the columns.
    const auto lastColumn = std::ranges::find_if(query.Fields() | std::views::reverse,
                                                 [](const Field* field) { return field->FieldKind == fkData; });
    const Field* last = lastColumn == std::ranges::rend(query.Fields()) ? nullptr : *lastColumn;
    std::vector<FieldLabels>& labels = labelsOf(query);
    for (size_t place = 0; place < query.Fields().size(); ++place) {
        const Field* field = query.Fields()[place];
        if (!isLogged(*field) || !appendEntry(text, *field, isDelete, isUpdate, labels[place]))
            continue;
        if (field != last)
            text += u'\r';
    }
    return text.size() == start ? QString() : QString(text.constData(), text.size());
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

void writeTolerating(sql::Connection& connection, const std::function<void()>& write) {
    const sql::GuardedStatements tolerating(connection);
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
        return {.text = insertLogRow, .parameters = waiting->rows.front(), .failed = tolerate, .tolerated = true};
    return {.table = "LOGS",
            .columns = logColumns,
            .rows = waiting->rows,
            .failed =
                [waiting](const SqlError& error) {
                    tolerate(error);
                    for (const Values& row : waiting->rows)
                        writeTolerating(*waiting->connection, [&] { waiting->connection->run(insertLogRow, row); });
                },
            .tolerated = true};
}

void writeLogRow(sql::Connection& connection, Values row) {
    if (connection.transactionCount() == 0)
        return writeTolerating(connection, [&] { connection.run(insertLogRow, row); });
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
    // A query's rows come one after another with the same text, which is then known without reading it again: the
    // text kept here shares its characters with the query's until either changes.
    thread_local QString lastText, lastTable;
    if (query.SQL.constData() == lastText.constData() && query.SQL.size() == lastText.size() && !lastText.isNull())
        return lastTable;
    thread_local KeptAnswers<QString> tables;
    lastTable = tables.of(query.SQL, GetTableNameFromSQL);
    lastText = query.SQL;
    return lastTable;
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
    thread_local KeptAnswers<bool> secretNames;
    return field.Secret || (field.isText() && secretNames.of(field.FieldName(), namedAsSecret));
}

QString changeEntry(const Field& field, const Value& former) {
    QString text;
    appendChange(text, field, former);
    return text;
}

void WriteChangeLog(TupQuery& query, bool isDelete) {
    const int tag = query.Owner() && query.Owner()->Tag != 0 ? query.Owner()->Tag : query.LogTag;
    if (query.NoLogs || !upUtils() || tag == 0)
        return;
    const QString changes = changeText(query, isDelete);
    if (changes.isEmpty())
        return;

    static const QString deleted = "Delete", updated = "Update", inserted = "Insert";
    const Field* id = recordIdField(query);
    const Field* itemNo = query.FindField("ITEMNO");
    writeLogRow(query.connection(),
                {upUtils()->VCompanyId, id ? id->value() : Null, itemNo ? Value(itemNo->AsInteger()) : Null, tag,
                 currentLocalTime(), id ? Value(id->FieldName()) : Null, upUtils()->VUserId, GetComputerName(),
                 query.LogTable.isEmpty() ? tableOf(query) : query.LogTable,
                 isDelete                  ? deleted
                 : query.State() == dsEdit ? updated
                                           : inserted,
                 changes});
}

void writeChangeLogRows(sql::Connection& connection, const std::vector<Values>& rows) {
    if (rows.size() > 1) {
        const sql::GuardedStatements tolerating(connection);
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
