#pragma once

#include <QString>

namespace kavrel {

class DataSet;

/// A new id for the column, from the database's counter. No two workstations get the same.
int GetMaxId(const QString& TableName, const QString& FieldName);

/// Gives the record being inserted its key; does nothing in any other state.
void TableMaxValue(DataSet& Table, const QString& TableName, const QString& FieldName);
/// Puts a new key into the current record. "STOCKID" draws an id; "ITEMNO;ROOT;ROOTID" takes the highest ITEMNO of
/// the rows with the same ROOT and ROOTID, plus one, within the branch's range. That number stays reserved until the
/// open transaction ends, so post the record in the same one.
void TableMaxValueForEdit(DataSet& Table, const QString& TableName, const QString& FieldName);

} // namespace kavrel
