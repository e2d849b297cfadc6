#include "platform/os/files.h"
#include "reports/library/report_library.h"
#include "tests/support/company/company_test.h"

namespace kavrel {
namespace {

class ReportFunctions : public CompanyTest {
protected:
    /// The text of the first page of a template that prints one expression a line.
    QStringList printed(const QStringList& expressions) {
        QByteArray content = "<Report><Page><Band>";
        for (const QString& expression : expressions)
            content += "<Text>[" + expression.toUtf8() + "]</Text>";
        writeFile(session().ReportPath + "Islevler.fr3", content + "</Band></Page></Report>");
        Report report;
        LoadReportByName(report, "Islevler.fr3");
        QStringList texts;
        for (const report::Box& box : report.PrepareReport()->pages.at(0).boxes)
            texts << box.text();
        return texts;
    }
};

TEST_F(ReportFunctions, TemplatesCallTheProgramsOwnFunctions) {
    EXPECT_EQ(printed({"Rakam2Yazi(12)", "Rakam2YaziParaBirim(12.5, 'TL')", "GetSaat(-3725, 'Sn')", "GetSaat(60, 'Dk')",
                       "TurkceWinToWin('Işık Çağ')", "GetIsIstasyonuCalismaSaat(1, Date, Date)"}),
              QStringList({"ONİKİ TL ", "ONİKİ TL ELLİ KR", "-01:02:05", "", "Isik Cag", ""}));
}

TEST_F(ReportFunctions, AStocksPriceAsItStoodWhenAMovementWasEntered) {
    insert("STOCK", {{"STOCKID", 1}, {"STOCKNO", "KALEM"}, {"DEPOTID", 4}});
    const auto move = [](int day, double entry, double exit, double price) {
        const QDate date(2026, 3, day);
        insert("STOCKTRANS", {{"STOCKID", 1},
                              {"TRANSDATE", date},
                              {"ITEMNO", 1},
                              {"DEPOTID", 4},
                              {"ROOT", entry > 0 ? 201 : 101},
                              {"ROOTID", day},
                              {"QENTRY", entry},
                              {"QEXIT", exit},
                              {"PRICE", price},
                              {"TOTAL", (entry + exit) * price},
                              {"INSERTDATE", date}});
    };
    move(1, 10, 0, 2);
    move(2, 10, 0, 3);
    move(3, 0, 15, 9);
    EXPECT_EQ(printed({"STOKFIFOFIYAT(1, '03.03.2026', '05.03.2026')", "StokFifoFiyat(1, '01.03.2026', 0)",
                       "STOKLIFOFIYAT(1, '03.03.2026', '05.03.2026')",
                       "STOKAGIRLIKLIORTALAMAFIYAT(1, '03.03.2026', '03.03.2026')"}),
              QStringList({"3,00", "2,00", "2,67", "2,50"}));
}

TEST_F(ReportFunctions, ADesignerListsThemInOrderUnderOneCategory) {
    Report report;
    AddReportFunctions(report);
    const auto& declared = report.declaredFunctions();
    ASSERT_EQ(declared.size(), 23u);
    EXPECT_EQ(declared.front().declaration, "function Rakam2Yazi(var Deger:Extended): string");
    EXPECT_EQ(declared.front().help, "Rakamları yazıya çevirir. Ör: 12 -> ONİKİ TL");
    EXPECT_EQ(declared[19].name, "GetIsIstasyonuCalismaSaat");
    EXPECT_EQ(declared.back().name, "GetTarihFormatliSn");
    for (const auto& function : declared)
        EXPECT_EQ(function.category, ReportFunctionCategory) << function.name.toStdString();
}

TEST_F(ReportFunctions, AMissingArgumentIsAnErrorOfTheTemplate) { EXPECT_THROW(printed({"StokFifo(1, Date)"}), Error); }

} // namespace
} // namespace kavrel
