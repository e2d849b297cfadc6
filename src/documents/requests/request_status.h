#pragma once

#include <optional>
#include <vector>

/// Where the lines of purchase requests stand, from the documents that took them over.
namespace kavrel {

class DataSet;
struct ItemDocumentRecord;

/// Adds to `noted` (RECEIPTID, ITEMNO) the request lines behind a purchase document's links: its own request links,
/// and those of the offer lines that it took. Other kinds of document have none.
void dnBagliTalepler(int kind, DataSet& noted, const DataSet& requestLinks, const DataSet& offerLinks);

/// A purchase order just saved, whose requests stand at its state: ordered once it is finally approved, else awaiting
/// the order's approval.
struct OrderedRequests {
    int orderId = 0;
    bool approved = false;
};

/// A purchase request as its states are worked out: its header's final approval and status, and its lines' statuses,
/// each with its state (`REQSTATUS`; none where none is stored).
struct RequestStates {
    struct Line {
        int itemNo = 0;
        int status = 0;
        std::optional<int> state;
    };
    bool approved = false;
    int status = 0;
    std::optional<int> state;
    std::vector<Line> lines;
};

/// The states of the request and of its lines once the lines have taken theirs from their links: an open or closed
/// request takes its furthest line; one without its final approval awaits it, and so do its lines; a cancelled or
/// rejected request says so on all its lines, and a line of such a status of its own on itself. A request whose lines
/// a purchase order has just taken stands at that order's state (`ordered`).
void settleRequestStates(RequestStates& request, std::optional<int> ordered = std::nullopt);

/// The state of the noted request lines from their links, then that of their requests from their lines, approvals
/// and statuses; the requests whose lines the `ordered` purchase order takes stand at its state. This is the one
/// place where a request's state is written: as a mark of the request, in whichever period it is stored.
void dnSetTalepReqStatus(const DataSet& noted, std::optional<OrderedRequests> ordered = std::nullopt);

/// Shows the purchase requests behind a purchase order beside its quantities and prices: at once in `mode` 1, and in
/// mode 0, that of the save, when the order is newly approved and the rule of the system parameters asks for it;
/// under the rule "921" a difference then refuses the save.
void compareWithRequests(const ItemDocumentRecord& document, int mode);

} // namespace kavrel
