#pragma once

#include <QDateTime>
#include <QStringList>

/// What the documents realised of the company's budgets, and what open requests and orders hold of them.
namespace kavrel {

class DataSet;

/// The kinds of document whose lines count in budgets.
bool countsInBudgets(int kind);

/// Works out again the realised, reserved and remaining amounts of the listed budgets, with their periods and their
/// items; `header` is the document that changed them, whose date and address choose the items, or none (kind -1 for
/// the budget card). A deleted document stops counting first. Refuses overlapping general periods.
void dnUpdateBudget(int kind, const QStringList& budgets, DataSet* header, bool deleting);

/// Adds the budgets that the document's lines name to `budgets`, and makes the flagged cards of its lines items of
/// their budgets, for the period of its date and the country of its address. Without a header it only empties the
/// list when `clear` asks for that.
void dnUpdateBudgetImport(int kind, QStringList& budgets, DataSet* lines, bool clear, DataSet* header);

} // namespace kavrel
