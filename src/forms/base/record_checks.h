#pragma once

#include "core/data/number_series.h" // lockNumber, which the callers of these checks take

#include <QString>

namespace kavrel {

class DataSet;

/// Whether no other record agrees with the current one in all of the fields ("A;B"). Null counts as 0 or empty, and
/// a record being edited gets that value.
bool IsUniqueGridRow(const QString& FieldNames, DataSet& data);

/// Warns, rolls back and aborts when the record's `TRANSDATE` lies outside the period, or in its closed part.
void CheckTransDateInPeriod(const DataSet& data, const QString& TableName = {});

// What lists and cards check alike before a record is changed or saved.

/// Whether the record may be changed in the log-on's period: it has no `CPERIODID`, or 0, or the log-on's own.
bool isOfThisPeriod(const DataSet& record);

/// Whether the record has been posted to the ledger (`ACCCHECK`), which keeps it from being changed or deleted.
bool isPostedToLedger(const DataSet& record);

/// The records among which a number must be unique.
struct NumberSeries {
    QString table;
    QString numberField;
    QString keyField; ///< the record's own row, found by its stored key, does not count
    int formCode = 0; ///< the screen whose rules (`FormRule::Number...`) narrow the series
};

/// Whether another record of the series holds the number of the current record: one of the same company and period,
/// of the same `TRANSTYPE` and `CSTYPE`, and as the screen's rules ask, of the same day, of the same year, or open.
/// An empty number is never taken, nor one of a screen that does not check its numbers.
bool isNumberTaken(const DataSet& record, const NumberSeries& series);

} // namespace kavrel
