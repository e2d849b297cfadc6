#include "documents/requests/request_status.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/documents/record_status.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/items/item_document.h"
#include "documents/items/item_ports.h"
#include "documents/requests/changed_prices_window.h"
#include "documents/requests/request_form.h"
#include "documents/saving/document_marks.h"
#include "platform/data/memory_data.h"

#include <QHash>
#include <QList>

namespace kavrel {
namespace {

constexpr int PurchaseInvoice = 201, PurchaseDispatch = 202, PurchaseOrder = 203, PurchaseOffer = 213;

void note(DataSet& noted, const Value& request, const Value& line) {
    if (noted.findRow("RECEIPTID;ITEMNO", {request, line}) >= 0)
        return;
    noted.Append();
    noted["RECEIPTID"] = request;
    noted["ITEMNO"] = line;
    noted.Post();
}

/// How far a kind of document takes a request line; an offer whose line went on counts as ordered.
int stateOf(int kind, bool offerWentOn) {
    switch (kind) {
    case PurchaseInvoice:
        return Invoiced;
    case PurchaseDispatch:
        return Dispatched;
    case PurchaseOrder:
        return Ordered;
    case PurchaseOffer:
        return offerWentOn ? Ordered : OfferStage;
    default:
        return InRequestPool;
    }
}

/// The furthest document that the line went into. The links come in no particular order, so the furthest one
/// decides, not the last one read. Every document counts, not only the one being saved: an order made from an offer
/// has no link of its own to the request, and a deleted invoice leaves the order that it came from.
int lineState(const Value& request, const Value& line) {
    int state = InRequestPool;
    for (DataSet& link : TupQuery("SELECT DISTINCT ROOT, ROOTID, ROOTRECEIPTITEMNO FROM REQUESTTRANS WHERE " +
                                      CompanyCond() + " AND RECEIPTID = :RECEIPTID AND ITEMNO = :ITEMNO",
                                  request, line)) {
        const int kind = link["ROOT"].AsInteger();
        const bool wentOn = kind == PurchaseOffer &&
                            TableHasRecord("PURCHTRANS", CompanyCond() + " AND RECEIPTID = :ID AND ITEMNO = :ITEMNO",
                                           {link["ROOTID"].value(), link["ROOTRECEIPTITEMNO"].value()});
        state = std::max(state, stateOf(kind, wentOn));
    }
    return state;
}

/// The request as stored; none when it is not there.
std::optional<RequestStates> readRequest(const Value& request) {
    const sql::Result header =
        db().select("SELECT ISNULL(CAST(APPROVE AS INT), 0), ISNULL(STATUS, 0), REQSTATUS FROM REQUEST WHERE" +
                        CompanyCond() + " AND RECEIPTID = :RECEIPTID",
                    request);
    if (header.rows.empty())
        return std::nullopt;
    const auto stateOf = [](const Value& stored) {
        return stored.isNull() ? std::nullopt : std::optional(stored.toInt());
    };
    RequestStates states{.approved = header.rows.front().at(0).toInt() != 0,
                         .status = header.rows.front().at(1).toInt(),
                         .state = stateOf(header.rows.front().at(2))};
    for (const Values& line : db().select("SELECT ITEMNO, ISNULL(STATUS, 0), REQSTATUS FROM REQUESTITEM WHERE" +
                                              CompanyCond() + " AND RECEIPTID = :RECEIPTID ORDER BY ITEMNO",
                                          request)
                                  .rows)
        states.lines.push_back(
            {.itemNo = line.at(0).toInt(), .status = line.at(1).toInt(), .state = stateOf(line.at(2))});
    return states;
}

/// Notes on the request, in whichever period it is stored, the states that differ from those stored: they are the
/// request's own marks, beside any save of it.
void markStates(const Value& request, const RequestStates& stored, const RequestStates& settled) {
    const auto value = [](std::optional<int> state) { return state ? Value(*state) : Value(); };
    const int id = request.toInt();
    for (size_t line = 0; line < settled.lines.size(); ++line)
        if (settled.lines[line].state != stored.lines[line].state)
            markDocumentOfCompany("REQUESTITEM", id, {{"REQSTATUS", value(settled.lines[line].state)}},
                                  {{"ITEMNO", settled.lines[line].itemNo}});
    if (settled.state != stored.state)
        markDocumentOfCompany("REQUEST", id, {{"REQSTATUS", value(settled.state)}});
}

/// The noted lines take the states of their links, and the request and its lines are settled from them.
void settleRequest(const Value& request, const QHash<int, int>& linked, std::optional<int> ordered) {
    const std::optional<RequestStates> stored = readRequest(request);
    if (!stored)
        return;
    RequestStates settled = *stored;
    for (RequestStates::Line& line : settled.lines)
        if (linked.contains(line.itemNo))
            line.state = linked.value(line.itemNo);
    settleRequestStates(settled, ordered);
    markStates(request, *stored, settled);
}

/// The request lines behind the document's lines, each with the quantity and net price of both.
void BagliTalepleriFullBul(const ItemDocumentRecord& document, TupMemoryData& found) {
    found
        .with({{"ROOTRECEIPTITEMNO", ftInteger},
               {"RECEIPTID", ftInteger},
               {"ITEMNO", ftInteger},
               {"RECEIPTNO", ftWideString, 30, "Talep No"},
               {"STOCKNAME", ftWideString, 150, "Stok Adı"},
               {"DESCRIPTION", ftWideString, 150, "Açıklama"},
               {"EMPLOYEENAME", ftWideString, 100, "Personel"},
               {"DEPARTMANNAME", ftWideString, 50, "Departman"},
               {"BUDGETNAME", ftWideString, 50, "Bütçe Adı"},
               {"QUANTITY", ftFloat, 0, "Talep Miktar"},
               {"NETPRICE", ftFloat, 0, "Talep Fiyat"},
               {"NETTOTAL", ftFloat, 0, "Talep Tutar"},
               {"NEWQUANTITY", ftFloat, 0, "Sip.Miktar"},
               {"NEWNETPRICE", ftFloat, 0, "Sip.Fiyat"},
               {"NEWNETTOTAL", ftFloat, 0, "Sip.Tutar"},
               {"EMAIL", ftWideString, 100, "E-Posta"}})
        .Open();
    for (const char* money : {"NETPRICE", "NETTOTAL", "NEWNETPRICE", "NEWNETTOTAL"})
        found[money].DisplayFormat = "#,##0.00";
    for (const char* hidden : {"ROOTRECEIPTITEMNO", "RECEIPTID", "ITEMNO"})
        found[hidden].Visible = false;
    struct Key {
        Value line, request, requestLine;
    };
    std::vector<Key> keys;
    for (const auto& link : document.requestLinks.rows())
        keys.push_back({link["ROOTRECEIPTITEMNO"].value(), link["RECEIPTID"].value(), link["ITEMNO"].value()});
    for (const auto& link : document.offerLinks.rows())
        for (DataSet& request : TupQuery("SELECT RECEIPTID, ITEMNO FROM REQUESTTRANS WHERE " + CompanyCond() +
                                             " AND ROOT = 213 AND ROOTID = :ID AND ROOTRECEIPTITEMNO = :ITEMNO",
                                         link["RECEIPTID"].value(), link["ITEMNO"].value()))
            keys.push_back(
                {link["ROOTRECEIPTITEMNO"].value(), request["RECEIPTID"].value(), request["ITEMNO"].value()});
    for (const Key& key : keys) {
        const int line = document.lines.findRow("ITEMNO", {key.line});
        if (line < 0 || found.findRow("RECEIPTID;ITEMNO", {key.request, key.requestLine}) >= 0)
            continue;
        TupQuery request(R"(SELECT M.RECEIPTNO, D.QUANTITY, D.NETPRICE, D.DESCRIPTION, D.STOCKNAME, M.EMPLOYEENAME,
                M.DEPARTMANNAME, D.BUDGETNAME, E.EMAIL FROM VE_REQUEST M
                LEFT OUTER JOIN VE_REQUESTITEM D ON M.COMPANYID = D.COMPANYID AND M.RECEIPTID = D.RECEIPTID
                LEFT OUTER JOIN EMPLOYEE E ON M.COMPANYID = E.COMPANYID AND M.EMPLOYEEID = E.EMPLOYEEID
                WHERE M.COMPANYID = :COMPANYID AND M.RECEIPTID = :RECEIPTID AND D.ITEMNO = :ITEMNO)",
                         session().CompanyId, key.request, key.requestLine);
        if (request.IsEmpty())
            continue;
        found.Append();
        for (Field* field : found.Fields())
            if (request.has(field->FieldName()))
                *field = request[field->FieldName()].value();
        found["ROOTRECEIPTITEMNO"] = key.line;
        found["RECEIPTID"] = key.request;
        found["ITEMNO"] = key.requestLine;
        const double price = document.lines.valueAt(line, document.lines["NETPRICE"]).toDouble();
        const double quantity = document.lines.valueAt(line, document.lines["QUANTITY"]).toDouble();
        found["NEWNETPRICE"] = price;
        found["NEWQUANTITY"] = quantity;
        found["NEWNETTOTAL"] = price * quantity;
        found["NETTOTAL"] = request["QUANTITY"].AsFloat() * request["NETPRICE"].AsFloat();
        if (found["DESCRIPTION"].AsString().isEmpty())
            found["DESCRIPTION"] = request["STOCKNAME"].value();
        found.Post();
    }
}

class RequestLinks final : public LinkedRequests {
    void dnBagliTalepler(const ItemDocumentRecord& document, DataSet& noted, bool anew) override {
        // The document keeps the table; its fields are these.
        if (auto* memory = dynamic_cast<TupMemoryData*>(&noted); memory && !memory->has("RECEIPTID")) {
            memory->Close();
            memory->with({FieldDef{"RECEIPTID", ftInteger}, FieldDef{"ITEMNO", ftInteger}}).Open();
        } else if (memory) {
            if (anew)
                memory->EmptyTable();
        }
        kavrel::dnBagliTalepler(document.kind, noted, document.requestLinks, document.offerLinks);
    }

    void BagliTalepleriGoster(const ItemDocumentRecord& document) override { compareWithRequests(document, 0); }
};

} // namespace

void compareWithRequests(const ItemDocumentRecord& document, int mode) {
    if (document.kind != PurchaseOrder)
        return;
    const auto* form = dynamic_cast<const TfrmFISPARAMIKTARCLASS*>(document.header.Owner());
    const bool newlyApproved = form && !form->PEskiOnayDurum && document.header["APPROVE"].AsBoolean();
    const QString rule = GetSysParam("STOKMIKTARKONTROL_TRANSCP_200");
    if (mode != 1 && !(mode == 0 && newlyApproved && !rule.isEmpty()))
        return;
    TupMemoryData found;
    BagliTalepleriFullBul(document, found);
    if (found.IsEmpty())
        return;
    bool differs = false;
    QStringList recipients;
    for (const auto& row : found.rows()) {
        differs = differs || row["NEWQUANTITY"].value().toDouble() != row["QUANTITY"].value().toDouble() ||
                  row["NEWNETPRICE"].value().toDouble() != row["NETPRICE"].value().toDouble();
        const QString address = row["EMAIL"].value().toString().trimmed();
        if (!address.isEmpty() && !recipients.contains(address))
            recipients << address;
    }
    QString caption = " Sip.Tarih : " + document.header["TRANSDATE"].DisplayText() +
                      " Sip. No:" + document.header["RECEIPTNO"].AsString();
    if (newlyApproved)
        caption += " Sip.Durum : Onaylandı";
    else if (differs)
        caption += " Fiyat veya Miktar Değişikliği Var ";
    ShowChangedTransPrice(found, caption, recipients, caption.trimmed());
    if (mode == 0 && rule == "921" && differs) {
        MsgUyar("Bağlı Talepler ile Siparişteki Miktar ve Fiyatlar Farklı");
        throw Abort();
    }
}

void dnBagliTalepler(int kind, DataSet& noted, const DataSet& requestLinks, const DataSet& offerLinks) {
    if (kind != PurchaseInvoice && kind != PurchaseDispatch && kind != PurchaseOffer && kind != PurchaseOrder)
        return;
    const sql::GuardedStatements goingOn(db());
    try {
        for (const auto& link : requestLinks.rows())
            note(noted, link["RECEIPTID"].value(), link["ITEMNO"].value());
        for (const auto& link : offerLinks.rows()) {
            for (DataSet& request : TupQuery("SELECT RECEIPTID, ITEMNO FROM REQUESTTRANS WHERE " + CompanyCond() +
                                                 " AND ROOT = 213 AND ROOTID = :ID AND ROOTRECEIPTITEMNO = :ITEMNO",
                                             link["RECEIPTID"].value(), link["ITEMNO"].value()))
                note(noted, request["RECEIPTID"].value(), request["ITEMNO"].value());
        }
    } catch (const Error&) {
        // What could be noted stays noted; the states are brought up to date from it.
    }
}

void settleRequestStates(RequestStates& request, std::optional<int> ordered) {
    const auto all = [&](int state) {
        request.state = state;
        for (RequestStates::Line& line : request.lines)
            line.state = state;
    };
    if (request.status == StatusOpen || request.status == StatusClosed) {
        std::optional<int> furthest;
        for (const RequestStates::Line& line : request.lines)
            if (line.state && (!furthest || *line.state > *furthest))
                furthest = line.state;
        request.state = furthest;
    }
    if (!request.approved)
        all(AwaitsFinalApproval);
    if (request.status == StatusCancelled || request.status == StatusRefused)
        all(request.status == StatusCancelled ? RequestCancelled : RequestRejected);
    for (RequestStates::Line& line : request.lines)
        if (line.status == StatusCancelled || line.status == StatusRefused)
            line.state = line.status == StatusCancelled ? RequestCancelled : RequestRejected;
    if (ordered)
        request.state = *ordered;
}

void dnSetTalepReqStatus(const DataSet& noted, std::optional<OrderedRequests> ordered) {
    QList<Value> requests;
    QHash<int, QHash<int, int>> linked; ///< by request, the state of each noted line from its links
    for (const auto& line : noted.rows()) {
        const Value request = line["RECEIPTID"].value(), itemNo = line["ITEMNO"].value();
        if (!requests.contains(request))
            requests << request;
        linked[request.toInt()][itemNo.toInt()] = lineState(request, itemNo);
    }
    QList<Value> ofOrder;
    if (ordered) {
        for (const Values& row : db().select("SELECT DISTINCT RECEIPTID FROM REQUESTTRANS WHERE " +
                                                 CompanyPeriodCond() + " AND ROOT = :ROOT AND ROOTID = :ID",
                                             PurchaseOrder, ordered->orderId)
                                     .rows) {
            ofOrder << row.front();
            if (!requests.contains(row.front()))
                requests << row.front();
        }
        // The requests behind the offers that the order took are the order's too.
        for (const Values& row :
             db().select("SELECT DISTINCT R.RECEIPTID FROM REQUESTTRANS R JOIN PURCHTRANS P ON "
                         "P.COMPANYID = R.COMPANYID AND P.RECEIPTID = R.ROOTID AND "
                         "P.ITEMNO = R.ROOTRECEIPTITEMNO WHERE R.COMPANYID = :COMPANYID AND "
                         "P.CPERIODID = :CPERIODID AND R.ROOT = :OFFER AND P.ROOT = :ROOT AND P.ROOTID = :ID",
                         session().CompanyId, session().CPeriodId, PurchaseOffer, PurchaseOrder, ordered->orderId)
                 .rows) {
            if (!ofOrder.contains(row.front()))
                ofOrder << row.front();
            if (!requests.contains(row.front()))
                requests << row.front();
        }
    }
    const int orderState = ordered && ordered->approved ? Ordered : OrderAwaitsApproval;
    for (const Value& request : requests)
        settleRequest(request, linked.value(request.toInt()),
                      ofOrder.contains(request) ? std::optional(orderState) : std::nullopt);
}

namespace {
[[maybe_unused]] const auto& connected = linkedRequests.connect<RequestLinks>();
} // namespace

} // namespace kavrel
