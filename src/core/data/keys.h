#pragma once

#include <QString>

namespace kavrel {

class DataSet;

/// A new id for the column, from the database's counter. No two workstations get the same.
int GetMaxId(const QString& TableName, const QString& FieldName);

/// Draws up to `count` keys of the column before a save's transaction, each committed at once, so that `GetMaxId`
/// gives them out in the save. Drawn inside it, a key would hold the counter's row until the commit, and every other
/// save of such rows would wait for it; a save that writes those rows before it takes the books would hold the row
/// while it waits. Keys that a refused save left unused go to the next. Inside a transaction it draws nothing.
void drawKeysAhead(const QString& TableName, const QString& FieldName, int count);

/// Gives the record being inserted its key; does nothing in any other state.
void TableMaxValue(DataSet& Table, const QString& TableName, const QString& FieldName);
/// Puts a new key into the current record. "STOCKID" draws an id; "ITEMNO;ROOT;ROOTID" takes the highest ITEMNO of
/// the rows with the same ROOT and ROOTID, plus one, within the branch's range. That number stays reserved until the
/// open transaction ends, so post the record in the same one.
void TableMaxValueForEdit(DataSet& Table, const QString& TableName, const QString& FieldName);

} // namespace kavrel
