// Taking the money for a restaurant order: what is selected, what remains, and the payment rows.
#include "restaurant/payments/bill_payment.h"

#include "core/documents/receipt_types.h"
#include "core/numbers/rounding.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/os/error.h"

#include <cmath>

namespace kavrel::restaurant {
namespace {

double kurus(double amount) { return MyRound(amount, RoundToKurus); }

bool fractional(double quantity) { return std::abs(quantity - std::round(quantity)) > 1e-9; }

/// One step of a selection: a fractional quantity whole, else one more unit.
void stepUp(BillLine& line) {
    if (line.quantity <= line.selected + 1e-9)
        return;
    line.selected = fractional(line.quantity) ? line.quantity : std::min(line.selected + 1, line.quantity);
}

void stepDown(BillLine& line) {
    if (line.selected - line.paid > 1e-9)
        line.selected = std::max(line.selected - 1, line.paid);
}

struct TypeDefaults {
    int actId = 0, cashId = 0, depotId = 0;
};

TypeDefaults defaultsOf(int receiptType) {
    if (receiptType <= 0)
        return {};
    const auto rows = db().select(R"(SELECT ISNULL(ACTID, 0), ISNULL(CASHID, 0), ISNULL(DEPOTID, 0) FROM DOCUMENTTYPE
            WHERE COMPANYID = :CI AND DOCUMENTTYPEID = :ID)",
                                  session().CompanyId, receiptType)
                          .rows;
    if (rows.empty())
        return {};
    return {rows[0][0].toInt(), rows[0][1].toInt(), rows[0][2].toInt()};
}

} // namespace

bool isTableAccount(int actId) {
    return db().scalar("SELECT COUNT(*) FROM ACT WHERE COMPANYID = :CI AND ACTID = :ID AND SPECCODE4 = 'MASA'",
                       session().CompanyId, actId)
               .toInt() > 0;
}

BillPayment BillPayment::open(int receiptId) {
    const auto& s = session();
    BillPayment bill;
    bill.id = receiptId;
    bill.receiptType = GetDefaultReceiptType(PaymentKind);
    const auto order = db().select(R"(SELECT ISNULL(TOTAL, 0), ISNULL(ACTID, 0), DESCRIPTION, ISNULL(DISCOUNT1, 0),
            ISNULL(DISCOUNTTOTAL1, 0) FROM ORDERS WHERE COMPANYID = :CI AND CPERIODID = :CPI AND RECEIPTID = :ID)",
                                   s.CompanyId, s.CPeriodId, receiptId)
                           .rows;
    if (order.empty())
        throw Error("Oluşturulacak Sipariş Bulunamadı!");
    bill.billTotal = order[0][0].toDouble();
    for (const auto& row : db().select(R"(SELECT ITEMNO, ISNULL(DSGNID, 0), DESCRIPTION, ISNULL(QUANTITY, 0),
            ISNULL(PRICE, 0), ISNULL(TOTAL, 0), ISNULL(GRADEID, 0)
            FROM ORDERSITEM WHERE COMPANYID = :CI AND CPERIODID = :CPI AND RECEIPTID = :ID ORDER BY OPERID2)",
                                       s.CompanyId, s.CPeriodId, receiptId)
                               .rows)
        bill.lines.push_back({.itemNo = row[0].toInt(),
                              .dsgnId = row[1].toInt(),
                              .description = row[2].toString(),
                              .quantity = row[3].toDouble(),
                              .price = row[4].toDouble(),
                              .total = row[5].toDouble(),
                              .gradeId = row[6].toInt()});

    const auto header = db().select(R"(SELECT ISNULL(ACTID, 0), ISNULL(CASHID, 0), ISNULL(DEPOTID, 0), GROUPCODE,
            SPECCODE1, ISNULL(CASHCASHID, 0), CASHCURRCODE, CASHCURRDATE, ISNULL(CASHCURREX, 0),
            ISNULL(CASHCURRTOTAL, 0), ISNULL(CASHRETURNTOTAL, 0), ISNULL(CASHRETURNCURRTOTAL, 0),
            ISNULL(RETURNTOTALCURR, 0)
        FROM VE_RESTTAHSIL WHERE COMPANYID = :CI AND CPERIODID = :CPI AND TRANSTYPE = :KIND AND RECEIPTID = :ID)",
                                    s.CompanyId, s.CPeriodId, PaymentKind, receiptId)
                            .rows;
    PaymentHeader& h = bill.header;
    if (header.empty()) {
        const TypeDefaults defaults = defaultsOf(bill.receiptType);
        h.actId = order[0][1].toInt() > 0 ? order[0][1].toInt() : defaults.actId;
        h.cashId = defaults.cashId;
        h.depotId = defaults.depotId;
        db().execute(R"(INSERT INTO RESTTAHSIL (COMPANYID, CPERIODID, TRANSTYPE, RECEIPTID, INSERTUSERID, INSERTDATE)
                        VALUES (:CI, :CPI, :KIND, :ID, :USERID, GETDATE()))",
                     s.CompanyId, s.CPeriodId, PaymentKind, receiptId, s.UserId);
    } else {
        const auto& r = header.front();
        h.actId = r[0].toInt();
        h.cashId = r[1].toInt();
        h.depotId = r[2].toInt();
        h.groupCode = r[3].toString();
        h.specCode1 = r[4].toString();
        h.currency = {.cashId = r[5].toInt(),
                      .currCode = r[6].toString(),
                      .currDate = r[7].toDateTime().date(),
                      .rate = r[8].toDouble(),
                      .currTotal = r[9].toDouble(),
                      .returnTotal = r[10].toDouble(),
                      .returnCurrTotal = r[11].toDouble(),
                      .changeInCurrency = r[12].toBool()};
        // A cash box set on the document type after the payment was first opened serves it from then on.
        if (h.cashId <= 0)
            h.cashId = defaultsOf(bill.receiptType).cashId;
    }
    h.description = order[0][2].toString();
    h.discount1 = order[0][3].toDouble();
    h.discountTotal1 = order[0][4].toDouble();
    bill.saveHeader();
    bill.UpdateOdenenler();
    return bill;
}

void BillPayment::saveHeader() const {
    const auto& s = session();
    const CurrencyCash& c = header.currency;
    db().execute(R"(UPDATE RESTTAHSIL SET ACTID = :ACTID, CASHID = :CASHID, DEPOTID = :DEPOTID,
            DESCRIPTION = :DESCRIPTION, GROUPCODE = :GROUPCODE, SPECCODE1 = :SPECCODE1, DISCOUNT1 = :DISCOUNT1,
            DISCOUNTTOTAL1 = :DISCOUNTTOTAL1, TAHSILEDILECEK = :TAKE, CASHCASHID = :CCID, CASHCURRCODE = :CCODE,
            CASHCURRDATE = :CDATE, CASHCURREX = :CRATE, CASHCURRTOTAL = :CTOTAL, CASHRETURNTOTAL = :CRET,
            CASHRETURNCURRTOTAL = :CRETCURR, RETURNTOTALCURR = :CINCURR, EDITUSERID = :USERID, EDITDATE = GETDATE()
        WHERE COMPANYID = :CI AND CPERIODID = :CPI AND TRANSTYPE = :KIND AND RECEIPTID = :ID)",
                 header.actId, header.cashId, header.depotId, header.description, header.groupCode, header.specCode1,
                 header.discount1, header.discountTotal1, header.toTake, c.cashId, c.currCode, c.currDate, c.rate,
                 c.currTotal, c.returnTotal, c.returnCurrTotal, c.changeInCurrency, s.UserId, s.CompanyId, s.CPeriodId,
                 PaymentKind, id);
}

void BillPayment::UpdateOdenenler() {
    const auto& s = session();
    payments.clear();
    for (const auto& row : db().select(R"(SELECT ITEMNO, ISNULL(BANKID, 0), ISNULL(TOTAL, 0), ISNULL(PARTCOUNT, 0),
            INSERTDATE FROM RESTTAHSILPARA
            WHERE COMPANYID = :CI AND CPERIODID = :CPI AND TRANSTYPE = :KIND AND RECEIPTID = :ID ORDER BY ITEMNO)",
                                       s.CompanyId, s.CPeriodId, PaymentKind, id)
                               .rows)
        payments.push_back({row[0].toInt(), row[1].toInt(), row[2].toDouble(), row[3].toInt(),
                            row[4].isNull() ? QDateTime() : row[4].toDateTime()});
    const auto paid = db().select(R"(SELECT SIPITEMNO, SUM(QUANTITY) FROM RESTTAHSILURUN
            WHERE COMPANYID = :CI AND CPERIODID = :CPI AND TRANSTYPE = :KIND AND RECEIPTID = :ID GROUP BY SIPITEMNO)",
                                  s.CompanyId, s.CPeriodId, PaymentKind, id)
                          .rows;
    for (BillLine& line : lines) {
        line.paid = 0;
        for (const auto& row : paid)
            if (row[0].toInt() == line.itemNo)
                line.paid = row[1].toDouble();
        line.selected = line.paid;
    }
    // Amounts that pay the whole bill pay each of its lines whole, however they were taken.
    if (billTotal > 0 && remaining() == 0)
        for (BillLine& line : lines)
            line.paid = line.selected = line.quantity;
}

double BillPayment::cashTotal() const {
    double sum = 0;
    for (const Payment& payment : payments)
        sum += payment.isCard() ? 0 : payment.total;
    return kurus(sum);
}

double BillPayment::cardTotal() const {
    double sum = 0;
    for (const Payment& payment : payments)
        sum += payment.isCard() ? payment.total : 0;
    return kurus(sum);
}

double BillPayment::paidTotal() const { return kurus(cashTotal() + cardTotal()); }

double BillPayment::remaining() const { return std::max(kurus(billTotal - paidTotal()), 0.0); }

double BillPayment::selectedTotal() const {
    double sum = 0;
    for (const BillLine& line : lines)
        sum += (line.selected - line.paid) * line.price;
    return std::min(kurus(sum), remaining());
}

double BillPayment::change() const {
    const double selected = selectedTotal();
    return kurus(header.toTake - (selected > 0 ? selected : remaining()));
}

void BillPayment::selectLine(size_t index) {
    BillLine& touched = lines.at(index);
    if (touched.quantity <= touched.selected + 1e-9)
        return;
    stepUp(touched);
    for (BillLine& line : lines)
        if (line.dsgnId == touched.itemNo && line.dsgnId > 0)
            stepUp(line);
}

void BillPayment::unselectLine(size_t index) {
    BillLine& touched = lines.at(index);
    if (touched.selected - touched.paid <= 1e-9)
        return;
    stepDown(touched);
    for (BillLine& line : lines)
        if (line.dsgnId == touched.itemNo && line.dsgnId > 0)
            stepDown(line);
}

void BillPayment::clearSelection() {
    for (BillLine& line : lines)
        line.selected = line.paid;
    header.toTake = 0;
}

int BillPayment::GetMaxParaItemNo() const {
    const auto& s = session();
    return db().scalar(R"(SELECT ISNULL(MAX(ITEMNO), 0) FROM RESTTAHSILPARA
                   WHERE COMPANYID = :CI AND CPERIODID = :CPI AND TRANSTYPE = :KIND AND RECEIPTID = :ID)",
                       s.CompanyId, s.CPeriodId, PaymentKind, id)
               .toInt() +
           1;
}

void BillPayment::SaveRestTahsilUrun(int paymentNo) {
    const auto& s = session();
    int quantityNo = db().scalar(R"(SELECT ISNULL(MAX(ITEMNO), 0) FROM RESTTAHSILURUN
            WHERE COMPANYID = :CI AND CPERIODID = :CPI AND TRANSTYPE = :KIND AND RECEIPTID = :ID)",
                                 s.CompanyId, s.CPeriodId, PaymentKind, id)
                         .toInt();
    for (const BillLine& line : lines)
        if (line.selected - line.paid > 1e-9)
            db().execute(R"(INSERT INTO RESTTAHSILURUN (COMPANYID, CPERIODID, TRANSTYPE, RECEIPTID, ITEMNO, SIPITEMNO,
                                PARAITEMNO, QUANTITY, INSERTUSERID, INSERTDATE)
                            VALUES (:CI, :CPI, :KIND, :ID, :NO, :LINE, :PAYMENT, :QTY, :USERID, GETDATE()))",
                         s.CompanyId, s.CPeriodId, PaymentKind, id, ++quantityNo, line.itemNo, paymentNo,
                         line.selected - line.paid, s.UserId);
}

/// The payment row and the quantities that it pays, together: a failure leaves neither.
void BillPayment::recordPayment(int bankId, double amount, int partCount) {
    const auto& s = session();
    {
        Transaction paying{db()};
        const int number = GetMaxParaItemNo();
        db().execute(R"(INSERT INTO RESTTAHSILPARA (COMPANYID, CPERIODID, TRANSTYPE, RECEIPTID, ITEMNO, BANKID, TOTAL,
                            PARTCOUNT, INSERTUSERID, INSERTDATE)
                        VALUES (:CI, :CPI, :KIND, :ID, :NO, :BANKID, :TOTAL, :PARTS, :USERID, GETDATE()))",
                     s.CompanyId, s.CPeriodId, PaymentKind, id, number, bankId > 0 ? Value(bankId) : Value(),
                     kurus(amount), partCount, s.UserId);
        SaveRestTahsilUrun(number);
        paying.commit();
    }
    header.toTake = 0;
    saveHeader();
    UpdateOdenenler();
}

void BillPayment::payCash() {
    if (header.toTake == 0)
        return;
    if (header.hasCurrency())
        throw Error("Bu hesap dövizle ödendi; dövizli tahsilatı silmeden nakit alınamaz.");
    const double change = this->change();
    recordPayment(0, change <= 0 ? header.toTake : header.toTake - change, 0);
}

void BillPayment::payCard(int bankId, double amount, int partCount) {
    if (bankId <= 0 || amount <= 0)
        throw Error("Kredi kartı tutarı sıfırdan büyük olmalıdır.");
    if (header.hasCurrency())
        throw Error("Bu hesap dövizle ödendi; dövizli tahsilatı silmeden kartla tahsilat yapılamaz.");
    recordPayment(bankId, amount, std::max(partCount, 1));
}

void BillPayment::checkCurrencyAllowed() const {
    if (!payments.empty())
        throw Error("Dövizli tahsilat hesabın tek tahsilatı olmalıdır; önceki tahsilatları silip tekrar deneyiniz.");
}

void BillPayment::payCurrency(const CurrencyCash& cash) {
    checkCurrencyAllowed();
    if (cash.cashId <= 0 || cash.rate <= 0 || cash.currTotal <= 0)
        throw Error("Döviz kasası, kuru ve alınan döviz tutarı girilmelidir.");
    if (kurus(header.toTake) < remaining())
        throw Error("Dövizli tahsilat hesabın kalan tutarının tamamını ödemelidir.");
    // The bill's own cash box stays: change in local money leaves it.
    header.currency = cash;
    const double change = this->change();
    const double amount = change <= 0 ? header.toTake : header.toTake - change;
    saveHeader();
    try {
        recordPayment(0, amount, 0);
    } catch (...) {
        header.currency = {};
        saveHeader();
        throw;
    }
}

void BillPayment::deletePayment(int itemNo) {
    const auto& s = session();
    const auto found =
        std::find_if(payments.begin(), payments.end(), [&](const Payment& p) { return p.itemNo == itemNo; });
    if (found == payments.end())
        return;
    const bool wasCash = !found->isCard();
    {
        Transaction deleting{db()};
        db().execute(R"(DELETE FROM RESTTAHSILURUN WHERE COMPANYID = :CI AND CPERIODID = :CPI AND TRANSTYPE = :KIND
                            AND RECEIPTID = :ID AND PARAITEMNO = :NO)",
                     s.CompanyId, s.CPeriodId, PaymentKind, id, itemNo);
        db().execute(R"(DELETE FROM RESTTAHSILPARA WHERE COMPANYID = :CI AND CPERIODID = :CPI AND TRANSTYPE = :KIND
                            AND RECEIPTID = :ID AND ITEMNO = :NO)",
                     s.CompanyId, s.CPeriodId, PaymentKind, id, itemNo);
        // Foreign cash is the bill's only payment, so its details go with it.
        if (wasCash && header.hasCurrency()) {
            header.currency = {};
            saveHeader();
        }
        deleting.commit();
    }
    UpdateOdenenler();
}

} // namespace kavrel::restaurant
