#pragma once

#include "platform/sql/value.h"

#include <QDateTime>
#include <QString>
#include <utility>
#include <vector>

namespace kavrel {

class DataSet;

/// A lot that a document brings in, as its lot row describes it: LOTNO and whatever else the row gives of STOCKLOTS.
struct EntryLot {
    std::vector<std::pair<QString, Value>> values;
    int stockId = 0;
    int gradeId = 0;
    QDateTime entryDate; ///< the document's date
    Value actId;         ///< the document's account, when it has one
};

/// Stores the lot, new or the one of that stock, grade and number, and answers its key. A lot without a number is
/// numbered by its key; a stock with a shelf life gives it its last day of use. Inside the document's save.
int storeEntryLot(const EntryLot& lot);

/// The last day of use of a lot of the stock that came in on `from`, when the stock has a shelf life.
void deriveLastUseDate(DataSet& lot, int stockId, const QDateTime& from);

} // namespace kavrel
