// What the save of an item document writes beside its tables, whoever saves it: its calendar entries, the serial
// numbers that it issues freely, the production deliveries that it ships, the vehicles' log, the materials that a
// subcontractor's work brings in, the account's drivers, and the purchase requests and budgets behind it.

#include "core/data/conditions.h"
#include "core/data/transactions.h"
#include "core/documents/document_kinds.h"
#include "core/documents/record_status.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/items/item_document.h"
#include "documents/items/item_ports.h"
#include "documents/requests/request_budgets.h"
#include "documents/requests/request_status.h"
#include "documents/saving/document_marks.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/kind_rules.h"
#include "forms/base/form_rules.h"
#include "platform/data/database.h"
#include "platform/data/formats.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "posting/engine/free_serials.h"

#include <set>

namespace kavrel {
namespace {

using namespace kind;

/// The DELIVERYSTATUS of a production delivery that no document ships, and of one that a document ships.
constexpr int readyToDeliver = 15076, dispatchedDelivery = 15075;

/// What a change's withdraw read of the stored document for the steps after its posting: the save writes one
/// document at a time, and a save that fails leaves what it noted to be replaced by the next change.
struct NotedOfStored {
    int kind = 0, id = 0;
    std::set<int> calendarLines; ///< ITEMNO of the stored lines that the calendar has entries of
    TupMemoryData requests{{{"RECEIPTID", ftInteger}, {"ITEMNO", ftInteger}}};
};

NotedOfStored& notedOfStored() {
    static NotedOfStored noted;
    return noted;
}

/// What the change's withdraw noted of this document; nothing for a new one.
NotedOfStored* notedFor(const WrittenDocument& written, const DocumentInSave& document) {
    NotedOfStored& noted = notedOfStored();
    return document.draft.id > 0 && noted.id == written.id && noted.kind != 0 ? &noted : nullptr;
}

void forgetNoted() {
    NotedOfStored& noted = notedOfStored();
    noted.kind = noted.id = 0;
    noted.calendarLines.clear();
    noted.requests.EmptyTable();
}

NotedOfStored& noteAnew(const StoredDocument& stored) {
    NotedOfStored& noted = notedOfStored();
    if (noted.kind != stored.kind || noted.id != stored.id) {
        forgetNoted();
        noted.kind = stored.kind;
        noted.id = stored.id;
    }
    return noted;
}

int integerOf(const DataSet& row, const char* column) { return row.has(column) ? row[column].AsInteger() : 0; }

// The calendar. An order scheduled by line has an entry for each line, any other document one for its due date.

QString calendarCaptionOf(const WrittenDocument& written) {
    const DataSet& header = written.header;
    // The calendar names the invoices' kind; other documents go without a title.
    static const QHash<int, QString> titles{{SalesInvoice, "Satış Faturası: "},
                                            {PurchaseInvoice, "Satınalma Faturası : "}};
    const QString title = titles.value(written.kind);
    QString account;
    if (header.has("ACTNAME"))
        account = header["ACTNAME"].AsString();
    else if (const int id = integerOf(header, "ACTID"); id > 0)
        account = db().scalar("SELECT ACTNAME FROM ACT WHERE" + CompanyCond() + " AND ACTID = :ID", id).toString();
    else
        return title;
    return title + QStringList{header["RECEIPTNO"].AsString(),
                               formatNumber(header["CURRTOTAL"].AsFloat(), "###,##0.00"), header["CURRCODE"].AsString(),
                               account}
                       .join(' ');
}

/// The text of a line's entry, as the order shows its header's account and number and the line's columns.
QString calendarTextOfLine(const DataSet& header, const DataSet& line, const QString& account) {
    const auto labelled = [](const QString& caption, const QString& text, const char* tabs) {
        return caption + tabs + " : " + text;
    };
    return QStringList{labelled("Cari Adı", account, "\t"),
                       labelled("Fiş No", header["RECEIPTNO"].AsString(), "\t\t"),
                       labelled("No", line["ITEMNO"].AsString(), "\t\t"),
                       labelled("Stok Kodu", line.has("STOCKNO") ? line["STOCKNO"].AsString() : QString(), "\t\t"),
                       labelled("Stok Adı", line.has("STOCKNAME") ? line["STOCKNAME"].AsString() : QString(), "\t\t"),
                       labelled("Miktar", formatNumber(line["QUANTITY"].AsFloat(), "###,##0.#######"), "\t\t")}
        .join('\r');
}

/// A document paid at once has no entry; a change takes the one of its stored document off.
void noteInCalendar(const WrittenDocument& written, const DocumentInSave& document) {
    // The calendar keeps no entries of documents while it is off.
    if (!documentCalendar || !isSwitchOn("YESNO_SCHEDULERENABLED"))
        return;
    DataSet &header = written.header, &lines = written.lines;
    if (!hasTrait(written.kind, KindTrait::ScheduledByLine)) {
        if (integerOf(header, "PAYMENTTYPE") == PaymentAtOnce) {
            if (document.draft.id > 0)
                documentCalendar->DeleteDocSchedulerEvents(written.kind, written.id, 0);
            return;
        }
        documentCalendar->SaveDocSchedulerEvent(header, {.root = written.kind,
                                                         .rootId = written.id,
                                                         .date = header["DUEDATE"].AsDateTime(),
                                                         .caption = calendarCaptionOf(written),
                                                         .employeeId = integerOf(header, "EMPLOYEEID")});
        return;
    }
    std::set<int> kept;
    for (int row = 0; row < lines.rowCount(); ++row)
        kept.insert(lines.valueAt(row, lines["ITEMNO"]).toInt());
    if (NotedOfStored* noted = notedFor(written, document))
        for (const int itemNo : noted->calendarLines)
            if (!kept.contains(itemNo))
                documentCalendar->DeleteDocSchedulerEvents(written.kind, written.id, itemNo);
    const QString account = header.has("ACTNAME") ? header["ACTNAME"].AsString()
                            : integerOf(header, "ACTID") > 0
                                ? db().scalar("SELECT ACTNAME FROM ACT WHERE" + CompanyCond() + " AND ACTID = :ID",
                                              integerOf(header, "ACTID"))
                                      .toString()
                                : QString();
    lines.forEach([&] {
        const Field* delivery = lines.FindField("DELIVERYDATE");
        documentCalendar->SaveDocSchedulerEvent(
            header, {.root = written.kind,
                     .rootId = written.id,
                     .itemNo = lines["ITEMNO"].AsInteger(),
                     .date = (delivery && !delivery->IsNull() ? *delivery : header["DELIVERYDATE"]).AsDateTime(),
                     .caption = account + " [Satış Sipariş]",
                     .message = calendarTextOfLine(header, lines, account),
                     .employeeId = integerOf(header, "EMPLOYEEID")});
    });
}

void noteCalendarLines(const StoredDocument& stored) {
    if (stored.why != Withdrawal::Change || !hasTrait(stored.kind, KindTrait::ScheduledByLine))
        return;
    NotedOfStored& noted = noteAnew(stored);
    for (int row = 0; row < stored.lines.rowCount(); ++row)
        noted.calendarLines.insert(stored.lines.valueAt(row, stored.lines["ITEMNO"]).toInt());
}

// Free serial numbers

void writeFreeSerials(const WrittenDocument& written, const DocumentInSave& document) {
    if (document.draft.freeSerials.empty())
        return;
    TupMemoryData serials({{"ITEMNO", ftInteger},
                           {"STOCKID", ftInteger},
                           {"STOCKSERIESID", ftInteger},
                           {"SERIESNO", ftString, 30},
                           {"WARRANTYSTART", ftDateTime},
                           {"WARRANTYEND", ftDateTime},
                           {"DESCRIPTION", ftString, 50},
                           {"DEPOTID", ftInteger}});
    for (const Record& serial : document.draft.freeSerials) {
        serials.Append();
        for (const auto& [column, value] : serial.columns())
            if (Field* field = serials.FindField(column))
                *field = value;
        serials.Post();
    }
    const DataSet& header = written.header;
    SerbestStokSeriKayit(header["TRANSDATE"].AsDateTime(), written.kind, written.id, integerOf(header, "ACTID"),
                         header["RECEIPTNO"].AsString(), serials);
}

// Production deliveries

void markDeliveries(int status, int kind, int id) {
    db().execute("UPDATE PDELIVERY SET DELIVERYSTATUS = :STATUS WHERE" + CompanyPeriodCond() +
                     " AND PDELIVERYID IN (SELECT RECEIPTID FROM PDELIVERYTRANS WHERE" + CompanyPeriodCond() +
                     " AND ROOT = :ROOT AND ROOTID = :ID)",
                 status, kind, id);
}

/// The deliveries that the stored document shipped are ready again, unless the document still ships them.
void releaseDeliveries(const StoredDocument& stored) {
    if (stored.holdsRowsOf("PDELIVERYTRANS"))
        markDeliveries(readyToDeliver, stored.kind, stored.id);
}

void shipDeliveries(const WrittenDocument& written, const DocumentInSave&) {
    if (TupQuery* links = written.linksOf("PDELIVERYTRANS"); links && !links->IsEmpty())
        markDeliveries(dispatchedDelivery, written.kind, written.id);
}

// Vehicles, subcontracted work and the account's drivers

void logVehicles(const WrittenDocument& written, const DocumentInSave&) {
    if (!vehicleTracking || !hasTrait(written.kind, KindTrait::TracksVehicles))
        return;
    if (written.lines.has("VEHICLEID") && written.lines.sum("VEHICLEID") > 0)
        vehicleTracking->AracTakipKayit(written.header, written.lines, written.kind);
    else
        vehicleTracking->AracTakipKayitSil(written.header, written.kind);
}

void consumeSubcontractedMaterials(const WrittenDocument& written, const DocumentInSave&) {
    if (subcontracting && hasTrait(written.kind, KindTrait::ReceivesSubcontractedWork))
        subcontracting->consumeMaterials(written.kind, written.id, written.header, written.lines);
}

void saveAccountDrivers(const WrittenDocument& written, const DocumentInSave& document) {
    const auto& drivers = document.draft.accountDrivers;
    if (!drivers || !hasTrait(written.kind, KindTrait::KeepsAccountDrivers))
        return;
    const int account = integerOf(written.header, "ACTID");
    const QString ofAccount = CompanyCond() + " AND ACTID = :ACTID";
    for (const int id : drivers->gone)
        db().execute("DELETE FROM ACTCONTACTS WHERE " + ofAccount + " AND ACTCONTACTID = :ID", account, id);
    for (const Record& driver : drivers->drivers) {
        const Value &number = driver["TCNO"], &name = driver["NAME"], &surname = driver["SURNAME"];
        if (db().execute("UPDATE ACTCONTACTS SET TCNO = :TCNO, NAME = :NAME, SURNAME = :SURNAME WHERE " + ofAccount +
                             " AND ACTCONTACTID = :ID AND DESPATCHDRIVER = 1",
                         number, name, surname, account, driver["ACTCONTACTID"]) > 0)
            continue;
        lockUntilCommit(QString("contacts of %1").arg(account));
        const Value last = db().scalar("SELECT MAX(ACTCONTACTID) FROM ACTCONTACTS WHERE " + ofAccount, account);
        db().insertRows("ACTCONTACTS",
                        {"COMPANYID", "ACTID", "ACTCONTACTID", "DESPATCHDRIVER", "TCNO", "NAME", "SURNAME"},
                        {{session().CompanyId, account, last.toInt() + 1, true, number, name, surname}});
    }
}

// Purchase requests and their budgets

QString offerLinkTableOf(int kind) {
    return hasTrait(kind, KindTrait::OfferLinksInPurchaseTable) ? "PURCHTRANS" : "SALESTRANS";
}

bool isPurchase(int kind) {
    return kind == PurchaseInvoice || kind == PurchaseDispatch || kind == PurchaseOffer || kind == PurchaseOrder;
}

/// The links of a document's lines to request lines and to offer lines, as stored.
std::pair<std::unique_ptr<TupQuery>, std::unique_ptr<TupQuery>> storedRequestLinks(int kind, int id) {
    const QString ofDocument = CompanyPeriodCond() + " AND ROOT = :ROOT AND ROOTID = :ID";
    return {std::make_unique<TupQuery>("SELECT RECEIPTID, ITEMNO FROM REQUESTTRANS WHERE" + ofDocument, kind, id),
            std::make_unique<TupQuery>(
                "SELECT RECEIPTID, ITEMNO FROM " + offerLinkTableOf(kind) + " WHERE" + ofDocument, kind, id)};
}

/// The requests behind the stored document's links, while they stand: settled again with those of a change once it is
/// saved, and once a deleted or cancelled document's links have gone.
void noteLinkedRequests(const StoredDocument& stored) {
    if (!isPurchase(stored.kind))
        return;
    const auto [requests, offers] = storedRequestLinks(stored.kind, stored.id);
    if (requests->IsEmpty() && offers->IsEmpty())
        return;
    NotedOfStored& noted = noteAnew(stored);
    dnBagliTalepler(stored.kind, noted.requests, *requests, *offers);
}

/// The requests that a purchase document took lines of, directly or through offers, stand as its links leave them.
void settleLinkedRequests(const WrittenDocument& written, const DocumentInSave& document) {
    if (!isPurchase(written.kind))
        return;
    TupMemoryData noted({{"RECEIPTID", ftInteger}, {"ITEMNO", ftInteger}});
    if (NotedOfStored* stored = notedFor(written, document))
        noted.LoadFromDataSet(stored->requests);
    TupMemoryData none({{"RECEIPTID", ftInteger}, {"ITEMNO", ftInteger}});
    const TupQuery* requests = written.linksOf("REQUESTTRANS");
    const TupQuery* offers = written.linksOf(offerLinkTableOf(written.kind));
    dnBagliTalepler(written.kind, noted, requests ? static_cast<const DataSet&>(*requests) : none,
                    offers ? static_cast<const DataSet&>(*offers) : none);
    if (noted.IsEmpty() && written.kind != PurchaseOrder)
        return;
    dnSetTalepReqStatus(noted,
                        written.kind == PurchaseOrder
                            ? std::optional(OrderedRequests{written.id, written.header.has("APPROVE") &&
                                                                            written.header["APPROVE"].AsBoolean()})
                            : std::nullopt);
}

/// The requests that a deleted or cancelled purchase document took lines of stand as the links left to them say.
void settleRequestsOfWithdrawn(const StoredDocument& stored) {
    NotedOfStored& noted = notedOfStored();
    if (noted.kind == stored.kind && noted.id == stored.id && !noted.requests.IsEmpty())
        dnSetTalepReqStatus(noted.requests);
    forgetNoted();
}

/// The lines of a cancelled document count in no budget any more: a mark on them, which the budgets then read.
void leaveBudgetsWhenCancelled(const StoredDocument& stored) {
    if (stored.why != Withdrawal::Cancel || !stored.lines.has("MULTIPLIER"))
        return;
    if (const char* table = multiplierTable(stored.kind))
        markDocument(table, stored.id, {{"MULTIPLIER", 0}});
}

void followWithdrawn(const StoredDocument& stored) {
    leaveBudgetsWhenCancelled(stored);
    settleRequestsOfWithdrawn(stored);
}

/// Where the company approves requests by their budgets.
void updateRequestBudgets(const WrittenDocument& written, const DocumentInSave&) {
    if (isSwitchOn("YESNO_BUTCEONAYKONTROL"))
        updateBudgetsOfRequestsBehind(written.kind, written.id);
}

void withdrawBeside(const StoredDocument& stored) {
    releaseDeliveries(stored);
    noteLinkedRequests(stored);
}

/// In the order in which they follow each other after the posting.
void writeBeside(const WrittenDocument& written, const DocumentInSave& document) {
    writeFreeSerials(written, document);
    shipDeliveries(written, document);
    logVehicles(written, document);
    consumeSubcontractedMaterials(written, document);
    saveAccountDrivers(written, document);
    settleLinkedRequests(written, document);
    updateRequestBudgets(written, document);
    // After the calendar's step, which its registration before this one runs first.
    forgetNoted();
}

/// The item documents among the kinds that the calendar keeps entries of.
const KindRulesRegistration calendar{{.kinds = {SalesInvoice, SalesDispatch, SalesOrder},
                                      .withdraw = noteCalendarLines,
                                      .afterPosting = noteInCalendar}};
const KindRulesRegistration besideItsTables{
    {.withdraw = withdrawBeside, .afterPosting = writeBeside, .afterWithdraw = followWithdrawn}};

} // namespace
} // namespace kavrel
