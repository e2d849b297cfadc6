#pragma once

#include <QString>

/// Changing the system parameters. Each routine does all or nothing.
namespace kavrel {

class DataSet;

/// Stores a value of the log-on's period, and the former one in the history. An equal value changes nothing.
void changeParameter(int groupId, int parameterId, const QString& value);

/// Stores the UPSYSPARAM row being inserted as a template, and a copy of it for every period.
void addParameter(DataSet& row);

/// Whether a parameter or a key of the settings file holds something that no screen may show.
bool isSecretSetting(const QString& name);

} // namespace kavrel
