#include "posting/engine/movement_set.h"

#include "core/data/conditions.h"
#include "core/data/held_writes.h"
#include "core/session/session.h"
#include "platform/data/database.h"

#include <array>

namespace kavrel {
namespace {

Value storable(const Field& field, const Value& value) {
    if (field.isText())
        return field.Size > 0 ? value.toString().left(field.Size) : value.toString();
    return value.isNull() && field.isNumber() ? Value(0) : value;
}

/// The columns of a movement table that a dataset has, with its fields. A posting's rows are lent from one posting to
/// the next, so each set is asked about again and again: the answer is kept while the table's definition and the
/// fields of the set stay, whose stamp changes with them and is never the same for two datasets.
struct StoredColumns {
    const DataSet* source = nullptr;
    quint64 fieldsStamp = 0;
    std::shared_ptr<const sql::TableInfo> definition;
    QStringList names;
    std::vector<const Field*> fields;
};

const StoredColumns& storedColumnsOf(const QString& table, const DataSet& source) {
    thread_local std::array<StoredColumns, 8> known;
    thread_local size_t next = 0;
    std::shared_ptr<const sql::TableInfo> definition = db().tableInfo(table);
    for (const StoredColumns& columns : known)
        if (definition && columns.definition == definition && columns.source == &source &&
            columns.fieldsStamp == source.fieldsStamp())
            return columns;
    StoredColumns& found = known[next];
    next = (next + 1) % known.size();
    found = {&source, source.fieldsStamp(), definition, {}, {}};
    for (const sql::Column& column : definition->columns)
        if (const Field* field = source.FindField(column.name); field && !column.identity) {
            found.names += column.name;
            found.fields.push_back(field);
        }
    return found;
}

} // namespace

MovementSet::MovementSet(const QString& card, const DataSet& source) : card(checkedName(card)) {
    const StoredColumns& stored = storedColumnsOf(card + "TRANS", source);
    columns = stored.names;
    const std::vector<const Field*>& fields = stored.fields;

    const qsizetype company = (*this)["COMPANYID"], period = (*this)["CPERIODID"];
    for (int row = 0; row < source.rowCount(); ++row) {
        Values& values = rows.emplace_back();
        values.reserve(fields.size());
        for (const Field* field : fields)
            values.push_back(storable(*field, source.valueAt(row, *field)));
        values[company] = session().CompanyId;
        values[period] = session().CPeriodId;
    }
}

qsizetype MovementSet::operator[](const char* column) const {
    // Most of some sixty names differ in their length, which is compared before the units.
    const QLatin1StringView name(column);
    for (qsizetype position = 0; position < columns.size(); ++position)
        if (columns[position].size() == name.size() && columns[position] == name)
            return position;
    throw Error(card + "TRANS: " + column + " alanı bulunamadı.");
}

std::map<qint64, std::vector<Values*>> MovementSet::unnumberedByDay() {
    const qsizetype date = (*this)["TRANSDATE"], itemNo = (*this)["ITEMNO"];
    std::map<qint64, std::vector<Values*>> byDate;
    for (Values& row : rows)
        if (row[itemNo].toInt() == 0)
            byDate[row[date].toMoment().milliseconds].push_back(&row);
    return byDate;
}

void MovementSet::number() {
    for (const auto& [moment, unnumbered] : unnumberedByDay())
        numberDay(Moment{moment}, unnumbered);
}

std::vector<std::pair<QString, Values>> MovementSet::numberingQuestions() {
    std::vector<std::pair<QString, Values>> questions;
    for (const auto& [moment, unnumbered] : unnumberedByDay())
        questions.push_back(numberingQuestion(Moment{moment}, unnumbered));
    return questions;
}

namespace {

/// Only the stock movements' numbers are wide enough to be shared out among branches.
std::pair<int, int> numberRange(const QString& card) {
    const bool ranged = card == "STOCK";
    const int start = ranged ? std::max(session().CompanyStartId, 0) : 0;
    const int stop = ranged && session().CompanyStopId > 0 ? session().CompanyStopId : INT_MAX;
    return {start, stop};
}

/// The text of a ledger's numbering question, for one card or several. Each save asks it for each ledger, twice: it is
/// kept while the session's company, period and range of numbers stay.
QString numberingText(const QString& card, bool oneCard) {
    struct Kept {
        QString card, condition;
        bool oneCard = false;
        std::pair<int, int> range;
        QString text;
    };
    thread_local std::array<Kept, 8> kept;
    thread_local size_t next = 0;
    const std::pair<int, int> range = numberRange(card);
    const QString condition = CompanyPeriodCond();
    for (const Kept& known : kept)
        if (!known.text.isEmpty() && known.oneCard == oneCard && known.range == range && known.card == card &&
            known.condition == condition)
            return known.text;

    // The server counts the parts of a known text and assumes ten of an unknown one, so for a single card it would
    // find the general plan dearer than one made for the values, and plan the statement at every execution. The
    // same goes for a range of numbers given as parameters, whose share of a large table it can only guess: the
    // company, period and range of the session stand in the text.
    const QString ids =
        oneCard ? "SELECT CAST(:CARDS AS INT) AS ID" : "SELECT CAST(value AS INT) AS ID FROM STRING_SPLIT(:CARDS, ',')";
    const QString text = QString(R"(
        SELECT C.ID, (SELECT MAX(ITEMNO) FROM %1TRANS
                      WHERE%2 AND %1ID = C.ID
                        AND TRANSDATE = CAST(:TRANSDATE AS SMALLDATETIME) AND ITEMNO > %3 AND ITEMNO < %4)
        FROM (%5) C)")
                             .arg(card, condition, QString::number(range.first), QString::number(range.second), ids);
    kept[next++ % kept.size()] = {card, condition, oneCard, range, text};
    return text;
}

} // namespace

std::pair<QString, Values> MovementSet::numberingQuestion(const Value& date,
                                                          const std::vector<Values*>& unnumbered) const {
    const qsizetype cardId = columns.indexOf(card + "ID");
    QStringList cards;
    for (const Values* row : unnumbered)
        cards += (*row)[cardId].toString();
    cards.removeDuplicates();

    return {numberingText(card, cards.size() == 1), {date, cards.join(u',')}};
}

void MovementSet::numberDay(const Value& date, const std::vector<Values*>& unnumbered) {
    const qsizetype cardId = columns.indexOf(card + "ID"), itemNo = (*this)["ITEMNO"];
    const auto [start, stop] = numberRange(card);
    const auto [text, parameters] = numberingQuestion(date, unnumbered);
    const sql::Outcome highest = db().run(text, parameters);

    std::map<int, int> lastNumber;
    for (const Values& row : highest.results.empty() ? std::vector<Values>() : highest.results.front().rows)
        lastNumber[row[0].toInt()] = std::max(row[1].toInt(), start);
    for (Values* row : unnumbered) {
        const int next = ++lastNumber[(*row)[cardId].toInt()];
        if (next >= stop)
            throw Error("Şubenin kayıt numarası aralığı doldu: " + card + "TRANS.ITEMNO");
        (*row)[itemNo] = next;
    }
}

void MovementSet::insert() const {
    if (!rows.empty())
        db().insertRows(card + "TRANS", columns, rows);
}

void MovementSet::insertWithNextStatement() const {
    if (!rows.empty())
        kavrel::insertWithNextStatement(card + "TRANS", columns, rows);
}

} // namespace kavrel
