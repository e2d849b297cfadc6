#pragma once

#include <QString>

namespace kavrel {

class DataSet;

/// Whether no other record agrees with the current one in all of the fields ("A;B"). Null counts as 0 or empty.
bool IsUniqueGridRow(const QString& FieldNames, const DataSet& data);

/// Warns, rolls back and aborts when the record's `TRANSDATE` lies outside the period, or in its closed part.
void CheckTransDateInPeriod(const DataSet& data, const QString& TableName = {});

} // namespace kavrel
