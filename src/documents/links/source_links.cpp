#include "documents/links/source_links.h"

#include "core/data/books_lock.h"
#include "core/data/conditions.h"
#include "core/data/transactions.h"
#include "core/documents/document_kinds.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "forms/library/mould_movements.h"
#include "platform/data/query.h"

#include <set>

namespace kavrel {

QString exceedsBeyondNoise(const QString& more, const QString& less) {
    return QString("ISNULL(%1, 0) - ISNULL(%2, 0) > 0.000000000001 * ABS(ISNULL(%1, 0))").arg(more, less);
}

namespace {

/// Links of these kinds deliver nothing: the first in any table, the second in INVOICETRANS.
constexpr int UncountedKind = 4101, UncountedInvoiceKind = 753;

/// The tables of the documents that a link table points at.
struct Source {
    QString links, lines, headers;
    bool closesWhole = false; ///< any link closes the document

    bool isRequest() const { return links == "REQUESTTRANS"; }
};

/// Null for a table whose rows change no source.
const Source* findSource(const QString& table) {
    static const Source sources[] = {
        {"ORDERSTRANS", "ORDERSITEM", "ORDERS"},
        {"SALESTRANS", "SALESOFFERITEM", "SALESOFFER"},
        {"PURCHTRANS", "PURCHOFFERITEM", "PURCHOFFER"},
        {"REQUESTTRANS", "REQUESTITEM", "REQUEST"},
        {"STOCKREQTRANS", "STOCKREQITEM", "STOCKREQ"},
        {"INVOICETRANS", "INVOICEITEM", "INVOICE"},
        {"STOCKTRANSRECTRANS", "STOCKTRANSRECITEM", "STOCKTRANSREC", true},
        {"DELIVERYTRANS", "", "DELIVERY", true},
    };
    const auto found =
        std::ranges::find_if(sources, [&](const Source& source) { return sameName(source.links, table); });
    return found == std::end(sources) ? nullptr : found;
}

const Source& sourceOf(const QString& table) {
    if (const Source* source = findSource(table))
        return *source;
    throw Error(table + " bir kaynak bağlantı tablosu değil.");
}

/// Line `itemNo` of the source `receiptId` went into the document `rootId` of the kind `root`.
struct Link {
    int receiptId = 0, itemNo = 0, root = 0, rootId = 0;
};

/// Of the current record of a dataset, or of a row read without moving its cursor.
template <class Row>
Link linkOf(const Row& row) {
    return {row["RECEIPTID"].AsInteger(), row["ITEMNO"].AsInteger(), row["ROOT"].AsInteger(),
            row["ROOTID"].AsInteger()};
}

// Statements. A status is 2 for open and 3 for closed.

/// Runs a text that names the link's values, the company and period, and :VALUE, in any order.
void execute(const QString& text, const Link& link, const Value& value = Null) {
    const QHash<QString, int> keys{{"CI", session().CompanyId},   {"CPI", session().CPeriodId},
                                   {"RECEIPTID", link.receiptId}, {"ITEMNO", link.itemNo},
                                   {"ROOT", link.root},           {"ROOTID", link.rootId}};
    Values values;
    for (const QString& name : sql::parameterNames(text))
        values.push_back(name == "VALUE" ? value : Value(keys.value(name)));
    db().run(text, values);
}

const QString inPeriod = " WHERE COMPANYID = :CI AND CPERIODID = :CPI";
const QString ofDocument = inPeriod + " AND RECEIPTID = :RECEIPTID";
const QString ofLine = ofDocument + " AND ITEMNO = :ITEMNO";
const QString takenByDocument = " AND ROOT = :ROOT AND ROOTID = :ROOTID";

/// A line is open while its links fall short of its quantity.
QString lineStatus(const QString& closedByHand = "1 = 0") {
    return "CASE WHEN " + exceedsBeyondNoise("QUANTITY", "DQUANTITY") + " AND NOT (" + closedByHand +
           ") THEN 2 ELSE 3 END";
}

QString headerStatus(const QString& linesOfDocument) {
    return "CASE WHEN EXISTS (SELECT 1 FROM " + linesOfDocument + " AND ISNULL(STATUS, 0) IN (0, 2)) THEN 2 ELSE 3 END";
}

QString linkedQuantity(const Source& source) {
    // An offer made for a request delivers nothing yet.
    return "SELECT SUM(QUANTITY) FROM " + source.links + ofLine +
           (source.isRequest() ? QString(" AND ROOT <> %1").arg(kind::PurchaseOffer) : "");
}

void setDelivered(const Source& source, const Link& link, const QString& quantity, const Value& value = Null) {
    execute("UPDATE " + source.lines + " SET DQUANTITY = " + quantity + ofLine, link, value);
}

void updateHeaders(const Source& source, const std::set<int>& documents, bool stamp) {
    for (const int receiptId : documents)
        execute("UPDATE " + source.headers + " SET STATUS = " + headerStatus(source.lines + ofDocument) +
                    (stamp ? ", EDITDATE = :VALUE" : "") + ofDocument,
                {.receiptId = receiptId}, ServerNow());
}

/// Two workstations that deliver from one order must each see the other's links.
void updatingSources(const std::function<void()>& work) {
    inTransaction([&] {
        lockBooks();
        work();
    });
}

// What was delivered of a request line

/// Of a request line: what documents took of it themselves, and what was delivered of the offer lines that it went
/// into, each offer line counted once however many links tie the two. `leaving`, the rows of the document named by
/// :ROOT and :ROOTID, which are about to go, count no more.
QString requestDelivered(bool leaving) {
    const QString notLeaving = leaving ? " AND NOT (R.ROOT = :ROOT AND R.ROOTID = :ROOTID)" : "";
    const QString ofRequestLine = " FROM REQUESTTRANS R WHERE R.COMPANYID = :CI AND R.CPERIODID = :CPI"
                                  " AND R.RECEIPTID = :RECEIPTID AND R.ITEMNO = :ITEMNO" +
                                  notLeaving;
    return QString("ISNULL((SELECT SUM(R.QUANTITY)%1 AND R.ROOT NOT IN (%2, %3)), 0) + "
                   "ISNULL((SELECT SUM(O.DQUANTITY) FROM PURCHOFFERITEM O WHERE O.COMPANYID = :CI AND "
                   "O.CPERIODID = :CPI AND EXISTS (SELECT 1%1 AND R.ROOT = %2 AND R.ROOTID = O.RECEIPTID AND "
                   "R.ROOTRECEIPTITEMNO = O.ITEMNO)), 0)")
        .arg(ofRequestLine)
        .arg(kind::PurchaseOffer)
        .arg(UncountedKind);
}

/// A request line shows what was delivered of the offer lines that it went into: once those have taken their links,
/// the request lines behind them follow, and their requests.
void followOffers(const std::vector<Link>& offerLines) {
    const Source& requests = sourceOf("REQUESTTRANS");
    std::set<std::pair<int, int>> followed;
    std::set<int> documents;
    for (const Link& offer : offerLines) {
        TupQuery behind("SELECT RECEIPTID, ITEMNO FROM REQUESTTRANS" + inPeriod + takenByDocument +
                            " AND ROOTRECEIPTITEMNO = :ITEMNO",
                        session().CompanyId, session().CPeriodId, kind::PurchaseOffer, offer.receiptId, offer.itemNo);
        for (DataSet& row : behind) {
            const Link request{row["RECEIPTID"].AsInteger(), row["ITEMNO"].AsInteger()};
            if (!followed.insert({request.receiptId, request.itemNo}).second)
                continue;
            setDelivered(requests, request, requestDelivered(false));
            execute("UPDATE REQUESTITEM SET STATUS = " + lineStatus() + ofLine, request);
            documents.insert(request.receiptId);
        }
    }
    updateHeaders(requests, documents, false);
}

// Recomputing from all links of a line

void recomputeLines(const Source& source, const std::vector<Link>& links) {
    const QString closedByHand =
        "EXISTS (SELECT 1 FROM " + source.links + ofLine + takenByDocument + " AND MANUELCLOSE = 1)";
    std::set<int> documents;
    for (const Link& link : links) {
        // The sum of no links is none.
        setDelivered(source, link, "(" + linkedQuantity(source) + ")");
        execute("UPDATE " + source.lines + " SET STATUS = " + lineStatus(closedByHand) + ofLine, link);
        documents.insert(link.receiptId);
    }
    updateHeaders(source, documents, false);
    if (source.links == "PURCHTRANS")
        followOffers(links);
}

/// For a source whose lines keep no delivered quantity. Of each document's links, the last decides.
void recomputeDocuments(const Source& source, const std::vector<Link>& links) {
    std::set<int> done;
    for (auto link = links.rbegin(); link != links.rend(); ++link)
        if (done.insert(link->receiptId).second)
            execute("UPDATE " + source.headers + " SET STATUS = CASE WHEN EXISTS (SELECT 1 FROM " + source.links +
                        ofLine + ") THEN 3 ELSE 2 END" + ofDocument,
                    *link);
}

void recompute(const Source& source, const std::vector<Link>& links) {
    if (!links.empty())
        updatingSources([&] { (source.lines.isEmpty() ? recomputeDocuments : recomputeLines)(source, links); });
}

// Adding or taking back the links of one document

void addDelivery(const Source& source, const Link& link, const QString& ofAllLinks, std::optional<double> ownQuantity) {
    const QString earlier = source.isRequest() ? "ISNULL(DQUANTITY, 0) + " : "";
    if (ownQuantity)
        setDelivered(source, link, earlier + ":VALUE", *ownQuantity);
    else
        setDelivered(source, link, earlier + "ISNULL((" + ofAllLinks + "), 0)");
}

void takeDeliveryBack(const Source& source, const Link& link, const QString& ofAllLinks,
                      std::optional<double> ownQuantity) {
    if (ownQuantity) {
        execute("UPDATE " + source.links + " SET QUANTITY = :VALUE" + ofLine, link, *ownQuantity);
        setDelivered(source, link, "0");
    } else {
        setDelivered(source, link, "ISNULL((" + ofAllLinks + " AND NOT (ROOT = :ROOT AND ROOTID = :ROOTID)), 0)");
    }
}

/// The screen's link rows are read where they stand, so that its cursor stays.
void updateLines(const Source& source, const DataSet& links, bool adding, bool ownQuantityOnly) {
    const QString ofAllLinks = linkedQuantity(source) + QString(" AND ROOT <> %1").arg(UncountedKind);
    std::set<int> documents;
    std::vector<Link> taken;
    for (const DataRow row : links.rows()) {
        const Link link = linkOf(row);
        taken.push_back(link);
        const bool firstOfDocument = documents.insert(link.receiptId).second;
        if (source.isRequest() && !ownQuantityOnly) {
            // Worked out from all that stays, as the offers' follow it: what a line took is never added twice.
            setDelivered(source, link, requestDelivered(!adding));
        } else {
            if (firstOfDocument && source.isRequest() && !adding)
                setDelivered(source, link, "0");
            const bool onlyPassesRequestOn = (source.isRequest() || source.links == "STOCKREQTRANS") &&
                                             (link.root == kind::PurchaseOffer || link.root == kind::PurchaseRequest);
            if (!onlyPassesRequestOn)
                (adding ? addDelivery : takeDeliveryBack)(source, link, ofAllLinks,
                                                          ownQuantityOnly ? std::optional(row["QUANTITY"].AsFloat())
                                                                          : std::nullopt);
        }

        const bool closedByHand = adding && row["MANUELCLOSE"].AsBoolean();
        execute("UPDATE " + source.lines + " SET STATUS = " + (closedByHand ? "3" : lineStatus()) + ofLine, link);
    }
    updateHeaders(source, documents, true);
    if (source.links == "PURCHTRANS")
        followOffers(taken);
}

/// Entries and exits pair up: a serial number with an odd number of other movements is in stock.
void restoreSerialStatus(int root, int rootId) {
    execute(R"(
        UPDATE STOCKSERIES SET STATUS = 3 - (
            SELECT COUNT(*) FROM STOCKSERIESTRANS T
            WHERE T.COMPANYID = :CI AND T.CPERIODID = :CPI AND T.STOCKSERIESID = STOCKSERIES.STOCKSERIESID
              AND NOT (T.ROOT = :ROOT AND T.ROOTID = :ROOTID)) % 2
        WHERE COMPANYID = :CI AND STOCKSERIESID IN (SELECT STOCKSERIESID FROM STOCKSERIESTRANS)" +
                inPeriod + takenByDocument + ')',
            {.root = root, .rootId = rootId});
}

// ROOTTRANS

/// The source document behind a row of ROOTTRANS.
class RootSource {
public:
    RootSource(const DataSet& link, bool deleting) : link(link), deleting(deleting) {
        const TupQuery kind("SELECT MASTERTABLE, MASTERIDFIELD FROM TRANSROOT WHERE ROOT = :ROOT",
                            link["ROOT"].value());
        if (kind.IsEmpty())
            throw Error(link["ROOT"].AsString() + " numaralı kaynak türü tanımlı değil.");
        table = checkedName(kind["MASTERTABLE"].AsString());
        key = checkedName(kind["MASTERIDFIELD"].AsString());
    }

    void updateLine() const {
        const QString lines = table + "ITEM", ofSource = " WHERE COMPANYID = :CI AND RECEIPTID = :ROOTID";
        const QString ofSourceLine = ofSource + " AND ITEMNO = :ROOTITEMNO";
        const QString linksOfLine = links() + " AND ROOTITEMNO = :ROOTITEMNO";
        run("UPDATE " + lines + " SET DQUANTITY = (SELECT SUM(QUANTITY)" + linksOfLine + ')' + ofSourceLine);
        run("UPDATE " + lines +
            " SET STATUS = " + lineStatus("EXISTS (SELECT 1" + linksOfLine + " AND MANUELCLOSE = 1)") + ofSourceLine);
        run("UPDATE " + table + " SET STATUS = " + headerStatus(lines + ofSource) + ofSource);
    }

    void updateHeader() const {
        run("UPDATE " + table + " SET STATUS = CASE WHEN EXISTS (SELECT 1" + links() +
            ") THEN 3 ELSE 2 END WHERE COMPANYID = :CI AND " + key + " = :ROOTID");
    }

private:
    QString links() const {
        return QString(" FROM ROOTTRANS WHERE COMPANYID = :CI AND ROOT = :ROOT AND ROOTID = :ROOTID") +
               (deleting ? " AND NOT (TROOT = :TROOT AND TROOTID = :TROOTID AND TROOTITEMNO = :TROOTITEMNO)" : "");
    }

    void run(const QString& text) const {
        Values values;
        for (const QString& name : sql::parameterNames(text))
            values.push_back(name == "CI" ? session().CompanyId : link[name].AsInteger());
        db().run(text, values);
    }

    const DataSet& link;
    const bool deleting;
    QString table, key;
};

} // namespace

void KaynakSatirYenidenHesapla(const QString& table, int receiptId, int itemNo, int root, int rootId) {
    recompute(sourceOf(table), {{receiptId, itemNo, root, rootId}});
}

void SetTransTableKeys(TupQuery& links, const QString& table) {
    std::vector<Link> stored;
    for (const DataRow row : links.rows())
        stored.push_back(linkOf(row));
    if (!stored.empty())
        recompute(sourceOf(table), stored);
}

void DeleteTransLinks(TupQuery& links, const QString& table) {
    if (links.IsEmpty())
        return;
    const Source& source = sourceOf(table.startsWith("qry") ? table.mid(3) : table);
    updatingSources([&] {
        std::vector<Link> deleted;
        for (links.First(); !links.IsEmpty(); links.Delete()) {
            deleted.push_back(linkOf(links));
            if (isMouldLink(links))
                KalipTransGeri(deleted.back().root, deleted.back().rootId, links["TOPROOTID"].AsInteger(),
                               links["TOPROOTITEMNO"].AsInteger());
        }
        if (links.BatchUpdates)
            links.UpdateBatch();
        recompute(source, deleted);
    });
}

void KaynakSatirGuncelle(const QString& table, int root, int rootId, DataSet* lines, const QString& sign) {
    const Source& source = sourceOf(table);
    // Such links deliver nothing: their coming and going leaves the source as it stands.
    if (root == UncountedKind)
        return;
    const QString ownLinks = " FROM " + source.links + inPeriod + takenByDocument;
    TupQuery links("SELECT *" + ownLinks + " ORDER BY RECEIPTID, ITEMNO, TRANSITEMNO", session().CompanyId,
                   session().CPeriodId, root, rootId);
    if (links.IsEmpty())
        return;
    const bool adding = sign == "+";
    updatingSources([&] {
        if (!source.closesWhole)
            return updateLines(source, links, adding, lines != nullptr);
        execute("UPDATE " + source.headers + " SET STATUS = " + (adding ? "3" : "2") + ", EDITDATE = :VALUE" +
                    inPeriod + " AND RECEIPTID IN (SELECT RECEIPTID" + ownLinks + ')',
                {.root = root, .rootId = rootId}, ServerNow());
    });
}

void DeleteDocLinkRows(const QString& table, int root, int rootId) {
    inTransaction([&] {
        if (findSource(table) && !(sameName(table, "INVOICETRANS") && root == UncountedInvoiceKind))
            KaynakSatirGuncelle(table, root, rootId, nullptr, "-");
        if (sameName(table, "STOCKSERIESTRANS"))
            restoreSerialStatus(root, rootId);
        const QString scope = sameName(table, "STOCKRESERVE") ? inPeriod : " WHERE COMPANYID = :CI";
        execute("DELETE FROM " + checkedName(table) + scope + takenByDocument, {.root = root, .rootId = rootId});
    });
}

void UpdateRootItemStatus(const DataSet& link, bool deleting) {
    updatingSources([&] { RootSource(link, deleting).updateLine(); });
}

void UpdateRootStatus(const DataSet& link, bool deleting) {
    updatingSources([&] { RootSource(link, deleting).updateHeader(); });
}

} // namespace kavrel
