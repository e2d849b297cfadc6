#include "stock/prices/line_menus.h"

#include "core/data/field_copy.h"
#include "core/data/queries.h"
#include "core/messages/translation.h"
#include "core/screens/screen_roles.h"
#include "core/session/session.h"
#include "platform/data/formats.h"
#include "platform/ui/controls/menu.h"

// A menu lines up whatever follows the tab in its captions.
namespace kavrel {
namespace {

constexpr auto amountFormat = "###,###,##0.00###";

/// The kinds of movement that share a submenu.
constexpr int purchasesAndEntries = 3500;
constexpr int salesAndExits = 3521;

int submenuOf(int transType) {
    switch (transType) {
    case 3502:
    case 3549:
        return purchasesAndEntries;
    case 3523:
    case 3550:
    case 3553:
    case 3554:
        return salesAndExits;
    default:
        return transType;
    }
}

QString translated(const QString& text, const QString& key) { return TranslateText(text, "TfrmStokLib", 0, -1, key); }

/// A lone ampersand would mark a hot key.
QString asCaption(QString name) { return name.replace('&', "&&"); }

/// The SQL for a movement's price in the unit that its line was entered in.
QString unitPrice(const QString& column) {
    return QString(R"(CASE WHEN QTYSELECT = '2' AND QUANTITY2 <> 0 THEN %1 / QUANTITY2
                           WHEN QTYSELECT = '3' AND QUANTITY3 <> 0 THEN %1 / QUANTITY3 ELSE %1 END)")
        .arg(column);
}

class PriceMenu {
public:
    PriceMenu(PopupMenu& menu, int stock, int grade, const std::function<void(const ListPrice&)>& picked)
        : menu(menu), stock(stock), grade(grade), picked(picked) {}

    void addListPrices() {
        TupQuery prices(R"(
            SELECT T.STOCKPRICETYPEID, T.STOCKPRICETYPENAME, P.PRICE, ISNULL(NULLIF(P.CURRCODE, ''), T.CURRCODE) AS CURRCODE
            FROM STOCKPRICE P JOIN STOCKPRICETYPE T ON T.COMPANYID = P.COMPANYID AND T.STOCKPRICETYPEID = P.STOCKPRICETYPEID
            WHERE P.COMPANYID = :COMPANYID AND P.STOCKID = :STOCKID
              AND NOT EXISTS (SELECT 1 FROM STOCKPRICETYPEACCESS A WHERE A.COMPANYID = P.COMPANYID
                                AND A.STOCKPRICETYPEID = P.STOCKPRICETYPEID AND A.USERID = :USERID)
            ORDER BY P.STOCKPRICETYPEID, P.GRADEID)",
                        session().CompanyId, stock, session().UserId);
        for (DataSet& row : prices)
            addEntry(menu, asCaption(row["STOCKPRICETYPENAME"].AsString()),
                     {row["PRICE"].AsFloat(), row["CURRCODE"].AsString()})
                .tag(row["STOCKPRICETYPEID"].AsInteger());
    }

    /// Of this period's movements that meet the condition.
    void addFirstAndLast(const QString& condition) {
        const QString select = "SELECT TOP 1 dbo.GETTYPEVALUE(TRANSTYPE) AS KIND, TRANSDATE, " + unitPrice("PRICE") +
                               " AS PRICE FROM STOCKTRANS WHERE " + pricedMovements() +
                               " AND CPERIODID = :CPERIODID AND " + condition;
        const TupQuery first(select + " ORDER BY TRANSDATE, ITEMNO", session().CompanyId, stock, session().CPeriodId);
        if (first.IsEmpty())
            return;
        const TupQuery last(select + " ORDER BY TRANSDATE DESC, ITEMNO DESC", session().CompanyId, stock,
                            session().CPeriodId);
        menu.separator();
        addMovementPrice(menu, translated("İlk", "YeniItem"), first, "PRICE");
        if (last.snapshot() != first.snapshot())
            addMovementPrice(menu, translated("Son", "YeniItem0"), last, "PRICE");
    }

    void addRangesByKind() {
        TupQuery ranges(R"(
            SELECT TRANSTYPE, dbo.GETTYPEVALUE(TRANSTYPE) AS KIND, MIN(PRICE) AS LOWEST, MAX(PRICE) AS HIGHEST,
                   AVG(PRICE) AS AVERAGE
            FROM STOCKTRANS WHERE )" +
                            pricedMovements() + " GROUP BY TRANSTYPE ORDER BY TRANSTYPE",
                        session().CompanyId, stock);
        if (!ranges.IsEmpty())
            menu.separator();
        for (DataSet& range : ranges) {
            MenuItem& submenu = submenuFor(range);
            submenu.separator();
            addMovementPrice(submenu, translated("En Düşük", "YeniItem3"), range, "LOWEST");
            addMovementPrice(submenu, translated("En Yüksek", "YeniItem4"), range, "HIGHEST");
            addMovementPrice(submenu, translated("Ortalama", "YeniItem5"), range, "AVERAGE");
        }
    }

    void addLastWithAccount(int root, int account) {
        const bool isEntry = SqlLookupField("ISLEMLER", "GIRISMI", "KAYNAK", {root}).toBool();
        const TupQuery last(QString(R"(
            SELECT TOP 1 %1 AS PRICE, CURRCODE FROM STOCKTRANS
            WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID AND STOCKID = :STOCKID AND ACTID = :ACTID
              AND PRICE > 0 AND %2 > 0
            ORDER BY TRANSDATE DESC, INSERTDATE DESC)")
                                .arg(unitPrice("CURRPRICE"), isEntry ? "QENTRY" : "QEXIT"),
                            session().CompanyId, session().CPeriodId, stock, account);
        if (last.IsEmpty())
            return;
        menu.separator();
        const QString label = isEntry ? translated("Bu Cariden Son Alış Fiyatı", "YeniItem6")
                                      : translated("Bu Cariye Son Satış Fiyatı", "YeniItem7");
        addEntry(menu, label + ' ', {last["PRICE"].AsFloat(), last["CURRCODE"].AsString()});
    }

private:
    QString pricedMovements() const {
        return "COMPANYID = :COMPANYID AND STOCKID = :STOCKID AND PRICE > 0" +
               (grade > 0 ? " AND GRADEID = " + QString::number(grade) : QString());
    }

    MenuItem& submenuFor(const DataSet& range) {
        const int key = submenuOf(range["TRANSTYPE"].AsInteger());
        const QString name = "mi" + QString::number(key);
        if (MenuItem* existing = menu.find(name))
            return *existing;
        return menu.item(name, key == purchasesAndEntries ? translated("Satınalma && Giriş", "YeniItem1")
                               : key == salesAndExits     ? translated("Satış && Çıkış", "YeniItem2")
                                                          : asCaption(range["KIND"].AsString()));
    }

    void addMovementPrice(MenuItem& parent, const QString& word, const DataSet& row, const QString& column) {
        addEntry(parent, word + ' ' + asCaption(row["KIND"].AsString()),
                 {row[column].AsFloat(), session().SystemDoviz});
    }

    MenuItem& addEntry(MenuItem& parent, const QString& label, const ListPrice& price) {
        MenuItem& entry = parent.item("miFiyatMenu_" + QString::number(parent.Items().size() + 1),
                                      label + "\t= " + formatNumber(price.PRICE, amountFormat) + ' ' + price.CURRCODE);
        entry.Hint = formatNumber(price.PRICE) + '>' + price.CURRCODE;
        if (picked)
            entry.OnClick += [picked = picked, price] { picked(price); };
        return entry;
    }

    PopupMenu& menu;
    const int stock, grade;
    const std::function<void(const ListPrice&)>& picked;
};

void pmDepotItemClick(const PopupMenu& menu, int depot, double balance) {
    const Component* form = menu.Owner();
    if (!form || !TableIsEditMode(masterRecordOf(menu)))
        return;
    auto& line = form->get<DataSet>("tmpDetail");
    line.Edit();
    line[line.has("DEPOTID") ? "DEPOTID" : "DEPOTIDEXIT"] = depot;
    line["QUANTITY"] = balance;
    line.CheckBrowseMode();
}

} // namespace

void StockFiyatPopupDoldur(int Root, int ActId, int StockId, int GradeId, PopupMenu& FiyatMenu,
                           const std::function<void(const ListPrice&)>& picked) {
    FiyatMenu.Clear();
    PriceMenu prices(FiyatMenu, StockId, GradeId, picked);
    prices.addListPrices();
    // The movements would give away the prices that the user is barred from.
    if (TableHasRecord("STOCKPRICETYPEACCESS", "COMPANYID = :COMPANYID AND USERID = :USERID",
                       {session().CompanyId, session().UserId}))
        return;
    prices.addFirstAndLast("QENTRY > 0 AND ROOT IN (201, 202)");
    prices.addFirstAndLast("QEXIT > 0 AND ROOT IN (101, 102)");
    prices.addRangesByKind();
    if (ActId > 0)
        prices.addLastWithAccount(Root, ActId);
}

void StockDepoBakiyePopupDoldur(int Root, int RootId, int StockId, const QDateTime& Tarih, PopupMenu& BakiyeMenu) {
    BakiyeMenu.Clear();
    TupQuery balances(R"(
        SELECT ISNULL(T.DEPOTID, 0) AS DEPOTID, ISNULL(D.DEPOTNAME, '<Boş>') AS DEPOTNAME,
               SUM(CASE WHEN T.ROOT = :ROOT AND T.ROOTID = :ROOTID THEN 0
                        ELSE CAST(ISNULL(T.QENTRY, 0) - ISNULL(T.QEXIT, 0) AS DECIMAL(28, 8)) END) AS BAKIYE
        FROM STOCKTRANS T LEFT JOIN DEPOT D ON D.COMPANYID = T.COMPANYID AND D.DEPOTID = T.DEPOTID
        WHERE T.COMPANYID = :COMPANYID AND T.STOCKID = :STOCKID AND T.TRANSDATE < :NEXTDAY
        GROUP BY ISNULL(T.DEPOTID, 0), D.DEPOTNAME ORDER BY 2)",
                      Root, RootId, session().CompanyId, StockId, Tarih.date().addDays(1));
    for (DataSet& row : balances) {
        const int depot = row["DEPOTID"].AsInteger();
        const double balance = row["BAKIYE"].AsFloat();
        const QString name = row["DEPOTNAME"].AsString();
        MenuItem& entry = BakiyeMenu.item(
            "miBakiyeMenu_" + QString::number(depot), asCaption(name) + "\t: " + formatNumber(balance, amountFormat),
            [&BakiyeMenu, depot, balance] { pmDepotItemClick(BakiyeMenu, depot, balance); });
        entry.tag(StockId).Hint = name;
    }
}

} // namespace kavrel
