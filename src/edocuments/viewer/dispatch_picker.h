#pragma once

#include <QString>

#include <optional>

namespace kavrel {

class Component;
class DataSet;

/// The dispatch lines that one line of an incoming invoice was picked from.
struct PickedDispatches {
    QString list;       ///< "document:line:quantity:id:number;...", as `ParseIrsRecList` reads it
    double covered = 0; ///< their quantity
    int stockId = 0;    ///< their stock, when the first and the last picked carry the same one; else 0
};

/// Lets the user tick the lines of the booked dispatches (`candidates`) that invoice line `lineNo` delivers, until
/// they cover `quantity`. `stockNo` is chosen in the stock filter when a candidate has it; `earlier` ticks what was
/// picked before. Nothing when the user closes it without applying.
std::optional<PickedDispatches> pickDispatchLines(Component* owner, int lineNo, double quantity, const QString& stockNo,
                                                  const QString& earlier, DataSet& candidates);

/// One picked record, its text quoted where a blank, a double quote or a semicolon would split it.
QString dispatchRecord(const QString& documentNo, int itemNo, double quantity, int receiptId, const QString& receiptNo);

} // namespace kavrel
