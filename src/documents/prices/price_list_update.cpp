#include "documents/prices/price_list_update.h"

#include "core/data/field_copy.h"
#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/documents/document_kinds.h"
#include "core/messages/dialogs.h"
#include "core/numbers/numbers.h"
#include "core/numbers/rounding.h"
#include "core/screens/screen_roles.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/prices/line_amounts.h"
#include "platform/data/formats.h"
#include "stock/prices/price_list.h"

namespace kavrel {
namespace {

enum PriceKind { SalesPrice = 1700, PurchasePrice = 1701 };

constexpr int PriceDecimals = 4;

class PriceListUpdate {
public:
    PriceListUpdate(int root, const DataSet* header, DataSet& lines, int priceType, const QString& priceField)
        : root(root), line(lines), chosenType(priceType), typedPrice(lines[priceField]) {
        if (header)
            shippingShare =
                SafeDivide(FieldValueOrDefault(*header, "SHIPPING", 0).toDouble(), (*header)["BREAKTOTAL"].AsFloat());
    }

    /// What it tells: the refusals, and the changes in one text.
    QStringList run() {
        inTransaction([this] { line.forEach([this] { updateLine(); }); });
        QStringList told = refusals;
        if (!changes.isEmpty())
            told << changes.join('\n') + "\n Olarak Değiştirildi";
        return told;
    }

private:
    void updateLine() {
        const int stockId = line["STOCKID"].AsInteger();
        if (stockId == 0 || typedPrice.AsFloat() == 0)
            return;
        const int type = priceTypeOfLine();
        if (type == 0)
            return;
        const TupQuery listed(R"(
            SELECT P.PRICE, P.CURRCODE, T.STOCKPRICETYPENAME, T.STOCKPRICETYPETYPE
            FROM STOCKPRICE P JOIN STOCKPRICETYPE T ON T.COMPANYID = P.COMPANYID AND T.STOCKPRICETYPEID = P.STOCKPRICETYPEID
            WHERE P.COMPANYID = :CI AND P.STOCKID = :STOCKID AND P.GRADEID = 0 AND P.STOCKPRICETYPEID = :TYPE)",
                              session().CompanyId, stockId, type);
        if (!isOfRightKind(listed))
            return;
        const QString currency = listed["CURRCODE"].AsString();
        const std::optional<double> price = priceIn(currency);
        if (!price || SameFloat(*price, listed["PRICE"].AsFloat()))
            return;

        writePrice(stockId, type, *price);
        InsertStockPriceLog(stockId, type, FieldValueOrDefault(line, "GRADEID", 0).toInt(), currency, *price);
        changes += QString("'%1' adlı stoğun '%2' fiyat tipi : %3 %4")
                       .arg(line["STOCKNAME"].AsString(), listed["STOCKPRICETYPENAME"].AsString(),
                            formatNumber(*price, "0.####"), currency);
    }

    int priceTypeOfLine() const {
        const int own = root == kind::SalesInvoice ? 0 : FieldValueOrDefault(line, "STOCKPRICETYPEID", 0).toInt();
        const bool known = own != 0 && TableHasRecord("STOCKPRICETYPE", "COMPANYID = :CI AND STOCKPRICETYPEID = :ID",
                                                      {session().CompanyId, own});
        return known ? own : chosenType;
    }

    bool isOfRightKind(const DataSet& listed) {
        const int listKind = listed["STOCKPRICETYPETYPE"].AsInteger();
        const auto refuse = [&](const char* gap, const char* wanted) {
            refusals += QString("'%1' adlı stoğun fiyatı GÜNCELLENMEDİ!!!%2Sebebi : '%3' Fiyat Tipi '%4' değildir.")
                            .arg(line["STOCKNAME"].AsString(), gap, listed["STOCKPRICETYPENAME"].AsString(), wanted);
            return false;
        };
        if (kind::among(root, {kind::PurchaseInvoice, kind::StockEntry}) && listKind != PurchasePrice)
            return refuse("\n\n", "ALIŞ FİYATI");
        if (root == kind::SalesInvoice && listKind != SalesPrice)
            return refuse("\n", "SATIŞ FİYATI");
        return true;
    }

    /// Nothing for a foreign currency that is not the line's: the document has no rate for it.
    std::optional<double> priceIn(const QString& currency) const {
        if (isInLocalMoney(currency)) {
            const double extras = line["TOTAL"].AsFloat() * shippingShare + line["TAXPRIVATETOTAL"].AsFloat();
            return MyRound(typedPrice.AsFloat(), PriceDecimals) + SafeDivide(extras, line["QUANTITY"].AsFloat());
        }
        if (currency == line["CURRCODE"].AsString() && line["CURREXC"].AsFloat() > 0)
            return MyRound(typedPrice.AsFloat() / line["CURREXC"].AsFloat(), PriceDecimals);
        return {};
    }

    void writePrice(int stockId, int type, double price) const {
        const bool isSalesPrice = sameName(typedPrice.FieldName(), "TMPSALESPRICE");
        const QString update =
            "UPDATE STOCKPRICE SET PRICE = :PRICE WHERE COMPANYID = :CI AND STOCKID = :STOCKID AND GRADEID = 0 AND ";
        if (isSalesPrice && isSwitchOn("YESNO_PRICETYPEALLUPDATE"))
            db().execute(update + "STOCKPRICETYPEID IN (SELECT STOCKPRICETYPEID FROM STOCKPRICETYPE"
                                  " WHERE COMPANYID = :CI AND STOCKPRICETYPETYPE = :KIND)",
                         price, session().CompanyId, stockId, SalesPrice);
        else
            db().execute(update + "STOCKPRICETYPEID = :TYPE", price, session().CompanyId, stockId, type);
        if (isSalesPrice)
            stampStock(stockId, FieldValueOrDefault(line, "TMPKAR", 0).toDouble());
    }

    static void stampStock(int stockId, double profitRate) {
        const QString ofStock = " WHERE COMPANYID = :CI AND STOCKID = :STOCKID";
        db().execute("UPDATE STOCK SET EDITDATE = GETDATE()" + ofStock, session().CompanyId, stockId);
        if (profitRate > 0)
            db().execute("UPDATE STOCK SET ADVRATE = :RATE, ADVROTATE = ISNULL(NULLIF(ADVROTATE, 0), 2)" + ofStock,
                         profitRate, session().CompanyId, stockId);
    }

    const int root;
    DataSet& line;
    const int chosenType;
    const Field& typedPrice;
    double shippingShare = 0; ///< for each lira of the lines' totals
    QStringList refusals, changes;
};

} // namespace

void UpdateStockPricesFromInvoice(int root, DataSet& lines, int priceType, const QString& priceField) {
    for (const QString& told : PriceListUpdate(root, masterRecordOf(lines), lines, priceType, priceField).run())
        MsgUyar(told);
}

QStringList passPricesToPriceList(int root, const DataSet& header, DataSet& lines, int priceType,
                                  const QString& priceField) {
    return PriceListUpdate(root, &header, lines, priceType, priceField).run();
}

} // namespace kavrel
