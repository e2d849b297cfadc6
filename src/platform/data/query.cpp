#include "platform/data/query.h"

#include "platform/data/calculated_changes.h"
#include "platform/data/change_log.h"
#include "platform/data/column_types.h"
#include "platform/data/field_places.h"
#include "platform/data/row_writer.h"
#include "platform/data/sql_text.h"
#include "platform/data/typed_text.h"

#include <array>

namespace kavrel {
namespace {

/// Unnamed columns become COLUMN1, COLUMN2, ...; a repeated NAME becomes NAME_1, NAME_2, ...
QStringList distinctNames(const std::vector<sql::Column>& columns) {
    QStringList names;
    names.reserve(static_cast<qsizetype>(columns.size()));
    QSet<QString> taken;
    taken.reserve(static_cast<qsizetype>(columns.size()));
    for (const sql::Column& column : columns) {
        QString name = column.name;
        QString upper = nameInCapitals(name);
        for (int suffix = 1; name.isEmpty() || taken.contains(upper); ++suffix) {
            name = (column.name.isEmpty() ? "COLUMN" : column.name + '_') + QString::number(suffix);
            upper = nameInCapitals(name);
        }
        taken.insert(std::move(upper));
        names << name;
    }
    return names;
}

/// A list of columns as the statement names them, and made distinct.
struct ColumnNames {
    QStringList given;
    QStringList distinct;
};

/// The names of a list of columns, kept for the last few lists: a query opened afresh, as each save opens its
/// document's tables, mostly reads the columns of a statement read before, and takes the lists that that one made.
const ColumnNames& namesOf(const std::vector<sql::Column>& columns) {
    thread_local std::array<ColumnNames, 128> kept;
    thread_local size_t next = 0;
    for (const ColumnNames& names : kept) {
        if (std::ranges::equal(columns, names.given, {}, &sql::Column::name))
            return names;
    }
    ColumnNames& made = kept[next];
    next = (next + 1) % kept.size();
    made.given.clear();
    made.given.reserve(static_cast<qsizetype>(columns.size()));
    for (const sql::Column& column : columns)
        made.given << column.name;
    made.distinct = distinctNames(columns);
    return made;
}

sql::Result firstResult(sql::Outcome outcome, const TupQuery& query) {
    if (outcome.results.empty())
        throw Error(QString("%1: sorgu bir sonuç kümesi döndürmedi.").arg(query.Name));
    return std::move(outcome.results.front());
}

/// The names of a dataset's calculated fields, asked of each of its details at each field's change: kept for the
/// dataset's fields, whose stamp no other dataset shares.
const QStringList& calculatedFieldsOf(const DataSet& data) {
    struct Kept {
        quint64 fieldsStamp = 0;
        QStringList fields;
    };
    thread_local std::array<Kept, 8> kept;
    thread_local size_t next = 0;
    for (const Kept& each : kept) {
        if (each.fieldsStamp == data.fieldsStamp())
            return each.fields;
    }
    Kept& made = kept[next];
    next = (next + 1) % kept.size();
    made = {.fieldsStamp = data.fieldsStamp()};
    for (const Field* field : data.Fields()) {
        if (field->FieldKind == fkCalculated)
            made.fields << field->FieldName();
    }
    return made.fields;
}

/// Whether a calculated field of the master gives a parameter of the detail its value.
bool followsCalculatedField(const TupQuery& detail, const DataSet& master) {
    return std::ranges::any_of(calculatedFieldsOf(master), [&](const QString& name) { return detail.hasParam(name); });
}

} // namespace

TupQuery::TupQuery() = default;

TupQuery::~TupQuery() { detachFromMaster(); }

TupQuery& TupQuery::sql(const QString& text) {
    SQL = text;
    return *this;
}

// Parameters

QStringList TupQuery::ParamNames() const { return scannedParamNames(); }

const QStringList& TupQuery::scannedParamNames() const {
    if (scannedText != SQL) {
        scannedNames = sql::parameterNames(SQL);
        scannedText = SQL;
    }
    return scannedNames;
}

const std::vector<std::pair<QString, bool>>& TupQuery::orderedBy() const {
    if (orderedText != SQL) {
        orderedColumns = orderColumns(SQL);
        orderedText = SQL;
    }
    return orderedColumns;
}

bool TupQuery::hasParam(QAnyStringView name) const {
    return std::ranges::any_of(scannedParamNames(), [&](const QString& known) { return sameName(known, name); });
}

Value& TupQuery::ParamByName(QAnyStringView name) {
    if (!hasParam(name))
        throw Error(QString("%1: '%2' parametresi bulunamadı.").arg(Name, name.toString()));
    return parameter(name);
}

Value& TupQuery::parameter(QAnyStringView name) {
    // Mostly asked for by a name of the text, which is how the value was kept.
    for (const auto& [known, value] : parameters) {
        if (known.size() == name.size() && QAnyStringView(known) == name)
            return *value;
    }
    for (const auto& [known, value] : parameters) {
        if (sameName(known, name))
            return *value;
    }
    return *parameters.emplace_back(name.toString(), std::make_unique<Value>()).second;
}

void TupQuery::setParams(const Values& values) {
    const QStringList names = ParamNames();
    if (std::ssize(values) < names.size())
        throw Error(QString("%1: %2 parametre için %3 değer verildi.").arg(Name).arg(names.size()).arg(values.size()));
    for (qsizetype place = 0; place < names.size(); ++place)
        ParamByName(names[place]) = values[place];
}

Values TupQuery::parameterValues() {
    const QStringList& names = scannedParamNames();
    Values values;
    values.reserve(names.size());
    for (const QString& name : names)
        values.push_back(parameter(name));
    return values;
}

// Reading

TupQuery& TupQuery::openWith(const Values& values) {
    if (!values.empty())
        setParams(values);
    Requery();
    return *this;
}

std::pair<QString, Values> TupQuery::readingWith(const Values& values) {
    if (!values.empty())
        setParams(values);
    takeMasterValues();
    return {SQL, parameterValues()};
}

void TupQuery::HGDBSetParameters(const Values& values) {
    if (ParamCount() == 0)
        return;
    Close();
    openWith(values);
}

void TupQuery::Requery() {
    if (!Active())
        return Open();
    CheckBrowseMode();
    reload();
    if (!IsEmpty())
        AfterScroll(*this);
}

void TupQuery::Refresh() {
    if (!Active())
        return Open();
    CheckBrowseMode();
    const int row = currentRow();
    QStringList keyNames;
    Values key;
    if (std::ranges::any_of(Fields(), [](const Field* field) { return !field->BaseTable.isEmpty(); })) {
        for (const Field* field : writer().keyFields()) {
            keyNames << field->FieldName();
            key.push_back(field->value());
        }
    }
    const Quiet quiet(*this);
    reload();
    if (key.empty() || !Locate(keyNames.join(';'), key))
        GotoBookmark(bookmarkAt(std::clamp(row, 0, std::max(0, rowCount() - 1))));
}

int TupQuery::ExecSQL() { return run(SQL).rowsAffected; }

// What another writer stored

void TupQuery::keepAsStored(const StoredRow& stored) {
    if (!editing())
        throw Error(QString("%1: düzenlenen bir kayıt yok.").arg(Name));
    for (const auto& [column, value] : stored) {
        if (const Field* field = FindField(column); field && field->FieldKind == fkData)
            store(*field, field->converted(value));
    }
    // A writer that is asked to write the record again finds it by the key that it holds now.
    if (rowWriter)
        writerUnchecked_ = true;
    postStored();
}

int TupQuery::slotCount() const {
    int slots = 0;
    for (const Field* field : Fields())
        slots = std::max(slots, slotOf(*field) + 1);
    return slots;
}

void TupQuery::requireColumnsToKeep() const {
    // A query that a reading lost with its connection is closed, and the rows just stored open it again; one that
    // never had its columns has no places for them.
    if (!Active() && FieldCount() == 0)
        throw Error(QString("%1: kapalı bir veri kümesinde bu işlem yapılamaz.").arg(Name));
}

bool TupQuery::keepRowsAsStored(const std::vector<StoredRow>& rows) {
    requireColumnsToKeep();
    Cancel();
    const int slots = slotCount();
    std::vector<Values> kept;
    kept.reserve(rows.size());
    // The rows of one writer name their columns alike, in the same order: each place's field is looked up once, and
    // again only where a row names another column there.
    struct Place {
        const QChar* name = nullptr;
        qsizetype size = 0;
        const Field* field = nullptr;
    };
    std::vector<Place> places;
    for (const StoredRow& row : rows) {
        Values bySlot(slots);
        if (places.size() < row.size())
            places.resize(row.size());
        for (size_t at = 0; at < row.size(); ++at) {
            const auto& [column, value] = row[at];
            Place& place = places[at];
            if (!place.name || place.name != column.constData() || place.size != column.size())
                place = {column.constData(), column.size(), FindField(column)};
            if (const Field* field = place.field; field && field->FieldKind == fkData)
                bySlot[slotOf(*field)] = field->converted(value);
        }
        kept.push_back(std::move(bySlot));
    }
    return keepRows(kept, false);
}

bool TupQuery::keepRows(std::vector<Values>& kept, bool toKeepAgain) {
    // A reading gives them in the order that the text asks for; a single row is in it.
    static const std::vector<std::pair<QString, bool>> noOrder;
    std::vector<std::pair<int, int>> keys; // slot and direction
    for (const auto& [column, descending] : kept.size() > 1 ? orderedBy() : noOrder) {
        const Field* field = FindField(column);
        if (!field || field->FieldKind != fkData) {
            keys.clear();
            break;
        }
        keys.emplace_back(slotOf(*field), descending ? -1 : 1);
    }
    const auto before = [&](const Values& left, const Values& right) {
        for (const auto& [slot, direction] : keys) {
            if (const int order = compareValues(left[slot], right[slot]))
                return order * direction < 0;
        }
        return false;
    };
    const bool asGiven = keys.empty() || std::ranges::is_sorted(kept, before);
    if (!asGiven)
        std::ranges::stable_sort(kept, before);
    // The records hold the kept values until anything changes them, which moves the revision, unless a calculation
    // of each record read may change them: only then is a copy remembered.
    std::optional<std::vector<Values>> remembered;
    if (toKeepAgain)
        remembered = OnCalcFields.assigned() ? kept : std::vector<Values>();
    const Override taking(keptRows_, &kept);
    if (!Active()) {
        Open();
    } else {
        reload();
        if (!IsEmpty())
            AfterScroll(*this);
    }
    if (remembered)
        lastKept_ = LastKept{std::move(*remembered), revision(), asGiven};
    return asGiven;
}

bool TupQuery::keepRowsAsStored(const DataSet& rows, bool toKeepAgain) {
    requireColumnsToKeep();
    Cancel();
    // Each data field of the rows goes into the like-named data field of the query, found once for all the rows. A
    // field of the same type and size holds the value as the query's would: it is taken as it is.
    struct Column {
        const Field* own;
        const Field* theirs;
        bool alike;
    };
    std::vector<Column> columns;
    const std::shared_ptr<const std::vector<int>> paired = placesByName(rows, *this);
    for (size_t place = 0; place < rows.Fields().size(); ++place) {
        const Field* field = rows.Fields()[place];
        const int ownPlace = (*paired)[place];
        if (field->FieldKind != fkData || ownPlace < 0)
            continue;
        if (const Field* own = Fields()[ownPlace]; own->FieldKind == fkData)
            columns.push_back({own, field, own->DataType == field->DataType && own->Size == field->Size});
    }
    struct Given {
        const Field* own;    ///< of the query, if any
        const Field* master; ///< that gives the parameter's value
        const Field* rows;   ///< of the rows, if any
    };
    std::vector<Given> given;
    if (masterData) {
        for (const QString& name : scannedParamNames()) {
            if (const Field* master = masterData->FindField(name))
                given.push_back({FindField(name), master, rows.FindField(name)});
        }
    }
    const int slots = slotCount();
    // The rows of a query that shows all its records, each field pairing with a like one of the same slot: each
    // record's values are copied whole, and those of the slots that no field pairs with are dropped.
    const auto* query = dynamic_cast<const TupQuery*>(&rows);
    const bool whole = query && query->allRecords().size() == static_cast<size_t>(rows.rowCount()) &&
                       std::ranges::all_of(columns, [](const Column& column) {
                           return column.alike && slotOf(*column.own) == slotOf(*column.theirs);
                       });
    std::vector<int> unpaired;
    if (whole) {
        std::vector<bool> paired(slots);
        for (const Column& column : columns)
            paired[slotOf(*column.own)] = true;
        for (int slot = 0; slot < slots; ++slot) {
            if (!paired[slot])
                unpaired.push_back(slot);
        }
    }
    std::vector<Values> kept;
    kept.reserve(rows.rowCount());
    bool tookMasterValues = false;
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (whole) {
            const Values& values = query->allRecords()[row]->values;
            Values& bySlot =
                kept.emplace_back(values.begin(), values.begin() + std::min<qsizetype>(values.size(), slots));
            bySlot.resize(slots);
            for (const int slot : unpaired) {
                if (!bySlot[slot].isNull())
                    bySlot[slot] = Value();
            }
        } else {
            Values& bySlot = kept.emplace_back(slots);
            for (const auto& [own, theirs, alike] : columns) {
                const Value& value = rows.valueAt(row, *theirs);
                bySlot[slotOf(*own)] = alike ? value : own->converted(value);
            }
        }
        Values& bySlot = kept.back();
        for (const Given& parameter : given) {
            if (parameter.rows && !rows.valueAt(row, *parameter.rows).isNull())
                continue;
            tookMasterValues = true;
            if (parameter.own && parameter.own->FieldKind == fkData)
                bySlot[slotOf(*parameter.own)] = parameter.own->converted(parameter.master->value());
        }
    }
    return keepRows(kept, toKeepAgain && !tookMasterValues);
}

std::optional<bool> TupQuery::keepKeptRowsAgain() {
    std::optional<LastKept> last = std::exchange(lastKept_, std::nullopt);
    if (!last || !Active() || editing() || revision() != last->revision)
        return std::nullopt;
    if (last->rows.empty() && !allRecords().empty()) {
        // Taken back from the records, which the reading drops first: a slot that no data field has (a calculated
        // one, given outside an edit) was null as kept.
        const int slots = slotCount();
        std::vector<int> unkept;
        std::vector<bool> data(slots);
        for (const Field* field : Fields())
            data[slotOf(*field)] = data[slotOf(*field)] || field->FieldKind == fkData;
        for (int slot = 0; slot < slots; ++slot) {
            if (!data[slot])
                unkept.push_back(slot);
        }
        last->rows.reserve(allRecords().size());
        for (const auto& record : allRecords()) {
            Values& row = last->rows.emplace_back(std::move(record->values));
            row.resize(slots);
            for (const int slot : unkept) {
                if (!row[slot].isNull())
                    row[slot] = Value();
            }
        }
    }
    const Override taking(keptRows_, &last->rows);
    reload();
    if (!IsEmpty())
        AfterScroll(*this);
    return last->asGiven;
}

sql::Outcome TupQuery::run(const QString& text) {
    try {
        return connection().run(text, parameterValues());
    } catch (const Error& error) {
        if (IsConnectionLosted(error))
            CloseConnectionInternal();
        throw;
    }
}

void TupQuery::describe() {
    if (Active() || SQL == describedText || SQL.trimmed().isEmpty())
        return;
    // A text that only narrows or orders the rows of the one described has its columns.
    if (const QString part = columnsPart(SQL);
        FieldCount() > 0 && !part.isEmpty() && part == columnsPart(describedText)) {
        describedText = SQL;
        renewFieldsStamp();
        return;
    }
    bindColumns(firstResult(run(withoutRows(SQL)), *this).columns);
}

void TupQuery::openWithoutRows() {
    if (Active())
        return;
    const auto columns = connection().columnsOfNothing(SQL);
    if (!columns)
        return Open();
    bindColumns(*columns);
    std::vector<Values> none;
    const Override taking(keptRows_, &none);
    Open();
}

void TupQuery::load() {
    // Most readings bring the columns of the last: the writer is checked against them before it writes again.
    if (rowWriter) {
        rowWriter->forgetRows();
        writerUnchecked_ = true;
    }
    takeMasterValues();
    leftToTable_.clear();
    lastKept_.reset(); // what it holds now is what it reads or takes
    if (keptRows_) {
        for (Values& row : *keptRows_)
            addRecord(std::move(row));
        return;
    }
    sql::Result result = firstResult(run(SQL), *this);
    const std::vector<Field*> columns = bindColumns(result.columns);
    if (!details_.empty() && result.rows.size() == 1)
        readDetailsAhead(result, columns);

    int slots = 0;
    bool inSlotOrder = true;
    for (size_t place = 0; place < columns.size(); ++place) {
        slots = std::max(slots, slotOf(*columns[place]) + 1);
        inSlotOrder &= slotOf(*columns[place]) == static_cast<int>(place);
    }
    for (Values& row : result.rows) {
        if (!inSlotOrder) {
            Values bySlot(slots);
            for (size_t place = 0; place < columns.size(); ++place)
                bySlot[slotOf(*columns[place])] = std::move(row[place]);
            row = std::move(bySlot);
        }
        addRecord(std::move(row));
    }
}

std::vector<Field*> TupQuery::bindColumns(const std::vector<sql::Column>& columns) {
    for (Field* field : Fields())
        field->BaseTable.clear();
    // A query is mostly read again with the columns that it had: their names and fields are those of the last time,
    // unless a field has come, gone or been renamed since.
    const bool sameNames = std::ranges::equal(columns, givenColumnNames_, {}, &sql::Column::name);
    if (!sameNames) {
        const ColumnNames& names = namesOf(columns);
        givenColumnNames_ = names.given;
        columnNames_ = names.distinct;
    }
    const std::vector<Field*> bound =
        sameNames && boundStamp_ == fieldsStamp()
            ? std::vector<Field*>(Fields().begin(), Fields().begin() + static_cast<qsizetype>(columns.size()))
            : useColumns(columnNames_);
    // What was kept for the fields may follow from their types and from the text, as where each is stored does.
    bool retyped = SQL != describedText;
    for (size_t place = 0; place < columns.size(); ++place) {
        const sql::Column& column = columns[place];
        Field& field = *bound[place];
        const FieldType type = fieldTypeOf(column);
        const bool text = type >= ftString && type <= ftWideString;
        const int size = text ? column.size : type == ftBCD ? column.scale : 0;
        retyped |= field.DataType != type || field.Size != size;
        field.DataType = type;
        field.Size = size;
        field.BaseTable = column.baseTable;
        field.BaseColumn = column.baseColumn;
        field.AutoIncrement = column.identity;
    }
    if (retyped)
        renewFieldsStamp();
    boundStamp_ = fieldsStamp();
    describedText = SQL;
    return bound;
}

bool TupQuery::IsConnectionLosted(const Error& error) {
    const auto* refusal = dynamic_cast<const SqlError*>(&error);
    if (!AutoDisconnect || !refusal || refusal->kind != SqlError::Kind::ConnectionLost)
        return false;
    OnConnectionLost(*this, error);
    return true;
}

void TupQuery::CloseConnectionInternal() {
    connection().close();
    connectionLostEvent()();
}

// Writing

RowWriter& TupQuery::writer() {
    if (rowWriter && std::exchange(writerUnchecked_, false) && !rowWriter->fits())
        rowWriter.reset();
    if (!rowWriter)
        rowWriter = std::make_unique<RowWriter>(*this);
    return *rowWriter;
}

void TupQuery::beforePost() {
    if (HoldsPosts)
        return DataSet::beforePost();
    // Made once: each record posted asks them of each of its fields.
    static const QString parentKey = "PPARENTID";
    static const Value emptyText = "";
    // The zero of a number's type, and false, as `Field::converted` makes them of 0.
    static const Value wholeZero = qint64(0), fractionZero = 0.0, untrue = false;
    // The parent's key is the field of that name as it is spelled, found once and not compared with every name.
    const Field* parent = FindField(parentKey);
    if (parent && parent->FieldName() != parentKey)
        parent = nullptr;
    const std::vector<char> left = leftToTableOfCurrent();
    for (const Field* field : Fields()) {
        if (field->FieldKind != fkData || field == parent)
            continue;
        const Value& value = field->value();
        if (!value.isNull()) {
            // What code assigns is cut to the column, in characters; what the user types was refused before. No
            // character takes less than one unit.
            if (const auto* text = value.getIf<QString>(); text && field->isText() && field->Size > 0 &&
                                                           text->size() > field->Size &&
                                                           characterCount(*text) > field->Size)
                store(*field, firstCharacters(*text, field->Size));
        } else if (!left.empty() && left[slotOf(*field)]) {
            continue; // the table's
        } else if (field->isText()) {
            store(*field, emptyText);
        } else if (field->isInteger()) {
            store(*field, wholeZero);
        } else if (field->isFraction()) {
            store(*field, fractionZero);
        } else if (field->DataType == ftBoolean) {
            store(*field, untrue);
        }
    }
    BeforePost(*this);
    if (!editing())
        return;
    WriteChangeLog(*this, false);
    for (const Field* field : Fields()) {
        if (field->DataType == ftDateTime && field->value().toMoment().milliseconds == 0)
            store(*field, Null);
    }
}

void TupQuery::beforeDelete() {
    BeforeDelete(*this);
    WriteChangeLog(*this, true);
}

void TupQuery::storeRecord() {
    if (HoldsPosts)
        return;
    if (State() != dsInsert)
        return writer().updateCurrent();
    writer().insertCurrent();
    if (!leftToTable_.empty())
        leftToTable_.erase(GetBookmark());
}

void TupQuery::eraseRecord() { writer().deleteCurrent(); }

void TupQuery::UpdateBatch() {
    CheckBrowseMode();
    if (rowWriter && rowWriter->hasBatch())
        rowWriter->writeBatch();
}

void TupQuery::CancelBatch() {
    Cancel();
    Requery();
}

void TupQuery::leaveToTable(FieldsLeftToTable fields) {
    if (State() != dsInsert)
        return;
    if (fields && !fields->empty())
        leftToTable_[GetBookmark()] = std::move(fields);
    else
        leftToTable_.erase(GetBookmark());
}

/// By slot, whether the new record being posted leaves the field to the table; empty for none. The record's entry
/// goes once it is written, and those of records given up before with the next reading.
std::vector<char> TupQuery::leftToTableOfCurrent() {
    if (leftToTable_.empty() || State() != dsInsert || HoldsPosts)
        return {};
    const auto entry = leftToTable_.find(GetBookmark());
    if (entry == leftToTable_.end())
        return {};
    std::vector<char> left(slotCount());
    for (const Field* field : *entry->second)
        if (const int slot = slotOf(*field); slot >= 0 && slot < std::ssize(left))
            left[slot] = 1;
    return left;
}

void TupQuery::postHeldRows() {
    CheckBrowseMode();
    HoldsPosts = false;
    // The values move into the edit and are posted from there, as if each row had been appended with them.
    for (const auto& record : allRecords()) {
        editAgain(record->id, true, {}, std::move(record->values));
        Post();
    }
}

// Master and detail

TupQuery& TupQuery::detailOf(DataSet& master) {
    detachFromMaster();
    masterData = &master;
    master.addObserver(*this);
    if (auto* query = dynamic_cast<TupQuery*>(&master))
        query->details_.push_back(this);
    return *this;
}

void TupQuery::detachFromMaster() {
    if (!masterData)
        return;
    if (auto* query = dynamic_cast<TupQuery*>(masterData))
        std::erase(query->details_, this);
    std::exchange(masterData, nullptr)->removeObserver(*this);
}

/// The details that the record just read makes read again, as `dataChanged` will, go to the server together: each
/// with the values that the record gives the parameters named as its fields. One that a calculated field feeds, or
/// that holds changes of its own, reads when it is told.
void TupQuery::readDetailsAhead(const sql::Result& read, const std::vector<Field*>& columns) {
    // With the controls disabled the details are told only later, when other statements may have gone between.
    if (ControlsDisabled())
        return;
    std::vector<sql::Connection::Batch> batches;
    for (TupQuery* detail : details_) {
        const bool holdsWork = detail->editing() || (detail->rowWriter && detail->rowWriter->hasBatch());
        if (detail->masterData != this || !detail->Active() || detail->KeepsRowsWithMaster || holdsWork ||
            &detail->connection() != &connection() || detail->ParamCount() == 0)
            continue;
        Values values;
        for (const QString& name : detail->ParamNames()) {
            const Field* field = FindField(name);
            const auto column = std::ranges::find(columns, field);
            if (field && column == columns.end())
                break;
            values.push_back(field ? read.rows.front().at(size_t(column - columns.begin())) : detail->parameter(name));
        }
        if (std::ssize(values) == detail->ParamCount())
            batches.emplace_back(detail->SQL, std::move(values));
    }
    if (batches.size() > 1)
        connection().readAhead(batches);
}

bool TupQuery::takeMasterValues() {
    if (!masterData || !masterData->Active())
        return false;
    bool changed = false;
    for (const QString& name : scannedParamNames()) {
        if (const Field* field = masterData->FindField(name)) {
            Value& held = parameter(name);
            changed |= !(held == field->value());
            held = field->value();
        }
    }
    return changed;
}

void TupQuery::initRecord() {
    if (!masterData)
        return;
    for (const QString& name : ParamNames()) {
        const Field* masterField = masterData->FindField(name);
        if (const Field* field = FindField(name); field && masterField)
            store(*field, field->converted(masterField->value()));
    }
}

void TupQuery::dataChanged(DataObserver::Change change, Field* field) {
    // A change of one field comes with those of the calculated fields, which the calculation may have changed.
    if (!Active() || !masterData->Active() || ParamCount() == 0 || change == DataObserver::Change::State ||
        (field && !hasParam(field->FieldName()) &&
         !(calculatedFieldsChangedWithIt() && followsCalculatedField(*this, *masterData))))
        return;
    const bool changed = takeMasterValues();
    if (KeepsRowsWithMaster)
        return;
    const bool holdsWork = editing() || (rowWriter && rowWriter->hasBatch());
    if (changed || (change != DataObserver::Change::Values && !holdsWork))
        Requery();
}

void TupQuery::flushEdit() {
    if (Active())
        CheckBrowseMode();
}

} // namespace kavrel
