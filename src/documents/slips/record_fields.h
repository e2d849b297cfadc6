#pragma once

#include "platform/data/dataset.h"

#include <set>

/// For fields that only some kinds of document have.
namespace kavrel {

/// 0 when the record has no such field.
inline int integerIn(const DataSet& record, QAnyStringView name) {
    const Field* field = record.FindField(name);
    return field ? field->AsInteger() : 0;
}

inline void assignIfPresent(DataSet& record, QAnyStringView name, const Value& value) {
    if (Field* field = record.FindField(name))
        *field = value;
}

/// A document that does not say how it is paid, by an empty or zero `PAYMENTTYPE`, is on account (5000).
inline void giveOpenPayment(DataSet& record) {
    if (Field* type = record.FindField("PAYMENTTYPE"); type && (type->AsString().isEmpty() || type->AsString() == "0"))
        *type = 5000;
}

/// The stocks of the lines as a list for IN, such as "0,7,12".
inline QString stockIdsOf(const DataSet& lines) {
    std::set<int> ids{0};
    if (const Field* stock = lines.FindField("STOCKID")) {
        for (int row = 0; row < lines.rowCount(); ++row)
            ids.insert(lines.valueAt(row, *stock).toInt());
    }
    QStringList texts;
    for (const int id : ids)
        texts << QString::number(id);
    return texts.join(u',');
}

} // namespace kavrel
