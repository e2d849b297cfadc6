#include "stock/checks/negative_stock.h"

#include "core/data/books_lock.h"
#include "core/data/field_copy.h"
#include "core/data/id_parameter.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/messages/dialogs.h"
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
    return {"SELECT STOCKID, DEPOTID, GRADEID, STOCKLOTSID, QREM FROM STOCKBALANCE WHERE COMPANYID = :COMPANYID AND "
            "STOCKID IN " +
                idsFrom(":STOCKS") + " AND STOCKLOTSID IN " + idsFrom(":LOTS"),
            {session().CompanyId, idsValue(idsIn(keys, &BalanceKey::stock)), idsValue(idsIn(keys, &BalanceKey::lot))}};
}

/// Compares what a document will move with the balances that the database holds without it.
class ShortageCheck {
public:
    ShortageCheck(int root, int rootId, bool deleting) : root(root), rootId(rootId), deleting(deleting) {}

    /// False when the lines' lots do not add up: `findings` then tells which.
    bool addLines(const DataSet& lines, const LineGrouping& grouping) {
        GroupedLines grouped = groupDocumentLines(lines, grouping);
        if (!grouped.lotMismatch.isEmpty()) {
            lotMismatch = grouped.lotMismatch;
            return false;
        }
        (grouping.side == StockSide::Entry ? entries : exits) = std::move(grouped.totals);
        receives |= grouping.side == StockSide::Entry;
        return true;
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

    /// What was found; with the lots' warning nothing else is looked at.
    StockFindings findings() {
        StockFindings found{.lotMismatch = lotMismatch, .blocks = IsStockCheckBlocking()};
        if (lotMismatch.isEmpty())
            findShortages(found.shortages);
        return found;
    }

    /// Shows the shortages, and answers whether the operation may go on.
    bool passes() {
        const bool blocks = IsStockCheckBlocking();
        if (blocks)
            lockBooks();
        const StockFindings found = findings();
        // Other workstations must not wait while the user reads.
        if (found.refuses())
            RollBackTrans();
        return askAboutStockFindings(found, root, rootId, deleting);
    }

private:
    void findShortages(std::vector<StockShortage>& shortages) {
        const KeyQuantities saved = savedMovements();
        if (saved.empty())
            entries.clear(); // what a new document brings in cannot take anything below zero
        else if (receives)
            addWithdrawnEntries(saved);

        KeyQuantities balances = currentBalances();
        for (const auto& [key, moved] : saved)
            balances[key] -= moved;
        const auto test = [&](const BalanceKey& key, double balance, double change) {
            if (exceeds(0, balance + (deleting ? 0 : change)))
                shortages.push_back({key, roundDecimal(balance, 8), std::abs(change)});
        };
        for (const auto& [key, quantity] : entries)
            test(key, balances[key], quantity);
        for (const auto& [key, quantity] : exits)
            test(key, balances[key], -quantity);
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

    const int root, rootId;
    const bool deleting;
    bool receives = false;
    KeyQuantities entries, exits;
    QString lotMismatch;
};

/// The shortages with the numbers and names of their stocks, warehouses, grades and lots, for the window.
TupQuery shortageList(const std::vector<StockShortage>& shortages) {
    QStringList rows;
    for (const auto& [key, balance, quantity] : shortages)
        rows << QString::asprintf("(%d, %d, %d, %d, %.8f, %.8f)", key.stock, key.depot, key.grade, key.lot, balance,
                                  quantity);
    return TupQuery(QString(R"(
            SELECT K.*, S.STOCKNO, S.STOCKNAME, D.DEPOTNO, G.GRADENAME, L.LOTNO
            FROM (VALUES %1) K (STOCKID, DEPOTID, GRADEID, STOCKLOTSID, QREM, QEXIT)
            LEFT JOIN STOCK S ON S.COMPANYID = :COMPANYID AND S.STOCKID = K.STOCKID
            LEFT JOIN DEPOT D ON D.COMPANYID = :COMPANYID AND D.DEPOTID = K.DEPOTID
            LEFT JOIN STOCKGRADEDEF G ON G.COMPANYID = :COMPANYID AND G.GRADEID = K.GRADEID
            LEFT JOIN STOCKLOTS L ON L.COMPANYID = :COMPANYID AND L.STOCKLOTSID = K.STOCKLOTSID
            ORDER BY S.STOCKNO, D.DEPOTNO, L.LOTNO)")
                        .arg(rows.join(", ")),
                    session().CompanyId);
}

/// Whether the kind is checked at all, and how: nothing for a kind or an operation that is never checked.
std::optional<ShortageCheck> checkOf(const DataSet& DetayTable, const DataSet* LotTable, const DataSet* DeliveryTrans,
                                     int Root, int RootId, bool DeleteRecord) {
    const std::optional<StockSide> side = stockSideOf(Root);
    if (!side || (side == StockSide::Entry ? RootId == 0 : DeleteRecord))
        return {};
    std::optional<ShortageCheck> check(std::in_place, Root, RootId, DeleteRecord);
    const DataSet* dispatchLinks = kind::isInvoice(Root) ? DeliveryTrans : nullptr;
    check->addLines(DetayTable, {.side = *side, .lots = LotTable, .dispatchLinks = dispatchLinks});
    return check;
}

/// By the warehouse that each line's goods enter and the one that they leave.
ShortageCheck transferCheck(const DataSet& BaslikTable, const DataSet& DetayTable, const DataSet* LotTable, int Root,
                            int RootId, bool DeleteRecord) {
    const int documentType = FieldValueOrDefault(BaslikTable, "RECEIPTTYPE", 0).toInt();
    const bool changesLots = GetDocumentTypeValue(documentType, "LOTACTTRANS").toBool();
    ShortageCheck check(Root, RootId, DeleteRecord);
    (void)(check.addLines(DetayTable, {StockSide::Entry, "DEPOTIDENTRY", LotTable, changesLots}) &&
           check.addLines(DetayTable, {StockSide::Exit, "DEPOTIDEXIT", LotTable, changesLots}));
    return check;
}

} // namespace

bool IsStockCheckWarnOnly() { return GetSysParam(modeParameter) == "920"; }

bool IsStockCheckBlocking() { return GetSysParam(modeParameter) == "921" || isSwitchOn("YESNO_LOTNOREQ"); }

bool StokMiktarKontrol(const DataSet& BaslikTable, const DataSet& DetayTable, const DataSet* LotTable,
                       const DataSet* DeliveryTrans, int Root, int RootId, bool DeleteRecord) {
    if (!isStockChecked())
        return true;
    if (Root == kind::StockTransfer)
        return StokMiktarKontrolTransfer(BaslikTable, DetayTable, LotTable, Root, RootId, DeleteRecord);
    std::optional<ShortageCheck> check = checkOf(DetayTable, LotTable, DeliveryTrans, Root, RootId, DeleteRecord);
    return !check || check->passes();
}

StockFindings findStockShortages(const DataSet& BaslikTable, const DataSet& DetayTable, const DataSet* LotTable,
                                 const DataSet* DeliveryTrans, int Root, int RootId, bool DeleteRecord) {
    if (!isStockChecked())
        return {};
    if (Root == kind::StockTransfer)
        return transferCheck(BaslikTable, DetayTable, LotTable, Root, RootId, DeleteRecord).findings();
    std::optional<ShortageCheck> check = checkOf(DetayTable, LotTable, DeliveryTrans, Root, RootId, DeleteRecord);
    return check ? check->findings() : StockFindings{};
}

bool askAboutStockFindings(const StockFindings& findings, int Root, int RootId, bool DeleteRecord) {
    if (!findings.lotMismatch.isEmpty()) {
        MsgUyar(findings.lotMismatch);
        return false;
    }
    if (findings.shortages.empty())
        return true;
    TupQuery list = shortageList(findings.shortages);
    ShowStokBakiyeUyariListesi(list, Root, RootId, {.goesOn = !findings.blocks, .deleting = DeleteRecord});
    return !findings.blocks;
}

void showStockWarnings(const StockFindings& findings, int Root, int RootId) {
    if (findings.shortages.empty())
        return;
    TupQuery list = shortageList(findings.shortages);
    ShowStokBakiyeUyariListesi(list, Root, RootId, {.goesOn = true, .stored = true});
}

QString stockRefusalText(const StockFindings& findings) {
    if (!findings.lotMismatch.isEmpty())
        return findings.lotMismatch;
    QStringList text{"Bu belge, aşağıdaki stokların bakiyesini eksiye düşürüyor:"};
    TupQuery list = shortageList(findings.shortages);
    for (DataSet& shortage : list)
        text << QString("%1 %2 %3 %4  Bakiye : %5  Çıkılan : %6")
                    .arg(shortage["STOCKNO"].AsString(), shortage["DEPOTNO"].AsString(), shortage["LOTNO"].AsString(),
                         shortage["GRADENAME"].AsString(), formatNumber(shortage["QREM"].AsFloat()),
                         formatNumber(shortage["QEXIT"].AsFloat()))
                    .simplified();
    return text.join('\r');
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
    return transferCheck(BaslikTable, DetayTable, LotTable, Root, RootId, DeleteRecord).passes();
}

bool StokMiktarKontrolUretimFisi(const DataSet& MasterTable, const DataSet& DetayTable, const DataSet* LotTable,
                                 int Root, int RootId, bool DeleteRecord) {
    if (!isStockChecked())
        return true;
    const auto id = [&](const QString& name) { return FieldValueOrDefault(MasterTable, name, 0).toInt(); };
    ShortageCheck check(Root, RootId, DeleteRecord);
    check.addEntry({id("STOCKID"), id("DEPOTID"), id("GRADEID"), id("STOCKLOTSID")}, MasterTable["QUANTITY"].AsFloat());
    check.addLines(DetayTable, {.side = StockSide::Exit, .lots = LotTable});
    return check.passes();
}

} // namespace kavrel
