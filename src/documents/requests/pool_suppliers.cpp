// Where the pool's line at hand can be bought: the suppliers, the stock's contracts at their net prices in the
// system currency, and its last purchases.
#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/numbers/currency.h"
#include "core/numbers/rounding.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/requests/request_pool.h"
#include "platform/ui/controls/pages.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

enum SupplierTab { SupplierList = 0, Contracts = 1, LastPurchases = 2 };

double rateOf(const QString& currency) {
    return currency.trimmed().isEmpty() || isLocalCurrency(currency) ? 1 : DovizKur(ServerNow(), currency);
}

/// The contract's price in the system currency, less its discounts one after another.
double netOf(double gross, const DataSet& contract) {
    return gross - IskontoBul(gross, {contract["DISCOUNT1"].AsFloat(), contract["DISCOUNT2"].AsFloat(),
                                      contract["DISCOUNT3"].AsFloat()});
}

} // namespace

/// With `d` days of payment, a monthly rate `DUERATE` in percent raises both prices by rate × d / 30.
void TfrmSatinalmaTalepHavuzu::contractPrices(DataSet& contract) {
    bool isNumber = false;
    int days = edtVadeGun.EditValue().toString().toInt(&isNumber);
    if (!isNumber)
        days = 0;
    const double rate = contract["DUERATE"].AsFloat();
    const double base = contract["PRICE"].AsFloat() * rateOf(contract["CURRCODE"].AsString());
    const double net = netOf(base, contract);
    contract["TLFIYAT"] = base + rate * (base * days) / 30 / 100;
    contract["DISCOUNTPRICE"] = net + rate * (days * net) / 30 / 100;
}

void TfrmSatinalmaTalepHavuzu::pcCariChange() {
    if (tmpSatinalmaTalepleri.IsEmpty() && pcCari.ActivePageIndex() != SupplierList) {
        qryActStock.Close();
        tmpSonAlim.EmptyTable();
        return;
    }
    switch (pcCari.ActivePageIndex()) {
    case Contracts:
        return openContracts();
    case LastPurchases:
        return readLastPurchases();
    default:
        return;
    }
}

void TfrmSatinalmaTalepHavuzu::openContracts() {
    qryActStock.Close();
    const QDateTime since =
        cbSozlesmeBitenler.Checked() ? QDateTime(QDate(1900, 1, 1), {}) : QDateTime(ServerDate(), {});
    qryActStock.openWith({session().CompanyId, tmpSatinalmaTalepleri["STOCKID"].value(), since});
    MinFiyat = 0;
    int cheapest = -1;
    for (int row = 0; row < qryActStock.rowCount(); ++row) {
        qryActStock.moveTo(row);
        const double price = qryActStock["DISCOUNTPRICE"].AsFloat();
        if (price > 0 && (MinFiyat == 0 || price < MinFiyat)) {
            MinFiyat = price;
            cheapest = row;
        }
    }
    if (cheapest >= 0)
        qryActStock.moveTo(cheapest);
}

void TfrmSatinalmaTalepHavuzu::readLastPurchases() {
    tmpSonAlim.EmptyTable();
    for (DataSet& purchase : TupQuery(R"(
            SELECT M.ACTID, M.ACTNO, M.ACTNAME, M.QENTRY, M.PRICE, M.CURRCODE, M.CURRPRICE, MAX(M.TRANSDATE) TARIH,
                B.GROUPCODE
            FROM VE_STOCKTRANS M JOIN ACT B ON B.COMPANYID = M.COMPANYID AND B.ACTID = M.ACTID
            WHERE M.COMPANYID = :COMPANYID AND M.STOCKID = :STOCKID AND M.TRANSTYPE = 3500 AND M.STOCKID > 0
                AND B.STATUS = 2
            GROUP BY M.COMPANYID, M.TRANSTYPE, M.ACTID, M.ACTNO, M.ACTNAME, M.QENTRY, M.PRICE, M.CURRCODE,
                M.CURRPRICE, B.GROUPCODE
            ORDER BY 8 DESC)",
                                      session().CompanyId, tmpSatinalmaTalepleri["STOCKID"].value())) {
        tmpSonAlim.Append();
        for (Field* field : tmpSonAlim.Fields())
            *field = purchase[field->FieldName()].value();
        tmpSonAlim.Post();
    }
    tmpSonAlim.First();
}

int TfrmSatinalmaTalepHavuzu::EnUcuzVerenCariyiBul() {
    int result = tmpSatinalmaTalepleri["ACTIDSTOCKCONT"].AsInteger();
    double best = 0;
    for (DataSet& contract : TupQuery(R"(
            SELECT A.ACTID, A.PRICE, A.CURRCODE, A.CURRPRICE, A.DISCOUNT1, A.DISCOUNT2, A.DISCOUNT3 FROM ACTSTOCKCONT A
                JOIN ACT B ON B.COMPANYID = A.COMPANYID AND B.ACTID = A.ACTID
            WHERE A.COMPANYID = :COMPANYID AND A.STOCKID = :STOCKID AND B.STATUS = 2
                AND (A.CONTFINISHDATE >= :NOW OR ISNULL(YEAR(A.CONTFINISHDATE), 1900) <= 1900))",
                                      session().CompanyId, tmpSatinalmaTalepleri["STOCKID"].value(), ServerNow())) {
        const double net = netOf(contract["PRICE"].AsFloat() * rateOf(contract["CURRCODE"].AsString()), contract);
        if (best == 0 || net < best) {
            best = net;
            result = contract["ACTID"].AsInteger();
        }
    }
    return result;
}

int TfrmSatinalmaTalepHavuzu::IlkCariyiBulveTumunuSec(const QString& column) {
    tmpSatinalmaTalepleri.CheckBrowseMode();
    int supplier = 0;
    for (const auto& line : tmpSatinalmaTalepleri.rows()) {
        if (line[column].AsInteger() > 0) {
            supplier = line[column].AsInteger();
            break;
        }
    }
    if (supplier == 0)
        return 0;
    tmpSatinalmaTalepleri.forEach([&] {
        if (tmpSatinalmaTalepleri[column].AsInteger() != supplier)
            return;
        tmpSatinalmaTalepleri.Edit();
        tmpSatinalmaTalepleri["SECIM"] = true;
        tmpSatinalmaTalepleri.Post();
    });
    if (const int row = tmpCari.findRow("ACTID", {supplier}); row >= 0)
        tmpCari.moveTo(row);
    return supplier;
}

/// The supplier of the tab in front: the current one of the list, of the contracts or of the last purchases.
int TfrmSatinalmaTalepHavuzu::supplierOfActiveTab() const {
    switch (pcCari.ActivePageIndex()) {
    case Contracts:
        return qryActStock.Active() && !qryActStock.IsEmpty() ? qryActStock["ACTID"].AsInteger() : 0;
    case LastPurchases:
        return tmpSonAlim.IsEmpty() ? 0 : tmpSonAlim["ACTID"].AsInteger();
    default:
        return tmpCari.IsEmpty() ? 0 : tmpCari["ACTID"].AsInteger();
    }
}

} // namespace kavrel
