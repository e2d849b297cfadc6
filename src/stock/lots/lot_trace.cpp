#include "stock/lots/lot_trace.h"

#include "platform/data/database.h"

#include <QHash>
#include <algorithm>
#include <deque>
#include <optional>

namespace kavrel {
namespace {

using namespace lottrace;

/// The movements that a trace reads, each set read once: those of a lot, and those of a document.
class Movements {
public:
    explicit Movements(int companyId) : companyId(companyId) {}

    const std::vector<TraceRow>& ofLot(int lotId) {
        if (const auto found = lots.constFind(lotId); found != lots.cend())
            return *found;
        return lots[lotId] = read("T.STOCKLOTSID = :ID", lotId);
    }

    const std::vector<TraceRow>& ofDocument(int root, int rootId) {
        const qint64 key = (static_cast<qint64>(root) << 32) | static_cast<quint32>(rootId);
        if (const auto found = documents.constFind(key); found != documents.cend())
            return *found;
        return documents[key] = read("T.ROOT = :ROOT AND T.ROOTID = :ID", root, rootId);
    }

    /// The lot's latest purchase invoice line: its document, line and prices.
    const std::optional<TraceRow>& purchaseOf(int lotId) {
        if (const auto found = purchases.constFind(lotId); found != purchases.cend())
            return *found;
        const sql::Outcome outcome = db().run(R"(
            SELECT TOP 1 L.ROOT, L.ROOTID, L.ROOTRECEIPTITEMNO, L.STOCKLOTSID, ISNULL(T.PRICE, 0), ISNULL(T.CURRPRICE, 0),
                   ISNULL(T.CURRCODE, '')
            FROM STOCKLOTSTRANS L
            JOIN STOCKTRANS T ON T.COMPANYID = L.COMPANYID AND T.ROOT = L.ROOT AND T.ROOTID = L.ROOTID
                             AND T.ROOTRECEIPTITEMNO = L.ROOTRECEIPTITEMNO
            WHERE L.COMPANYID = :CI AND L.STOCKLOTSID = :LOT AND L.ROOT = 201
            ORDER BY L.TRANSDATE DESC, T.TRANSDATE DESC)",
                                              {companyId, lotId});
        std::optional<TraceRow> purchase;
        if (const auto& rows = outcome.results.at(0).rows; !rows.empty()) {
            const Values& r = rows.front();
            purchase = TraceRow{.root = r[0].toInt(),
                                .rootId = r[1].toInt(),
                                .rootLine = r[2].toInt(),
                                .lotId = r[3].toInt(),
                                .currency = r[6].toString(),
                                .price = r[4].toDouble(),
                                .currencyPrice = r[5].toDouble()};
        }
        return purchases[lotId] = purchase;
    }

private:
    int companyId;
    QHash<int, std::vector<TraceRow>> lots;
    QHash<qint64, std::vector<TraceRow>> documents;
    QHash<int, std::optional<TraceRow>> purchases;

    template <class... P>
    std::vector<TraceRow> read(const QString& condition, const P&... parameters) {
        const sql::Outcome outcome = db().run(R"(
            SELECT T.COMPANYID, T.CPERIODID, T.TRANSDATE, T.ROOT, T.ROOTID, ISNULL(T.ROOTRECEIPTITEMNO, 0),
                   ISNULL(T.ROOTRECEIPTNO, ''), ISNULL(R.DESCRIPTION, ''), ISNULL(T.QENTRY, 0), ISNULL(T.QEXIT, 0),
                   ISNULL(T.ACTNO, ''), ISNULL(T.ACTNAME, ''), ISNULL(T.DEPOTNO, ''), T.STOCKID, ISNULL(T.GRADEID, 0),
                   ISNULL(T.STOCKLOTSID, 0), ISNULL(T.TRANSTYPE, 0), T.ITEMNO, ISNULL(T.STOCKNO, ''),
                   ISNULL(T.STOCKNAME, ''), ISNULL(T.GRADENAME, ''), ISNULL(T.LOTNO, ''), ISNULL(T.OPPLOTNO, ''),
                   ISNULL(T.TRANSTYPENAME, ''), ISNULL(T.UNITNAME, ''), ISNULL(T.CURRCODE, ''), ISNULL(T.PRICE, 0),
                   ISNULL(T.CURRPRICE, 0), ISNULL(T.TOTAL, 0), ISNULL(T.CURRTOTAL, 0)
            FROM VE_STOCKTRANS T LEFT JOIN TRANSROOT R ON R.ROOT = T.ROOT
            WHERE T.COMPANYID = :CI AND )" + condition +
                                                  " ORDER BY T.TRANSDATE, T.CPERIODID, T.ITEMNO",
                                              {companyId, Value(parameters)...});
        std::vector<TraceRow> rows;
        for (const Values& r : outcome.results.at(0).rows)
            rows.push_back({.companyId = r[0].toInt(),
                            .periodId = r[1].toInt(),
                            .date = r[2].toDateTime(),
                            .root = r[3].toInt(),
                            .rootId = r[4].toInt(),
                            .rootLine = r[5].toInt(),
                            .rootReceiptNo = r[6].toString(),
                            .rootName = r[7].toString(),
                            .entered = r[8].toDouble(),
                            .issued = r[9].toDouble(),
                            .accountNo = r[10].toString(),
                            .accountName = r[11].toString(),
                            .depotNo = r[12].toString(),
                            .stockId = r[13].toInt(),
                            .gradeId = r[14].toInt(),
                            .lotId = r[15].toInt(),
                            .transType = r[16].toInt(),
                            .itemNo = r[17].toInt(),
                            .stockNo = r[18].toString(),
                            .stockName = r[19].toString(),
                            .gradeName = r[20].toString(),
                            .lotNo = r[21].toString(),
                            .oppositeLotNo = r[22].toString(),
                            .transTypeName = r[23].toString(),
                            .unitName = r[24].toString(),
                            .currency = r[25].toString(),
                            .price = r[26].toDouble(),
                            .currencyPrice = r[27].toDouble(),
                            .total = r[28].toDouble(),
                            .currencyTotal = r[29].toDouble()});
        return rows;
    }
};

class Trace {
public:
    Trace(int companyId, int lotId) : movements(companyId), lotId(lotId) {}

    LotTrace run() {
        start();
        resolve();
        return std::move(result);
    }

private:
    Movements movements;
    int lotId;
    LotTrace result;
    int lastId = 1;

    static int imageOf(const TraceRow& row) { return row.root == ProductionReceipt ? 0 : row.entered == 0 ? 2 : 1; }

    void addStart(TraceRow row, int parentId) {
        row.id = lastId++;
        row.parentId = parentId;
        row.lotId = lotId;
        row.level = 0;
        row.imageIndex = imageOf(row);
        result.rows.push_back(row);
    }

    /// The lot's sales dispatches; or, for a lot never dispatched, its production receipts; or else its latest move.
    void start() {
        const std::vector<TraceRow>& all = movements.ofLot(lotId);
        bool sold = false;
        for (const TraceRow& m : all)
            if (m.root == SalesDispatch && m.transType != Subcontract && m.issued > 0) {
                addStart(m, 1);
                sold = true;
            }
        if (sold)
            return;
        bool produced = false;
        for (const TraceRow& m : all)
            if (m.root == ProductionReceipt) {
                addStart(m, 0);
                result.quantity = m.entered;
                produced = true;
            }
        if (!produced && !all.empty())
            addStart(all.back(), 1);
    }

    /// Adds a row found from `parent`; an entry that a consumption found carries the lot's purchase price.
    void LotTransYaz(const TraceRow& source, const TraceRow& parent, bool pricedFor, double consumed) {
        TraceRow row = source;
        row.id = ++lastId;
        row.level = parent.level + 1;
        row.parentId = parent.id;
        if (pricedFor)
            if (const std::optional<TraceRow>& purchase = movements.purchaseOf(row.lotId)) {
                row.root = purchase->root;
                row.rootId = purchase->rootId;
                row.rootLine = purchase->rootLine;
                row.lotId = purchase->lotId;
                row.price = purchase->price;
                row.currencyPrice = purchase->currencyPrice;
                row.currency = purchase->currency;
                row.total = row.price * consumed;
                row.currencyTotal = row.currencyPrice * consumed;
                result.rawMaterialCost += row.total;
            }
        row.imageIndex = imageOf(row);
        result.rows.push_back(row);
    }

    /// Breadth first: each level's rows in the order of their id, until a level finds nothing or the ceiling.
    void resolve() {
        size_t levelStart = 0;
        while (levelStart < result.rows.size()) {
            const size_t levelEnd = result.rows.size();
            for (size_t i = levelStart; i < levelEnd; ++i) {
                if (result.rows.size() > LotTraceCeiling)
                    return;
                CozBakalim(TraceRow(result.rows[i]));
            }
            levelStart = levelEnd;
        }
    }

    void CozBakalim(const TraceRow& r) {
        if (r.issued > 0)
            return findSource(r);
        if (r.root == ProductionReceipt) {
            for (const TraceRow& m : movements.ofDocument(r.root, r.rootId))
                if (m.rootLine != r.rootLine && m.issued > 0)
                    LotTransYaz(m, r, false, 0);
        } else {
            for (const TraceRow& m : movements.ofDocument(r.root, r.rootId))
                if (m.rootLine == r.rootLine && m.stockId == r.stockId && m.lotId == r.lotId && m.issued > 0)
                    LotTransYaz(m, r, false, 0);
        }
        if (r.entered > 0 && r.transType != Subcontract)
            for (const TraceRow& m : movements.ofDocument(r.root, r.rootId))
                if (m.rootLine == r.rootLine && m.transType == Subcontract && m.issued > 0)
                    LotTransYaz(m, r, false, 0);
    }

    /// Where the lot of an exit came from: the entries of that lot before it by another kind of document, latest first.
    void findSource(const TraceRow& r) {
        if (r.lotId <= 0)
            return;
        std::vector<const TraceRow*> entries;
        for (const TraceRow& m : movements.ofLot(r.lotId))
            if (m.entered > 0 && m.root != r.root && m.date <= r.date)
                entries.push_back(&m);
        std::ranges::reverse(entries);
        if (!entries.empty()) {
            if (entries.front()->root == ProductionReceipt) {
                for (const TraceRow* m : entries)
                    if (m->root == ProductionReceipt)
                        LotTransYaz(*m, r, true, r.issued);
            } else {
                LotTransYaz(*entries.front(), r, true, r.issued);
            }
            return;
        }
        if (r.root != ProductionReceipt)
            return;
        std::vector<const TraceRow*> produced;
        for (const TraceRow& m : movements.ofLot(r.lotId))
            if (m.root == ProductionReceipt && m.rootId != r.rootId && m.entered > 0 && m.date <= r.date)
                produced.push_back(&m);
        std::ranges::reverse(produced);
        for (const TraceRow* m : produced)
            LotTransYaz(*m, r, false, 0);
    }
};

} // namespace

LotTrace traceLot(int companyId, int lotId) { return Trace(companyId, lotId).run(); }

} // namespace kavrel
