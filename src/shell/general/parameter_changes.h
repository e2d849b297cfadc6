#pragma once

#include "core/session/system_parameters.h"

#include <QString>

/// Changing the system parameters. Each routine does all or nothing.
namespace kavrel {

class DataSet;

/// Stores a value of the log-on's period, and the former one in the history; a secret enciphered in both. An equal
/// value changes nothing.
void changeParameter(int groupId, int parameterId, const QString& value);

/// Stores the UPSYSPARAM row being inserted as a template, and a copy of it for every period.
void addParameter(DataSet& row);

} // namespace kavrel
