#include "stock/status/status_analyses.h"

#include "core/data/conditions.h"
#include "core/data/transactions.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/data/formats.h"
#include "platform/pivot/pivot_grid.h"
#include "platform/ui/screen.h"
#include "stock/status/stock_figures.h"

#include <QChartView>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QValueAxis>

namespace kavrel {
namespace {

constexpr int SharedLayout = -778; ///< the owner of the layout that all users share

/// Quantity-weighted, over the first `rows` prices; 0 when there is nothing to weigh.
double movingAverage(const DataSet& prices, int rows) {
    double amount = 0, quantity = 0;
    for (int row = 0; row < std::min(rows, prices.rowCount()); ++row) {
        const double entered = prices.valueAt(row, prices["QENTRY"]).toDouble();
        amount += prices.valueAt(row, prices["PRICE"]).toDouble() * entered;
        quantity += entered;
    }
    return amount == 0 || quantity == 0 ? 0 : amount / quantity;
}

} // namespace

struct StatusAnalyses::Parts {
    Form& window;
    TupQuery& qryDesCube;
    TupQuery& qryAlisFiyat;
    TupQuery& qryGirisFiyat;
    PivotGrid& pivot;
    WidgetHost& chart;
    TupTextEdit& edtOrtalama3;
    TupTextEdit& edtOrtalama6;
    TupTextEdit& edtOrtalama9;
    std::set<TupQuery*> everyTime;

    explicit Parts(Form& window)
        : window(window), qryDesCube(window.add<TupQuery>("qryDesCube")
                                         .sql(R"(
              SELECT YEAR(TRANSDATE) TRANSDATEYEAR, MONTH(TRANSDATE) TRANSDATEMONTH, TRANSTYPENAME,
                     SUM(ISNULL(QENTRY, 0) + ISNULL(QEXIT, 0)) QUANTITY, CAST(SUM(TOTAL) AS DECIMAL(18, 2)) TOTAL
                FROM VE_STOCKTRANS
               WHERE STOCKID = :STOCKID AND ISNULL(GRADEID, 0) = 0 AND )" +
                                              CompanyCond() + R"(
               GROUP BY YEAR(TRANSDATE), MONTH(TRANSDATE), TRANSTYPENAME
               ORDER BY 1, 2)")),
          qryAlisFiyat(window.add<TupQuery>("qryAlisFiyat")
                           .sql(R"(
              SELECT DISTINCT TOP 20 H.TRANSDATE, I.NETPRICE PRICE
                FROM INVOICE H JOIN INVOICEITEM I
                  ON I.COMPANYID = H.COMPANYID AND I.CPERIODID = H.CPERIODID AND I.RECEIPTID = H.RECEIPTID
               WHERE H.TRANSTYPE = 201 AND I.STOCKID = :STOCKID AND I.NETPRICE > 0 AND )" +
                                AliasCompanyPeriodCond("H") + " ORDER BY H.TRANSDATE DESC")),
          qryGirisFiyat(window.add<TupQuery>("qryGirisFiyat")
                            .sql(R"(
              SELECT TOP 9 PRICE, SUM(QENTRY) QENTRY, MAX(TRANSDATE) TRANSDATE
                FROM STOCKTRANS
               WHERE STOCKID = :STOCKID AND PRICE > 0 AND QENTRY > 0 AND )" +
                                 CompanyCond() + R"(
               GROUP BY PRICE
               ORDER BY MAX(TRANSDATE) DESC, PRICE)")),
          pivot(window.add<PivotGrid>("pvtAnaliz")), chart(window.add<WidgetHost>("chtAlisFiyat")),
          edtOrtalama3(window.add<TupTextEdit>("edtOrtalama3")), edtOrtalama6(window.add<TupTextEdit>("edtOrtalama6")),
          edtOrtalama9(window.add<TupTextEdit>("edtOrtalama9")) {
        everyTime = {&qryDesCube, &qryAlisFiyat};
        chart.make = [] {
            auto* view = new QChartView(new QChart);
            view->setRenderHint(QPainter::Antialiasing);
            return view;
        };
    }

    QString layoutName() const { return "qryDesCube" + QString::number(window.Tag); }

    void showMovements() {
        if (qryDesCube.IsEmpty()) {
            MsgUyar("Boyutları Oluşturacak Yeterli Kayıt Yok.");
            return;
        }
        pivot.load(qryDesCube, {{"TRANSDATEYEAR", "Yıl", PivotArea::Column, 0},
                                {"TRANSDATEMONTH", "Ay", PivotArea::Column, 1},
                                {"TRANSTYPENAME", "Tip", PivotArea::Row, 0},
                                {"QUANTITY", "Miktar", PivotArea::Data, 0},
                                {"TOTAL", "Tutar", PivotArea::Data, 1}});
        TupQuery saved("SELECT * FROM GLBPIVOTDISP WHERE USERID = :USERID AND TABLENAME = :NAME AND QRYNAME = :NAME",
                       SharedLayout, layoutName());
        std::vector<PivotField> fields = pivot.fields();
        for (PivotField& field : fields) {
            if (!saved.Locate("FIELDNAME", field.FieldName))
                continue;
            field.Visible = saved["VISIBLE"].AsBoolean();
            field.Width = saved["WIDTH"].AsInteger();
            field.Area = static_cast<PivotArea>(std::clamp(saved["AREA"].AsInteger(), 0, 3));
            field.AreaIndex = saved["AREAINDEX"].AsInteger();
            const int interval = saved["GROUPINTERVAL"].AsInteger();
            field.GroupInterval = interval >= 1 && interval <= 16 ? interval : 0;
        }
        pivot.setFields(fields);
    }

    void showPrices() {
        qryGirisFiyat.ParamByName("STOCKID") = qryAlisFiyat.ParamByName("STOCKID");
        qryGirisFiyat.Requery();
        const auto shown = [](TupTextEdit& box, double average) {
            box.setEditValue(formatNumber(average, priceFormat));
        };
        shown(edtOrtalama3, movingAverage(qryGirisFiyat, 3));
        shown(edtOrtalama6, movingAverage(qryGirisFiyat, 6));
        shown(edtOrtalama9, movingAverage(qryGirisFiyat, 9));
        auto* view = dynamic_cast<QChartView*>(chart.existingWidget());
        if (!view)
            return;
        auto* prices = new QLineSeries;
        prices->setName("Alış Fiyatı");
        for (int row = qryAlisFiyat.rowCount() - 1; row >= 0; --row)
            prices->append(
                double(qryAlisFiyat.valueAt(row, qryAlisFiyat["TRANSDATE"]).toDateTime().toMSecsSinceEpoch()),
                qryAlisFiyat.valueAt(row, qryAlisFiyat["PRICE"]).toDouble());
        auto* drawn = new QChart;
        drawn->addSeries(prices);
        auto* dates = new QDateTimeAxis;
        dates->setFormat("dd.MM.yyyy");
        drawn->addAxis(dates, Qt::AlignBottom);
        prices->attachAxis(dates);
        auto* values = new QValueAxis;
        drawn->addAxis(values, Qt::AlignLeft);
        prices->attachAxis(values);
        const std::unique_ptr<QChart> former(view->chart());
        view->setChart(drawn);
    }
};

StatusAnalyses::StatusAnalyses(Form& window, const AddTab& addTab) : parts(std::make_unique<Parts>(window)) {
    Parts& p = *parts;
    addTab("Analizler", {&p.qryDesCube}, Item(p.pivot));
    p.chart.Weight = 4;
    const auto box = [](TupTextEdit& edit, const char* caption) { return Edit{edit, caption}.readOnly().width(14); };
    addTab(
        "Alış Fiyat Analiz", {&p.qryAlisFiyat},
        Columns{Item(p.chart),
                Rows{box(p.edtOrtalama3, "Kayan Ortalama(3)"), box(p.edtOrtalama6, "Kayan Ortalama(6)"),
                     box(p.edtOrtalama9, "Kayan Ortalama (9)"), Label{"Miktar Ağırlıklı Hesaplanmaktadır"}, Stretch{}}
                    .weight(1)});
}

StatusAnalyses::~StatusAnalyses() = default;

const std::set<TupQuery*>& StatusAnalyses::readOnEachShowing() const { return parts->everyTime; }

void StatusAnalyses::afterReading(TupQuery& query) {
    if (&query == &parts->qryDesCube)
        parts->showMovements();
    else if (&query == &parts->qryAlisFiyat)
        parts->showPrices();
}

void StatusAnalyses::saveLayout() {
    Parts& p = *parts;
    std::vector<Values> rows;
    for (const PivotField& field : p.pivot.fields())
        rows.push_back({SharedLayout, p.layoutName(), p.layoutName(), "", field.FieldName, field.Visible,
                        static_cast<int>(field.Area), field.AreaIndex, field.GroupInterval, field.Width});
    if (rows.empty())
        return;
    inTransaction([&] {
        db().execute("DELETE FROM GLBPIVOTDISP WHERE USERID = :USERID AND TABLENAME = :NAME AND QRYNAME = :NAME",
                     SharedLayout, p.layoutName());
        db().insertRows("GLBPIVOTDISP",
                        {"USERID", "TABLENAME", "QRYNAME", "PIVOTNAME", "FIELDNAME", "VISIBLE", "AREA", "AREAINDEX",
                         "GROUPINTERVAL", "WIDTH"},
                        rows);
    });
}

} // namespace kavrel
