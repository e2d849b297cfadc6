#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace kavrel {

/// A line of goods going out, as the approvals of new products and of production orders see it.
struct DeviationLine {
    int kind = 0;       ///< the document's
    int documentId = 0; ///< 0 until it is stored; its own movements are not counted as sent before
    int stockId = 0;
    int accountId = 0; ///< the header's
    QDateTime date;    ///< the document's
    double quantity = 0;
    QStringList batchNumbers; ///< of the line's lots, in their order
};

/// Why the line may not go out: the stock's new-product introduction, or the production order that made one of its
/// batches, is not approved, or its approved deviation has ended or would be exceeded. Empty when it may.
QString deviationRefusal(const DeviationLine& line);

} // namespace kavrel
