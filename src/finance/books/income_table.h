#pragma once

#include <QDate>

/// The income table: for each quarter of the period, accounts with a share and a counter account whose amounts follow
/// from the ledger, and the accounts of the previous period. Rows of `PERIOD` 1 to 4 are the quarters', 5 the previous
/// period's.
namespace kavrel {

class DataSet;

inline constexpr int PreviousPeriodRows = 5;

void loadIncomeTable(DataSet& quarters, DataSet& previous);

/// Each quarter row takes its share of its account's balance between the dates onto the side of the balance, and
/// its counter account the same amounts on the other sides. A row whose account has no balance keeps its amounts.
void recomputeIncomeTable(DataSet& quarters, const QDate& from, const QDate& to);

/// Replaces the stored rows by those in memory, in one transaction. Rows without an account are dropped.
void saveIncomeTable(DataSet& quarters, DataSet& previous);

} // namespace kavrel
