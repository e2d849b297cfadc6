#pragma once

#include <QList>

/// Steps that every way of taking order lines into a document shares.
namespace kavrel {

class DataSet;
class TfrmFISPARAMIKTARCLASS;

/// Moves to a line with the stock, terms and price of this order line. True when there is one, and the document wants
/// such lines joined.
bool findLineToJoin(TfrmFISPARAMIKTARCLASS& document, const DataSet& orderLine);
/// Adds the notes of these orders to that of a new document.
void takeOrderNotes(TfrmFISPARAMIKTARCLASS& document, const QList<int>& orderIds);
/// Gives the current line the lots that are reserved for a sales order's line.
void takeReservedLots(TfrmFISPARAMIKTARCLASS& document, int orderId, int orderItemNo);

} // namespace kavrel
