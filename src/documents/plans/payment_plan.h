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
/// Whether the screen of the document's kind builds its plan from its totals as it saves it (`BuildPaymentPlan`), when
/// none was typed: the invoice screen, of a purchase and of a sale but one that another screen made (a retail slip, an
/// instalment sale, a restaurant's bill: its SALESTYPE), and the screen of the income and expense receipts on account.
/// The returns' screen keeps no plan.
bool screenBuildsPlan(int root, const DataSet& header);
/// The plan that `BuildPaymentPlan` makes of the rows given for the header (built from its terms when none are), as
/// rows of DCPLAN with their side and account, for the document save; raises `SaveRefused` with the screen's warning
/// when it does not add up.
std::vector<Record> paymentPlanFor(DataSet& header, int root, const std::vector<Record>& given = {});

/// Whether the plan's rows, each rounded to the kuruş as it is stored, add up to the document's total rounded to the
/// kuruş; an empty plan does.
bool planAddsUpTo(const std::vector<double>& rows, double total);
/// Raises `SaveRefused` with the screens' warning where the plan of a document of the kind, which keeps one, does not
/// add up to the header's total (`planAddsUpTo`).
void checkPlanTotal(int root, const DataSet& header, const std::vector<Record>& plan);
/// Whether an order's plan, which sums `planned`, agrees with its total: a plan of nothing (or of nothing above 0)
/// does, whatever the total; else the two are the same to the float equality.
bool orderPlanAddsUpTo(double planned, double total);

/// Of a new document once the save has drawn its key: the rows whose descriptions the plan made before the document
/// had its key ("Fatura : 0-..." and "Fatura : 0- KDV Tutarı") name it by that key. Any other description stays as
/// it was given.
void namePlanRowsByKey(std::vector<Record>& plan, int id);

/// Rows of a plan that a screen kept, for the document save: each takes what `PrepareDCPlanRecord` gives it there,
/// the kind's side, the header's account and, without a date, today.
void completePlanRows(const Record& header, int root, std::vector<Record>& plan);

/// For the `BeforePost` of the plan's query: gives the row its key, its side and its document.
void PrepareDCPlanRecord(DataSet& row, DataSet& header, int root);

} // namespace kavrel
