// Settling a courier's delivered packages at the day end.
#include "restaurant/dayend/courier_settlement.h"

#include "core/data/keys.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/documents/receipt_types.h"
#include "core/numbers/rounding.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/os/error.h"
#include "posting/engine/general_slip.h"
#include "restaurant/payments/restaurant_invoice.h"

namespace kavrel::restaurant {
namespace {

constexpr int CourierType = 1104, CardBanks = 1410, GeneralSlipLine = 3562, PackageKind = 103;

double kurus(double amount) { return MyRound(amount, RoundToKurus); }

int defaultCashBox() {
    const int type = GetDefaultReceiptType(PackageKind);
    return db()
        .scalar("SELECT ISNULL(CASHID, 0) FROM DOCUMENTTYPE WHERE COMPANYID = :CI AND DOCUMENTTYPEID = :ID",
                session().CompanyId, type)
        .toInt();
}

int workerOf(int employeeId) {
    return db()
        .scalar("SELECT WORKERID FROM WORKER WHERE COMPANYID = :CI AND EMPLOYEEID = :ID", session().CompanyId,
                employeeId)
        .toInt();
}

struct VoucherLine {
    int cardId;
    QString transCode, description;
    double debit, credit;
};

/// The general voucher of the difference, posted at once.
void bookDifference(const CourierDay& day, double difference) {
    const auto& s = session();
    const QDate today = ServerNow().date();
    const int cashBox = defaultCashBox();
    std::vector<VoucherLine> lines;
    if (difference > 0) {
        lines.push_back({cashBox, "CASH", "Restorant Satış Fazlası", difference, 0});
    } else {
        // The courier owes the shortfall as an advance; the invoices then take the sold total as cash.
        lines.push_back({workerOf(day.courierId), "WORKER", "Restorant Satış Eksiği", -difference, 0});
    }
    TupQuery header("SELECT * FROM PUBLICRECEIPT WHERE 0 = 1");
    header.Append();
    header["COMPANYID"] = s.CompanyId;
    header["CPERIODID"] = s.CPeriodId;
    TableMaxValue(header, "PUBLICRECEIPT", "RECEIPTID");
    const QString number = QString::number(header["RECEIPTID"].AsInteger());
    header["RECEIPTNO"] = number;
    header["DOCUMENTNO"] = number;
    header["TRANSDATE"] = today;
    header["CURRDATE"] = today;
    header["STATUS"] = 2;
    header["EMPLOYEEID"] = s.EmployeeId;
    header["CURRCODE"] = s.SystemDoviz;
    header["CURREXC"] = 1;
    double debit = 0, credit = 0;
    for (const VoucherLine& line : lines)
        debit += line.debit, credit += line.credit;
    header["DEBIT"] = debit;
    header["CREDIT"] = credit;
    DNTableBeforePostEvent(header);
    header.Post();
    TupQuery items("SELECT * FROM PUBLICRECEIPTITEM WHERE 0 = 1");
    int itemNo = 0;
    for (const VoucherLine& line : lines) {
        items.Append();
        items["COMPANYID"] = s.CompanyId;
        items["CPERIODID"] = s.CPeriodId;
        items["RECEIPTID"] = header["RECEIPTID"].AsInteger();
        items["ITEMNO"] = ++itemNo;
        items["TRANSTYPE"] = GeneralSlipLine;
        items["CARDID"] = line.cardId;
        items["TRANSCODE"] = line.transCode;
        items["DESCRIPTION"] = line.description;
        items["DEBIT"] = line.debit;
        items["CURRDEBIT"] = line.debit;
        items["CREDIT"] = line.credit;
        items["CURRCREDIT"] = line.credit;
        items["TRANSDATE"] = today;
        items["CURRDATE"] = today;
        items["CURRCODE"] = s.SystemDoviz;
        items["CURREXC"] = 1;
        DNTableBeforePostEvent(items);
        items.Post();
    }
    GenelFisEntegrasyonu(header, items);
}

/// The package's share of the money: the cash left first, then the card totals in list order.
InvoiceDraft draftOf(CourierDay& day, const CourierPackage& package, int cashBox) {
    InvoiceDraft draft{.orderId = package.receiptId,
                       .actId = package.actId,
                       .depotId = package.depotId,
                       .employeeId = day.courierId,
                       .numberedByItself = true,
                       .paymentType = package.ticked ? PaidAtOnce : AccountLater,
                       .lineDepotsFromHeader = false,
                       .lineNamesFromStock = true,
                       .date = package.inserted.date(),
                       .dueDate = package.due.isValid() ? package.due.date() : package.inserted.date()};
    if (!package.ticked)
        return draft;
    draft.cashId = cashBox;
    const double cashLeft = kurus(day.cash - day.cashUsed);
    double cards = 0;
    if (package.total < cashLeft) {
        day.cashUsed += package.total;
    } else {
        day.cashUsed = day.cash;
        double rest = kurus(package.total - cashLeft);
        for (size_t n = 0; n < day.cards.size() && rest > 0; ++n) {
            CardHandover& bank = day.cards[n];
            const double free = kurus(bank.total - bank.used);
            const double taken = rest > free ? free : rest;
            bank.used = rest > free ? bank.total : bank.used + rest;
            rest = rest > free ? kurus(rest - free) : 0;
            draft.cards.push_back({int(n) + 1, bank.bankId, 1, taken});
            cards += taken;
        }
    }
    const double cash = kurus(package.total - cards);
    draft.cashTotal = cash;
    draft.currencyDetails = true;
    draft.currency = {.cashId = cashBox,
                      .currCode = session().SystemDoviz,
                      .currDate = package.inserted.date(),
                      .rate = 1,
                      .currTotal = cash};
    // A used-up bank still takes its share of 0, which would only leave an empty payment row.
    std::erase_if(draft.cards, [&](const CardShare& card) { return card.total <= 0 && &card != &draft.cards.front(); });
    return draft;
}

} // namespace

double CourierDay::sold() const {
    double sum = 0;
    for (const CourierPackage& package : packages)
        sum += package.ticked ? package.total : 0;
    return kurus(sum);
}

double CourierDay::received() const {
    double sum = cash;
    for (const CardHandover& card : cards)
        sum += card.total;
    return kurus(sum);
}

std::vector<std::pair<int, QString>> settlingCouriers() {
    const auto& s = session();
    std::vector<std::pair<int, QString>> found;
    for (const auto& row : db().select(R"(SELECT EMPLOYEEID, EMPLOYEENAME FROM EMPLOYEE WHERE COMPANYID = :CI
            AND (USERID IN (SELECT USERID FROM AUTUSERSPERIOD WHERE ACCCOMPANYID = :CPI) OR ISNULL(USERID, 0) = 0)
            AND STATUS = 2 AND SALESEMPLOYEE = 1 AND EMPLOYEETYPE = :TYPE ORDER BY EMPLOYEENAME)",
                                       s.CompanyId, s.CPeriodId, CourierType)
                               .rows)
        found.emplace_back(row[0].toInt(), row[1].toString());
    return found;
}

std::vector<CardHandover> cardBanks() {
    std::vector<CardHandover> banks;
    for (const auto& row : db().select(R"(SELECT BANKID, BANKNAME FROM BANK WHERE COMPANYID = :CI AND BILLTYPE = :TYPE
            ORDER BY BANKNAME)",
                                       session().CompanyId, CardBanks)
                               .rows)
        banks.push_back({row[0].toInt(), row[1].toString()});
    return banks;
}

std::vector<CourierPackage> deliveredPackages(int courierId) {
    const auto& s = session();
    std::vector<CourierPackage> packages;
    for (const auto& r : db().select(R"(SELECT O.RECEIPTID, ISNULL(O.ACTID, 0), A.ACTNAME, ISNULL(O.TOTAL, 0),
            ISNULL(O.APPROVE, 0), O.INSERTDATE, O.DUEDATE, ISNULL(O.DEPOTID, 0)
        FROM ORDERS O LEFT JOIN ACT A ON A.COMPANYID = O.COMPANYID AND A.ACTID = O.ACTID
        WHERE O.COMPANYID = :CI AND O.CPERIODID = :CPI AND O.STATUS = 2 AND O.TRANSCODE = 'PAKET'
          AND O.DELIVERYDATE IS NOT NULL AND O.DELIVERYACTID = :COURIER
        ORDER BY O.RECEIPTID)",
                                     s.CompanyId, s.CPeriodId, courierId)
                             .rows)
        packages.push_back({.receiptId = r[0].toInt(),
                            .actId = r[1].toInt(),
                            .depotId = r[7].toInt(),
                            .actName = r[2].toString(),
                            .total = r[3].toDouble(),
                            .ticked = true,
                            .inserted = r[5].toDateTime(),
                            .due = r[6].toDateTime()});
    return packages;
}

std::vector<int> settleCourier(CourierDay& day) {
    if (day.packages.empty())
        return {};
    ensureOrderArchive();
    const CourierDay before = day;
    std::vector<SavedDocument> saved;
    try {
        Transaction settling{db()};
        const double difference = day.difference();
        if (difference != 0)
            bookDifference(day, difference);
        // What the invoices share out is what was sold.
        day.cash = kurus(day.cash - difference);
        day.cashUsed = 0;
        const int cashBox = defaultCashBox();
        for (const CourierPackage& package : day.packages)
            saved.push_back(writeRestaurantInvoice(draftOf(day, package, cashBox)));
        settling.commit();
    } catch (const std::exception& error) {
        day = before;
        throw Error(" Hata Oluştu. Tekrar deneyiniz.\r\rHata : " + QString::fromUtf8(error.what()));
    }
    std::vector<int> invoices;
    for (SavedDocument& invoice : saved) {
        if (!InTransaction())
            afterDocumentCommit(invoice);
        invoices.push_back(invoice.id);
    }
    return invoices;
}

} // namespace kavrel::restaurant
