#pragma once

#include "platform/data/port.h"
#include "platform/ui/layout.h"

#include <memory>

namespace kavrel {

class TfrmupDBForm;

/// The criteria that a user gives over the columns of a table, as the report filters take them.
class Criteria {
public:
    virtual ~Criteria() = default;
    virtual Item layout() = 0;
    /// Offers the table's columns and the user's default criteria, once the layout is built.
    virtual void offer() = 0;
    /// Over the table's columns as TABLE.COLUMN; empty without criteria.
    virtual QString condition() = 0;
};

class CriteriaEditors {
public:
    virtual ~CriteriaEditors() = default;
    virtual std::unique_ptr<Criteria> make(TfrmupDBForm& form, const QString& table) = 0;
};
inline Port<CriteriaEditors> criteriaEditors{"Kriterler"};

} // namespace kavrel
