#pragma once

#include "documents/saving/document_draft.h"

#include <vector>

namespace kavrel {

class DataSet;

/// The dates on which a document on account is to be paid: its rows of DCPLAN.

/// Before a save: completes the form's memory table of the plan, from the document's payment terms when it is empty.
/// False, after a warning, when it does not add up to the document's total.
bool BuildPaymentPlan(DataSet& header, DataSet& plan);

/// Whether documents of the kind keep a plan.
bool keepsPaymentPlan(int root);
/// The plan that `BuildPaymentPlan` builds for the header when none is given, as rows of DCPLAN with their side and
/// account, for the document save; raises `Abort` after the warning when it does not add up.
std::vector<Record> paymentPlanFor(DataSet& header, int root);

/// Rows of a plan that a screen kept, for the document save: each takes what `PrepareDCPlanRecord` gives it there,
/// the kind's side, the header's account and, without a date, today.
void completePlanRows(const Record& header, int root, std::vector<Record>& plan);

/// For the `BeforePost` of the plan's query: gives the row its key, its side and its document.
void PrepareDCPlanRecord(DataSet& row, DataSet& header, int root);

} // namespace kavrel
