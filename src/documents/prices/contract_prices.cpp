#include "documents/prices/contract_prices.h"

#include "core/data/field_copy.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/numbers/rounding.h"
#include "core/session/session.h"
#include "documents/prices/line_amounts.h"
#include "platform/data/query.h"
#include "stock/prices/price_list.h"

#include <cmath>

namespace kavrel {
namespace {

constexpr int DiscountCount = 6;

constexpr auto latestContract = R"(
    SELECT TOP 1 * FROM ACTSTOCKCONT
    WHERE COMPANYID = :CI AND ACTID = :ACTID AND STOCKID = :STOCKID AND GRADEID = :GRADEID
    ORDER BY CONTSTARTDATE DESC)";

int gradeOf(const DataSet& line) { return FieldValueOrDefault(line, "GRADEID", 0).toInt(); }

/// A contract ends with the whole of its last day, whatever the hour at which a document is dated.
bool covers(const DataSet& contract, double date) {
    const double finish = contract["CONTFINISHDATE"].AsFloat();
    return contract["CONTSTARTDATE"].AsFloat() <= date && (finish == 0 || std::floor(date) <= finish);
}

double discountedPrice(const DataSet& contract) {
    double price = contract["PRICE"].AsFloat();
    for (int i = 1; i <= DiscountCount; ++i)
        if (const double discount = contract[QString("DISCOUNT%1").arg(i)].AsFloat(); discount > 0)
            price *= 1 - discount / 100;
    return withoutBinaryNoise(price);
}

void writeContract(int accountId, DataSet& line, bool overwrite, const QDateTime& start) {
    TupQuery contract(latestContract, session().CompanyId, accountId, line["STOCKID"].value(), gradeOf(line));
    const QString currency = line["CURRCODE"].AsString();
    const bool bothLocal = isInLocalMoney(currency) && contract["CURRCODE"].AsString() == currency;
    if (!contract.IsEmpty() && !(overwrite && bothLocal))
        return;

    contract.Edit();
    KarsilikliAlanYaz(line, contract, "SPECCODE1;SPECCODE2;SPECCODE3;SPECCODE4;INSERTUSERID;INSERTDATE");
    if (!isInLocalMoney(currency)) {
        // A contract's PRICE is in its own currency.
        contract["PRICE"] = contract["CURRPRICE"];
        contract["CURRPRICE"] = 0;
    }
    contract["STOCKPRICETYPEID"] = 0;
    contract["ACTID"] = accountId;
    contract["CONTSTARTDATE"] = start;
    DNTableBeforePostEvent(contract);
    contract.Post();
}

} // namespace

std::optional<ContractPrice> CariSozlesmeFiyatiBul(const DataSet& header, const DataSet& line) {
    const int stockId = line["STOCKID"].AsInteger();
    const TupQuery contract(latestContract, session().CompanyId, header["ACTID"].AsInteger(), stockId, gradeOf(line));
    if (!covers(contract, header["TRANSDATE"].AsFloat()))
        return {};
    ContractPrice found;
    found.price = discountedPrice(contract);
    found.currency = contract["CURRCODE"].AsString();
    found.priceType = contract["STOCKPRICETYPEID"].AsInteger();
    if (found.priceType > 0)
        found.typePrice = GetStokPriceByType(stockId, gradeOf(line), found.priceType, found.typeCurrency);
    return found;
}

void UpdateContractPrices(int accountId, DataSet& lines, bool overwrite, const QDateTime& start) {
    if (accountId == 0)
        return;
    inTransaction([&] {
        lines.forEach([&] {
            const bool priced = !lines.has("PRICE") || lines["PRICE"].AsFloat() != 0;
            if (priced && lines["STOCKID"].AsInteger() != 0)
                writeContract(accountId, lines, overwrite, start);
        });
    });
}

} // namespace kavrel
