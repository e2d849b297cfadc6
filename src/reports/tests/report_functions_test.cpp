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

TEST_F(ReportFunctions, ADesignerListsThemInOrderUnderOneCategory) {
    Report report;
    AddReportFunctions(report);
    const auto& declared = report.declaredFunctions();
    ASSERT_EQ(declared.size(), 20u);
    EXPECT_EQ(declared.front().declaration, "function Rakam2Yazi(var Deger:Extended): string");
    EXPECT_EQ(declared.front().help, "Rakamları yazıya çevirir. Ör: 12 -> ONİKİ TL");
    EXPECT_EQ(declared[16].name, "GetIsIstasyonuCalismaSaat");
    EXPECT_EQ(declared.back().name, "GetTarihFormatliSn");
    for (const auto& function : declared)
        EXPECT_EQ(function.category, ReportFunctionCategory) << function.name.toStdString();
}

TEST_F(ReportFunctions, AMissingArgumentIsAnErrorOfTheTemplate) { EXPECT_THROW(printed({"StokFifo(1, Date)"}), Error); }

} // namespace
} // namespace kavrel
