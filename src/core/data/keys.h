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

/// A new id for the column, drawn in the exchange that begins the next transaction, ahead of it and committed on its
/// own (`sql::Connection::commitAhead`): a save that needs the key only once its transaction has sent its first
/// statement pays no exchange for it, and holds the counter for none of that transaction. Made outside a
/// transaction; one drawn ahead of the saves (`drawKeysAhead`) serves first. `take` answers it, or, where it did not
/// come so (the column's first key, which makes its counter, or a transaction whose first exchange was no
/// statement's), a key drawn then as `GetMaxId` draws it. A key drawn and not taken stays unused, as one drawn for a
/// save that is then refused.
class KeyWithNextTransaction {
public:
    KeyWithNextTransaction(const QString& TableName, const QString& FieldName);
    ~KeyWithNextTransaction();
    KeyWithNextTransaction(const KeyWithNextTransaction&) = delete;
    KeyWithNextTransaction& operator=(const KeyWithNextTransaction&) = delete;
    int take();

private:
    QString table, field;
    int kept = 0;         ///< a key drawn before
    bool waiting = false; ///< the draw waits to go, or went and was not taken: the next transaction's alone
};

/// Gives the record being inserted its key; does nothing in any other state.
void TableMaxValue(DataSet& Table, const QString& TableName, const QString& FieldName);
/// Puts a new key into the current record. "STOCKID" draws an id; "ITEMNO;ROOT;ROOTID" takes the highest ITEMNO of
/// the rows with the same ROOT and ROOTID, plus one, within the branch's range. That number stays reserved until the
/// open transaction ends, so post the record in the same one.
void TableMaxValueForEdit(DataSet& Table, const QString& TableName, const QString& FieldName);

} // namespace kavrel
