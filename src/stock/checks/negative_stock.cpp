#include "stock/checks/negative_stock.h"

#include "core/data/books_lock.h"
#include "core/data/field_copy.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "platform/data/formats.h"
#include "stock/checks/document_demand.h"
#include "stock/checks/stock_windows.h"
#include "stock/library/id_list.h"
#include "stock/library/quantities.h"

namespace kavrel {
namespace {

constexpr auto modeParameter = "STOKMIKTARKONTROL_SMK";

bool isStockChecked() { return IsStockCheckWarnOnly() || IsStockCheckBlocking(); }

/// From rows of stock, warehouse, grade, lot and quantity.
KeyQuantities keyQuantitiesOf(const sql::Result& result) {
    KeyQuantities quantities;
    for (const Values& row : result.rows)
        quantities[{row[0].toInt(), row[1].toInt(), row[2].toInt(), row[3].toInt()}] += row[4].toDouble();
    return quantities;
}

std::set<int> idsIn(const KeyQuantities& quantities, int BalanceKey::*part) {
    std::set<int> ids;
    for (const auto& [key, quantity] : quantities)
        ids.insert(key.*part);
    return ids;
}

/// The balances that the database holds of these stocks, warehouses, grades and lots.
std::pair<QString, Values> balancesReading(const KeyQuantities& keys) {
    return {QString(R"(
            SELECT STOCKID, DEPOTID, GRADEID, STOCKLOTSID, QREM FROM STOCKBALANCE
            WHERE COMPANYID = :COMPANYID AND STOCKID IN %1 AND STOCKLOTSID IN %2)")
                .arg(idList(idsIn(keys, &BalanceKey::stock)), idList(idsIn(keys, &BalanceKey::lot))),
            {session().CompanyId}};
}

/// Compares what a document will move with the balances that the database holds without it.
class ShortageCheck {
public:
    ShortageCheck(int root, int rootId, bool deleting) : root(root), rootId(rootId), deleting(deleting) {}

    /// False when the lines' lots do not add up.
    bool addLines(const DataSet& lines, const LineGrouping& grouping) {
        const auto totals = StokMiktarKontrolDetayTabloGrupla(lines, grouping);
        if (totals)
            (grouping.side == StockSide::Entry ? entries : exits) = *totals;
        receives |= grouping.side == StockSide::Entry;
        return totals.has_value();
    }

    void addEntry(const BalanceKey& key, double quantity) {
        entries[key] += quantity;
        receives = true;
    }

    /// What `passes` reads first, when nothing of the document is stored yet.
    std::optional<std::pair<QString, Values>> firstReading() const {
        if (rootId != 0 || exits.empty())
            return {};
        return balancesReading(exits); // what a new document brings in cannot take anything below zero
    }

    /// Shows the shortages, and answers whether the operation may go on.
    bool passes() {
        const bool blocks = IsStockCheckBlocking();
        if (blocks)
            lockBooks();
        findShortages();
        if (shortages.empty())
            return true;
        // Other workstations must not wait while the user reads.
        if (blocks)
            RollBackTrans();
        showShortages(!blocks);
        return !blocks;
    }

private:
    struct Shortage {
        BalanceKey key;
        double balance, quantity;
    };

    void findShortages() {
        const KeyQuantities saved = savedMovements();
        if (saved.empty())
            entries.clear(); // what a new document brings in cannot take anything below zero
        else if (receives)
            addWithdrawnEntries(saved);

        KeyQuantities balances = currentBalances();
        for (const auto& [key, moved] : saved)
            balances[key] -= moved;
        for (const auto& [key, quantity] : entries)
            test(key, balances[key], quantity);
        for (const auto& [key, quantity] : exits)
            test(key, balances[key], -quantity);
    }

    void test(const BalanceKey& key, double balance, double change) {
        if (exceeds(0, balance + (deleting ? 0 : change)))
            shortages.push_back({key, roundDecimal(balance, 8), std::abs(change)});
    }

    KeyQuantities savedMovements() const {
        if (rootId == 0)
            return {};
        return keyQuantitiesOf(db().select(R"(
            SELECT STOCKID, DEPOTID, GRADEID, STOCKLOTSID, ISNULL(QENTRY, 0) - ISNULL(QEXIT, 0) FROM STOCKTRANS
            WHERE COMPANYID = :COMPANYID AND ROOT = :ROOT AND ROOTID = :ROOTID)",
                                           session().CompanyId, root, rootId));
    }

    /// A line that was removed, or given another key, takes back what it had brought in. The contents of a mixed box
    /// are posted without lines of their own.
    void addWithdrawnEntries(const KeyQuantities& saved) {
        std::set<int> boxContents;
        TupQuery contents("SELECT STOCKIDOTHER FROM STOCKMIXEDPACKAGE WHERE COMPANYID = :COMPANYID AND STOCKID IN " +
                              idList(idsIn(entries, &BalanceKey::stock)),
                          session().CompanyId);
        for (DataSet& content : contents)
            boxContents.insert(content["STOCKIDOTHER"].AsInteger());
        for (const auto& [key, moved] : saved) {
            if (moved > 0 && (deleting || !boxContents.contains(key.stock)))
                entries.try_emplace(key, 0);
        }
    }

    KeyQuantities currentBalances() const {
        KeyQuantities keys = entries;
        keys.insert(exits.begin(), exits.end());
        if (keys.empty())
            return {};
        const auto [text, values] = balancesReading(keys);
        return keyQuantitiesOf(firstResultOf(db().run(text, values)));
    }

    static sql::Result firstResultOf(sql::Outcome&& outcome) {
        return outcome.results.empty() ? sql::Result() : std::move(outcome.results.front());
    }

    void showShortages(bool goesOn) const {
        QStringList rows;
        for (const auto& [key, balance, quantity] : shortages)
            rows << QString::asprintf("(%d, %d, %d, %d, %.8f, %.8f)", key.stock, key.depot, key.grade, key.lot, balance,
                                      quantity);
        TupQuery list(QString(R"(
            SELECT K.*, S.STOCKNO, S.STOCKNAME, D.DEPOTNO, G.GRADENAME, L.LOTNO
            FROM (VALUES %1) K (STOCKID, DEPOTID, GRADEID, STOCKLOTSID, QREM, QEXIT)
            LEFT JOIN STOCK S ON S.COMPANYID = :COMPANYID AND S.STOCKID = K.STOCKID
            LEFT JOIN DEPOT D ON D.COMPANYID = :COMPANYID AND D.DEPOTID = K.DEPOTID
            LEFT JOIN STOCKGRADEDEF G ON G.COMPANYID = :COMPANYID AND G.GRADEID = K.GRADEID
            LEFT JOIN STOCKLOTS L ON L.COMPANYID = :COMPANYID AND L.STOCKLOTSID = K.STOCKLOTSID
            ORDER BY S.STOCKNO, D.DEPOTNO, L.LOTNO)")
                          .arg(rows.join(", ")),
                      session().CompanyId);
        ShowStokBakiyeUyariListesi(list, root, rootId, {.goesOn = goesOn, .deleting = deleting});
    }

    const int root, rootId;
    const bool deleting;
    bool receives = false;
    KeyQuantities entries, exits;
    std::vector<Shortage> shortages;
};

} // namespace

bool IsStockCheckWarnOnly() { return GetSysParam(modeParameter) == "920"; }

bool IsStockCheckBlocking() { return GetSysParam(modeParameter) == "921" || isSwitchOn("YESNO_LOTNOREQ"); }

bool StokMiktarKontrol(const DataSet& BaslikTable, const DataSet& DetayTable, const DataSet* LotTable,
                       const DataSet* DeliveryTrans, int Root, int RootId, bool DeleteRecord) {
    if (!isStockChecked())
        return true;
    if (Root == kind::StockTransfer)
        return StokMiktarKontrolTransfer(BaslikTable, DetayTable, LotTable, Root, RootId, DeleteRecord);
    const std::optional<StockSide> side = stockSideOf(Root);
    if (!side || (side == StockSide::Entry ? RootId == 0 : DeleteRecord))
        return true;

    ShortageCheck check(Root, RootId, DeleteRecord);
    const DataSet* dispatchLinks = kind::isInvoice(Root) ? DeliveryTrans : nullptr;
    return check.addLines(DetayTable, {.side = *side, .lots = LotTable, .dispatchLinks = dispatchLinks}) &&
           check.passes();
}

std::optional<std::pair<QString, Values>> stockShortageReading(const DataSet& DetayTable, const DataSet* LotTable,
                                                               const DataSet* DeliveryTrans, int Root) {
    const std::optional<StockSide> side = stockSideOf(Root);
    if (!isStockChecked() || Root == kind::StockTransfer || side != StockSide::Exit)
        return {};
    ShortageCheck check(Root, 0, false);
    const DataSet* dispatchLinks = kind::isInvoice(Root) ? DeliveryTrans : nullptr;
    if (!check.addLines(DetayTable, {.side = *side, .lots = LotTable, .dispatchLinks = dispatchLinks}))
        return {};
    return check.firstReading();
}

bool StokMiktarKontrolTransfer(const DataSet& BaslikTable, const DataSet& DetayTable, const DataSet* LotTable, int Root,
                               int RootId, bool DeleteRecord) {
    if (!isStockChecked())
        return true;
    const int documentType = FieldValueOrDefault(BaslikTable, "RECEIPTTYPE", 0).toInt();
    const bool changesLots = GetDocumentTypeValue(documentType, "LOTACTTRANS").toBool();
    ShortageCheck check(Root, RootId, DeleteRecord);
    return check.addLines(DetayTable, {StockSide::Entry, "DEPOTIDENTRY", LotTable, changesLots}) &&
           check.addLines(DetayTable, {StockSide::Exit, "DEPOTIDEXIT", LotTable, changesLots}) && check.passes();
}

bool StokMiktarKontrolUretimFisi(const DataSet& MasterTable, const DataSet& DetayTable, const DataSet* LotTable,
                                 int Root, int RootId, bool DeleteRecord) {
    if (!isStockChecked())
        return true;
    const auto id = [&](const QString& name) { return FieldValueOrDefault(MasterTable, name, 0).toInt(); };
    ShortageCheck check(Root, RootId, DeleteRecord);
    check.addEntry({id("STOCKID"), id("DEPOTID"), id("GRADEID"), id("STOCKLOTSID")}, MasterTable["QUANTITY"].AsFloat());
    return check.addLines(DetayTable, {.side = StockSide::Exit, .lots = LotTable}) && check.passes();
}

} // namespace kavrel
