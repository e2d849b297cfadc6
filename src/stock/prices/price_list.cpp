#include "stock/prices/price_list.h"

#include "core/data/keys.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/numbers/numbers.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "platform/data/query.h"

namespace kavrel {

std::optional<ListPrice> listPrice(int StockId, int GradeId, int PriceType) {
    const sql::Result prices = db().select(R"(
        SELECT P.PRICE, ISNULL(NULLIF(P.CURRCODE, ''), T.CURRCODE) FROM STOCKPRICE P
        LEFT JOIN STOCKPRICETYPE T ON T.COMPANYID = P.COMPANYID AND T.STOCKPRICETYPEID = P.STOCKPRICETYPEID
        WHERE P.COMPANYID = :COMPANYID AND P.STOCKID = :STOCKID AND P.GRADEID = :GRADEID AND P.STOCKPRICETYPEID = :PRICETYPE)",
                                           session().CompanyId, StockId, GradeId, PriceType);
    if (prices.rows.empty())
        return {};
    return ListPrice{prices.rows[0][0].toDouble(), prices.rows[0][1].toString()};
}

double GetStokPrice(int StockId, int GradeId, int PriceType) {
    return listPrice(StockId, GradeId, PriceType).value_or(ListPrice{}).PRICE;
}

double GetStokPriceByType(int StockId, int GradeId, int PriceType, QString& CurrCode) {
    const ListPrice price = listPrice(StockId, GradeId, PriceType).value_or(ListPrice{});
    CurrCode = price.CURRCODE;
    return price.PRICE;
}

void InsertStockPriceLog(int StokId, int FiyatTipi, int GradeId, const QString& Doviz, double Fiyat) {
    TupQuery history(R"(
        SELECT TOP 1 * FROM STOCKPRICELOG
        WHERE COMPANYID = :COMPANYID AND STOCKID = :STOCKID AND STOCKPRICETYPEID = :PRICETYPE AND ISNULL(GRADEID, 0) = :GRADEID
        ORDER BY TRANSDATE DESC, ITEMNO DESC)",
                     session().CompanyId, StokId, FiyatTipi, GradeId);
    const bool sameCurrency = history.IsEmpty() || compareText(history["CURRCODE"].AsString(), Doviz) == 0;
    if (sameCurrency && SameFloat(history["PRICE"].AsFloat(), Fiyat))
        return;
    inTransaction([&] {
        history.Append();
        history["STOCKID"] = StokId;
        history["STOCKPRICETYPEID"] = FiyatTipi;
        history["GRADEID"] = GradeId;
        history["TRANSDATE"] = ServerNow();
        history["PRICE"] = Fiyat;
        history["CURRCODE"] = Doviz;
        DNTableBeforePostEvent(history);
        TableMaxValue(history, "STOCKPRICELOG", "ITEMNO;COMPANYID;STOCKID;STOCKPRICETYPEID");
        history.Post();
    });
}

} // namespace kavrel
