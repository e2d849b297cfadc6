// What the payment plans of current accounts still have to collect and to pay, day by day.

#include "core/data/keys.h"
#include "core/data/standard_columns.h"
#include "core/messages/translation.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "forms/base/data_form.h"
#include "platform/data/memory_data.h"
#include "platform/ui/look/theme.h"
#include "platform/ui/screen.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QValueAxis>

namespace kavrel {
namespace {

/// A plan row is open until it is flagged settled and fully paid.
constexpr auto OpenRow = "(ISNULL(P.STATUS, 0) = 0 OR ISNULL(P.TOTAL, 0) <> ISNULL(P.PAYMENTTOTAL, 0))";
constexpr auto AccountPlaceholder = "AND 1 = 1";

QString summaryStatement(bool ofOneAccount) {
    return QString(R"(
        SELECT P.ACTID, A.ACTNAME, P.TRANSDATE,
               SUM(CASE WHEN P.DCTYPE = 'A' THEN ISNULL(P.TOTAL, 0) - ISNULL(P.PAYMENTTOTAL, 0) ELSE 0 END) AS TAHSILAT,
               SUM(CASE WHEN P.DCTYPE = 'B' THEN ISNULL(P.TOTAL, 0) - ISNULL(P.PAYMENTTOTAL, 0) ELSE 0 END) AS ODEMELER
        FROM DCPLAN P LEFT JOIN ACT A ON A.COMPANYID = P.COMPANYID AND A.ACTID = P.ACTID
        WHERE P.COMPANYID = :COMPANYID AND P.CPERIODID = :CPERIODID AND %1 %2
        GROUP BY P.ACTID, A.ACTNAME, P.TRANSDATE
        ORDER BY P.TRANSDATE, A.ACTNAME)")
        .arg(OpenRow, ofOneAccount ? "AND P.ACTID = :ACTID" : "");
}

QString detailStatement(const char* side) {
    return QString(R"(
        SELECT P.*, ISNULL(P.TOTAL, 0) - ISNULL(P.PAYMENTTOTAL, 0) AS BAKIYE FROM VE_DCPLAN P
        WHERE P.COMPANYID = :COMPANYID AND P.CPERIODID = :CPERIODID AND P.TRANSDATE = :TRANSDATE
          AND P.DCTYPE = '%1' AND %2 %3
        ORDER BY P.ACTNAME, P.DCPLANID, P.ITEMNO)")
        .arg(side, OpenRow, AccountPlaceholder);
}

class TfrmOdemeTahsilatListesi final : public TfrmupDBForm {
    TupMemoryData& tmpKriter =
        add<TupMemoryData>("tmpKriter")
            .with({{"ACTID", ftInteger}, {"ACTNO", ftWideString, 30}, {"ACTNAME", ftWideString, 100}});
    TupQuery& qryMaster = add<TupQuery>("qryMaster");
    DataSet* masterRecord() const override { return &qryMaster; }
    TupQuery& qryTahsilat = add<TupQuery>("qryTahsilat");
    TupQuery& qryOdeme = add<TupQuery>("qryOdeme");
    TupFlatButton& btnGrafik = add<TupFlatButton>("btnGrafik");
    WidgetHost& dbGrafik = add<WidgetHost>("dbGrafik");
    const QString tahsilatText = detailStatement("A"), odemeText = detailStatement("B");
    bool showingChart = false;

    void define() override {
        Caption = "Ödeme && Tahsilat Tablosu";
        WindowSize = {1240, 700};
        qryMaster.sql(summaryStatement(false));
        qryTahsilat.sql(tahsilatText);
        qryOdeme.sql(odemeText);
        const auto amount = [](const char* field, const char* caption) {
            return Column{field, caption, Footer::Sum}.format("###,###.00").width(14);
        };
        const auto plans = [&](TupQuery& rows, const char* name, const char* totalCaption, const char* paidCaption) {
            return Grid{rows,
                        {Column{"DCPLANID", "Plan Ref."}.readOnly().width(8), Column{"TRANSDATE", "Tarih"}.width(10),
                         Column{"ACTNO", "Müşteri No"}.width(11).lookup(), Column{"ACTNAME", "Müşteri Adı"}.width(24),
                         Column{"DESCRIPTION", "Açıklama"}.width(20), amount("TOTAL", totalCaption),
                         amount("PAYMENTTOTAL", paidCaption), amount("BAKIYE", "Bakiye").readOnly(),
                         Column{"CURRCODE", "Döviz"}.width(6), Column{"STATUS", "Kapalı"}.kind(EditKind::Check),
                         Column{"ROOT", "Kaynak"}.readOnly().width(7), Column{"ROOTID", "Kaynak Ref."}.readOnly()}}
                .named(name)
                .fitColumns();
        };
        layout({
            Toolbar{Button{"btnSorgula", "Sorgula", [this] { btnSorgulaClick(); }}.icon("search").shortcut("F5"),
                    Button{btnGrafik, " Grafiksel Görünüm", [this] { btnGrafikClick(); }}.icon("chart"), Stretch{},
                    closeButton(Button{"btnKapat", "Kapat", [this] { Close(); }}.icon("close"))},
            Inline{Lookup{"ACTNO", "Cari No"}.width(14), Lookup{"ACTNAME", "Cari Adı"}.width(30), Stretch{}}.on(
                tmpKriter),
            SplitRows{
                Grid{qryMaster,
                     {Column{"TRANSDATE", "Tarih"}.width(11), Column{"ACTNAME", "Cari Adı"}.width(34),
                      amount("TAHSILAT", "Tahsilat Tutarı"), amount("ODEMELER", "Ödeme Tutarı")}}
                    .readOnly()
                    .named("grdOzet")
                    .onDrawCell([](GridCell& cell) {
                        if (cell["TRANSDATE"].toDate() == ServerDate()) {
                            cell.color = QColor(0xc6, 0x28, 0x28);
                            cell.bold = true;
                        }
                    }),
                Columns{Group{"Tarihli Tahsilat Detayları",
                              plans(qryTahsilat, "grdTahsilat", "Tahsilat Tutar", "Tahsil Edilen").readOnly()}
                            .named("grpTahsilat"),
                        Group{"Tarihli Ödeme Detayları", plans(qryOdeme, "grdOdeme", "Ödeme Tutarı", "Ödenen Tutar")}
                            .named("grpOdeme")}}
                .named("pnlStandart"),
            dbGrafik,
        });
        dbGrafik.Visible = false;
        dbGrafik.make = [this] { return chartView(); };
        qryMaster.AfterScroll += [this] { readDetails(); };
        qryOdeme.BeforePost += [this] { stampPayment(); };
        qryOdeme.AfterInsert += [this] {
            qryOdeme["TRANSDATE"] = qryMaster["TRANSDATE"].value();
            qryOdeme["ITEMNO"] = 1;
        };
    }

    void FormShow() override {
        TfrmupDBForm::FormShow();
        // The payments are typed here; the summary and the collections only read.
        TablesAutoEdit(true);
        tmpKriter.CloseOpen();
        tmpKriter.Append();
        btnSorgulaClick();
        // The day's rows come first to the eye.
        const int today = qryMaster.findRow("TRANSDATE", {ServerDate().startOfDay()});
        if (today >= 0)
            qryMaster.moveTo(today);
    }

    void btnSorgulaClick() {
        commit();
        const int account = tmpKriter["ACTID"].AsInteger();
        qryMaster.Close();
        qryMaster.sql(summaryStatement(account > 0));
        if (account > 0)
            qryMaster.open(session().CompanyId, session().CPeriodId, account);
        else
            qryMaster.open(session().CompanyId, session().CPeriodId);
        // Both details start again from their own text, so that a former account's condition does not stay.
        const QString accountCond = QString("AND P.ACTID = %1").arg(account);
        qryTahsilat.sql(account > 0 ? QString(tahsilatText).replace(AccountPlaceholder, accountCond) : tahsilatText);
        qryOdeme.sql(account > 0 ? QString(odemeText).replace(AccountPlaceholder, accountCond) : odemeText);
        readDetails();
        if (auto* view = dynamic_cast<QChartView*>(dbGrafik.existingWidget())) {
            const std::unique_ptr<QChart> former(view->chart());
            view->setChart(chart());
        }
    }

    void readDetails() {
        const Value day = qryMaster.IsEmpty() ? Value() : qryMaster["TRANSDATE"].value();
        for (TupQuery* details : {&qryTahsilat, &qryOdeme}) {
            details->Close();
            details->open(session().CompanyId, session().CPeriodId, day);
        }
        const QString date = day.isNull() ? QString() : day.toDate().toString("dd.MM.yyyy");
        get<Control>("grpTahsilat").Caption =
            " [" + date + "] " + TranslateText("Tarihli Tahsilat Detayları", ClassName(), Tag, -1, "grpTahsilat");
        get<Control>("grpOdeme").Caption =
            " [" + date + "] " + TranslateText("Tarihli Ödeme Detayları", ClassName(), Tag, -1, "grpOdeme");
    }

    /// A payment typed here is the company's to make, and a new one takes the next free plan number.
    void stampPayment() {
        qryOdeme["DCTYPE"] = "B";
        qryOdeme["COMPANYID"] = session().CompanyId;
        qryOdeme["CPERIODID"] = session().CPeriodId;
        if (qryOdeme["DCPLANID"].AsInteger() == 0)
            qryOdeme["DCPLANID"] = GetMaxId("DCPLAN", "DCPLANID");
        DNTableBeforePostEvent(qryOdeme);
    }

    void btnGrafikClick() {
        showingChart = !showingChart;
        dbGrafik.Visible = showingChart;
        get<Control>("pnlStandart").Visible = !showingChart;
        btnGrafik.Caption = TranslateText(showingChart ? "Standart Görünüm" : " Grafiksel Görünüm", ClassName(), Tag,
                                          -1, showingChart ? "btnGrafik2" : "btnGrafik1");
    }

    QWidget* chartView() {
        auto* view = new QChartView(chart());
        view->setRenderHint(QPainter::Antialiasing);
        view->setBackgroundBrush(theme::surface);
        return view;
    }

    /// The day's payments and collections side by side, over all accounts of the summary.
    QChart* chart() {
        std::map<QDate, std::pair<double, double>> days;
        for (DataRow row : qryMaster.rows()) {
            auto& [payments, collections] = days[row["TRANSDATE"].AsDate()];
            payments += row["ODEMELER"].AsFloat();
            collections += row["TAHSILAT"].AsFloat();
        }
        auto* payments = new QBarSet(TranslateText("Ödemeler", ClassName(), Tag, -1, "Seri1"));
        auto* collections = new QBarSet(TranslateText("Tahsilatlar", ClassName(), Tag, -1, "Seri2"));
        auto* across = new QBarCategoryAxis;
        double lowest = 0, highest = 0;
        for (const auto& [day, sums] : days) {
            across->append(day.toString("dd.MM.yyyy"));
            payments->append(sums.first);
            collections->append(sums.second);
            lowest = std::min({lowest, sums.first, sums.second});
            highest = std::max({highest, sums.first, sums.second});
        }
        auto* series = new QBarSeries;
        series->append(payments);
        series->append(collections);
        auto* chart = new QChart;
        chart->setTitle(TranslateText("ÖDEME & TAHSİLAT GRAFİKSEL İNCELEME", ClassName(), Tag, -1, "dbGrafik"));
        chart->addSeries(series);
        chart->setLocale(QLocale::Turkish);
        chart->setLocalizeNumbers(true);
        chart->legend()->setAlignment(Qt::AlignBottom);
        auto* amounts = new QValueAxis;
        amounts->setLabelFormat("%.0f");
        chart->addAxis(across, Qt::AlignBottom);
        chart->addAxis(amounts, Qt::AlignLeft);
        series->attachAxis(across);
        series->attachAxis(amounts);
        // Without a figure the axis would have no range at all.
        amounts->setRange(lowest, highest > lowest ? highest : lowest + 1);
        amounts->applyNiceNumbers();
        return chart;
    }
};

const RegisterForm<TfrmOdemeTahsilatListesi> paymentTracking{"TfrmOdemeTahsilatListesi"};

} // namespace
} // namespace kavrel
