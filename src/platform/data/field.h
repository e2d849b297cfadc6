#pragma once

#include "platform/data/component.h"
#include "platform/sql/value.h"

namespace kavrel {

class DataSet;

/// Names a record for as long as the dataset stays open; 0 is no record.
using Bookmark = quint64;

/// A record of a dataset.
struct DataRecord {
    Bookmark id = 0;
    Values values; ///< by the fields' slots; may be shorter than their number
    const Value& at(int slot) const { return slot < static_cast<int>(values.size()) ? values[slot] : Null; }
};

enum FieldType {
    ftUnknown, ///< declared by name only; takes the type of its column when the query opens
    ftString,
    ftFixedChar,
    ftWideString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftLargeint,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftMemo,
    ftBlob,
};

enum TFieldKind {
    fkData,
    fkCalculated, ///< filled by `OnCalcFields`; never written to the database
    fkLookup,     ///< read from `LookupDataSet`
};

/// All that describes a field; this is what cloning a structure copies.
struct FieldProperties {
    FieldType DataType = ftUnknown;
    TFieldKind FieldKind = fkData;
    int Size = 0; ///< characters of a text (0: no limit); decimals of `ftBCD`

    QString DisplayLabel; ///< the field's name unless set
    QString DisplayFormat;
    QString EditFormat;
    int DisplayWidth = 0;
    bool Visible = true;
    bool ReadOnly = false; ///< to the user; code may still assign
    bool Required = false; ///< posting a null raises
    bool Secret = false;   ///< kept out of the change log, as are fields named like a password
    bool InUpdate = true;  ///< false: neither written to the database nor copied with its record
    bool Code = false;     ///< a card's number, which searches take as a pattern: see `hasCodeRefusedCharacter`

    DataSet* LookupDataSet = nullptr;

    // Free texts; the lookups and base forms give them their meaning.
    QString Origin, KeyFields, LookupKeyFields, LookupResultField;
    QString DefaultExpression, ConstraintErrorMessage, CustomConstraint, ImportedConstraint;
};

/// A column of a dataset, and its value in the current record. A reference to it stays good for the life of
/// the dataset, over closing and reopening, unless the field is removed.
///
///     line["TOTAL"] = line["PRICE"].AsFloat() * line["QUANTITY"].AsFloat();
class Field : public Component, public FieldProperties {
public:
    const QString& FieldName() const { return fieldName; }
    DataSet& dataSet() const { return parent; }
    int Index() const; ///< its position among the dataset's fields

    // Null, and any field of an empty or closed dataset, reads as 0, false, "" or an invalid date.
    const Value& value() const {
        if (FieldKind == fkLookup && LookupDataSet) [[unlikely]]
            return lookedUpValue();
        const DataRecord* record = *currentRecord;
        return record ? record->at(slot) : Null;
    }
    operator const Value&() const { return value(); }
    const Value& OldValue() const; ///< before the running edit; null in a new record
    bool IsNull() const { return value().isNull(); }
    bool changed() const { return value() != OldValue(); }
    int AsInteger() const { return value().toInt(); }
    qint64 AsLargeInt() const { return value().toInt64(); }
    double AsFloat() const { return value().toDouble(); }
    bool AsBoolean() const { return value().toBool(); }
    QString AsString() const { return stringOf(value()); } ///< 1234.5, 31.12.2026, True; see `DisplayText`
    QDateTime AsDateTime() const { return value().toDateTime(); }
    QDate AsDate() const { return value().toDate(); }
    QByteArray AsBytes() const { return value().toBytes(); }

    /// Converts to the field's type, stores, and fires the change events, also for an equal value.
    /// Raises unless the dataset is being edited.
    Field& operator=(const Value& newValue);
    Field& operator=(const Field& other) { return *this = other.value(); }
    void Clear() { *this = Null; }

    /// The same for what the user entered; the handlers see `editedByUser()`.
    void enter(const Value& newValue);
    bool editedByUser() const { return userIsEditing; }

    QString DisplayText() const { return textOf(value()); }
    QString textOf(const Value& shown) const;     ///< by `DisplayFormat`
    QString stringOf(const Value& shown) const;   ///< as `AsString` gives it
    QString editTextOf(const Value& shown) const; ///< by `EditFormat`, or with all its digits
    Value parse(const QString& typed) const;      ///< raises with a message for the user
    /// Refuses what no text field stores as typed: more characters than `longest` (0: any number), half of a
    /// surrogate pair, or in a code a character that it never takes. The message names the field.
    void refuseUnfitText(const QString& typed, int longest) const;
    Value converted(const Value& given) const; ///< as assignment would store it

    bool isText() const { return DataType >= ftString && DataType <= ftWideString; }
    bool isInteger() const { return DataType >= ftSmallint && DataType <= ftLargeint; }
    bool isFraction() const { return DataType >= ftFloat && DataType <= ftBCD; }
    bool isNumber() const { return isInteger() || isFraction(); }
    bool isDate() const { return DataType >= ftDate && DataType <= ftDateTime; }

    /// Where a query's field is stored; empty for a computed column.
    QString BaseTable, BaseColumn;
    bool AutoIncrement = false;

    Event<Field&> OnValidate; ///< with the new value in place; raising puts the previous one back
    Event<Field&> OnChange;

private:
    friend class DataSet;
    Field(DataSet& parent, const QString& fieldName, int slot);
    void assign(const Value& newValue, bool byUser);
    const Value& lookedUpValue() const;

    DataSet& parent;
    DataRecord* const* currentRecord; ///< where the dataset keeps its current record
    QString fieldName;
    int slot; ///< its place in a record's values; never changes
    bool declared = false;
    bool userIsEditing = false;
    mutable Value lookedUp;
};

/// A refusal that names the field at fault, so that the screen can put the focus on its editor.
class FieldError : public Error {
public:
    FieldError(const Field& field, const QString& message)
        : Error(message), dataSet(&field.dataSet()), fieldName(field.FieldName()) {}

    const DataSet* dataSet;
    QString fieldName;
};

} // namespace kavrel
