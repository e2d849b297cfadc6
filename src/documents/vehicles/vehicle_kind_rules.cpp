// What the save of a vehicle slip entered on its form does beside its tables, whoever saves it: a new slip left
// without a number takes the next of the slips' numbers.

#include "core/data/number_series.h"
#include "documents/saving/kind_rules.h"
#include "platform/data/dataset.h"

namespace kavrel {
namespace {

constexpr int OwnSlip = 892; ///< the kind of a slip entered on the vehicle slips' form

/// With the books held, so that two slips do not take one number: the next of the slips' numbers, the first 1, as its
/// document number too. A typed number stays, and may repeat another's.
void numberVehicleSlip(const DocumentInSave& document) {
    DataSet& header = document.header;
    if (document.draft.id > 0 || !header["RECEIPTNO"].AsString().trimmed().isEmpty())
        return;
    const QString next = GetKartLastNo("VE_VEHICLETR", "RECEIPTNO");
    header["RECEIPTNO"] = next.isEmpty() ? QString("1") : next;
    header["DOCUMENTNO"] = header["RECEIPTNO"].AsString();
}

const KindRulesRegistration vehicleSlips{
    {.kinds = {OwnSlip},
     .keepsGivenNumber = [](const DocumentDraft&) { return true; }, // numbered by its own rule, before its header
     .posting = movesNothing,
     .beforeHeader = numberVehicleSlip}};

} // namespace
} // namespace kavrel
