#pragma once

#include "platform/data/dataset.h"

/// The documents that are posted differ in their columns. These read and write one that a record may lack.
namespace kavrel {

/// Null when there is no such column.
inline const Value& optionalValue(const DataSet& record, QAnyStringView column) {
    const Field* field = record.FindField(column);
    return field ? field->value() : Null;
}
inline double optionalAmount(const DataSet& record, QAnyStringView column) {
    return optionalValue(record, column).toDouble();
}
inline int optionalId(const DataSet& record, QAnyStringView column) { return optionalValue(record, column).toInt(); }
inline bool optionalFlag(const DataSet& record, QAnyStringView column) {
    return optionalValue(record, column).toBool();
}
inline QString optionalText(const DataSet& record, QAnyStringView column) {
    const Field* field = record.FindField(column);
    return field ? field->AsString() : QString();
}

/// Does nothing unless both have the column.
inline void copyWhereBothHave(const DataSet& from, DataSet& to, std::initializer_list<const char*> columns) {
    for (const char* column : columns)
        if (from.has(column) && to.has(column))
            to[column] = from[column];
}

/// `PAYMENTTYPE` of a header.
enum Settlement { SettledOnAccount = 5000, SettledAtOnce = 5001 };

} // namespace kavrel
