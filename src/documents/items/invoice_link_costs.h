#pragma once

/// A document can carry an amount, such as freight or a rebate, onto lines of earlier purchase invoices. Each such
/// row of INVOICETRANS changes what the goods of that line have cost.
namespace kavrel {

class DataSet;

/// Recomputes OTHERCOST and FREIGHTPRICE in the stock movements of a purchase invoice's line, or of all its lines,
/// from the links that are stored. A line without movements passes them on to the dispatch lines that it came from.
void UpdateStockTrans(int invoiceId, int itemNo = 0);

/// After a save: does that for each of the document's stored links, and adds a cost movement for each.
void UpdateInvoiceLinkCosts(const DataSet& header, DataSet& storedLinks);

/// Gives a table of such links the calculated RECEIPTNO, STOCKNO, STOCKNAME and TOTAL of their invoice lines.
void describeChargedLines(DataSet& links);

/// Gives the stock movements of a sales dispatch's line their own price back, in place of an invoice's.
void restoreDispatchPrice(int dispatchId, int itemNo);

} // namespace kavrel
