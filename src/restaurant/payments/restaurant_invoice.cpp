// The retail invoice of a settled restaurant order.
#include "restaurant/payments/restaurant_invoice.h"

#include "core/data/number_series.h"
#include "core/data/sync_history.h"
#include "core/data/transactions.h"
#include "core/documents/receipt_types.h"
#include "core/session/session.h"
#include "core/settings/settings.h"
#include "documents/saving/document_save.h"
#include "documents/saving/document_withdraw.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/os/error.h"
#include "posting/engine/posting_engine.h"
#include "restaurant/orders/order_saving.h"

#include <QSet>

namespace kavrel::restaurant {
namespace {

constexpr int SalesInvoice = 101, RetailSale = 3, OpenStatus = 2;

QString commonColumns(const QString& from, const QString& to) {
    auto& connection = db();
    QSet<QString> target;
    for (const auto& column : connection.tableInfo(to)->columns)
        target.insert(column.name.toUpper());
    QStringList common;
    for (const auto& column : connection.tableInfo(from)->columns)
        if (target.contains(column.name.toUpper()))
            common << column.name;
    return common.join(", ");
}

struct OrderRow {
    QDate date;
    QString transCode, description1, description2;
    int employeeId = 0;
};

OrderRow readOrder(int orderId) {
    const auto& s = session();
    const auto rows = db().select(R"(SELECT TRANSDATE, TRANSCODE, DESCRIPTION1, DESCRIPTION2, ISNULL(EMPLOYEEID, 0)
            FROM ORDERS WHERE COMPANYID = :CI AND CPERIODID = :CPI AND RECEIPTID = :ID)",
                                  s.CompanyId, s.CPeriodId, orderId)
                          .rows;
    if (rows.empty())
        throw Error("Oluşturulacak Sipariş Bulunamadı!");
    const auto& r = rows.front();
    return {r[0].isNull() ? QDate::currentDate() : r[0].toDateTime().date(), r[1].toString(), r[2].toString(),
            r[3].toString(), r[4].toInt()};
}

QString invoiceNumber(int orderType) {
    QString number = orderType > 0 ? KartNoDuzenleTipli(orderType) : QString();
    return number.isEmpty() ? KartNoDuzenle("RECEIPTNO_" + QString::number(SalesInvoice)) : number;
}

int invoiceType() {
    const auto& s = session();
    return db()
        // A row without a type holds the user's printout defaults; the company's own row comes before one of all.
        .scalar(R"(SELECT TOP 1 DOCUMENTTYPEID FROM USERDEFAULT WHERE (ISNULL(COMPANYID, 0) = 0 OR COMPANYID = :CI)
                AND USERID = :USERID AND FORMID = 101 AND DOCUMENTTYPEID > 0 ORDER BY ISNULL(COMPANYID, 0) DESC)",
                s.CompanyId, s.UserId)
        .toInt();
}

Record headerOf(const InvoiceDraft& d, const OrderRow& order) {
    const auto& s = session();
    const QDate day = d.date.value_or(order.date);
    Record header{// The payment screen's own series, drawn inside the caller's transaction.
                  {"RECEIPTNO", invoiceNumber(GetDefaultReceiptType(PaymentKind))},
                  {"ACTID", d.actId},
                  {"TRANSTYPE", SalesInvoice},
                  {"SALESTYPE", RetailSale},
                  {"PAYMENTTYPE", d.paymentType},
                  {"PARTYPAY", d.partyPay}};
    // A courier's invoice is known by its own key, which the save draws: it is written before the posting.
    if (!d.numberedByItself)
        header.set("DOCUMENTNO", QString::number(d.orderId));
    if (const int type = invoiceType(); type > 0) {
        header.set("RECEIPTTYPE", type);
        // The sales invoice's type may charge its budget.
        const int budget = db().scalar("SELECT ISNULL(BUDGETID, 0) FROM DOCUMENTTYPE WHERE COMPANYID = :CI AND "
                                       "DOCUMENTTYPEID = :ID",
                                       s.CompanyId, type)
                               .toInt();
        if (budget > 0)
            header.set("BUDGETID", budget);
    }
    if (d.cashTotal) {
        header.set("CASHTOTAL", *d.cashTotal);
        header.set("CASHTRANSTOTAL", *d.cashTotal);
    }
    header.set("CASHID", d.paymentType == PaidAtOnce ? d.cashId : 0);
    if (d.paymentType == PaidAtOnce && d.currencyDetails) {
        const CurrencyCash& c = d.currency;
        header.set("CASHCASHID", c.cashId);
        header.set("CASHCURRCODE", c.currCode);
        header.set("CASHCURRDATE", c.currDate);
        header.set("CASHCURREXC", c.rate);
        header.set("CASHCURRTOTAL", c.currTotal);
        header.set("CASHRETURNTOTAL", c.returnTotal);
        header.set("CASHRETURNCURRTOTAL", c.returnCurrTotal);
        header.set("RETURNTOTALCURR", c.changeInCurrency);
    }
    // The first card amount goes into the header, the others into rows of their own.
    const CardShare* first = d.cards.empty() ? nullptr : &d.cards.front();
    header.set("BANKID", first ? first->bankId : 0);
    header.set("BANKTOTAL", first ? first->total : 0);
    header.set("PARTCOUNT", first ? first->partCount : 0);
    header.set("DEPOTID", d.depotId);
    header.set("DISCOUNT1", d.discount1);
    header.set("DISCOUNTTOTAL1", d.discountTotal1);
    header.set("SPECCODE1", d.specCode1);
    header.set("GROUPCODE", d.groupCode);
    header.set("DESCRIPTION", d.description);
    header.set("TRANSDATE", day);
    header.set("CURRDATE", day);
    header.set("DUEDATE", d.dueDate.value_or(day));
    header.set("CURRCODE", s.SystemDoviz);
    header.set("CURREXC", 1);
    header.set("TRANSCODE", order.transCode);
    header.set("DESCRIPTION1", order.description1);
    header.set("DESCRIPTION2", order.description2);
    header.set("EMPLOYEEID", d.employeeId >= 0 ? d.employeeId : order.employeeId);
    header.set("STATUS", OpenStatus);
    return header;
}

TableRows cardsOf(const InvoiceDraft& d) {
    TableRows cards{.table = "INVOICEPAYMENTBANK"};
    for (size_t n = 1; n < d.cards.size(); ++n) {
        const CardShare& card = d.cards[n];
        cards.rows.push_back(
            {{"ITEMNO", card.itemNo}, {"BANKID", card.bankId}, {"TOTAL", card.total}, {"PARTCOUNT", card.partCount}});
    }
    return cards;
}

std::vector<Record> linesOf(const InvoiceDraft& d, QDate day) {
    const auto& s = session();
    const auto rows = db().select(R"(SELECT ISNULL(O.STOCKID, 0), ISNULL(O.GRADEID, 0), O.DESCRIPTION, S.STOCKNAME,
            ISNULL(O.QUANTITY, 0), ISNULL(O.PRICE, 0), ISNULL(O.TOTAL, 0), ISNULL(O.DEPOTID, 0), O.VAT,
            ISNULL(O.EMPLOYEEID, 0), ISNULL(O.UNITID, 0)
        FROM ORDERSITEM O LEFT JOIN STOCK S ON S.COMPANYID = O.COMPANYID AND S.STOCKID = O.STOCKID
        WHERE O.COMPANYID = :CI AND O.CPERIODID = :CPI AND O.RECEIPTID = :ID ORDER BY O.OPERID2, O.ITEMNO)",
                                  s.CompanyId, s.CPeriodId, d.orderId)
                          .rows;
    std::vector<Record> lines;
    int itemNo = 0;
    for (const auto& r : rows)
        lines.push_back(
            {{"ITEMNO", ++itemNo},
             {"STOCKID", r[0].toInt()},
             {"GRADEID", r[1].toInt()},
             {"DESCRIPTION", d.lineNamesFromStock || r[2].toString().isEmpty() ? r[3].toString() : r[2].toString()},
             {"QUANTITY", r[4].toDouble()},
             {"PRICE", r[5].toDouble()},
             {"TOTAL", r[6].toDouble()},
             {"DEPOTID", d.lineDepotsFromHeader && d.depotId > 0 ? d.depotId : r[7].toInt()},
             {"STOCKPRICETYPEID", 0},
             {"CURRPRICE", r[5].toDouble()},
             {"CURRTOTAL", r[6].toDouble()},
             {"CURRCODE", s.SystemDoviz},
             {"CURRDATE", day},
             {"INSERTDATE", day},
             {"CURREXC", 1},
             // A line without its rate takes its stock's in the save, as a retail slip's line does.
             {"VAT", r[8]},
             {"VATINOUT", true},
             {"STATUS", OpenStatus},
             {"EMPLOYEEID", r[9].toInt()},
             {"UNITID", r[10].toInt()}});
    return lines;
}

/// The order goes into the archive, and leaves the open orders with its payments and its printed bill.
void archiveAndRemove(int orderId) {
    const auto& s = session();
    auto& connection = db();
    for (const auto& [from, to] : {std::pair{"ORDERS", "RESTORDERS"}, std::pair{"ORDERSITEM", "RESTORDERSITEM"}}) {
        const QString columns = commonColumns(from, to);
        connection.execute(QString("INSERT INTO %1 (%2) SELECT %2 FROM %3 WHERE COMPANYID = :CI AND CPERIODID = :CPI "
                                   "AND RECEIPTID = :ID")
                               .arg(to, columns, from),
                           s.CompanyId, s.CPeriodId, orderId);
    }
    for (const char* table : {"RESTTAHSILURUN", "RESTTAHSILPARA", "RESTTAHSIL"})
        connection.execute(
            QString("DELETE FROM %1 WHERE COMPANYID = :CI AND CPERIODID = :CPI AND RECEIPTID = :ID").arg(table),
            s.CompanyId, s.CPeriodId, orderId);
    withdrawDocument({.kind = OrderKind, .id = orderId});
    connection.execute(R"(DELETE FROM REPORTHISTORY WHERE COMPANYID = :CI AND REPORTNAME = 'Adisyon.fr3'
                              AND MASTERKEYVALUE = :ID)",
                       s.CompanyId, orderId);
}

/// The database has posted the invoice's own movements; the mixed boxes among its lines are made from their
/// components as they are sold.
void writeMixedBoxes(const SavedDocument& saved) {
    const auto& s = session();
    TupQuery header("SELECT * FROM INVOICE WHERE COMPANYID = :CI AND CPERIODID = :CPI AND RECEIPTID = :ID", s.CompanyId,
                    s.CPeriodId, saved.id);
    TupQuery lines("SELECT * FROM INVOICEITEM WHERE COMPANYID = :CI AND CPERIODID = :CPI AND RECEIPTID = :ID ORDER BY "
                   "ITEMNO",
                   s.CompanyId, s.CPeriodId, saved.id);
    TRootRecord invoice;
    invoice.Root = SalesInvoice;
    invoice.RootId = saved.id;
    invoice.RootNo = saved.number;
    invoice.TransDate = header["TRANSDATE"].AsDateTime();
    invoice.TransType = SalesInvoice;
    invoice.TableMaster = &header;
    invoice.TableDetail = &lines;
    invoice.SystemCurrCode = s.SystemDoviz;
    invoice.ACTCHECK = true;
    KarmaKoliEntegre(invoice);
}

} // namespace

void ensureOrderArchive() {
    auto& connection = db();
    for (const auto& [from, to] : {std::pair{"ORDERS", "RESTORDERS"}, std::pair{"ORDERSITEM", "RESTORDERSITEM"}})
        if (!connection.tableInfo(to))
            connection.execute(QString("SELECT * INTO %1 FROM %2 WHERE 0 = 1").arg(to, from));
}

SavedDocument writeRestaurantInvoice(const InvoiceDraft& draft) {
    ensureOrderArchive();
    const OrderRow order = readOrder(draft.orderId);
    DocumentDraft invoice{.kind = SalesInvoice, .origin = DraftOrigin::Restaurant};
    invoice.header = headerOf(draft, order);
    invoice.lines = linesOf(draft, draft.date.value_or(order.date));
    if (TableRows cards = cardsOf(draft); !cards.rows.empty())
        invoice.rows.push_back(std::move(cards));
    invoice.takenNumber = TakenNumber::Keep;
    invoice.fiscalRegisterWait = draft.fiscalRegisterWait;
    SavedDocument saved = saveDocument(invoice);
    WriteSyncHistory(SalesInvoice, saved.id, "F", "EKLE");
    writeMixedBoxes(saved);
    archiveAndRemove(draft.orderId);
    return saved;
}

int FaturaOlustur(const BillPayment& bill, InvoiceSource source, bool fiscalRegister, bool eDocuments,
                  std::chrono::milliseconds registerWait) {
    const PaymentHeader& h = bill.header;
    if (ReadSystemIni("DorvKomi", "OzelKodZorunlu") == "E" && h.specCode1.trimmed().isEmpty())
        throw Error("Özel Kod Seçmek Zorundasınız");
    if (h.actId <= 0)
        throw Error("Müşteri Seçmek Zorundasınız");
    readOrder(bill.receiptId());
    if (source != InvoiceSource::SaveAndPrint && eDocuments && isTableAccount(h.actId))
        throw Error("Cari Kart Seçiniz");

    InvoiceDraft draft{.orderId = bill.receiptId(),
                       .actId = h.actId,
                       .cashId = h.cashId,
                       .depotId = h.depotId,
                       .specCode1 = h.specCode1,
                       .groupCode = h.groupCode,
                       .description = h.description,
                       .discount1 = h.discount1,
                       .discountTotal1 = h.discountTotal1};
    const double cash = bill.cashTotal(), cards = bill.cardTotal();
    draft.paymentType = cash == 0 && cards == 0 ? AccountLater : PaidAtOnce;
    // What remains unpaid stays the account's debt; what was taken is booked as taken.
    draft.partyPay = bill.remaining() > 0 && draft.paymentType == PaidAtOnce;
    if (draft.partyPay)
        draft.cashTotal = cash;
    draft.currency = h.currency;
    draft.currencyDetails = h.hasCurrency();
    for (const Payment& payment : bill.payments)
        if (payment.isCard())
            draft.cards.push_back({payment.itemNo, payment.bankId, std::max(payment.partCount, 1), payment.total});
    if (fiscalRegister)
        draft.fiscalRegisterWait = registerWait;

    ensureOrderArchive();
    SavedDocument invoice;
    try {
        Transaction invoicing{db()};
        invoice = writeRestaurantInvoice(draft);
        invoicing.commit();
    } catch (const std::exception& error) {
        throw Error("Entegrasyon Sırasında Hata Oluştu. Tekrar deneyiniz.\rHata : " + QString::fromUtf8(error.what()));
    }
    if (!InTransaction())
        afterDocumentCommit(invoice);
    return invoice.id;
}

} // namespace kavrel::restaurant
