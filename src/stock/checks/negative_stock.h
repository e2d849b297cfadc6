#pragma once

#include "platform/sql/value.h"

#include <QString>
#include <optional>

/// Whether saving or deleting a document would take a balance (stock, warehouse, grade, lot) below zero.
///
/// Call the checks inside the transaction that writes the document: where shortages block, they lock the books until
/// it ends, so that two workstations cannot both issue the last item. Shortages are shown; the answer is whether the
/// operation may go on. A shortage that blocks has rolled the transaction back. No dataset is moved.
namespace kavrel {

class DataSet;

bool IsStockCheckWarnOnly();
bool IsStockCheckBlocking();

/// `RootId` is 0 for a document that is not saved yet. The lot rows and the dispatch links may be null or closed.
bool StokMiktarKontrol(const DataSet& BaslikTable, const DataSet& DetayTable, const DataSet* LotTable,
                       const DataSet* DeliveryTrans, int Root, int RootId, bool DeleteRecord);
/// The text and values of the balances that `StokMiktarKontrol` reads for a document not saved yet, for
/// `sql::Connection::readAhead`; empty where it reads none, or first reads what is stored.
std::optional<std::pair<QString, Values>> stockShortageReading(const DataSet& DetayTable, const DataSet* LotTable,
                                                               const DataSet* DeliveryTrans, int Root);
/// For lines with DEPOTIDENTRY and DEPOTIDEXIT. `StokMiktarKontrol` passes kind 304 on to it.
bool StokMiktarKontrolTransfer(const DataSet& BaslikTable, const DataSet& DetayTable, const DataSet* LotTable, int Root,
                               int RootId, bool DeleteRecord);
/// For a header that names the product which comes in, and lines of the materials which go out.
bool StokMiktarKontrolUretimFisi(const DataSet& MasterTable, const DataSet& DetayTable, const DataSet* LotTable,
                                 int Root, int RootId, bool DeleteRecord);

} // namespace kavrel
