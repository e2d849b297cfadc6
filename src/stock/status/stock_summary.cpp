#include "stock/status/stock_summary.h"

#include "core/data/conditions.h"
#include "core/documents/document_kinds.h"
#include "core/session/session.h"
#include "forms/base/record_names.h"
#include "platform/ui/look/theme.h"
#include "stock/prices/price_types.h"
#include "stock/status/stock_figures.h"

namespace kavrel {
namespace {

QString movementLine(const QString& caption, const QString& side, const QString& types) {
    return QString("N'%1', SUM(%2), SUM(TOTAL) FROM STOCKTRANS WHERE STOCKID = :STOCKID AND %2 > 0 AND %3 AND %4")
        .arg(caption, side, CompanyPeriodCond(), types);
}

QString orderLine(const QString& caption, int orderKind) {
    return QString(
               R"(N'%1', SUM(I.QUANTITY - ISNULL(I.DQUANTITY, 0)), SUM((I.QUANTITY - ISNULL(I.DQUANTITY, 0)) * I.PRICE)
        FROM ORDERS O JOIN ORDERSITEM I ON I.COMPANYID = O.COMPANYID AND I.CPERIODID = O.CPERIODID AND I.RECEIPTID = O.RECEIPTID
        WHERE I.STOCKID = :STOCKID AND I.STATUS = 2 AND O.TRANSTYPE = %2 AND %3)")
        .arg(caption, QString::number(orderKind), AliasCompanyPeriodCond("I"));
}

QString summarySql() {
    const auto is = [](int type) { return QString("TRANSTYPE = %1").arg(type); };
    const QString otherThan = "ISNULL(TRANSTYPE, 0) NOT IN (%1, %2, %3)";
    const QStringList lines{
        movementLine("Devir", "QENTRY", is(OpeningMovement)),
        movementLine("Satın Alma", "QENTRY", is(PurchaseMovement)),
        movementLine("Satış İade", "QENTRY", is(SalesReturnMovement)),
        movementLine("Diğer Girişler", "QENTRY",
                     otherThan.arg(OpeningMovement).arg(PurchaseMovement).arg(SalesReturnMovement)),
        movementLine("Girişler Toplam", "QENTRY", "1 = 1"),
        orderLine("Alış Siparişi", kind::PurchaseOrder),
        movementLine("Satış", "QEXIT", is(SalesMovement)),
        movementLine("Alış İade", "QEXIT", is(PurchaseReturnMovement)),
        movementLine("Diğer Çıkışlar", "QEXIT",
                     QString("ISNULL(TRANSTYPE, 0) NOT IN (%1, %2)").arg(SalesMovement).arg(PurchaseReturnMovement)),
        movementLine("Çıkışlar Toplam", "QEXIT", "1 = 1"),
        orderLine("Satış Siparişi", kind::SalesOrder),
        "N'Rezerve', ISNULL(QENTRY, 0) - ISNULL(QEXIT, 0), 0 FROM STOCKRESERVE WHERE STOCKID = :STOCKID AND STATUS = 2 AND " +
            CompanyCond(),
    };
    QStringList selects;
    for (const QString& line : lines)
        selects << QString("SELECT %1, ").arg(selects.size()) + line;
    return "SELECT * FROM (" + selects.join(" UNION ALL ") + ") S (SIRA, ACIKLAMA, MIKTAR, TUTAR) ORDER BY SIRA";
}

QString pricesSql() {
    return "SELECT B.STOCKPRICETYPENAME, A.PRICE, A.CURRCODE FROM STOCKPRICE A JOIN (" + priceTypesSql(false) +
           ") B ON B.STOCKPRICETYPEID = A.STOCKPRICETYPEID WHERE A.STOCKID = :STOCKID AND B.BARRED = 0 AND " +
           AliasCompanyCond("A") + " ORDER BY A.STOCKPRICETYPEID";
}

void markTotals(GridCell& cell) {
    if (!cell["ACIKLAMA"].toString().endsWith("Toplam"))
        return;
    cell.bold = true;
    cell.color = Qt::white;
    cell.background = theme::danger;
}

} // namespace

StockSummary::StockSummary(Form& form)
    : form(form), qryOzet(query("qryOzet", summarySql())), qryDepo(query("qryOzetDepo", depotBalancesSql())),
      qryHareket(query("qryOzetHareket", movementsSql())), qryFiyatlar(query("qryOzetFiyat", pricesSql())),
      qryBarkodlar(
          query("qryOzetBarkod", "SELECT BARCODE, UNITNAME FROM VE_STOCKBARCODES WHERE STOCKID = :STOCKID AND " +
                                     CompanyCond() + " ORDER BY ITEMNO")) {}

TupQuery& StockSummary::query(const QString& name, const QString& sql) {
    TupQuery& made = form.add<TupQuery>(name).sql(sql);
    made.Tag = ManagedByScreen;
    return made;
}

ContainerItem StockSummary::layout() {
    const auto quiet = [](Grid grid, const QString& name) -> Item {
        return grid.readOnly().noTabStop().tag(1).named(name);
    };
    const Grid summary = Grid{qryOzet,
                              {{"ACIKLAMA", "Açıklama"},
                               Column{"MIKTAR", "Miktar"}.format(quantityFormat),
                               Column{"TUTAR", "Tutar"}.format(amountFormat)}}
                             .fitColumns()
                             .onDrawCell(markTotals);
    const Grid prices =
        Grid{qryFiyatlar,
             {Column{"STOCKPRICETYPENAME", "Fiyat Adı"}.width(10),
              Column{"PRICE", "Fiyat"}.format(priceFormat).width(8), Column{"CURRCODE", "Döviz"}.width(6)}}
            .fitColumns()
            .height(4)
            .weight(7);
    const Grid barcodes =
        Grid{qryBarkodlar, {Column{"BARCODE", "Barkod"}.width(13), Column{"UNITNAME", "Birim"}.width(6)}}
            .fitColumns()
            .height(4)
            .weight(5);
    return Group{
        "Stok Durum Bilgileri", Label{""}.bold().wrap().named("lblOzetStok"),
        Pages{Page{"Durum", quiet(summary, "grdOzet")},
              Page{"Depo", quiet(Grid{qryDepo, depotColumns()}, "grdOzetDepo")},
              Page{"Hareketler", quiet(Grid{qryHareket, movementColumns()}, "grdOzetHareket")}}
            .named("pcOzet")
            .with([this](Container& pages) { static_cast<TupPageControl&>(pages).OnChange += [this] { loadPage(); }; }),
        Columns{quiet(prices, "grdOzetFiyat"), quiet(barcodes, "grdOzetBarkod")}}
        .named("pnlOzet");
}

void StockSummary::showStock(const DataSet& list) {
    if (!list.Active())
        return;
    selectedStockId = list["STOCKID"].AsInteger();
    QStringList facts{list["STOCKNAME"].AsString(), list["UNITNAME"].AsString(), list["CURRCODE"].AsString()};
    facts.removeAll("");
    form.get<Control>("lblOzetStok").Caption = facts.join("  ·  ");
    // Another stock is shown first by its summary; the page change loads it.
    if (auto& pages = form.get<TupPageControl>("pcOzet"); pages.ActivePageIndex() != 0)
        pages.setActivePageIndex(0);
    else
        loadPage();
}

void StockSummary::toggle() {
    Control& panel = form.get<Control>("pnlOzet");
    panel.Visible = !panel.Visible;
    loadPage();
}

void StockSummary::loadPage() {
    if (!form.get<Control>("pnlOzet").Visible || !form.Showing())
        return;
    TupQuery* const pages[] = {&qryOzet, &qryDepo, &qryHareket};
    for (TupQuery* shown : {pages[form.get<TupPageControl>("pcOzet").ActivePageIndex()], &qryFiyatlar, &qryBarkodlar})
        shown->open(selectedStockId);
}

} // namespace kavrel
