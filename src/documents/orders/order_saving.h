#pragma once

#include <QDateTime>
#include <QString>
#include <set>
#include <utility>
#include <vector>

/// What the save of an order writes beside its header and lines, on plain records: its reservations, what follows
/// them once its lines are stored, and the purchase offers that compete with those it took.
namespace kavrel {

class Record;

/// A reservation holds through the period's last day. Its end is that day's last minute: the table keeps minutes,
/// and a later moment would round into the next day, which is the next period's first.
QDateTime reservationEnd();

/// The reservations (rows of STOCKRESERVE) that an order is saved with: those that the user made, each given the
/// header's account and date and the period for its validity where it has none. A sales order whose document type
/// reserves stock (`automatic`) keeps only its reservations of lots, and those of lines that reserve lot by lot; each
/// other open line of a stock that does not follow lots reserves what it orders in its warehouse.
std::vector<Record> reservationsToSave(const Record& header, const std::vector<Record>& lines,
                                       const std::vector<Record>& lots, std::vector<Record> reserved, bool automatic);

/// Once the order's lines are stored: what the deliveries used up of its reservations is counted again, and a closed
/// line holds nothing back any more.
void settleOrderReservations(int kind, int id, const QDateTime& date);

/// A purchase offer line, by its key and line number.
using OfferLine = std::pair<int, int>;
/// The offers made for the same request lines as the purchase offers that the stored purchase order took; none for
/// another kind.
std::set<OfferLine> competingOffers(int kind, int id);
/// Taking an offer into an order closes them all (3), and deleting the order's links opens them again (2).
void markCompetingOffers(const std::set<OfferLine>& offers, int status);

/// Why the stored order may not be deleted: where the floor cuts batches (ERP type "B"), it cut some of its lines into
/// batches; later documents took its lines over (the work orders of subcontracting excepted). Empty where it may.
QString batchedOrderRefusal(int id);
QString deliveredOrderRefusal(int id);

} // namespace kavrel
