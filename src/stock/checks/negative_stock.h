#pragma once

#include "platform/sql/value.h"
#include "stock/checks/document_demand.h"

#include <QString>
#include <optional>
#include <vector>

/// Whether saving or deleting a document would take a balance (stock, warehouse, grade, lot) below zero.
///
/// `findStockShortages` answers with what it found, as data: a save, which asks nobody, refuses by it inside its
/// transaction once it holds the books (`lockBooks`), so that two workstations cannot both issue the last item, and
/// its caller shows what it found once the transaction is over (`askAboutStockFindings`, `showStockWarnings`).
/// `StokMiktarKontrol` and its variants do both at once: where shortages block they lock the books, and a shortage that
/// blocks rolls the transaction back before it is shown; the answer is whether the operation may go on. No dataset is
/// moved.
namespace kavrel {

class DataSet;

bool IsStockCheckWarnOnly();
bool IsStockCheckBlocking();

/// A balance that the document would take below zero.
struct StockShortage {
    BalanceKey key;
    double balance = 0;  ///< without the document
    double quantity = 0; ///< what the document moves of it
};

struct StockFindings {
    /// The warning about the first line whose lots do not add up to it; nothing was checked after it.
    QString lotMismatch;
    std::vector<StockShortage> shortages;
    bool blocks = false; ///< the company's mode stops an operation that has shortages

    bool found() const { return !lotMismatch.isEmpty() || !shortages.empty(); }
    /// The operation may not go on.
    bool refuses() const { return !lotMismatch.isEmpty() || (blocks && !shortages.empty()); }
};

/// What `StokMiktarKontrol` finds, without a window, a lock or a rollback.
StockFindings findStockShortages(const DataSet& BaslikTable, const DataSet& DetayTable, const DataSet* LotTable,
                                 const DataSet* DeliveryTrans, int Root, int RootId, bool DeleteRecord);
/// Shows what was found, the lots' warning or the shortages' window, and answers whether the operation may go on.
/// Call it with no transaction open.
bool askAboutStockFindings(const StockFindings& findings, int Root, int RootId, bool DeleteRecord);
/// Shows the shortages that a stored document's save found where they only warn; nothing when it found none.
void showStockWarnings(const StockFindings& findings, int Root, int RootId);
/// Why a save refuses by the findings, for a save that tells it once its transaction is rolled back.
QString stockRefusalText(const StockFindings& findings);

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
