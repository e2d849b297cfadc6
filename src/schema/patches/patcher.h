#pragma once

#include "platform/sql/connection.h"

namespace kavrel::schema {

/// The steps that data patches are made of. Those that take a table do nothing when it is missing.
class Patcher {
public:
    explicit Patcher(sql::Connection& db) : db(db) {}

    bool exists(const QString& table) const;
    bool has(const QString& table, const QString& column) const;
    bool lacks(const QString& table, const QString& column) const; ///< false for a missing table

    /// Runs a statement when all it needs is there: each of `needs` is a table, or "TABLE.COLUMN".
    int run(const QStringList& needs, const QString& statement);

    /// Adds a missing column and gives every row `value`, an SQL expression. Answers whether it did.
    bool AddColumnWithDefault(const QString& table, const QString& column, const QString& type,
                              const QString& value = {});

    /// Adds the column when it is missing; then, either way, gives `value` to the rows that have none.
    void ensureFilled(const QString& table, const QString& column, const QString& type, const QString& value);

    /// Gives a table a text column of exactly that size.
    void AlanVarSizeFarkli(const QString& table, const QString& column, int size);

    /// Empties a table whose rows mean nothing without the column that it lacks.
    void emptyWhenLacking(const QString& table, const QString& column);

    /// Creates a table, or rebuilds it to its definition.
    void updateTable(const QString& table);

    sql::Connection& db;
};

/// Switches the triggers of the movement tables, until the transaction ends or they are switched back.
void SetTransactionTriggers(Patcher& patch, bool enable);

/// Line breaks become blanks, runs of blanks shrink to one, and the ends are trimmed.
void CleanLanguageTexts(Patcher& patch);

void SeedVatRates(Patcher& patch);
void AddStopajRateColumn(Patcher& patch, const QString& table);

/// Adds a setting to the stations of a device, with the value that the device had.
void AddKvamDeviceColumn(Patcher& patch, const QString& column, const QString& type);

/// Links each POS transfer to the bank movement that it settles.
void RepairBankPosVirman(Patcher& patch);

} // namespace kavrel::schema
