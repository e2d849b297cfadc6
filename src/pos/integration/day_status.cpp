// What the reading screen shows of the staged sales without changing them: each register day's state with its
// Z reports, and the analyses by register, cashier, hour, product, group and department.
#include "pos/integration/day_status.h"

#include "core/data/conditions.h"
#include "core/messages/status.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "forms/printing/named_reports.h"
#include "platform/data/database.h"
#include "platform/data/formats.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/os/code_pages.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/ui/controls/displays.h"
#include "platform/ui/controls/pages.h"
#include "platform/ui/screen.h"
#include "platform/ui/timer.h"
#include "pos/enpos/enpos_exchange.h"
#include "pos/files/register_files.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QFile>
#include <QValueAxis>

namespace kavrel::pos {
namespace {

/// The hours of the day as the hourly grid orders them: from the shop's opening to the small hours.
QStringList hourColumns() {
    QStringList hours;
    for (int hour = 7; hour <= 24; ++hour)
        hours << QString::number(hour);
    for (int hour = 1; hour <= 6; ++hour)
        hours << QString::number(hour);
    return hours;
}

/// The register and cashier measures, grouped by `key`, over the receipts M of the company between the dates. A
/// receipt that the register cancelled whole took nothing.
QString measuresBy(const QString& key, const QString& registers) {
    return "SELECT M." + key + R"(,
               SUM(CASE WHEN M.FISTIPI NOT IN ('GPS', 'IPTAL') THEN ISNULL(M.NAKITALINAN, 0) ELSE 0 END) AS NAKIT,
               SUM(CASE WHEN M.FISTIPI NOT IN ('GPS', 'IPTAL') THEN ISNULL(M.KARTCEKILEN, 0) ELSE 0 END) AS KREDI,
               SUM(CASE WHEN M.FISTIPI NOT IN ('GPS', 'IPTAL') THEN ISNULL(M.NAKITALINAN, 0) + ISNULL(M.KARTCEKILEN, 0) ELSE 0 END)
                   AS TOPLAM,
               SUM(CASE WHEN M.FISTIPI = 'GPS' THEN ISNULL(M.NAKITALINAN, 0) ELSE 0 END) AS IADE,
               SUM(ISNULL(M.IPTAL, 0)) AS IPTAL,
               SUM(CASE WHEN M.FISTIPI IN ('FAT', 'EFA', 'EAR') THEN 1 ELSE 0 END) AS FATSAY,
               SUM(CASE WHEN M.FISTIPI = 'FIS' THEN 1 ELSE 0 END) AS FISSAY,
               SUM(CASE WHEN M.FISTIPI = 'GPS' THEN 1 ELSE 0 END) AS IADESAY
           FROM YAZARKASASATIS M
           WHERE M.COMPANYID = :CI AND M.TARIH BETWEEN :START AND :END )" +
           registers + " GROUP BY M." + key + " ORDER BY M." + key;
}

/// The receipt lines L of receipts M with their stock S and department D, and the amount after both discounts.
QString productLines(const QString& registers, bool returns) {
    return R"(
        FROM YAZARKASASATIS M
        JOIN VE_YAZARKASASATISITEM L ON L.COMPANYID = M.COMPANYID AND L.YAZARKASASATISID = M.YAZARKASASATISID
        JOIN STOCK S ON S.COMPANYID = L.COMPANYID AND S.STOCKID = L.STOCKID
        LEFT JOIN STOCKDEPARTMAN D ON D.COMPANYID = S.COMPANYID AND D.POSDEPARTMAN = S.POSDEPARTMAN
        CROSS APPLY (SELECT CASE WHEN L.TUTAR < 0 AND L.MIKTAR > 0 THEN -L.MIKTAR ELSE L.MIKTAR END AS QUANTITY,
                            L.TUTAR * ISNULL(L.ISK1, 0) / 100 AS D1) Q
        CROSS APPLY (SELECT L.TUTAR - Q.D1 - (L.TUTAR - Q.D1) * ISNULL(L.ISK2, 0) / 100 AS AMOUNT) A
        CROSS APPLY (SELECT CASE WHEN ISNULL(L.KDV, 0) = 0 THEN A.AMOUNT ELSE A.AMOUNT / (1 + L.KDV / 100) END
                                AS NET) N
        WHERE M.COMPANYID = :CI AND M.TARIH BETWEEN :START AND :END AND M.FISTIPI )" +
           QString(returns ? "= 'GPS' " : "NOT IN ('GPS', 'IPTAL') ") + registers;
}

const QString productMeasures = R"(SUM(Q.QUANTITY) AS MIKTAR, SUM(A.AMOUNT) AS TUTAR, SUM(N.NET) AS TUTARKDVSIZ,
        SUM(Q.QUANTITY * ISNULL(S.LASTPURCPRICE, 0)) AS MALIYET,
        SUM(N.NET - ISNULL(S.LASTPURCPRICE, 0) * Q.QUANTITY) AS KAR)";

QString products(const QString& registers, bool returns) {
    return "SELECT M.FISTIPI, S.STOCKNAME, MAX(L.BARCODE) AS BARCODE, " + productMeasures +
           ", S.GROUPCODE, S.SPECCODE1, MAX(D.DESCRIPTION) AS DESCRIPTION " + productLines(registers, returns) +
           " GROUP BY M.FISTIPI, S.STOCKID, S.STOCKNAME, S.GROUPCODE, S.SPECCODE1 ORDER BY S.STOCKNAME";
}

QString byGroup(const QString& registers) {
    return "SELECT ISNULL(NULLIF(S.GROUPCODE, ''), 'TANIMSIZ') AS GROUPCODE, " + productMeasures +
           productLines(registers, false) + " GROUP BY ISNULL(NULLIF(S.GROUPCODE, ''), 'TANIMSIZ') ORDER BY 1";
}

QString byDepartment(const QString& registers) {
    return "SELECT ISNULL(D.DESCRIPTION, '') AS DESCRIPTION, " + productMeasures + productLines(registers, false) +
           " GROUP BY ISNULL(D.DESCRIPTION, '') ORDER BY 1";
}

/// Sums of TOPLAM per register and hour of the receipt, pivoted into one column an hour.
QString hourly() {
    QString columns;
    for (const QString& hour : hourColumns())
        columns += ", SUM(CASE WHEN DATEPART(HOUR, M.FISTARIH) = " + hour +
                   " THEN ISNULL(M.TOPLAM, 0) ELSE 0 END) AS [" + hour + "]";
    return "SELECT M.YAZARKASANO" + columns + R"(
        FROM YAZARKASASATIS M WHERE M.COMPANYID = :CI AND M.TARIH BETWEEN :START AND :END AND M.FISTIPI NOT IN ('GPS', 'IPTAL')
        GROUP BY M.YAZARKASANO ORDER BY M.YAZARKASANO)";
}

const std::vector<FieldDef> statusFields{{"TARIH", ftDateTime, 0, "Tarih"},
                                         {"YAZARKASANO", ftWideString, 5, "Yazarkasa No"},
                                         {"HAREKETDOSYASI", ftBoolean, 0, "Hareket Dosyası"},
                                         {"AKTARIM", ftBoolean, 0, "Aktarım Durumu"},
                                         {"ENTEGRE", ftBoolean, 0, "Entegre Durumu"},
                                         {"ZRP", ftBoolean, 0, "Z Raporu"},
                                         {"ZTARIHI", ftDateTime, 0, "Z Tarihi"},
                                         {"ZRAPORICERIK", ftMemo, 0, "Z Rapor İçerik"}};

Column money(const char* field, const char* caption) { return Column{field, caption, Footer::Sum}.format("#,##0.00"); }

/// A negative profit shows in red.
void redLoss(GridCell& cell) {
    if (cell.column.FieldName() == "KAR" && cell["KAR"].toDouble() < 0)
        cell.color = Qt::red;
}

} // namespace

class DayStatusPages::State {
public:
    State(Form& owner, ReadingScreen& screen)
        : owner(owner), screen(screen), tmpDurum(owner.add<TupMemoryData>("tmpDurum").with(statusFields)),
          tmpAnalizTarih(owner.add<TupMemoryData>("tmpAnalizTarih")
                             .with({{"BASTARIH", ftDateTime, 0, "Tarih"}, {"BITTARIH", ftDateTime, 0, "Tarih"}})),
          qryKasa(owner.add<TupQuery>("qryKasa")), qryKasiyer(owner.add<TupQuery>("qryKasiyer")),
          qrySaat(owner.add<TupQuery>("qrySaat")), qryUrun(owner.add<TupQuery>("qryUrun")),
          qryIade(owner.add<TupQuery>("qryIade")), qryGrup(owner.add<TupQuery>("qryGrup")),
          qryDepartman(owner.add<TupQuery>("qryDepartman")), qrySaatGrafik(owner.add<TupQuery>("qrySaatGrafik")),
          cbOnLine(owner.add<TupCheckBox>("cbOnLine")), edtSaniye(owner.add<TupTextEdit>("edtSaniye")),
          cmbMaliyet(owner.add<TupImageComboBox>("cmbMaliyet")), memZRapor(owner.add<TupMemo>("memZRapor")),
          chart(owner.add<WidgetHost>("chtSaatlik")), tmrOnLine(owner.add<Timer>("tmrOnLine")),
          pmIcmal(owner.add<PopupMenu>("pmIcmal")) {
        for (const char* name :
             {"edtNakit", "edtKredi", "edtToplam", "edtIade", "edtIptal", "edtFatura", "edtFis", "edtIadeSay"})
            totals.push_back(&owner.add<TupTextEdit>(name));
        chart.make = [] {
            auto* view = new QChartView(new QChart);
            view->setRenderHint(QPainter::Antialiasing);
            return view;
        };
        pmIcmal.item("miTasarla", "Tasarla", [this] { daySummary(true); });
        for (TupQuery* query :
             {&qryKasa, &qryKasiyer, &qrySaat, &qryUrun, &qryIade, &qryGrup, &qryDepartman, &qrySaatGrafik})
            query->Tag = 1; // opened by the analyses
    }

    Form& owner;
    ReadingScreen& screen;
    TupMemoryData& tmpDurum;
    TupMemoryData& tmpAnalizTarih;
    TupQuery &qryKasa, &qryKasiyer, &qrySaat, &qryUrun, &qryIade, &qryGrup, &qryDepartman, &qrySaatGrafik;
    TupCheckBox& cbOnLine;
    TupTextEdit& edtSaniye;
    TupImageComboBox& cmbMaliyet;
    TupMemo& memZRapor;
    WidgetHost& chart;
    Timer& tmrOnLine;
    PopupMenu& pmIcmal;
    std::vector<TupTextEdit*> totals;

    QDate analysisStart() { return tmpAnalizTarih["BASTARIH"].AsDate(); }
    QDate analysisEnd() { return tmpAnalizTarih["BITTARIH"].AsDate(); }

    // The state of each register day

    void fillStatus() {
        const QDate from = screen.rangeStart(), to = screen.rangeEnd();
        tmpDurum.EmptyTable();
        const DataSet& registers = screen.registers();
        for (QDate day = to; day.isValid() && day >= from; day = day.addDays(-1))
            for (int row = registers.rowCount() - 1; row >= 0; --row)
                addStatus(day, registers.valueAt(row, registers["YAZARKASANO"]).toString().trimmed(),
                          registers.valueAt(row, registers["YAZARKASATIPI"]).toString().trimmed(),
                          registers.valueAt(row, registers["KASASICILNO"]).toString().trimmed());
        tmpDurum.First();
        showZReport();
    }

    void addStatus(QDate day, const QString& registerNo, const QString& type, const QString& serialNo) {
        tmpDurum.Append();
        // A register that stops the build leaves no half row behind.
        const auto unfinished = qScopeGuard([this] { tmpDurum.Cancel(); });
        tmpDurum["TARIH"] = QDateTime(day, QTime(0, 0));
        tmpDurum["YAZARKASANO"] = registerNo;
        const sql::Result summary = db().select(
            "SELECT ISNULL(O.ENTEGRE, 0) FROM YAZARKASASATISOZET O JOIN YAZARKASA K ON K.COMPANYID = O.COMPANYID AND "
            "K.YAZARKASANO = O.YAZARKASANO AND K.SUBEID = O.SUBEID WHERE O.COMPANYID = :CI AND O.YAZARKASANO = :NO AND "
            "O.TARIH = " +
                DateToSqlConvert(day),
            session().CompanyId, registerNo);
        tmpDurum["AKTARIM"] = !summary.rows.empty();
        tmpDurum["ENTEGRE"] = !summary.rows.empty() && summary.rows[0][0].toBool();
        const Register kasa = readRegister(registerNo);
        const QString file = nativePath(GetPosGenelYol(kasa) + "HR" + day.toString("ddMMyy") + "." + registerNo);
        const bool exists = QFile::exists(file);
        tmpDurum["HAREKETDOSYASI"] = exists;
        tmpDurum["ZRP"] = false;
        if (type == "INTER" && exists)
            for (const QString& line : fromCodePage(readFile(file)).split(u'\n')) {
                const QStringList fields = line.trimmed().split(u',');
                if (line.trimmed().isEmpty() || fields.value(3) != "ZRP")
                    continue;
                const QString text =
                    QString(fields.value(4)).replace(u'/', u'.').trimmed() + " " + fields.value(5).left(8).trimmed();
                const QDateTime moment = QDateTime::fromString(text, "dd.MM.yyyy HH:mm:ss");
                if (!moment.isValid())
                    throw Error("'" + text + "' geçerli bir tarih ve saat değil.");
                tmpDurum["ZTARIHI"] = moment;
                tmpDurum["ZRP"] = true;
            }
        if (type == "ENPOS") {
            enposExchange().Baglan(registerNo);
            QString reports;
            for (const Values& report : enposExchange().zReports(serialNo, day).rows) {
                reports += "\r" + report.back().toString();
                tmpDurum["ZRP"] = true;
            }
            tmpDurum["ZRAPORICERIK"] = reports;
        }
        tmpDurum.Post();
    }

    void showZReport() { memZRapor.setEditValue(tmpDurum.IsEmpty() ? QString() : tmpDurum["ZRAPORICERIK"].AsString()); }

    // The analyses

    void prepare() {
        tmpAnalizTarih.CheckBrowseMode();
        QStringList quoted;
        for (const QString& number : screen.tickedNumbers())
            quoted << SqlQuote(number);
        const QString registers = quoted.isEmpty() ? QString() : "AND M.YAZARKASANO IN (" + quoted.join(", ") + ")";
        QDate from = analysisStart(), to = analysisEnd();
        if (cbOnLine.Checked()) {
            to = from;
            cbOnLine.setChecked(false);
            screen.readOneDay(from);
            cbOnLine.setChecked(true);
        }
        const Values range{session().CompanyId, QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(0, 0))};
        const std::vector<std::pair<TupQuery*, QString>> queries{{&qryKasa, measuresBy("YAZARKASANO", registers)},
                                                                 {&qrySaat, hourly()},
                                                                 {&qryKasiyer, measuresBy("KASIYERKODU", registers)},
                                                                 {&qryUrun, products(registers, false)},
                                                                 {&qryIade, products(registers, true)},
                                                                 {&qryGrup, byGroup(registers)},
                                                                 {&qryDepartman, byDepartment(registers)}};
        const QStringList dots{"", ".", "..", "...", "...", "....", "....."};
        for (auto& [query, text] : queries)
            query->Close();
        for (int index = 0; auto& [query, text] : queries) {
            ProgressShow("İşleminiz Yapılıyor" + dots[index++]);
            query->sql(text).openWith(range);
            ProgressClose();
        }
        addUpRegisters();
        drawHours();
    }

    void addUpRegisters() {
        const QStringList fields{"NAKIT", "KREDI", "TOPLAM", "IADE", "IPTAL", "FATSAY", "FISSAY", "IADESAY"};
        for (int index = 0; index < fields.size(); ++index) {
            const double sum = qryKasa.sum(fields[index]);
            totals[index]->setEditValue(index < 5 ? formatNumber(sum, "#,##0.00") : QString::number(qRound(sum)));
        }
    }

    /// The chart of the register row that is current: its takings per hour over every kind of receipt.
    void drawHours() {
        auto* view = dynamic_cast<QChartView*>(chart.existingWidget());
        if (!view || qrySaat.IsEmpty())
            return;
        qrySaatGrafik
            .sql("SELECT DATEPART(HOUR, FISTARIH) AS SAAT, SUM(ISNULL(TOPLAM, 0)) AS TOPLAM FROM YAZARKASASATIS WHERE "
                 "COMPANYID = :CI AND TARIH BETWEEN :START AND :END AND YAZARKASANO = :NO GROUP BY "
                 "DATEPART(HOUR, FISTARIH) ORDER BY 1")
            .open(session().CompanyId, QDateTime(analysisStart(), QTime(0, 0)), QDateTime(analysisEnd(), QTime(0, 0)),
                  qrySaat["YAZARKASANO"].AsString());
        auto* sums = new QBarSet("Toplam");
        QStringList hours;
        for (int hour = 0; hour < 24; ++hour) {
            const int row = qrySaatGrafik.findRow("SAAT", {hour});
            *sums << (row < 0 ? 0.0 : qrySaatGrafik.valueAt(row, qrySaatGrafik["TOPLAM"]).toDouble());
            hours << QString::number(hour);
        }
        auto* series = new QBarSeries;
        series->append(sums);
        auto* drawn = new QChart;
        drawn->setTitle("SAATLİK SATIŞLAR");
        drawn->addSeries(series);
        auto* axis = new QBarCategoryAxis;
        axis->append(hours);
        drawn->addAxis(axis, Qt::AlignBottom);
        series->attachAxis(axis);
        auto* values = new QValueAxis;
        drawn->addAxis(values, Qt::AlignLeft);
        series->attachAxis(values);
        drawn->legend()->hide();
        const std::unique_ptr<QChart> former(view->chart());
        view->setChart(drawn);
    }

    void onLineChanged() {
        tmrOnLine.stop();
        owner.get<Control>("edtBITTARIH").Enabled = !cbOnLine.Checked();
        if (!cbOnLine.Checked())
            return;
        const int seconds = edtSaniye.Text().trimmed().toInt();
        tmrOnLine.start(seconds > 20 ? seconds * 1000 : 20000);
    }

    void daySummary(bool design) {
        const auto day = [](QDate date) { return Value(QDateTime(date, QTime(0, 0))); };
        namedReports->RunReportByName(
            {.fileName = "YazarKasaIcmal.fr3",
             .id = 0,
             .values = {{"edtBaslangicTarih", day(screen.rangeStart())}, {"edtBitisTarih", day(screen.rangeEnd())}},
             .design = design});
    }
};

DayStatusPages::DayStatusPages(Form& owner, ReadingScreen& screen) : state(std::make_unique<State>(owner, screen)) {}

DayStatusPages::~DayStatusPages() = default;

Page DayStatusPages::statusPage() {
    State& s = *state;
    return Page{"Entegrasyon Durumları",
                Rows{Toolbar{Button{"btnEntDurum", "Entegrasyon Durumları", [&s] { s.fillStatus(); }}.icon("refresh")},
                     Columns{Grid{s.tmpDurum,
                                  {Column{"TARIH"}.width(11), Column{"YAZARKASANO"}.width(10),
                                   Column{"HAREKETDOSYASI"}.width(10), Column{"AKTARIM"}.width(10),
                                   Column{"ENTEGRE"}.width(10), Column{"ZRP"}.width(8), Column{"ZTARIHI"}.width(16)}}
                                 .readOnly()
                                 .named("grdDurum")
                                 .weight(5),
                             Rows{Label{"Z Rapor İçerik"}, Memo{s.memZRapor, ""}.noLabel().readOnly()}.weight(1)}}};
}

Page DayStatusPages::analysisPage() {
    State& s = *state;
    const auto measures = [](const char* key, const char* caption) {
        return std::vector<Column>{Column{key, caption},
                                   money("NAKIT", "Nakit"),
                                   money("KREDI", "Kredi"),
                                   money("TOPLAM", "Toplam"),
                                   money("IADE", "İade"),
                                   money("IPTAL", "İptal"),
                                   Column{"FATSAY", "Fatura", Footer::Sum},
                                   Column{"FISSAY", "Fiş", Footer::Sum},
                                   Column{"IADESAY", "İade", Footer::Sum}};
    };
    std::vector<Column> hours{Column{"YAZARKASANO", "Kasa No"}};
    for (const QString& hour : hourColumns())
        hours.push_back(Column{hour, hour, Footer::Sum}.format("#,##0.00").width(8));
    const std::vector<Column> product{Column{"STOCKNAME", "Stok Adı"},
                                      Column{"BARCODE", "Barkod"},
                                      Column{"MIKTAR", "Miktar", Footer::Sum},
                                      money("TUTAR", "Tutar"),
                                      money("TUTARKDVSIZ", "Tutar Kdvsiz"),
                                      money("MALIYET", "Maliyet"),
                                      money("KAR", "Kar"),
                                      Column{"GROUPCODE", "Grup Kodu"},
                                      Column{"SPECCODE1", "Özel Kod 1"},
                                      Column{"DESCRIPTION", "Departman"}};
    const std::vector<Column> sums{money("TUTAR", "Tutar"), money("TUTARKDVSIZ", "Tutar Kdvsiz"),
                                   money("MALIYET", "Maliyet"), money("KAR", "Kar")};
    std::vector<Column> grouped{Column{"GROUPCODE", "Grup Kodu"}}, department{Column{"DESCRIPTION", "Departman"}};
    grouped.insert(grouped.end(), sums.begin(), sums.end());
    department.insert(department.end(), sums.begin(), sums.end());
    const auto box = [](TupTextEdit& edit, const char* caption) { return Edit{edit, caption}.readOnly().width(12); };
    Page analyses{
        "Kasa Kasiyer Analizleri",
        Rows{Toolbar{
                 Button{"btnHazirla", "&Hazırla", [&s] { s.prepare(); }}.icon("refresh"),
                 Button{"btnGunSonu", "Gün Sonu İcmal", [&s] { s.daySummary(false); }}.icon("print").menu(s.pmIcmal)},
             Columns{
                 Fields{DateEdit{"BASTARIH", "Tarih"}.named("edtBASTARIH"),
                        DateEdit{"BITTARIH", "Tarih"}.named("edtBITTARIH")}
                     .on(s.tmpAnalizTarih),
                 Fields{Check{s.cbOnLine, "On Line Bilgi Al (sn)"}.onChange([&s] { s.onLineChanged(); }),
                        Edit{s.edtSaniye, "Saniye"}.width(6),
                        Choice{s.cmbMaliyet, "Maliyet Tipi", {{3, "Son Alış Fiyatından"}}}.onChange(
                            [&s] { s.prepare(); })},
                 Group{"Kesilen Evrak Adetleri",
                       Columns{
                           Fields{box(*s.totals[0], "Nakit"), box(*s.totals[1], "Kredi"), box(*s.totals[2], "Toplam")},
                           Fields{box(*s.totals[3], "İade"), box(*s.totals[4], "İptal")},
                           Fields{box(*s.totals[5], "Fatura"), box(*s.totals[6], "Fiş"), box(*s.totals[7], "İade")}}}},
             Pages{
                 Page{"Kasa", Grid{s.qryKasa, measures("YAZARKASANO", "Kasa No")}.readOnly().named("grdKasa")},
                 Page{"Kasiyer", Grid{s.qryKasiyer, measures("KASIYERKODU", "Kasiyer")}.readOnly().named("grdKasiyer")},
                 Page{"Saat Toplamları", SplitRows{Grid{s.qrySaat, hours}.readOnly().named("grdSaat"), Item(s.chart)}},
                 Page{"Ürün Satışları", Grid{s.qryUrun, product}.readOnly().onDrawCell(redLoss).named("grdUrun")},
                 Page{"Ürün Satışları - Gruplu",
                      Grid{s.qryGrup, grouped}.readOnly().onDrawCell(redLoss).named("grdGrup")},
                 Page{"Satış-PosDepartman",
                      Grid{s.qryDepartman, department}.readOnly().onDrawCell(redLoss).named("grdDepartman")},
                 Page{"İadeler", Grid{s.qryIade, product}.readOnly().named("grdIade")}}
                 .named("pcAnaliz")}};
    analyses.named("tsAnaliz");
    return analyses;
}

void DayStatusPages::create() {
    State& s = *state;
    s.tmpAnalizTarih.Append();
    s.tmpAnalizTarih["BASTARIH"] = QDateTime(ServerDate(), QTime(0, 0));
    s.tmpAnalizTarih["BITTARIH"] = QDateTime(ServerDate(), QTime(0, 0));
    s.tmpAnalizTarih.Post();
    s.edtSaniye.setEditValue("60");
    s.cmbMaliyet.setEditValue(3);
    s.tmpDurum.AfterScroll += [&s] { s.showZReport(); };
    s.qrySaat.AfterScroll += [&s] { s.drawHours(); };
    s.tmrOnLine.OnTimer += [&s] { s.prepare(); };
    // Reading the registers on line is for the analyses in view; leaving their page stops it.
    auto& analyses = s.owner.get<TabSheet>("tsAnaliz");
    if (TupPageControl* pages = analyses.pageControl())
        pages->OnChange += [&s, &analyses](TupPageControl& control) {
            if (control.ActivePage() != &analyses && s.cbOnLine.Checked())
                s.cbOnLine.setChecked(false);
        };
}

} // namespace kavrel::pos
