#include "stock/prices/line_price.h"

#include "core/accounts/payment_days.h"
#include "core/data/field_copy.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/messages/catalogue.h"
#include "core/messages/dialogs.h"
#include "core/numbers/currency.h"
#include "core/screens/screen_roles.h"
#include "core/session/session.h"
#include "stock/prices/price_list.h"

namespace kavrel {
namespace {

/// Contracts have six discounts; lists, group rules and accounts have the first three.
constexpr int allDiscounts = 6;
constexpr int firstDiscounts = 3;

QString discountField(int index) { return "DISCOUNT" + QString::number(index + 1); }

void put(DataSet& line, const QString& name, const Value& value) {
    if (Field* field = line.FindField(name))
        *field = value;
}

bool buys(int root) {
    constexpr int lastPurchaseKind = 206;
    return (root >= kind::PurchaseInvoice && root <= lastPurchaseKind) ||
           kind::among(root, {kind::PurchaseReturnDispatch, kind::StockEntry});
}

/// The active row of a supplier's price list or a customer's discount list. Its last day counts whole.
TupQuery& accountListItem(const QString& table, int account, int stock, const QDateTime& date) {
    return GetDynamicQuery("SELECT TOP 1 * FROM " + table + R"(
        WHERE COMPANYID = :COMPANYID AND ACTID = :ACTID AND STOCKID = :STOCKID AND STATUS = 2
          AND BEGINDATE <= :MOMENT AND FINISHDATE >= :DAY
        ORDER BY BEGINDATE DESC)")
        .open(session().CompanyId, account, stock, date, date.date());
}

/// One lookup: each source in turn replaces what the earlier ones gave.
class PriceSearch {
public:
    PriceSearch(DataSet& line, int account, int stock, int& priceType)
        : line(line), header(masterRecordOf(line)), account(account), stock(stock), priceType(priceType) {
        for (int index = 0; index < allDiscounts; ++index)
            discounts[index] = FieldValueOrDefault(line, discountField(index), 0).toDouble();
    }

    void applyGroupRule() {
        const TupQuery rule(R"(
            SELECT TOP 1 G.* FROM GROUPCODEDISCOUNT G JOIN STOCK S ON S.COMPANYID = G.COMPANYID AND S.STOCKID = :STOCKID
            WHERE G.COMPANYID = :COMPANYID AND G.ACTGROUPCODE = :ACTGROUPCODE AND G.STOCKGROUPCODE IN ('', S.GROUPCODE)
              AND G.STOCKSPECCODE1 IN ('', S.SPECCODE1) AND G.STOCKSPECCODE2 IN ('', S.SPECCODE2)
              AND G.STOCKSPECCODE3 IN ('', S.SPECCODE3) AND G.STOCKSPECCODE4 IN ('', S.SPECCODE4)
              AND G.STOCKSPECCODE5 IN ('', S.SPECCODE5)
            ORDER BY G.STOCKGROUPCODE DESC, G.STOCKSPECCODE1 DESC, G.STOCKSPECCODE2 DESC, G.STOCKSPECCODE3 DESC,
                     G.STOCKSPECCODE4 DESC, G.STOCKSPECCODE5 DESC)",
                            stock, session().CompanyId, accountGroup());
        if (rule.IsEmpty())
            return;
        priceType = rule["STOCKPRICETYPEID"].AsInteger();
        takeDiscounts(rule, firstDiscounts);
    }

    void applyAccountRates() {
        for (int index = 0; index < firstDiscounts; ++index) {
            if (const double rate = accountCard["INVOICEITEMDISCRATE" + QString::number(index + 1)].AsFloat(); rate > 0)
                discounts[index] = rate;
        }
    }

    /// Whether the contract settles the price.
    bool applyContract(const QDateTime& date) {
        TupQuery& contract = validContracts(account, stock, date);
        hasContract = !contract.IsEmpty();
        if (!hasContract)
            return false;
        takeTerms(contract);
        const double agreed = contract[contract["PRICE"].AsFloat() > 0 ? "PRICE" : "CURRPRICE"].AsFloat();
        if (!takePrice(contract, agreed))
            return false;
        const QString currency = contract["CURRCODE"].AsString();
        price.CURRCODE = currency.isEmpty() ? session().SystemDoviz : currency;
        return true;
    }

    /// Whether there is one; it ends the search even when it only has discounts.
    bool applyGroupContract() {
        TupQuery contract(R"(
            SELECT C.* FROM ACTSTOCKCONTGP C JOIN STOCK S ON S.COMPANYID = C.COMPANYID AND S.GROUPCODE = C.STOCKGROUP
            WHERE C.COMPANYID = :COMPANYID AND C.ACTID = :ACTID AND S.STOCKID = :STOCKID)",
                          session().CompanyId, account, stock);
        if (contract.IsEmpty())
            return false;
        takeTerms(contract);
        takePrice(contract, contract["PRICE"].AsFloat());
        return true;
    }

    void applyDefaultPriceType(int root) {
        const QString column = buys(root) ? "PSTOCKPRICETYPEID" : "STOCKPRICETYPEID";
        int type = accountCard[column].AsInteger();
        if (type < 1)
            type = SqlLookupInt("STOCK", column, "COMPANYID;STOCKID", {session().CompanyId, stock});
        if (type >= 1)
            priceType = type;
    }

    void applyPriceList(int grade) {
        if (priceType <= 0)
            return;
        std::optional<ListPrice> listed = listPrice(stock, grade, priceType);
        if (!listed && grade != 0)
            listed = listPrice(stock, 0, priceType);
        price = listed.value_or(price);
        put(line, "STOCKPRICETYPEID", priceType);
    }

    void writeLine() {
        put(line, "PRICEACT", hasContract);
        for (int index = 0; index < allDiscounts; ++index)
            put(line, discountField(index), discounts[index]);
        if (!price.CURRCODE.isEmpty())
            put(line, "CURRCODE", price.CURRCODE);
        else if (header && FieldValueOrDefault(line, "CURRCODE", Null).toString().isEmpty())
            put(line, "CURRCODE", FieldValueOrDefault(*header, "CURRCODE", session().SystemDoviz));
        put(line, "CURRPRICE", price.PRICE);
        if (price.PRICE == 0) {
            put(line, "PRICE", 0);
            put(line, "TOTAL", 0);
        }
        if (dueDays > 0)
            put(line, "DUEDATE", (*header)["TRANSDATE"].AsDateTime().addDays(dueDays));
    }

private:
    QString accountGroup() const {
        const QString group = header ? FieldValueOrDefault(*header, "ACTGROUPCODE", Null).toString() : QString();
        return group.isEmpty() ? accountCard["GROUPCODE"].AsString() : group;
    }

    void takeDiscounts(const DataSet& source, int count) {
        for (int index = 0; index < count; ++index)
            discounts[index] = source[discountField(index)].AsFloat();
    }

    void takeTerms(DataSet& contract) {
        takeDiscounts(contract, allDiscounts);
        if (header)
            dueDays = CalcPaymentDays(contract, (*header)["TRANSDATE"].AsDate());
    }

    bool takePrice(const DataSet& contract, double agreed) {
        const int type = contract["STOCKPRICETYPEID"].AsInteger();
        if (type <= 0 && agreed <= 0)
            return false;
        priceType = type;
        price.PRICE = agreed;
        return true;
    }

    DataSet& line;
    DataSet* const header;
    const int account, stock;
    int& priceType;
    const TupQuery accountCard{R"(
        SELECT GROUPCODE, INVOICEITEMDISCRATE1, INVOICEITEMDISCRATE2, INVOICEITEMDISCRATE3, STOCKPRICETYPEID, PSTOCKPRICETYPEID
        FROM ACT WHERE COMPANYID = :COMPANYID AND ACTID = :ACTID)",
                               session().CompanyId, account};

    std::array<double, allDiscounts> discounts{};
    ListPrice price;
    int dueDays = 0;
    bool hasContract = false;
};

/// The price of the newest movement of these kinds in a currency; null without one.
Value lastPrice(int stock, const QString& currency, const QString& kinds) {
    const QString column = isLocalCurrency(currency) ? "PRICE" : "CURRPRICE";
    return db().scalar(QString(R"(
        SELECT TOP 1 ISNULL(%1, 0) FROM STOCKTRANS
        WHERE COMPANYID = :COMPANYID AND STOCKID = :STOCKID AND CURRCODE = :CURRCODE AND ROOT IN (%2) AND PRICE > 0
        ORDER BY TRANSDATE DESC, ITEMNO DESC)")
                           .arg(column, kinds),
                       session().CompanyId, stock, currency);
}

} // namespace

bool GetActStockPriceItem(DataSet& ADetailTable, int ARoot, int AActId, int AStockId, const QDateTime& ATransDate) {
    if (!kind::among(ARoot, {kind::PurchaseInvoice, kind::PurchaseDispatch, kind::PurchaseOrder}))
        return false;
    const TupQuery& item = accountListItem("ACTSTOCKPRICEITEM", AActId, AStockId, ATransDate);
    if (item.IsEmpty())
        return false;
    const double price = item["CURRPRICE"].AsFloat();
    put(ADetailTable, "CURRCODE", item["CURRCODE"].AsString());
    put(ADetailTable, "CURRPRICE", price);
    return price > 0;
}

bool GetActStockDiscountItem(DataSet& ADetailTable, int ARoot, int AActId, int AStockId, const QDateTime& ATransDate) {
    if (!kind::among(ARoot, {kind::SalesInvoice, kind::SalesDispatch, kind::SalesOrder}))
        return false;
    const TupQuery& item = accountListItem("ACTSTOCKDISCOUNTITEM", AActId, AStockId, ATransDate);
    if (item.IsEmpty())
        return false;
    for (int index = 0; index < firstDiscounts; ++index)
        put(ADetailTable, discountField(index), item[discountField(index)].AsFloat());
    return item["DISCOUNT1"].AsFloat() > 0;
}

TupQuery& validContracts(int ActId, int StockId, const QDateTime& date) {
    return GetDynamicQuery(R"(
        SELECT * FROM ACTSTOCKCONT WHERE COMPANYID = :COMPANYID AND ACTID = :ACTID AND STOCKID = :STOCKID
          AND (CONTSTARTDATE IS NULL OR CONTSTARTDATE <= :MOMENT) AND (CONTFINISHDATE IS NULL OR CONTFINISHDATE >= :DAY)
        ORDER BY CONTSTARTDATE DESC)")
        .open(session().CompanyId, ActId, StockId, date, date.date());
}

void FiyatBul(const QDateTime& TransDate, DataSet& tmpDetail, int ActId, int StockId, int GradeId, int& StockPriceType,
              int Root) {
    if (FieldValueOrDefault(tmpDetail, "isEfaturaLine", false).toBool())
        return;
    if (GetActStockPriceItem(tmpDetail, Root, ActId, StockId, TransDate) ||
        GetActStockDiscountItem(tmpDetail, Root, ActId, StockId, TransDate))
        return;

    PriceSearch search(tmpDetail, ActId, StockId, StockPriceType);
    search.applyGroupRule();
    search.applyAccountRates();
    if (!search.applyContract(TransDate) && !search.applyGroupContract())
        search.applyDefaultPriceType(Root);
    search.applyPriceList(GradeId);
    search.writeLine();
}

void FiyatBulII(DataSet& qryMaster, DataSet& tmpDetail) {
    const int root = FieldValueOrDefault(qryMaster, "TRANSTYPE", 0).toInt();
    const int stock = tmpDetail["STOCKID"].AsInteger();
    const QString currency = tmpDetail["CURRCODE"].AsString();

    Value last;
    if (kind::among(root, {kind::SalesInvoice, kind::SalesDispatch, kind::SalesOrder, kind::StockExit}))
        last = lastPrice(stock, currency, "101, 102, 303");
    const double base = (last.isNull() ? lastPrice(stock, currency, "201, 202, 302") : last).toDouble();
    if (base == 0)
        return;
    const Value margin = db().scalar(R"(
        SELECT TOP 1 RATE FROM SALESSYSTEMPRICE
        WHERE COMPANYID = :COMPANYID AND CURRCODE = :CURRCODE AND :PRICE BETWEEN MINPRICE AND MAXPRICE ORDER BY ITEMNO)",
                                     session().CompanyId, currency, base);
    tmpDetail["CURRPRICE"] = base + base * margin.toDouble() / 100;
}

void StokSozlemesiVarmi(const QDateTime& ATransDate, int AStockid, int Actid) {
    if (!ATransDate.isValid())
        return;
    const Value lastDay = db().scalar(R"(
        SELECT MAX(CONTFINISHDATE) FROM ACTSTOCKCONT WHERE COMPANYID = :COMPANYID AND ACTID = :ACTID AND STOCKID = :STOCKID)",
                                      session().CompanyId, Actid, AStockid);
    if (!lastDay.isNull() && ATransDate.date() > lastDay.toDate())
        MsgUyar(messageText("MsgCariSozlesmeTarihiBitmistir"));
}

} // namespace kavrel
