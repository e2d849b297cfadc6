#pragma once

#include "platform/data/field.h"

#include <QStringList>

namespace kavrel {

enum DataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

/// How `Locate` compares texts. They always compare as Turkish without regard to case.
enum LocateOption { loWhole, loPartialKey };

/// What bound controls and detail datasets hear of a dataset. Nothing while its controls are disabled.
class DataObserver {
public:
    enum class Change {
        Layout,   ///< opened, closed, fields added or removed: anything may differ
        Rows,     ///< rows came, went or changed their order; the current row may be another. Also what controls
                  ///< enabled again hear of the changes that they missed, unless one of them was a layout
        Position, ///< another row is current
        State,    ///< editing began or ended
        Values,   ///< of the current row: of one field, or of any when the field is null
    };

    virtual void dataChanged(Change change, Field* field) = 0;

    /// The record is about to be posted or left: store what the user has typed. May raise.
    virtual void flushEdit() {}

    /// The dataset is being destroyed and has forgotten this observer.
    virtual void dataSetDestroyed() {}

protected:
    ~DataObserver() = default;
};

class DataRows;

/// A field's value in one row of `DataSet::rows()`, read as the field reads the value of its current row.
class RowValue {
public:
    RowValue(const Field& field, const Value& content) : field(field), content(content) {}

    const Value& value() const { return content; }
    operator const Value&() const { return content; }
    bool IsNull() const { return content.isNull(); }
    int AsInteger() const { return content.toInt(); }
    qint64 AsLargeInt() const { return content.toInt64(); }
    double AsFloat() const { return content.toDouble(); }
    bool AsBoolean() const { return content.toBool(); }
    QString AsString() const { return field.stringOf(content); }
    QDateTime AsDateTime() const { return content.toDateTime(); }
    QDate AsDate() const { return content.toDate(); }
    QString DisplayText() const { return field.textOf(content); }

private:
    const Field& field;
    const Value& content;
};

/// Records with a cursor and an edit buffer: the common face of queries and memory tables.
///
///     for (DataRow line : qryLines.rows())          // reads; moves no cursor, posts nothing, fires nothing
///         total += line["TOTAL"].AsFloat();
///     for (DataSet& line : qryLines)                // moves the cursor from the first record past the last
///         line.Edit(), line["TOTAL"] = 0;
class DataSet : public Component {
public:
    ~DataSet() override;

    // Opening

    void Open();
    void Close(); ///< drops a pending edit
    bool CloseOpen();
    bool Active() const { return state != dsInactive; }
    DataSetState State() const { return state; }
    bool editing() const { return state == dsEdit || state == dsInsert; }

    // Fields

    Field& operator[](QAnyStringView name) { return FieldByName(name); }
    const Field& operator[](QAnyStringView name) const { return const_cast<DataSet*>(this)->FieldByName(name); }
    Field& FieldByName(QAnyStringView name); ///< raises when there is none; describes a closed query first
    Field* FindField(QAnyStringView name) const;
    bool has(QAnyStringView name) const { return FindField(name) != nullptr; }
    const std::vector<Field*>& Fields() const { return fields; }
    /// Changes whenever a field is added, removed, renamed, retyped, resized or made calculated or looked up, and as
    /// a query opens or is described with another text, and is never the same for two datasets, so that a field found
    /// by name, or what follows from the fields' types, may be kept for as long as it stays. An opening that brings
    /// the same fields keeps it. A type, size or kind that code assigns to a field by hand counts from the next
    /// opening.
    quint64 fieldsStamp() const { return fieldListStamp; }
    /// The same for every dataset whose fields bear the same names in the same order, for as long as they do, so
    /// that what is found by name may be kept as places (`Fields()[place]`) for all of them: the datasets that a
    /// piece of code makes anew each time it runs, from the same text, share it.
    quint64 namesStamp() const { return fieldNamesStamp; }
    int FieldCount() const { return static_cast<int>(fields.size()); }

    /// The field of this name, made if it is missing. It stays, with its settings and handlers, whatever the
    /// query selects, and takes the type of the column of its name; without one its values live in memory only.
    Field& declare(const QString& name, FieldType type = ftUnknown, int size = 0);
    Field& calculated(const QString& name, FieldType type, int size = 0);
    void removeField(Field& field);
    void renameField(Field& field, const QString& name);
    void clearFields();

    /// Adds the fields of `source` that this dataset lacks, with their properties but not their handlers.
    void copyFieldsFrom(DataSet& source);

    /// Makes sure that a closed dataset has its fields, without reading rows.
    virtual void describe() {}

    // Moving. Each move first posts a changed record, and cancels an unchanged one.

    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    void moveTo(int row);
    bool Bof() const { return atStart; }
    bool Eof() const { return atEnd; }
    bool IsEmpty() const { return rowCount() == 0; }
    int RecordCount() const { return rowCount() - (state == dsInsert); } ///< without a record not yet posted
    int RecNo() const { return currentRow() + 1; }

    Bookmark GetBookmark() const { return bookmarkAt(currentRow()); }
    bool GotoBookmark(Bookmark bookmark); ///< false, and no move, when the record is gone

    /// Moves to the first record whose fields ("A;B") hold the values. Without one it stays and answers false.
    bool Locate(const QString& fieldNames, const Values& values, LocateOption option = loWhole);
    bool Locate(const QString& fieldName, const Value& value, LocateOption option = loWhole);
    bool Locate(const QString& fieldName, std::initializer_list<Value> values, LocateOption option = loWhole) {
        return Locate(fieldName, Values(values), option);
    }

    /// Visits every record with the controls disabled, then returns to the current one.
    void forEach(const std::function<void()>& visit);

    // Reading without moving. Rows count from 0, follow filter and sort, and show the running edit or insert.

    int rowCount() const { return static_cast<int>(visible.size()); }
    int currentRow() const { return visible.empty() ? -1 : cursor; }
    const Value& valueAt(int row, const Field& field) const {
        if (row < 0 || row >= rowCount())
            return Null;
        if (field.FieldKind == fkLookup && field.LookupDataSet) [[unlikely]]
            return lookedUpAt(row, field);
        return visible[row]->at(field.slot);
    }
    Bookmark bookmarkAt(int row) const;
    int rowOf(Bookmark bookmark) const; ///< -1 when the record is gone or filtered out
    int findRow(const QString& fieldNames, const Values& values, LocateOption option = loWhole) const;
    double sum(QAnyStringView fieldName) const;
    /// Each row as a `DataRow`, for code that only reads. The rows are counted when the loop begins. Not of a
    /// temporary, which would be gone before the loop's first row.
    DataRows rows() const&;
    DataRows rows() const&& = delete;
    /// Grows with every change of fields, rows or values, also while the controls are disabled.
    quint64 revision() const { return revisionCount; }
    /// The revision at which the record that is being edited began to be edited.
    quint64 editRevision() const { return editBegan; }

    // Editing

    void Edit(); ///< appends when there is no record
    void Append();
    void Insert(); ///< before the current record
    void Post();   ///< when it raises, the record stays in the edit with all its values
    void Cancel();
    void Delete();
    void CheckBrowseMode(); ///< posts a changed record, cancels an unchanged one
    void UpdateRecord();    ///< has the bound controls store what the user typed
    bool Modified() const { return modified; }
    void markUnchanged() { modified = false; } ///< for a new record that holds only its defaults

    /// Appends and posts a record: `tmp.append({{"STOCKID", 5}, {"QUANTITY", 2}})`.
    void append(const std::vector<std::pair<QString, Value>>& values);

    /// Assigns the like-named fields of the current record of `source` to the record being edited.
    void copyRecordFrom(const DataSet& source, const QStringList& except = {});
    /// The record being edited takes the values of `row` of `source`, whose fields are this dataset's, in their order
    /// and of their kinds (a memory table made `like` it), whose assignment has converted them: as they stand,
    /// without conversion, and heard as one change. Its auto-increment fields keep theirs.
    void takeRowOf(const DataSet& source, int row);

    /// The values of the current record, and putting them back into the record being edited, without events.
    Values snapshot() const;
    void restore(const Values& snapshot);
    /// What the record being changed held before the change began; empty for a new record.
    Values snapshotBeforeEdit() const;
    /// Gives the current record, which is not being edited, values that the store now holds for it, as reading it
    /// again would: calculated once, and heard of field by field, or as a whole when the calculation changed others.
    /// Fields whose values stay the same are not heard of.
    void takeStored(const std::vector<std::pair<Field*, Value>>& values);
    /// After the store dropped a post of this record again, as a rolled-back transaction does: the record is edited
    /// once more with `typed`, as a new one when `isNew`, else as a change of `original`. In memory and without
    /// events; false, and no change, when the dataset is editing or the record is no longer among its rows.
    bool editAgain(Bookmark record, bool isNew, const Values& original, Values typed);

    // Filter and order

    /// Shows only the records that meet a condition such as "STATUS IN (2, 3) AND NAME LIKE 'A%'"; empty for all.
    void setFilter(const QString& condition);
    /// The same by a test of the current record; null for all.
    void filterBy(std::function<bool()> accept);
    const QString& Filter() const { return filterText; }
    bool Filtered() const { return filter != nullptr; }

    /// Orders the present records, and those of each later opening, by "DATE DESC, NO" or "DATE;NO".
    void setSort(const QString& order);
    const QString& Sort() const { return sortText; }

    // Bound controls

    void DisableControls() { ++disabledCount; }
    void EnableControls();
    bool ControlsDisabled() const { return disabledCount > 0; }
    void addObserver(DataObserver& observer);
    void removeObserver(DataObserver& observer);

    Event<DataSet&> BeforeOpen, AfterOpen, BeforeClose, AfterClose, BeforeScroll, AfterScroll;
    Event<DataSet&> BeforeInsert, OnNewRecord, AfterInsert, BeforeEdit, AfterEdit;
    Event<DataSet&> BeforePost, AfterPost, BeforeCancel, AfterCancel, BeforeDelete, AfterDelete;
    Event<DataSet&> OnCalcFields; ///< for each record read, and after each change of the record being edited
    Event<Field&> OnFieldChange;  ///< of any field, after the field's own `OnChange`

    /// The event of this name, such as "AfterScroll"; null when there is none.
    EventBase* eventNamed(QAnyStringView name);

    struct Cursor {
        DataSet& data;
        DataSet& operator*() const { return data; }
        void operator++() { data.Next(); }
        bool operator!=(std::nullptr_t) const { return !data.Eof(); }
    };
    Cursor begin();
    std::nullptr_t end() { return nullptr; }

protected:
    DataSet();

    using Record = DataRecord;

    /// Supplies the fields and records of an opening, through `useColumns` and `addRecord`.
    virtual void load() = 0;
    virtual void beforePost() { BeforePost(*this); }
    virtual void beforeDelete() { BeforeDelete(*this); }
    virtual void initRecord() {}
    /// Write the current record, or its removal, to where it is stored.
    virtual void storeRecord() {}
    virtual void eraseRecord() {}

    /// Makes the fields those of these names, in this order, followed by the other declared ones.
    std::vector<Field*> useColumns(const QStringList& names);
    void addRecord(Values values);
    /// Replaces the records by a new `load`; fires no open or close event.
    void reload();
    /// After the fields' types, sizes or kinds were given anew, as by an opening: the stamp changes if any differs.
    void settleFieldsStamp();
    /// For a change that the fields do not show, such as a query's new text.
    void renewFieldsStamp();
    /// Ends the edit as `Post` does once the record is written, for a record that is stored as it is: nothing is
    /// written and no handler of the post runs; the bound controls hear what they hear after a post.
    void postStored();
    void endEdit();
    /// Changes the record being edited without conversion and without events.
    void store(const Field& field, Value&& value);
    void store(const Field& field, const Value& value) { store(field, Value(value)); }
    static int slotOf(const Field& field) { return field.slot; }
    const std::vector<std::unique_ptr<Record>>& allRecords() const { return records; }
    const Record& currentRecord() const { return *current; }

private:
    friend class Field;
    friend class DeferredCalculation;
    using Change = DataObserver::Change;

    const Value& lookedUpAt(int row, const Field& field) const;
    Field& makeField(const QString& name);
    void fieldsChanged();
    /// Gives the fields a new stamp and index; `shared`, one that other datasets of the same names share.
    void indexFields(bool shared = false);
    void makeFieldIndex(bool shared);
    /// At an opening: the index that serves this dataset alone becomes one that others of the same names share.
    void shareFieldIndex();
    friend class SharedFieldIndexes;
    void assignField(Field& field, Value value, bool byUser);
    bool calculate(Record& record); ///< whether it changed a value
    void settleCalculation();
    void requireOpen() const;
    void requireValues() const;
    void beginInsert(bool atTheEnd);
    void moveCursor(int row, bool start, bool end);
    void setCursor(int row);
    void removeCurrent();
    void dropRecords();
    void arrange();
    bool accepts(Record& record);
    void sortRecords();
    void setState(DataSetState newState);
    void notify(Change change, Field* field = nullptr);

    std::vector<Field*> fields;
    std::vector<std::unique_ptr<Field>> ownedFields; ///< by slot; also those that the present query lacks
    struct FieldIndex;
    /// Finds `fields` by name; shared by the datasets whose fields bear the same names, in the same order.
    std::shared_ptr<FieldIndex> fieldIndex;
    /// What `FindField` answered for the names last asked, by where they lay and as they read then.
    struct FoundName {
        const void* data = nullptr;
        qsizetype size = -1, bytes = 0;
        Field* field = nullptr; ///< null: there is none
        uchar units[32];
    };
    static constexpr quintptr FoundNames = 64;
    mutable std::unique_ptr<FoundName[]> foundNames;
    quint64 fieldListStamp = 0;
    quint64 fieldNamesStamp = 0;
    quint64 fieldsSignature = 0; ///< of the fields' types, sizes and kinds when the stamp was given

    std::vector<std::unique_ptr<Record>> records;
    std::vector<Record*> visible;
    Record* current = nullptr;
    Record beforeEdit;
    Bookmark lastBookmark = 0;
    int cursor = 0;
    bool atStart = true, atEnd = true;

    DataSetState state = dsInactive;
    bool modified = false;
    bool calculating = false;
    bool calculationChanged = false; ///< by the running calculation
    int deferringCalculation = 0;    ///< scopes of `DeferredCalculation`
    bool calculationPending = false; ///< an assignment has not been followed by the calculation yet

    std::function<bool()> filter;
    QString filterText, sortText;

    std::vector<DataObserver*> observers;
    int disabledCount = 0;
    bool missedChange = false, missedLayout = false; ///< while the controls were disabled
    bool missedMoveOnly = false;                     ///< all that they missed was another current row
    quint64 revisionCount = 0, editBegan = 0;
};

/// One row of a dataset, read without moving its cursor.
class DataRow {
public:
    DataRow(const DataSet& data, int row) : data(&data), row(row) {}

    RowValue operator[](QAnyStringView name) const { return (*this)[(*data)[name]]; }
    RowValue operator[](const Field& field) const { return {field, data->valueAt(row, field)}; }
    int index() const { return row; } ///< from 0, as `valueAt` counts
    Bookmark bookmark() const { return data->bookmarkAt(row); }
    const DataSet& dataSet() const { return *data; }

private:
    const DataSet* data;
    int row;
};

/// The rows of `DataSet::rows()`.
class DataRows {
public:
    struct Iterator {
        DataRow operator*() const { return {*data, row}; }
        void operator++() { ++row; }
        bool operator!=(const Iterator& other) const { return row != other.row; }
        const DataSet* data;
        int row;
    };

    explicit DataRows(const DataSet& data) : data(data), count(data.rowCount()) {}
    Iterator begin() const { return {&data, 0}; }
    Iterator end() const { return {&data, count}; }
    int size() const { return count; }

private:
    const DataSet& data;
    int count;
};

inline DataRows DataSet::rows() const& { return DataRows(*this); }

/// A field found by name once and kept for as long as the dataset's fields stay the same, for code that asks for
/// it again and again, such as the handler of calculated fields. Raises as `FieldByName` when there is none.
class KeptField {
public:
    KeptField(DataSet& data, QString name) : data(data), name(std::move(name)) {}
    Field& operator*() { return get(); }
    Field* operator->() { return &get(); }

private:
    Field& get();

    DataSet& data;
    QString name;
    quint64 stamp = 0; ///< of the fields among which `field` was found
    Field* field = nullptr;
};

/// Until the end of the scope, for code that fills a record field by field with the controls disabled: an assignment
/// that nobody can see (the field has no `OnValidate` or `OnChange`, the dataset no `OnFieldChange`) does not work out
/// the calculated fields at once. They are worked out, from the values as they are then, before the next field that
/// has a handler is assigned, before the record is posted or given up, and at the end of the scope, so that each
/// handler sees what it would have seen, and the record ends with the same values.
class [[nodiscard]] DeferredCalculation {
public:
    explicit DeferredCalculation(DataSet& data) : data(data) { ++data.deferringCalculation; }
    DeferredCalculation(const DeferredCalculation&) = delete;
    ~DeferredCalculation() noexcept(false);

private:
    DataSet& data;
    int pendingErrors = std::uncaught_exceptions();
};

/// Keeps bound controls and details still until the end of the scope.
class [[nodiscard]] Quiet {
public:
    explicit Quiet(DataSet& data) : data(data) { data.DisableControls(); }
    Quiet(const Quiet&) = delete;
    ~Quiet() noexcept(false);

private:
    DataSet& data;
    int pendingErrors = std::uncaught_exceptions();
};

/// As `Quiet`, and returns to the current record at the end of the scope.
class [[nodiscard]] KeepPosition {
public:
    explicit KeepPosition(DataSet& data) : quiet(data), data(data), bookmark(data.GetBookmark()) {}
    ~KeepPosition() noexcept(false);

private:
    Quiet quiet;
    DataSet& data;
    Bookmark bookmark;
    int pendingErrors = std::uncaught_exceptions();
};

} // namespace kavrel
