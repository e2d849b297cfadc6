#include "documents/weighbridge/ticket_documents.h"

#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/data/number_series.h"
#include "core/data/queries.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/documents/receipt_types.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/links/source_links.h"
#include "documents/totals/document_totals.h"
#include "documents/weighbridge/weighbridge_ports.h"
#include "documents/weighbridge/weighbridge_rules.h"
#include "posting/engine/posting_engine.h"
#include "posting/engine/undo.h"
#include "stock/prices/price_list.h"

namespace kavrel::weighbridge {
namespace {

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

int typeNamed(int root, const QString& name, int other = 0) {
    if (name.isEmpty())
        return 0;
    return SqlSelectInt("SELECT TOP 1 DOCUMENTTYPEID FROM DOCUMENTTYPE WHERE COMPANYID = :CI AND ROOT = :ROOT AND "
                        "DOCUMENTTYPE = :NAME AND DOCUMENTTYPEID <> :OTHER ORDER BY DOCUMENTTYPEID",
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
        type = typeNamed(kinds.IrsaliyeTipi, typeName(kinds.SiparisTipi, ticketType), ticketType);
    }
    if (options.Faturalastir || type == 0)
        type = GetDefaultReceiptType(kinds.IrsaliyeTipi);
    return type;
}

QString numberOfNewDocument(const Ticket& ticket, int type, int kind, int id) {
    QString number = ticket.text("DELIVERYNO");
    if (number.isEmpty() && type > 0)
        number = KartNoDuzenleTipli(type);
    if (number.isEmpty())
        number = KartNoDuzenle("RECEIPTNO_" + QString::number(kind));
    return number.isEmpty() ? QString::number(id) : number;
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

/// Takes the ticket's document back under the kind that it was stored with, which is the ticket's former one when
/// the goods have changed direction since.
void IrsaliyeGeriAl(const Ticket& ticket, const DocumentKinds& kinds) {
    const int id = ticket.documentId();
    if (id <= 0)
        return;
    const TupQuery stored = documentRows(kinds.tblNameFis, id);
    const int EskiIrsaliyeTipi = stored.IsEmpty() ? kinds.IrsaliyeTipi : stored["TRANSTYPE"].AsInteger();
    EntegreGeriAl(EskiIrsaliyeTipi, id, {"STOCKTRANS", "ACTTRANS"});
    KaynakSatirGuncelle("ORDERSTRANS", EskiIrsaliyeTipi, id, nullptr, "-");
    db().execute("DELETE FROM ORDERSTRANS WHERE COMPANYID = :CI AND ROOT = :ROOT AND ROOTID = :ID", session().CompanyId,
                 EskiIrsaliyeTipi, id);
    for (const QString& table : {kinds.tblNameFisItem, kinds.tblNameFis})
        db().execute("DELETE FROM " + table + " WHERE COMPANYID = :CI AND CPERIODID = :PI AND RECEIPTID = :ID",
                     session().CompanyId, session().CPeriodId, id);
}

void writeHeader(DataSet& header, const Ticket& ticket, const QString& plate, int id, const QString& number, int type,
                 const DocumentKinds& kinds, const LineSource& source) {
    header.Append();
    set(header, "COMPANYID", session().CompanyId);
    set(header, "CPERIODID", session().CPeriodId);
    header["RECEIPTID"] = id;
    header["RECEIPTNO"] = number;
    header["ACTID"] = ticket.integer("ACTID");
    set(header, "DEPOTID", source.depotId);
    header["TRANSTYPE"] = kinds.IrsaliyeTipi;
    set(header, "PAYMENTTYPE", 5000);
    header["TRANSDATE"] = ticket.date();
    set(header, "CURRDATE", ticket.date());
    set(header, "DUEDATE", ticket.row["OUTDATETIME"].value());
    set(header, "CURRCODE", session().SystemDoviz);
    set(header, "CURREXC", 1);
    set(header, "STATUS", 2);
    set(header, "RECEIPTTYPE", type);
    set(header, "DOCUMENTNO", plate + "/" + QString::number(ticket.id()));
    set(header, "DESCRIPTION", ticket.text("DELIVERYNO"));
    set(header, "DESCRIPTION2", ticket.text("ADDRESS"));
    set(header, "EMPLOYEEID", ticket.integer("EMPLOYEEID"));
    set(header, "ROTATETOTAL", -ticket.number("DISCOUNTTOTAL"));
    // Only a dispatch names its driver.
    const auto [name, surname] = driverNames(ticket.text("DRIVER"));
    if (!name.isEmpty())
        set(header, "DEFDRVNAME", name);
    if (!surname.isEmpty())
        set(header, "DEFDRVSURNAME", surname);
    set(header, "DEFDRVTCNO", ticket.text("DRIVERTCNO"));
    DNTableBeforePostEvent(header);
    set(header, "EDITUSERID", ticket.integer("EMPLOYEEID"));
    header.Post();
}

void appendLine(DataSet& lines, const Ticket& ticket, int id, int itemNo) {
    lines.Append();
    set(lines, "COMPANYID", session().CompanyId);
    set(lines, "CPERIODID", session().CPeriodId);
    lines["RECEIPTID"] = id;
    lines["ITEMNO"] = itemNo;
    set(lines, "VATINOUT", false);
    set(lines, "CURRCODE", session().SystemDoviz);
    set(lines, "CURRDATE", ticket.date());
    set(lines, "CURREXC", 1);
    set(lines, "INSERTDATE", ServerNow());
}

void writeLines(DataSet& lines, const Ticket& ticket, int id, int type, const DocumentOptions& options,
                const LineSource& source) {
    const TupQuery stock("SELECT STOCKNAME, VATSALES, QTYSELECT FROM STOCK WHERE COMPANYID = :CI AND STOCKID = :ID",
                         session().CompanyId, ticket.integer("STOCKID"));
    double stockPrice = 0;
    if (source.orderPrice <= 0 && ticket.number("PRICE") == 0)
        stockPrice = GetStokPrice(ticket.integer("STOCKID"), 0,
                                  GetDocumentTypeValue(ticket.integer("RECEIPTTYPE"), "STOCKPRICETYPE").toInt());
    const double price = linePrice(source.orderPrice, ticket.number("PRICE"), stockPrice);
    const double net = ticket.number("NET");
    const double vat = options.vatFromType ? GetKdvOran(ticket) : stock["VATSALES"].AsFloat();
    appendLine(lines, ticket, id, 1);
    lines["STOCKID"] = ticket.integer("STOCKID");
    set(lines, "DESCRIPTION", stock["STOCKNAME"].value());
    set(lines, "UNITID", source.unitId);
    set(lines, "DEPOTID", source.depotId);
    lines["QUANTITY"] = net;
    set(lines, "QUANTITY2", ticket.number("METRE3"));
    lines["PRICE"] = price;
    set(lines, "VAT", vat);
    set(lines, "TOTAL", price * net);
    set(lines, "NETPRICE", price);
    set(lines, "QTYSELECT", stock["QTYSELECT"].value());
    DNTableBeforePostEvent(lines);
    lines.Post();

    const double shipping = ticket.number("SHIPPING");
    if (shipping <= 0)
        return;
    appendLine(lines, ticket, id, 2);
    lines["STOCKID"] = 0;
    set(lines, "DESCRIPTION", "Nakliye");
    set(lines, "UNITID", 0);
    set(lines, "DEPOTID", 0);
    lines["QUANTITY"] = 1;
    set(lines, "QUANTITY2", 1);
    lines["PRICE"] = shipping;
    set(lines, "VAT", GetKdvOran(ticket));
    set(lines, "TOTAL", shipping);
    set(lines, "NETPRICE", shipping);
    set(lines, "QTYSELECT", stock["QTYSELECT"].value());
    DNTableBeforePostEvent(lines);
    lines.Post();
    (void)type;
}

void post(DataSet& header, DataSet& lines, const DocumentKinds& kinds, int id, const QString& number,
          const DocumentOptions& options) {
    header.Edit();
    ToplamlariHesapla(header, lines);
    if (header.editing())
        header.Post();
    postDocument({.Root = kinds.IrsaliyeTipi,
                  .Girismi = IslemlerQuery(kinds.IrsaliyeTipi)["GIRISMI"].AsBoolean(),
                  .RootId = id,
                  .RootNo = number,
                  .TransDate = header["TRANSDATE"].AsDateTime(),
                  .TransType = kinds.IrsaliyeTipi,
                  .TableMaster = &header,
                  .TableDetail = &lines,
                  .SystemCurrCode = session().SystemDoviz,
                  .ACTCHECK = options.Faturalastir});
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
        if (built.id > 0) {
            const TupQuery old = documentRows(kinds.tblNameFis, built.id);
            if (!old.IsEmpty() && type == 0)
                type = old["RECEIPTTYPE"].AsInteger();
            IrsaliyeGeriAl(ticket, kinds);
        } else {
            lockUntilCommit(kinds.tblNameFis + ".RECEIPTID");
            built.id = GetMaxId(kinds.tblNameFis, "RECEIPTID");
            type = typeOfNewDocument(ticket, options, kinds);
            built.number = numberOfNewDocument(ticket, type, kinds.IrsaliyeTipi, built.id);
        }
        if (ticket.number("STOPWEIGHT") == 0 || (options.noDocumentForZero && ticket.row["TOTAL"].AsFloat() == 0)) {
            if (ticket.documentId() == 0)
                built = {};
            return;
        }
        if (ticket.integer("STOCKID") <= 0)
            throw Error("Fişte stok seçilmemiş; irsaliye oluşturulamadı.");
        const LineSource source = lineSourceOf(ticket);
        TupQuery header = documentRows(kinds.tblNameFis, built.id);
        TupQuery lines = documentRows(kinds.tblNameFisItem, built.id);
        writeHeader(header, ticket, plate, built.id, built.number, type, kinds, source);
        writeLines(lines, ticket, built.id, type, options, source);
        post(header, lines, kinds, built.id, built.number, options);
        // Once the document exists, the order line's link is the document's.
        EntegreSil("ORDERS", ticket);
        if (ticket.hasOrderLine())
            OrdersTransEkle(ticket, kinds.IrsaliyeTipi, built.id, built.number, 1);
        if (NewDoc && !options.Faturalastir && session().iseDocCompany &&
            !keepsDispatchNumber(ticket.text("DELIVERYNO"))) {
            if (const QString number = weighbridgeDispatches->numberDispatch(built.id, plate); !number.isEmpty())
                built.number = number;
        }
        storeOnTicket(ticket, built.id, built.number);
    });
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
