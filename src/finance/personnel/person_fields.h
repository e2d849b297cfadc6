#pragma once

/// What an employee and a personnel account both know of a person.

#include "platform/ui/layout.h"

namespace kavrel {

/// FIRSTNAME and LASTNAME, on one line.
Item nameFields();
/// The first name, a blank, and the last.
QString fullName(const DataSet& person);

Item personalGroup();
/// `person` gets the lists of its fields.
Item employmentGroup(DataSet& person);
Item payGroup(DataSet& person);
Item addressAndContactGroups(Form& form);

/// Gives a new person a gross wage.
void presetPerson(DataSet& person);

} // namespace kavrel
