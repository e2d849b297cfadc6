#pragma once

#include "platform/data/dataset.h"

/// Copying the current record of one dataset into the record being edited in another, by field name.
namespace kavrel {

/// The `Tag` of a field while NullsToDefaults gives it a value.
inline constexpr int DefaultingTag = 622;

/// Leaves out read-only targets, and every field whose name occurs anywhere in `FieldList` ("STOCKID" also spares
/// STOCK). With `Degisenler`, equal fields are not touched either.
void KarsilikliAlanYaz(DataSet& Kaynak, DataSet& Hedef, const QString& FieldList = {}, bool Degisenler = false);
/// All fields, while the target's tag is TagFilledByCode.
void KarsilikliAlanYazNotCalcKeyFields(DataSet& Kaynak, DataSet& Hedef);
/// All fields but the exchange rate and its date.
void KarsilikliAlanYazNotCurr(DataSet& Kaynak, DataSet& Hedef);
/// The fields whose names contain one of the words ("PRICE;TOTAL"). False unless the target is being edited.
bool CopyFieldsContaining(DataSet& source, DataSet& target, const QString& words);
/// Reopens the target and appends a copy of each record; the caller posts the last.
void AppendAllRecords(DataSet& source, DataSet& target);

/// Cuts a text to the target's size, and makes a number of a null. Does nothing unless the target is being edited.
void AssignFieldValue(Field& target, Field& source);
void AssignFieldValueAndPost(Field& target, Field& source);
/// Null numbers become 0 and null texts empty, in records that are being edited.
void NullsToDefaults(std::initializer_list<Field*> fields);

bool TableIsEditMode(const DataSet* data);
void RemoveFieldsContaining(DataSet& data, const QString& words);
/// `fallback` when the dataset has no such field.
Value FieldValueOrDefault(const DataSet& data, const QString& name, const Value& fallback);
/// Whether the field is there. `value` gets its value, with 0, false or "" for a null; otherwise `fallback`.
bool GetTypedFieldValue(const DataSet* data, const QString& name, Value& value, const Value& fallback = Null);
double SumMemDataField(const DataSet& data, const QString& fieldName);

/// What a text that was pasted or imported means to a field of that type: "Evet", "1.234,56 TL", "-5".
Value StrToFieldValue(const QString& text, FieldType type);

} // namespace kavrel
