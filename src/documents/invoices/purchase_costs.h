#pragma once

/// The expense lines of a purchase invoice, such as freight, are part of what its goods have cost.
namespace kavrel {

class DataSet;

/// In the save, with the totals worked out: gives each stock line its share of the expenses, by its net total, in
/// MINUSCOST. `stored` are the lines of the stored invoice that a change replaces; null for a new one.
void shareExpensesAmongLines(DataSet& lines, const DataSet* stored);
/// In the save: adds a cost movement for each of those shares.
void GiderMaliyetDagit(int invoiceId, const DataSet& storedLines);

} // namespace kavrel
