#pragma once

#include <QDate>
#include <QStringList>
#include <functional>

/// The documents and movements of one company, from a day on, copied into another company under their own ids.
namespace kavrel {

struct MovementCopy {
    int sourceCompany = 0;
    int targetCompany = 0;
    QDate from; ///< rows dated on this day or later
    std::function<void(const QString& table, int done, int count)> progress = {};
};

/// The tables copied, in their order.
const QStringList& copiedMovementTables();

/// Copies every listed table's rows of the source company dated from that day, with their item rows, into the target
/// company's first period, its cards matched by number; the delivery plans move instead. Writes into the open
/// transaction, and raises on a failure. Refuses two companies that are one, and a pair whose movements were copied
/// before, which would copy them twice. Answers what each table received, a line each.
QStringList copyMovements(const MovementCopy& copy);

} // namespace kavrel
