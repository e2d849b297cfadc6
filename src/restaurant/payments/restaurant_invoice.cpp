// The retail invoice of a settled restaurant order.
#include "restaurant/payments/restaurant_invoice.h"

#include "core/data/keys.h"
#include "core/data/number_series.h"
#include "core/data/standard_columns.h"
#include "core/data/sync_history.h"
#include "core/documents/receipt_types.h"
#include "core/documents/server_posting.h"
#include "core/session/session.h"
#include "core/settings/settings.h"
#include "documents/totals/document_totals.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/os/error.h"
#include "posting/engine/posting_engine.h"
#include "restaurant/payments/fiscal_register.h"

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
        .scalar(R"(SELECT TOP 1 DOCUMENTTYPEID FROM USERDEFAULT WHERE (ISNULL(COMPANYID, 0) = 0 OR COMPANYID = :CI)
                AND USERID = :USERID AND FORMID = 101)",
                s.CompanyId, s.UserId)
        .toInt();
}

void fillHeader(TupQuery& header, const InvoiceDraft& d, const OrderRow& order) {
    const auto& s = session();
    header.Append();
    header["COMPANYID"] = s.CompanyId;
    header["CPERIODID"] = s.CPeriodId;
    TableMaxValue(header, "INVOICE", "RECEIPTID");
    header["RECEIPTNO"] = invoiceNumber(GetDefaultReceiptType(PaymentKind));
    header["DOCUMENTNO"] = QString::number(d.numberedByItself ? header["RECEIPTID"].AsInteger() : d.orderId);
    if (const int type = invoiceType(); type > 0)
        header["RECEIPTTYPE"] = type;
    header["ACTID"] = d.actId;
    header["TRANSTYPE"] = SalesInvoice;
    header["SALESTYPE"] = RetailSale;
    header["PAYMENTTYPE"] = d.paymentType;
    header["PARTYPAY"] = d.partyPay;
    if (d.cashTotal) {
        header["CASHTOTAL"] = *d.cashTotal;
        header["CASHTRANSTOTAL"] = *d.cashTotal;
    }
    header["CASHID"] = d.paymentType == PaidAtOnce ? d.cashId : 0;
    if (d.paymentType == PaidAtOnce && d.currencyDetails) {
        const CurrencyCash& c = d.currency;
        header["CASHCASHID"] = c.cashId;
        header["CASHCURRCODE"] = c.currCode;
        header["CASHCURRDATE"] = c.currDate;
        header["CASHCURREXC"] = c.rate;
        header["CASHCURRTOTAL"] = c.currTotal;
        header["CASHRETURNTOTAL"] = c.returnTotal;
        header["CASHRETURNCURRTOTAL"] = c.returnCurrTotal;
        header["RETURNTOTALCURR"] = c.changeInCurrency;
    }
    header["BANKID"] = 0;
    header["BANKTOTAL"] = 0;
    header["PARTCOUNT"] = 0;
    header["DEPOTID"] = d.depotId;
    header["DISCOUNT1"] = d.discount1;
    header["DISCOUNTTOTAL1"] = d.discountTotal1;
    header["SPECCODE1"] = d.specCode1;
    header["GROUPCODE"] = d.groupCode;
    header["DESCRIPTION"] = d.description;
    const QDate day = d.date.value_or(order.date);
    header["TRANSDATE"] = day;
    header["CURRDATE"] = day;
    header["DUEDATE"] = d.dueDate.value_or(day);
    header["CURRCODE"] = s.SystemDoviz;
    header["CURREXC"] = 1;
    header["TRANSCODE"] = order.transCode;
    header["DESCRIPTION1"] = order.description1;
    header["DESCRIPTION2"] = order.description2;
    header["EMPLOYEEID"] = d.employeeId >= 0 ? d.employeeId : order.employeeId;
    header["STATUS"] = OpenStatus;
    DNTableBeforePostEvent(header);
    header.Post();
}

/// The first card amount goes into the header, the others into rows of their own.
void writeCards(TupQuery& header, const InvoiceDraft& d) {
    const auto& s = session();
    TupQuery cards("SELECT * FROM INVOICEPAYMENTBANK WHERE 0 = 1");
    bool first = true;
    for (const CardShare& card : d.cards) {
        if (first) {
            header.Edit();
            header["BANKID"] = card.bankId;
            header["BANKTOTAL"] = card.total;
            header["PARTCOUNT"] = card.partCount;
            header.Post();
            first = false;
            continue;
        }
        cards.Append();
        cards["COMPANYID"] = s.CompanyId;
        cards["CPERIODID"] = s.CPeriodId;
        cards["RECEIPTID"] = header["RECEIPTID"].AsInteger();
        cards["ITEMNO"] = card.itemNo;
        cards["BANKID"] = card.bankId;
        cards["TOTAL"] = card.total;
        cards["PARTCOUNT"] = card.partCount;
        DNTableBeforePostEvent(cards);
        cards.Post();
    }
}

void writeLines(TupQuery& header, TupQuery& lines, const InvoiceDraft& d) {
    const auto& s = session();
    const QDate day = header["TRANSDATE"].AsDateTime().date();
    const auto rows = db().select(R"(SELECT ISNULL(O.STOCKID, 0), ISNULL(O.GRADEID, 0), O.DESCRIPTION, S.STOCKNAME,
            ISNULL(O.QUANTITY, 0), ISNULL(O.PRICE, 0), ISNULL(O.TOTAL, 0), ISNULL(O.DEPOTID, 0), ISNULL(O.VAT, 0),
            ISNULL(O.EMPLOYEEID, 0), ISNULL(O.UNITID, 0)
        FROM ORDERSITEM O LEFT JOIN STOCK S ON S.COMPANYID = O.COMPANYID AND S.STOCKID = O.STOCKID
        WHERE O.COMPANYID = :CI AND O.CPERIODID = :CPI AND O.RECEIPTID = :ID ORDER BY O.OPERID2, O.ITEMNO)",
                                  s.CompanyId, s.CPeriodId, d.orderId)
                          .rows;
    int itemNo = 0;
    for (const auto& r : rows) {
        lines.Append();
        lines["COMPANYID"] = s.CompanyId;
        lines["CPERIODID"] = s.CPeriodId;
        lines["RECEIPTID"] = header["RECEIPTID"].AsInteger();
        lines["ITEMNO"] = ++itemNo;
        lines["STOCKID"] = r[0].toInt();
        lines["GRADEID"] = r[1].toInt();
        lines["DESCRIPTION"] = d.lineNamesFromStock || r[2].toString().isEmpty() ? r[3].toString() : r[2].toString();
        lines["QUANTITY"] = r[4].toDouble();
        lines["PRICE"] = r[5].toDouble();
        lines["TOTAL"] = r[6].toDouble();
        lines["DEPOTID"] = d.lineDepotsFromHeader && d.depotId > 0 ? d.depotId : r[7].toInt();
        lines["STOCKPRICETYPEID"] = 0;
        lines["CURRPRICE"] = r[5].toDouble();
        lines["CURRTOTAL"] = r[6].toDouble();
        lines["CURRCODE"] = s.SystemDoviz;
        lines["CURRDATE"] = day;
        lines["INSERTDATE"] = day;
        lines["CURREXC"] = 1;
        lines["VAT"] = r[8].toDouble();
        lines["VATINOUT"] = true;
        lines["STATUS"] = OpenStatus;
        lines["EMPLOYEEID"] = r[9].toInt();
        lines["UNITID"] = r[10].toInt();
        DNTableBeforePostEvent(lines);
        lines["INSERTDATE"] = day;
        lines.Post();
    }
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
    for (const char* table : {"RESTTAHSILURUN", "RESTTAHSILPARA", "RESTTAHSIL", "ORDERSITEM", "ORDERS"})
        connection.execute(
            QString("DELETE FROM %1 WHERE COMPANYID = :CI AND CPERIODID = :CPI AND RECEIPTID = :ID").arg(table),
            s.CompanyId, s.CPeriodId, orderId);
    connection.execute(R"(DELETE FROM REPORTHISTORY WHERE COMPANYID = :CI AND REPORTNAME = 'Adisyon.fr3'
                              AND MASTERKEYVALUE = :ID)",
                       s.CompanyId, orderId);
}

/// The database posts the invoice's own movements; the mixed boxes among its lines are made from their components
/// as they are sold.
void writeMixedBoxes(TupQuery& header, TupQuery& lines) {
    TRootRecord invoice;
    invoice.Root = SalesInvoice;
    invoice.RootId = header["RECEIPTID"].AsInteger();
    invoice.RootNo = header["RECEIPTNO"].AsString();
    invoice.TransDate = header["TRANSDATE"].AsDateTime();
    invoice.TransType = SalesInvoice;
    invoice.TableMaster = &header;
    invoice.TableDetail = &lines;
    invoice.SystemCurrCode = session().SystemDoviz;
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

int writeRestaurantInvoice(const InvoiceDraft& draft, const std::function<void(int)>& beforePosting) {
    ensureOrderArchive();
    const OrderRow order = readOrder(draft.orderId);
    TupQuery header("SELECT * FROM INVOICE WHERE 0 = 1");
    fillHeader(header, draft, order);
    const int invoiceId = header["RECEIPTID"].AsInteger();
    writeCards(header, draft);
    TupQuery lines("SELECT * FROM INVOICEITEM WHERE 0 = 1");
    writeLines(header, lines, draft);
    header.Edit();
    ToplamlariHesapla(header, lines);
    header.Post();
    if (beforePosting)
        beforePosting(invoiceId);
    WriteSyncHistory(SalesInvoice, invoiceId, "F", "EKLE");
    SqlEvrakEntegrasyonu(invoiceId);
    writeMixedBoxes(header, lines);
    archiveAndRemove(draft.orderId);
    return invoiceId;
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

    ensureOrderArchive();
    try {
        Transaction invoicing{db()};
        const int invoiceId = writeRestaurantInvoice(draft, [&](int id) {
            if (!fiscalRegister)
                return;
            const auto receipt = YazarKasaFisiYazdir(id, registerWait);
            if (!receipt)
                throw Error("Yazar Kasaya Fiş Yazdırılamadı");
            db().execute(R"(UPDATE INVOICE SET YKZNO = :Z, YKFISNO = :NO, YKSICNO = :SERIAL, YKDEVICENO = :DEVICE
                WHERE COMPANYID = :CI AND CPERIODID = :CPI AND RECEIPTID = :ID)",
                         receipt->zNo, receipt->receiptNo, receipt->serialNo, receipt->deviceNo, session().CompanyId,
                         session().CPeriodId, id);
        });
        invoicing.commit();
        return invoiceId;
    } catch (const std::exception& error) {
        throw Error("Entegrasyon Sırasında Hata Oluştu. Tekrar deneyiniz.\rHata : " + QString::fromUtf8(error.what()));
    }
}

} // namespace kavrel::restaurant
