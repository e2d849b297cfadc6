#pragma once

/// The expense lines of a purchase invoice, such as freight, are part of what its goods have cost.
namespace kavrel {

class DataSet;
class TfrmFaturalar;

/// Before the save: gives each stock line its share of the expenses, by its net total, in MINUSCOST.
void shareExpensesAmongLines(TfrmFaturalar& invoice);
/// In the save: adds a cost movement for each of those shares.
void GiderMaliyetDagit(int invoiceId, const DataSet& storedLines);

} // namespace kavrel
