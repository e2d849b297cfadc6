// The records of a dataset: opening, moving, editing, and telling the observers.
#include "platform/data/dataset.h"

#include "platform/data/filter_condition.h"
#include "platform/data/observers.h"

namespace kavrel {
namespace {

bool matches(const Value& held, const Value& wanted, LocateOption option) {
    if (held.isNull() || wanted.isNull())
        return held.isNull() == wanted.isNull();
    if (held.isText()) {
        const QString text = wanted.toString();
        const QStringView own = *held.getIf<QString>();
        return compareText(option == loPartialKey ? own.left(text.size()) : own, text) == 0;
    }
    try {
        return compareValues(held, wanted) == 0;
    } catch (const Error&) {
        return false; // a text that is no number equals no number
    }
}

} // namespace

DataSet::DataSet() = default;

DataSet::~DataSet() {
    for (DataObserver* observer : std::exchange(observers, {}))
        observer->dataSetDestroyed();
}

// Opening

void DataSet::Open() {
    if (Active())
        return;
    BeforeOpen(*this);
    reload();
    AfterOpen(*this);
    if (Active() && !IsEmpty())
        AfterScroll(*this);
}

void DataSet::reload() {
    dropRecords();
    try {
        load();
        shareFieldIndex();
        settleFieldsStamp();
        state = dsBrowse;
        for (const auto& record : records)
            calculate(*record);
        sortRecords();
        arrange();
    } catch (...) {
        dropRecords();
        state = dsInactive;
        notify(Change::Layout);
        throw;
    }
    notify(Change::Layout);
}

void DataSet::Close() {
    if (!Active())
        return;
    BeforeClose(*this);
    dropRecords();
    state = dsInactive;
    notify(Change::Layout);
    AfterClose(*this);
}

bool DataSet::CloseOpen() {
    Close();
    Open();
    return Active();
}

void DataSet::dropRecords() {
    visible.clear();
    records.clear();
    setCursor(0);
    atStart = true;
    modified = false;
}

void DataSet::addRecord(Values values) {
    records.push_back(std::make_unique<Record>(Record{++lastBookmark, std::move(values)}));
}

void DataSet::requireOpen() const {
    if (!Active())
        throw Error(QString("%1: kapalı bir veri kümesinde bu işlem yapılamaz.").arg(Name));
}

// Moving

void DataSet::setCursor(int row) {
    cursor = std::max(0, std::min(row, rowCount() - 1));
    current = visible.empty() ? nullptr : visible[cursor];
    atStart = atEnd = visible.empty();
}

void DataSet::moveCursor(int row, bool start, bool end) {
    BeforeScroll(*this);
    setCursor(row);
    atStart |= start;
    atEnd |= end;
    notify(Change::Position);
    AfterScroll(*this);
}

void DataSet::First() {
    CheckBrowseMode();
    moveCursor(0, true, false);
}

void DataSet::Last() {
    CheckBrowseMode();
    moveCursor(rowCount() - 1, false, true);
}

void DataSet::Next() { MoveBy(1); }

void DataSet::Prior() { MoveBy(-1); }

int DataSet::MoveBy(int distance) {
    CheckBrowseMode();
    if ((distance > 0 && atEnd) || (distance < 0 && atStart) || distance == 0)
        return 0;
    const int from = cursor;
    moveCursor(from + distance, from + distance < 0, from + distance >= rowCount());
    return cursor - from;
}

void DataSet::moveTo(int row) {
    const Bookmark target = bookmarkAt(row);
    if (target && target != GetBookmark() && GotoBookmark(target))
        return;
    if (target)
        atStart = atEnd = IsEmpty();
}

bool DataSet::GotoBookmark(Bookmark bookmark) {
    if (!Active())
        return false;
    CheckBrowseMode();
    const int row = rowOf(bookmark);
    if (row >= 0)
        moveCursor(row, false, false);
    return row >= 0;
}

Bookmark DataSet::bookmarkAt(int row) const { return row >= 0 && row < rowCount() ? visible[row]->id : 0; }

int DataSet::rowOf(Bookmark bookmark) const {
    // Unless records were sorted, filtered or removed, bookmarks count up with the rows.
    if (const Bookmark guess = bookmark - bookmarkAt(0); guess < visible.size() && visible[guess]->id == bookmark)
        return static_cast<int>(guess);
    const auto place = std::ranges::find(visible, bookmark, &Record::id);
    return place == visible.end() ? -1 : static_cast<int>(place - visible.begin());
}

int DataSet::findRow(const QString& fieldNames, const Values& values, LocateOption option) const {
    std::vector<const Field*> keys;
    for (const QString& name : splitNames(fieldNames))
        keys.push_back(&(*this)[name]);
    if (keys.size() != values.size())
        throw Error(QString("%1: '%2' araması için değer sayısı uymuyor.").arg(Name, fieldNames));

    for (int row = 0; row < rowCount(); ++row) {
        size_t key = 0;
        while (key < keys.size() && matches(valueAt(row, *keys[key]), values[key], option))
            ++key;
        if (key == keys.size())
            return row;
    }
    return -1;
}

bool DataSet::Locate(const QString& fieldNames, const Values& values, LocateOption option) {
    CheckBrowseMode();
    const int row = findRow(fieldNames, values, option);
    if (row >= 0)
        moveCursor(row, false, false);
    return row >= 0;
}

bool DataSet::Locate(const QString& fieldName, const Value& value, LocateOption option) {
    return Locate(fieldName, Values{value}, option);
}

DataSet::Cursor DataSet::begin() {
    if (Active())
        First();
    return {*this};
}

void DataSet::forEach(const std::function<void()>& visit) {
    if (!Active())
        return;
    CheckBrowseMode();
    const KeepPosition position(*this);
    for (First(); !Eof(); Next())
        visit();
}

// Editing

void DataSet::setState(DataSetState newState) {
    state = newState;
    modified = false;
    // Counted before the controls hear of it, since they may look at once.
    if (editing())
        editBegan = revisionCount + 1;
    notify(Change::State);
}

void DataSet::Edit() {
    if (editing())
        return;
    requireOpen();
    if (IsEmpty())
        return Append();
    BeforeEdit(*this);
    if (editing() || !current)
        return;
    beforeEdit = *current;
    setState(dsEdit);
    AfterEdit(*this);
}

void DataSet::Append() { beginInsert(true); }

void DataSet::Insert() { beginInsert(false); }

void DataSet::beginInsert(bool atTheEnd) {
    CheckBrowseMode();
    BeforeInsert(*this);
    BeforeScroll(*this);

    const int previousRow = cursor;
    const int row = atTheEnd ? rowCount() : cursor;
    const auto isCurrent = [&](const auto& record) { return record.get() == current; };
    const auto place = atTheEnd ? records.end() : std::ranges::find_if(records, isCurrent);
    const auto added =
        records.insert(place, std::make_unique<Record>(Record{++lastBookmark, Values(ownedFields.size())}));
    visible.insert(visible.begin() + row, added->get());
    setCursor(row);
    beforeEdit = {};
    state = dsInsert;
    editBegan = revisionCount + 1;
    try {
        // The controls must know of the row before they hear of its values.
        const Override still(disabledCount, disabledCount + 1);
        initRecord();
        OnNewRecord(*this);
    } catch (...) {
        if (state == dsInsert) {
            removeCurrent();
            setCursor(previousRow);
            state = dsBrowse;
        }
        throw;
    }
    modified = false;
    notify(Change::Rows);
    notify(Change::State);
    AfterInsert(*this);
    AfterScroll(*this);
}

void DataSet::append(const std::vector<std::pair<QString, Value>>& values) {
    Append();
    try {
        for (const auto& [name, value] : values)
            FieldByName(name) = value;
        Post();
    } catch (...) {
        Cancel();
        throw;
    }
}

void DataSet::UpdateRecord() {
    if (!ControlsDisabled())
        tellEach(observers, [](DataObserver& observer) { observer.flushEdit(); });
}

void DataSet::CheckBrowseMode() {
    requireOpen();
    UpdateRecord();
    if (editing())
        modified ? Post() : Cancel();
}

void DataSet::requireValues() const {
    for (const Field* field : fields) {
        if (field->Required && field->FieldKind == fkData && !field->AutoIncrement && field->IsNull())
            throw FieldError(*field, QString("%1 alanı boş bırakılamaz.").arg(field->DisplayLabel));
    }
}

void DataSet::Post() {
    if (!editing())
        throw Error(QString("%1: düzenlenen bir kayıt yok.").arg(Name));
    UpdateRecord();
    settleCalculation();
    if (editing())
        beforePost();
    if (!editing())
        return; // a handler has posted or cancelled the record
    requireValues();
    storeRecord();
    calculate(*current);
    endEdit();
    AfterPost(*this);
}

void DataSet::postStored() {
    if (!editing())
        throw Error(QString("%1: düzenlenen bir kayıt yok.").arg(Name));
    settleCalculation();
    calculate(*current);
    endEdit();
}

/// The posted record browsed, or gone from view when the filter no longer takes it.
void DataSet::endEdit() {
    const bool stays = accepts(*current);
    state = dsBrowse;
    if (!stays) {
        visible.erase(visible.begin() + cursor);
        setCursor(cursor);
    }
    notify(stays ? Change::Values : Change::Rows);
    setState(state);
}

void DataSet::Cancel() {
    if (!editing())
        return;
    settleCalculation();
    BeforeCancel(*this);
    if (!editing())
        return;
    const bool wasInsert = state == dsInsert;
    if (wasInsert)
        removeCurrent();
    else
        current->values = std::move(beforeEdit.values);
    state = dsBrowse;
    notify(wasInsert ? Change::Rows : Change::Values);
    setState(state);
    AfterCancel(*this);
    if (wasInsert)
        AfterScroll(*this);
}

void DataSet::Delete() {
    requireOpen();
    if (state == dsInsert)
        return Cancel();
    if (IsEmpty())
        throw Error("Silinecek kayıt yok.");
    beforeDelete();
    BeforeScroll(*this);
    eraseRecord();
    removeCurrent();
    const bool wasEditing = std::exchange(state, dsBrowse) != dsBrowse;
    notify(Change::Rows);
    if (wasEditing)
        setState(state);
    AfterDelete(*this);
    AfterScroll(*this);
}

void DataSet::removeCurrent() {
    const auto isCurrent = [&](const auto& record) { return record.get() == current; };
    records.erase(std::find_if(records.begin() + cursor, records.end(), isCurrent));
    visible.erase(visible.begin() + cursor);
    setCursor(cursor);
}

// Filter and order

void DataSet::setFilter(const QString& condition) {
    filterBy(condition.trimmed().isEmpty() ? nullptr : compileFilter(*this, condition));
    filterText = condition;
}

void DataSet::filterBy(std::function<bool()> accept) {
    if (Active())
        CheckBrowseMode();
    filter = std::move(accept);
    filterText.clear();
    if (!Active())
        return;
    arrange();
    notify(Change::Rows);
    AfterScroll(*this);
}

void DataSet::setSort(const QString& order) {
    if (Active())
        CheckBrowseMode();
    sortText = order;
    if (!Active())
        return;
    sortRecords();
    arrange();
    notify(Change::Rows);
    AfterScroll(*this);
}

bool DataSet::accepts(Record& record) {
    if (!filter)
        return true;
    const Override target(current, &record);
    return filter();
}

void DataSet::arrange() {
    std::vector<Record*> accepted;
    accepted.reserve(records.size());
    for (const auto& record : records) {
        if (accepts(*record))
            accepted.push_back(record.get());
    }
    visible = std::move(accepted);
    setCursor(0);
    atStart = true;
}

void DataSet::sortRecords() {
    if (sortText.isEmpty())
        return;
    std::vector<std::pair<int, int>> keys; // slot and direction
    for (const QString& key : splitNames(QString(sortText).replace(',', ';'))) {
        const bool descending = key.endsWith(" DESC", Qt::CaseInsensitive);
        keys.emplace_back(FieldByName(key.section(' ', 0, 0)).slot, descending ? -1 : 1);
    }
    std::ranges::stable_sort(records, [&](const auto& left, const auto& right) {
        for (const auto& [slot, direction] : keys) {
            if (const int order = compareValues(left->at(slot), right->at(slot)))
                return order * direction < 0;
        }
        return false;
    });
}

// Observers and events

void DataSet::addObserver(DataObserver& observer) {
    if (std::ranges::find(observers, &observer) == observers.end())
        observers.push_back(&observer);
}

void DataSet::removeObserver(DataObserver& observer) { std::erase(observers, &observer); }

void DataSet::notify(Change change, Field* field) {
    revisionCount += change != Change::Position;
    if (ControlsDisabled()) {
        missedMoveOnly = (!missedChange || missedMoveOnly) && change == Change::Position;
        missedChange = true;
        missedLayout |= change == Change::Layout;
        return;
    }
    missedChange = missedLayout = missedMoveOnly = false;
    tellEach(observers, [&](DataObserver& observer) { observer.dataChanged(change, field); });
}

void DataSet::EnableControls() {
    // Values, states and moves are all covered by rows that may differ: a grid then need not take its columns'
    // fields again, as it does when the dataset was opened or closed or its fields changed meanwhile. Moves alone
    // leave the rows as they were, and are told as a move.
    if (disabledCount > 0 && --disabledCount == 0 && missedChange)
        notify(missedLayout ? Change::Layout : missedMoveOnly ? Change::Position : Change::Rows);
}

EventBase* DataSet::eventNamed(QAnyStringView name) {
    const std::pair<const char*, EventBase*> events[] = {
        {"BeforeOpen", &BeforeOpen},       {"AfterOpen", &AfterOpen},       {"BeforeClose", &BeforeClose},
        {"AfterClose", &AfterClose},       {"BeforeScroll", &BeforeScroll}, {"AfterScroll", &AfterScroll},
        {"BeforeInsert", &BeforeInsert},   {"OnNewRecord", &OnNewRecord},   {"AfterInsert", &AfterInsert},
        {"BeforeEdit", &BeforeEdit},       {"AfterEdit", &AfterEdit},       {"BeforePost", &BeforePost},
        {"AfterPost", &AfterPost},         {"BeforeCancel", &BeforeCancel}, {"AfterCancel", &AfterCancel},
        {"BeforeDelete", &BeforeDelete},   {"AfterDelete", &AfterDelete},   {"OnCalcFields", &OnCalcFields},
        {"OnFieldChange", &OnFieldChange},
    };
    for (const auto& [eventName, event] : events) {
        if (sameName(eventName, name))
            return event;
    }
    return nullptr;
}

namespace {

/// The last step of a scope. While an error is leaving the scope, that error is the one to report.
template <class Step>
void finishScope(int errorsAtStart, Step step) {
    const bool failing = std::uncaught_exceptions() > errorsAtStart;
    try {
        step();
    } catch (...) {
        if (!failing)
            throw;
    }
}

} // namespace

DeferredCalculation::~DeferredCalculation() noexcept(false) {
    if (--data.deferringCalculation > 0)
        return;
    finishScope(pendingErrors, [&] { data.settleCalculation(); });
    data.calculationPending = false;
}

Quiet::~Quiet() noexcept(false) {
    finishScope(pendingErrors, [&] { data.EnableControls(); });
}

KeepPosition::~KeepPosition() noexcept(false) {
    if (std::uncaught_exceptions() > pendingErrors && data.editing())
        return; // moving would post a half-made record
    finishScope(pendingErrors, [&] { data.GotoBookmark(bookmark); });
}

} // namespace kavrel
