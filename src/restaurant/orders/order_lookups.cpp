// The company's data that the order window's commands read.
#include "restaurant/orders/order_lookups.h"

#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "platform/data/database.h"
#include "restaurant/orders/order_saving.h"

namespace kavrel::restaurant {

namespace {

/// The price of a stock in a price type as the order takes it: with its sales VAT, where the type keeps its prices
/// without it; 0 when the stock has no price of that type. The invoice of the bill reads its prices as including VAT.
QString priceWithVat(const QString& stock, const QString& priceType) {
    return QString(R"(ISNULL((SELECT TOP 1 CASE WHEN T.STOCKPRICETYPEID IS NOT NULL AND ISNULL(T.VATINOUT, 0) = 0
                                  THEN ROUND(P.PRICE * (100 + ISNULL(%1.VATSALES, 0)) / 100, 2) ELSE P.PRICE END
                              FROM STOCKPRICE P LEFT JOIN STOCKPRICETYPE T ON T.COMPANYID = P.COMPANYID
                                   AND T.STOCKPRICETYPEID = P.STOCKPRICETYPEID
                              WHERE P.COMPANYID = %1.COMPANYID AND P.STOCKID = %1.STOCKID
                                AND P.STOCKPRICETYPEID = %2), 0))")
        .arg(stock, priceType);
}

} // namespace

std::optional<Portion> productPortion(int stockId, int tableActId) {
    const auto rows = db().select("SELECT S.STOCKNAME, S.GROUPCODE, ISNULL(S.UNITID, 0), " + priceWithVat("S", ":PT") +
                                      " FROM STOCK S WHERE S.COMPANYID = :CI AND S.STOCKID = :ID",
                                  int(GetSysParamInt("STOCKPRICETYPE_101")), session().CompanyId, stockId)
                          .rows;
    if (rows.empty())
        return std::nullopt;
    Portion portion{stockId, rows[0][0].toString(), rows[0][1].toString(), rows[0][2].toInt(), rows[0][3].toDouble()};
    if (tableActId > 0 && GetSysParam("YESNO_FIYATLARICARIDENGETIR") == "20") {
        const double accounts = db().scalar("SELECT " + priceWithVat("S", "A.STOCKPRICETYPEID") +
                                                R"( FROM ACT A JOIN STOCK S ON S.COMPANYID = A.COMPANYID
                WHERE A.COMPANYID = :CI AND A.ACTID = :ACTID AND A.STOCKPRICETYPEID > 0 AND S.STOCKID = :ID)",
                                            session().CompanyId, tableActId, stockId)
                                    .toDouble();
        if (accounts > 0)
            portion.price = accounts;
    }
    return portion;
}

std::optional<Portion> halfPortionOf(int stockId) {
    if (stockId <= 0)
        return std::nullopt;
    const int half = db().scalar(R"(SELECT TOP 1 STOCKIDALTER FROM STOCKALTER
            WHERE COMPANYID = :CI AND STOCKID = :ID AND PRIORITY = 1)",
                                 session().CompanyId, stockId)
                         .toInt();
    return half > 0 ? productPortion(half) : std::nullopt;
}

double paidSoFar(int receiptId) {
    if (receiptId <= 0)
        return 0;
    const auto& s = session();
    return db()
        .scalar(R"(SELECT ISNULL(SUM(TOTAL), 0) FROM RESTTAHSILPARA
            WHERE COMPANYID = :CI AND CPERIODID = :CPI AND RECEIPTID = :ID AND TRANSTYPE = :KIND)",
                s.CompanyId, s.CPeriodId, receiptId, OrderKind)
        .toDouble();
}

double CariIndirimOrani(int actId) {
    const auto rows = db().select(R"(SELECT ISNULL(SALESDISCRATE, 0), ISNULL(INVOICEDISCRATE2, 0) FROM ACT
            WHERE COMPANYID = :CI AND ACTID = :ID)",
                                  session().CompanyId, actId)
                          .rows;
    if (rows.empty())
        return 0;
    const double sales = rows[0][0].toDouble();
    return sales != 0 ? sales : rows[0][1].toDouble();
}

QStringList restaurantTexts(const QString& kind) {
    QStringList texts{QString()};
    for (const auto& row : db().select(R"(SELECT DESCRIPTION FROM GLBSPECDEF
            WHERE COMPANYID = :CI AND ROOT = '4156' AND ROOTFIELD = :KIND ORDER BY DESCRIPTION)",
                                       session().CompanyId, kind)
                               .rows)
        texts << row[0].toString();
    return texts;
}

} // namespace kavrel::restaurant
