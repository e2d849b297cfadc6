#include "documents/weighbridge/ticket_documents.h"

#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/data/queries.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/documents/document_kinds.h"
#include "core/documents/receipt_types.h"
#include "core/screens/rights.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/links/source_links.h"
#include "documents/saving/document_save.h"
#include "documents/saving/document_withdraw.h"
#include "documents/saving/kind_rules.h"
#include "documents/weighbridge/weighbridge_ports.h"
#include "documents/weighbridge/weighbridge_rules.h"
#include "platform/data/memory_data.h"
#include "posting/engine/posting_engine.h"
#include "posting/engine/undo.h"
#include "stock/prices/line_price.h"

namespace kavrel::weighbridge {
namespace {

/// A ticket's invoice, of goods that left or came in, is posted as a retail sale is, by the database's procedure with
/// the movement types of a cash sale; its dispatch is posted by the engine.
const KindRulesRegistration ticketInvoices{{
    .kinds = {kind::SalesInvoice, kind::PurchaseInvoice},
    .posting = [](const DocumentDraft& draft) -> std::optional<PostingMode> {
        if (draft.origin != DraftOrigin::Weighbridge || draft.posting == PostingMode::None)
            return std::nullopt;
        return PostingMode::Retail;
    },
}};

const QString ticketRow = "SELECT * FROM STOCKSCALES WHERE COMPANYID = :CI AND CPERIODID = :PI AND STOCKSCALESID = :ID";

struct Ticket {
    explicit Ticket(int id) : row(ticketRow, session().CompanyId, session().CPeriodId, id) {
        if (row.IsEmpty())
            throw Error("Kantar fişi bulunamadı: " + QString::number(id));
    }
    int id() const { return integer("STOCKSCALESID"); }
    int integer(const char* column) const { return row[column].AsInteger(); }
    double number(const char* column) const { return row[column].AsFloat(); }
    QString text(const char* column) const { return row[column].AsString().trimmed(); }
    bool hasOrderLine() const { return integer("RECEIPTID") > 0 && integer("ITEMNO") > 0; }
    int documentId() const { return integer("DRECEIPTID"); }
    DocumentKinds kinds(const DocumentOptions& options) const {
        return documentKinds(row["TRANSGC"].AsBoolean(), options.Faturalastir);
    }
    QDate date() const { return row["OUTDATETIME"].AsDateTime().date(); }

    TupQuery row;
};

/// The unit, warehouse and price that the ticket's goods take: its order line's, else its stock card's.
struct LineSource {
    int unitId = 0, depotId = 0;
    double orderPrice = 0;
};

LineSource lineSourceOf(const Ticket& ticket) {
    if (ticket.hasOrderLine()) {
        const TupQuery line("SELECT UNITID, DEPOTID, PRICE FROM ORDERSITEM WHERE COMPANYID = :CI AND CPERIODID = :PI "
                            "AND RECEIPTID = :ID AND ITEMNO = :ITEM",
                            session().CompanyId, session().CPeriodId, ticket.integer("RECEIPTID"),
                            ticket.integer("ITEMNO"));
        if (!line.IsEmpty())
            return {line["UNITID"].AsInteger(), line["DEPOTID"].AsInteger(), line["PRICE"].AsFloat()};
    }
    const TupQuery stock("SELECT UNITID, DEPOTID FROM STOCK WHERE COMPANYID = :CI AND STOCKID = :ID",
                         session().CompanyId, ticket.integer("STOCKID"));
    return {stock["UNITID"].AsInteger(), stock["DEPOTID"].AsInteger(), 0};
}

/// VAT of the ticket's document type; 0 without one.
double GetKdvOran(const Ticket& ticket) {
    return SqlLookupFloat("DOCUMENTTYPE", "VAT", "COMPANYID;ROOT;DOCUMENTTYPEID",
                          {session().CompanyId, TicketKind, ticket.integer("RECEIPTTYPE")});
}

QString typeName(int root, int id) {
    return GetDataAsString("SELECT DOCUMENTTYPE FROM DOCUMENTTYPE WHERE COMPANYID = :CI AND ROOT = :ROOT AND "
                           "DOCUMENTTYPEID = :ID",
                           {session().CompanyId, root, id});
}

/// The first type of `root` of that name; with `usable`, only among those that the user is not denied.
int typeNamed(int root, const QString& name, int other = 0, bool usable = false) {
    if (name.isEmpty())
        return 0;
    return SqlSelectInt("SELECT TOP 1 DOCUMENTTYPEID FROM DOCUMENTTYPE WHERE COMPANYID = :CI AND ROOT = :ROOT AND "
                        "DOCUMENTTYPE = :NAME AND DOCUMENTTYPEID <> :OTHER" +
                            (usable ? " AND" + DocTypeAccessCond() : QString()) + " ORDER BY DOCUMENTTYPEID",
                        {session().CompanyId, root, name, other});
}

/// The type of the ticket's type's name under the document's kind.
int GetIrsaliyeReceiptType(const Ticket& ticket, const DocumentOptions& options, const DocumentKinds& kinds) {
    if (!options.typeByName || ticket.integer("RECEIPTTYPE") < 1)
        return 0;
    return std::max(typeNamed(kinds.IrsaliyeTipi, typeName(TicketKind, ticket.integer("RECEIPTTYPE"))), 0);
}

int typeOfNewDocument(const Ticket& ticket, const DocumentOptions& options, const DocumentKinds& kinds) {
    int type = GetIrsaliyeReceiptType(ticket, options, kinds);
    if (type == 0 && ticket.text("DELIVERYNO").isEmpty()) {
        const int ticketType = ticket.integer("RECEIPTTYPE");
        type = typeNamed(kinds.IrsaliyeTipi, typeName(kinds.SiparisTipi, ticketType), ticketType, true);
    }
    if (options.Faturalastir)
        type = GetDefaultReceiptType(kinds.IrsaliyeTipi);
    return type;
}

void set(DataSet& row, const QString& column, const Value& value) {
    if (row.has(column))
        row[column] = value;
}

TupQuery documentRows(const QString& table, int id) {
    return TupQuery("SELECT * FROM " + table + " WHERE COMPANYID = :CI AND CPERIODID = :PI AND RECEIPTID = :ID",
                    session().CompanyId, session().CPeriodId, id);
}

/// The column that holds the universal id of a document that went out.
QStringList sentMarks(bool Faturalastir) {
    return Faturalastir ? QStringList{"EINVGUID", "EARCHGUID"} : QStringList{"EDESGUID"};
}

bool wasSent(const DocumentKinds& kinds, bool Faturalastir, int id) {
    if (id <= 0)
        return false;
    const TupQuery header = documentRows(kinds.tblNameFis, id);
    return std::ranges::any_of(sentMarks(Faturalastir), [&](const QString& column) {
        return header.has(column) && !header[column].AsString().trimmed().isEmpty();
    });
}

void removeOwnMovement(const Ticket& ticket) {
    db().execute("DELETE FROM STOCKTRANS WHERE COMPANYID = :CI AND ROOT = :ROOT AND ROOTID = :ID", session().CompanyId,
                 TicketKind, ticket.id());
}

/// The ticket's own link rows in the link table of `DosyaAdi`, and what they did to their source lines.
void EntegreSil(const QString& DosyaAdi, const Ticket& ticket) {
    const QString links = checkedName(DosyaAdi + "TRANS");
    KaynakSatirGuncelle(links, TicketKind, ticket.id(), nullptr, "-");
    db().execute("DELETE FROM " + links + " WHERE COMPANYID = :CI AND ROOT = :ROOT AND ROOTID = :ID",
                 session().CompanyId, TicketKind, ticket.id());
}

void OrdersTransEkle(const Ticket& ticket, int Root, int RootId, const QString& RootReciptNo, int RootItemId) {
    TupQuery link("SELECT * FROM ORDERSTRANS WHERE 1 = 0");
    link.Append();
    set(link, "COMPANYID", session().CompanyId);
    set(link, "CPERIODID", session().CPeriodId);
    link["RECEIPTID"] = ticket.integer("RECEIPTID");
    link["ITEMNO"] = ticket.integer("ITEMNO");
    TableMaxValue(link, "ORDERSTRANS", "TRANSITEMNO;RECEIPTID;ITEMNO");
    link["ROOT"] = Root;
    link["ROOTID"] = RootId;
    link["ROOTRECEIPTNO"] = RootReciptNo;
    link["ROOTRECEIPTITEMNO"] = RootItemId;
    link["QUANTITY"] = ticket.number("NET");
    link["TRANSDATE"] = ticket.row["OUTDATETIME"].value();
    DNTableBeforePostEvent(link);
    link.Post();
    KaynakSatirGuncelle("ORDERSTRANS", Root, RootId, nullptr, "+");
}

/// Takes the ticket's document back, by the withdraw of documents: under the kind that it was stored with, which is
/// the ticket's former one when the goods have changed direction since, and refused where others have taken it over
/// (an invoice of the dispatch). Of a document whose header has gone elsewhere, what it left behind goes.
void IrsaliyeGeriAl(const Ticket& ticket, const DocumentKinds& kinds) {
    const int id = ticket.documentId();
    if (id <= 0)
        return;
    withdrawDocument({.kind = kinds.IrsaliyeTipi, .id = id, .leftoversOfGoneHeader = true});
}

Record headerOf(const Ticket& ticket, const QString& plate, const QString& number, int type, const DocumentKinds& kinds,
                const LineSource& source) {
    Record header{{"RECEIPTNO", number},
                  {"ACTID", ticket.integer("ACTID")},
                  {"DEPOTID", source.depotId},
                  {"TRANSTYPE", kinds.IrsaliyeTipi},
                  {"PAYMENTTYPE", 5000},
                  {"TRANSDATE", ticket.date()},
                  {"CURRDATE", ticket.date()},
                  {"DUEDATE", ticket.row["OUTDATETIME"].value()},
                  {"CURRCODE", session().SystemDoviz},
                  {"CURREXC", 1},
                  {"STATUS", 2},
                  {"RECEIPTTYPE", type},
                  {"DOCUMENTNO", plate + "/" + QString::number(ticket.id())},
                  {"DESCRIPTION", ticket.text("DELIVERYNO")},
                  {"DESCRIPTION2", ticket.text("ADDRESS")},
                  {"EMPLOYEEID", ticket.integer("EMPLOYEEID")},
                  {"EDITUSERID", ticket.integer("EMPLOYEEID")},
                  {"ROTATETOTAL", -ticket.number("DISCOUNTTOTAL")}};
    // Only a dispatch names its driver.
    const auto [name, surname] = driverNames(ticket.text("DRIVER"));
    if (!name.isEmpty())
        header.set("DEFDRVNAME", name);
    if (!surname.isEmpty())
        header.set("DEFDRVSURNAME", surname);
    header.set("DEFDRVTCNO", ticket.text("DRIVERTCNO"));
    return header;
}

Record lineOf(const Ticket& ticket, int itemNo) {
    return {{"ITEMNO", itemNo},          {"VATINOUT", false}, {"CURRCODE", session().SystemDoviz},
            {"CURRDATE", ticket.date()}, {"CURREXC", 1},      {"INSERTDATE", ServerNow()}};
}

/// The stock's price per ton for the ticket's account on the ticket's day, as a document line is priced: the account's
/// contract, else the price type of the ticket's document type, the account's or the stock's.
double stockPriceOf(const Ticket& ticket) {
    TupMemoryData priced({{"STOCKID", ftInteger},
                          {"STOCKPRICETYPEID", ftInteger},
                          {"CURRCODE", ftString, 6},
                          {"CURRPRICE", ftFloat},
                          {"PRICE", ftFloat}});
    priced.Open();
    priced.Append();
    priced["STOCKID"] = ticket.integer("STOCKID");
    int priceType = static_cast<int>(SqlLookupFloat("DOCUMENTTYPE", "STOCKPRICETYPE", "COMPANYID;ROOT;DOCUMENTTYPEID",
                                                    {session().CompanyId, TicketKind, ticket.integer("RECEIPTTYPE")}));
    FiyatBul(ticket.row["TRANSDATE"].AsDateTime(), priced, ticket.integer("ACTID"), ticket.integer("STOCKID"), 0,
             priceType, TicketKind);
    return priced["CURRPRICE"].AsFloat();
}

std::vector<Record> linesOf(const Ticket& ticket, const DocumentOptions& options, const LineSource& source) {
    const TupQuery stock("SELECT STOCKNAME, VATSALES, QTYSELECT FROM STOCK WHERE COMPANYID = :CI AND STOCKID = :ID",
                         session().CompanyId, ticket.integer("STOCKID"));
    const double stockPrice = source.orderPrice <= 0 && ticket.number("PRICE") == 0 ? stockPriceOf(ticket) : 0;
    const double price = linePrice(source.orderPrice, ticket.number("PRICE"), stockPrice);
    const double net = ticket.number("NET");
    std::vector<Record> lines{lineOf(ticket, 1)};
    lines.back()
        .set("STOCKID", ticket.integer("STOCKID"))
        .set("DESCRIPTION", stock["STOCKNAME"].value())
        .set("UNITID", source.unitId)
        .set("DEPOTID", source.depotId)
        .set("QUANTITY", net)
        .set("QUANTITY2", ticket.number("METRE3"))
        .set("PRICE", price)
        .set("VAT", options.vatFromType ? GetKdvOran(ticket) : stock["VATSALES"].AsFloat())
        .set("TOTAL", price * net)
        .set("NETPRICE", price)
        .set("QTYSELECT", stock["QTYSELECT"].value());

    if (const double shipping = ticket.number("SHIPPING"); shipping > 0) {
        lines.push_back(lineOf(ticket, 2));
        lines.back()
            .set("STOCKID", 0)
            .set("DESCRIPTION", "Nakliye")
            .set("UNITID", 0)
            .set("DEPOTID", 0)
            .set("QUANTITY", 1)
            .set("QUANTITY2", 1)
            .set("PRICE", shipping)
            .set("VAT", GetKdvOran(ticket))
            .set("TOTAL", shipping)
            .set("NETPRICE", shipping)
            .set("QTYSELECT", stock["QTYSELECT"].value());
    }
    return lines;
}

/// The link of the document's line to the ticket's order line, which the save writes and counts as delivered.
TableRows orderLinkOf(const Ticket& ticket) {
    return {.table = "ORDERSTRANS",
            .rows = {{{"RECEIPTID", ticket.integer("RECEIPTID")},
                      {"ITEMNO", ticket.integer("ITEMNO")},
                      {"ROOTRECEIPTITEMNO", 1},
                      {"QUANTITY", ticket.number("NET")},
                      {"TRANSDATE", ticket.row["OUTDATETIME"].value()}}}};
}

void storeOnTicket(const Ticket& ticket, int id, const QString& number) {
    db().execute("UPDATE STOCKSCALES SET DRECEIPTID = :ID, DELIVERYNO = :NO, DITEMNO = 1 WHERE COMPANYID = :CI AND "
                 "CPERIODID = :PI AND STOCKSCALESID = :TICKET",
                 id, number, session().CompanyId, session().CPeriodId, ticket.id());
}

} // namespace

DocumentOptions DocumentOptions::read() {
    return {.Faturalastir = isSwitchOn("YESNO_FATURALASTIR"),
            .vatFromType = isSwitchOn("YESNO_KNTIRSKDVEVRAKTIPINDEN"),
            .typeByName = isSwitchOn("YESNO_IRSALIYEEVRAKTIPIBUL"),
            .noDocumentForZero = isSwitchOn("YESNO_KNTTPLMSFRIRSOLUSTURMA")};
}

bool ticketDocumentSent(int ticketId, const DocumentOptions& options) {
    const Ticket ticket(ticketId);
    return wasSent(ticket.kinds(options), options.Faturalastir, ticket.documentId());
}

BuiltDocument IrsaliyeOlustur(int ticketId, const QString& plate, bool NewDoc, const DocumentOptions& options) {
    BuiltDocument built;
    const bool ownsTransaction = !InTransaction();
    inTransaction([&] {
        lockBooks();
        const Ticket ticket(ticketId);
        const DocumentKinds kinds = ticket.kinds(options);
        built.id = ticket.documentId();
        built.number = ticket.text("DELIVERYNO");
        // What went out to the receiver stands as it was sent: rewriting it would lose its universal id.
        if (wasSent(kinds, options.Faturalastir, built.id)) {
            built.kept = true;
            return;
        }
        removeOwnMovement(ticket);
        int type = GetIrsaliyeReceiptType(ticket, options, kinds);
        const bool stored = built.id > 0 && !documentRows(kinds.tblNameFis, built.id).IsEmpty();
        if (stored && type == 0)
            type = documentRows(kinds.tblNameFis, built.id)["RECEIPTTYPE"].AsInteger();
        if (!stored)
            type = typeOfNewDocument(ticket, options, kinds);
        if (ticket.number("STOPWEIGHT") == 0 || (options.noDocumentForZero && ticket.row["TOTAL"].AsFloat() == 0)) {
            IrsaliyeGeriAl(ticket, kinds);
            if (ticket.documentId() == 0)
                built = {};
            return;
        }
        if (ticket.integer("STOCKID") <= 0)
            throw Error("Fişte stok seçilmemiş; irsaliye oluşturulamadı.");
        // A document whose rows are gone elsewhere leaves only its movements and links behind, and is made anew.
        if (built.id > 0 && !stored)
            IrsaliyeGeriAl(ticket, kinds);
        const LineSource source = lineSourceOf(ticket);
        // A rebuild keeps its id and number; the save takes its rows, movements and order links back first, under the
        // kind it was stored as when the goods have turned round since. A new
        // document takes the ticket's typed number, or the next of its type's series.
        DocumentDraft draft{
            .kind = kinds.IrsaliyeTipi, .origin = DraftOrigin::Weighbridge, .id = stored ? built.id : 0};
        draft.header =
            headerOf(ticket, plate, stored || !ticket.text("DELIVERYNO").isEmpty() ? built.number : QString(), type,
                     kinds, source);
        draft.lines = linesOf(ticket, options, source);
        if (ticket.hasOrderLine())
            draft.links.push_back(orderLinkOf(ticket));
        draft.takenNumber = TakenNumber::Keep;
        built.toFollow = saveDocument(draft);
        built.id = built.toFollow->id;
        built.number = built.toFollow->number;
        // Once the document exists, the order line's link is the document's.
        EntegreSil("ORDERS", ticket);
        if (NewDoc && !options.Faturalastir && session().iseDocCompany &&
            !keepsDispatchNumber(ticket.text("DELIVERYNO"))) {
            if (const QString number = weighbridgeDispatches->numberDispatch(built.id, plate); !number.isEmpty())
                built.number = number;
        }
        storeOnTicket(ticket, built.id, built.number);
    });
    if (ownsTransaction && built.toFollow) {
        afterDocumentCommit(*built.toFollow);
        built.toFollow.reset();
    }
    return built;
}

void linkTicketToOrder(int ticketId) {
    const Ticket ticket(ticketId);
    EntegreSil("ORDERS", ticket);
    if (ticket.hasOrderLine() && ticket.documentId() == 0)
        OrdersTransEkle(ticket, TicketKind, ticket.id(), ticket.text("RECEIPTNO"), 1);
}

void StokTransSil(int ticketId) { removeOwnMovement(Ticket(ticketId)); }

void StokTransYaz(int ticketId) {
    const Ticket ticket(ticketId);
    const bool enters = ticket.row["TRANSGC"].AsBoolean();
    TupQuery movement("SELECT * FROM STOCKTRANS WHERE 1 = 0");
    movement.Append();
    for (Field* field : ticket.row.Fields())
        if (movement.has(field->FieldName()) && !field->IsNull())
            movement[field->FieldName()] = field->value();
    movement["ROOT"] = TicketKind;
    movement["ROOTID"] = ticket.id();
    set(movement, "ROOTRECEIPTNO", "");
    set(movement, "ROOTRECEIPTITEMNO", 1);
    movement["TRANSDATE"] = ticket.date();
    set(movement, "CURRDATE", ticket.date());
    set(movement, "CURRCODE", session().SystemDoviz);
    set(movement, "CURREXC", 1);
    set(movement, "CURRTOTAL", 0);
    // Goods that come in enter the stock; the rest leave it.
    movement["QENTRY"] = enters ? ticket.number("NET") : 0;
    movement["QEXIT"] = enters ? 0 : ticket.number("NET");
    movement["DEPOTID"] = lineSourceOf(ticket).depotId;
    TableMaxValue(movement, "STOCKTRANS", "ITEMNO;STOCKID;TRANSDATE");
    movement["TRANSTYPE"] = TicketMovement;
    DNTableBeforePostEvent(movement);
    movement.Post();
}

void withdrawTicket(int ticketId, const DocumentOptions& options) {
    inTransaction([&] {
        lockBooks();
        const Ticket ticket(ticketId);
        EntegreSil("ORDERS", ticket);
        removeOwnMovement(ticket);
        const DocumentKinds kinds = ticket.kinds(options);
        if (wasSent(kinds, options.Faturalastir, ticket.documentId()))
            throw Error("Fişin irsaliyesi e-belge olarak gönderilmiş; fiş silinemez.");
        IrsaliyeGeriAl(ticket, kinds);
    });
}

} // namespace kavrel::weighbridge
