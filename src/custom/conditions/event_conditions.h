#pragma once

#include "platform/sql/value.h"

#include <QString>

#include <vector>

namespace kavrel {

class DataSet;

/// A conditional message of a form: before an operation, a field compared with a value or another field.
struct EventCondition {
    int itemNo = 0;
    QString event; ///< "BEFOREPOST", "BEFOREDELETE", "BEFOREEDIT", "BEFORESELECT", "BEFOREPRINT"
    QString field;
    int comparison = -1; ///< 0 =, 1 <, 2 >, 3 <=, 4 >=, 5 <>
    QString value;
    QString otherField;
    bool aborts = false; ///< else it asks
    QString message;
    QString mail;
};

/// The conditions of a form code, the highest number first.
std::vector<EventCondition> readEventConditions(int formCode);

/// Whether the operation may go on. A holding "ABORT" condition stops it with its message; a question lets the last
/// one asked decide. Fields are looked for in `userRow` first, then in `master`.
bool eventAllows(const std::vector<EventCondition>& conditions, const QString& event, const DataSet* userRow,
                 const DataSet& master);

} // namespace kavrel
