#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/os/files.h"
#include "platform/report/report.h"
#include "tests/support/database/test_database.h"

#include <QPdfDocument>
#include <QPrinter>

namespace kavrel::report {
namespace {

class Reporting : public testing::Test {
protected:
    Reporting() { report.bind("QRapor", lines); }

    void addLines(int count) {
        for (int number = 1; number <= count; ++number)
            lines.append({{"KIND", number <= 2 ? "Çay" : "Şeker"}, {"TOTAL", number + 0.1}});
    }

    /// The texts of each page, joined by bars.
    QStringList run(const QByteArray& content) {
        report.loadFromText("<Report title='Döküm'>" + content + "</Report>");
        QStringList texts;
        for (const PrintedPage& page : report.PrepareReport()->pages) {
            QStringList cells;
            for (const Box& box : page.boxes) {
                if (!box.text().isEmpty())
                    cells << box.text();
            }
            texts << cells.join('|');
        }
        return texts;
    }

    const QByteArray list =
        R"x(<Page><Data dataset="QRapor"><Group by="KIND" caption="[KIND]" totalCaption="[KIND] ([COUNT()])"/>
        <Column caption="No">[Line]</Column><Column caption="Tutar" width="30" align="right" total="sum">[TOTAL]</Column>
        </Data></Page>)x";
    TupMemoryData lines{{{"KIND", ftWideString, 20}, {"TOTAL", ftBCD, 2}}};
    Report report;
};

TEST_F(Reporting, ColumnsGiveCaptionsGroupsAndTotals) {
    addLines(3);
    EXPECT_EQ(run(list).join('\n'), "No|Tutar|Çay|1|1,10|2|2,10|Çay (2)|3,20|Şeker|3|3,10|Şeker (1)|3,10|Toplam|6,30");
    EXPECT_EQ(report.pages()->outline.size(), 2);
}

TEST_F(Reporting, CarriesTotalsOverPageBreaks) {
    addLines(5);
    const QStringList pages = run(R"(<Page height="50" margin="0">
        <PageHeader height="5"><Text visible="Page > 1">devir [RUNNING(TOTAL)]</Text></PageHeader>
        <Data dataset="QRapor"><Header height="5"><Text>başlık</Text></Header><Row height="15"><Text>[RUNNING(TOTAL)]</Text></Row></Data>
        <PageFooter height="5"><Text>[SUM(TOTAL)] [Page]/[TotalPages]</Text></PageFooter></Page>)");
    EXPECT_EQ(pages, QStringList({"başlık|1,10|3,20|3,20 1/3", "devir 3,20|başlık|6,30|10,40|7,20 2/3",
                                  "devir 10,40|başlık|15,50|5,10 3/3"}));
}

TEST_F(Reporting, AGroupKeptTogetherNeverLeavesItsTotalAloneOnAPage) {
    addLines(3);
    const auto pages = [this](int height, bool together) {
        return run(QString(R"(<Page height="%1" margin="0"><Data dataset="QRapor">
            <Group by="KIND" keepTogether="%2"><Header height="5"><Text>[KIND]</Text></Header>
            <Footer height="5"><Text>toplam [SUM(TOTAL)]</Text></Footer></Group>
            <Row height="10"><Text>[TOTAL]</Text></Row></Data></Page>)")
                       .arg(height)
                       .arg(together)
                       .toUtf8());
    };
    EXPECT_EQ(pages(45, false), QStringList({"Çay|1,10|2,10|toplam 3,20|Şeker|3,10", "toplam 3,10"}));
    EXPECT_EQ(pages(45, true), QStringList({"Çay|1,10|2,10|toplam 3,20", "Şeker|3,10|toplam 3,10"}));
    // A group longer than a page is split where it must be, and only there.
    EXPECT_EQ(pages(25, true), QStringList({"Çay|1,10|2,10", "toplam 3,20|Şeker|3,10|toplam 3,10"}));
}

// A ledger's account goes on under its heading on the next page; the last page carries nothing on.
TEST_F(Reporting, AGroupGoingOnToAPageRepeatsItsHeaderAndOnlyTheLastPageKnowsItIsLast) {
    addLines(5);
    const QStringList pages = run(R"(<Page height="40" margin="0"><Data dataset="QRapor">
        <Header height="5"><Text>başlık</Text></Header>
        <Group by="KIND" repeatHeader="1"><Header height="5" outline="[KIND]"><Text>[KIND]</Text></Header></Group>
        <Row height="10"><Text>[TOTAL]</Text></Row></Data>
        <PageFooter height="5"><Text visible="not LastPage">devreden</Text></PageFooter></Page>)");
    EXPECT_EQ(pages,
              QStringList({"başlık|Çay|1,10|2,10|devreden", "başlık|Şeker|3,10|4,10|devreden", "başlık|Şeker|5,10"}));
    EXPECT_EQ(report.pages()->outline.size(), 2) << "a repeated heading is listed once";
}

TEST_F(Reporting, APageTotalCountsItsOwnPageAlsoAfterAPageWithoutFooter) {
    addLines(5);
    const QStringList pages = run(R"(<Page height="50" margin="0">
        <Data dataset="QRapor"><Row height="15"><Text>[TOTAL]</Text></Row></Data>
        <PageFooter height="5" visible="Page > 1"><Text>sayfa [SUM(TOTAL)] [COUNT()]</Text></PageFooter></Page>)");
    EXPECT_EQ(pages, QStringList({"1,10|2,10|3,10", "4,10|5,10|sayfa 9,20 2"}));
}

TEST_F(Reporting, AGroupThatStartsANewPageLeavesNoPageWithOnlyHeaders) {
    addLines(4);
    const QStringList pages = run(R"(<Page><PageHeader><Text>antet</Text></PageHeader>
        <Data dataset="QRapor"><Header><Text>başlık</Text></Header>
        <Group by="KIND"><Header newPage="1"><Text>[KIND]</Text></Header></Group><Row><Text>[TOTAL]</Text></Row></Data></Page>)");
    EXPECT_EQ(pages, QStringList({"antet|başlık|Çay|1,10|2,10", "antet|başlık|Şeker|3,10|4,10"}));
}

TEST_F(Reporting, HideZeroHidesWhatWouldBePrintedAsZero) {
    const std::pair<const char*, const char*> cases[] = {
        {"[0]", ""},
        {"[0.1 * 3 - 0.3]", ""},
        {"[0.004]", ""},
        {"[-0.001]", ""},
        {"[0.00004|#,##0.####]", ""},
        {"[0.005]", "0,01"},
        {"[0.0001|#,##0.####]", "0,0001"},
        {"[-2.5]", "-2,50"},
        {"[1 - 1] TL", " TL"},
    };
    for (const auto& [text, shown] : cases) {
        const QStringList pages = run(QByteArray("<Page><Band><Text hideZero='1'>") + text + "</Text></Band></Page>");
        EXPECT_EQ(pages.value(0), QString(shown)) << text;
    }
}

TEST_F(Reporting, ATextLongerThanAPageLosesNoWord) {
    const QStringList pages = run("<Page width='40' height='40' margin='2'><Band><Text>" +
                                  QByteArray("söz ").repeated(300) + "</Text></Band></Page>");
    EXPECT_GT(pages.size(), 2);
    EXPECT_EQ(pages.join(' ').count("söz"), 300);
}

TEST_F(Reporting, ScriptAndProgramShareNamedObjectsAndFunctions) {
    addLines(2);
    Value followed;
    report.addFunction("Ac", 1, [&](const Values& arguments) { return followed = arguments[0]; });
    const QStringList pages = run(R"x(<Edit name="edtSon">0</Edit>
        <Script>procedure Say; begin edtSon.Text := edtSon.Text * 1 + TOTAL; Memo1.Text := '[' + KIND + ']' end; begin end.</Script>
        <Page><Data dataset="QRapor"><Row onBeforePrint="Say"><Text name="Memo1" link="Ac([KIND])"/></Row></Data></Page>)x");
    EXPECT_EQ(pages.front(), "[Çay]|[Çay]");
    EXPECT_DOUBLE_EQ(report.value("EDTSON").toDouble(), 3.2);
    report.follow(report.pages()->pages[0].boxes[0].link);
    EXPECT_EQ(followed, "Çay");
}

TEST_F(Reporting, ItsOwnQueriesFollowTheRowsAroundThem) {
    TestDatabase database;
    db().open(database.address());
    db().execute(
        "CREATE TABLE BRAND (KIND NVARCHAR(9), NAME NVARCHAR(9)) INSERT INTO BRAND VALUES ('Çay', 'Rize'), ('Çay', 'Of')");
    addLines(3);
    const QStringList pages =
        run(R"(<Query name="Brands">SELECT NAME FROM BRAND WHERE KIND = :KIND ORDER BY NAME</Query>
        <Page><Data dataset="QRapor" where="TOTAL > 2"><Row><Text>[KIND]</Text></Row>
        <Data dataset="Brands"><Row><Text>[NAME]</Text></Row><Empty><Text>yok</Text></Empty></Data></Data></Page>)");
    db().close();
    EXPECT_EQ(pages.front(), "Çay|Of|Rize|Şeker|yok");
}

TEST_F(Reporting, ABrokenTemplateSaysWhereAndWhy) {
    const std::pair<const char*, const char*> cases[] = {
        {"<Page>\n<Band>", "satır 2): XML okunamadı"},
        {"<Page><Band>\n\n<Text>[YOK]</Text></Band></Page>", "satır 3): 'YOK' tanımlı değil"},
        {"<Page><Band><Text>[1 +</Text></Band></Page>", "']' eksik"},
        {"<Page><Data dataset='QYok'/></Page>", "'QYok' adında bir veri kümesi yok"},
        {"<Page><Band><Barcode type='ean13'>abc</Barcode></Band></Page>", "barkoda çevrilemedi"},
        {"<Page><PageHeader height='290'/></Page>", "yer bırakmıyor"},
        {"<Include file='../../etc/passwd'/>", "bulunamadı"},
    };
    for (const auto& broken : cases)
        EXPECT_THAT([&] { run(broken.first); }, testing::ThrowsMessage<Error>(testing::HasSubstr(broken.second)));
}

TEST_F(Reporting, PrintsAndExports) {
    addLines(80);
    run(list);
    const QTemporaryDir folder;
    QPrinter printer;
    printer.setOutputFileName(folder.filePath("printed.pdf"));
    int printed = 0;
    report.OnAfterPrintReport += [&] { ++printed; };
    report.Print(printer);
    QPdfDocument pdf;
    pdf.load(printer.outputFileName());
    EXPECT_EQ(pdf.pageCount(), 2);
    EXPECT_TRUE(pdf.getAllText(1).text().contains("Şeker (78)"));

    printer.setOutputFileName(folder.filePath("no/such/folder.pdf"));
    EXPECT_THROW(report.Print(printer), Error);
    EXPECT_EQ(printed, 1);

    const std::pair<ExportFormat, QByteArray> marks[] = {
        {ExportFormat::Pdf, "%PDF"},
        {ExportFormat::Html, ">Şeker (78)<"},
        {ExportFormat::Xlsx, "xl/worksheets"},
        {ExportFormat::SpreadsheetXml, ">3248<"},
        {ExportFormat::Csv, "\"Toplam\";\"3.248,00\""},
        {ExportFormat::Text, " 3.248,00\r\n"},
        {ExportFormat::Rtf, "\\u350?eker"},
        {ExportFormat::Jpeg, "JFIF"},
        {ExportFormat::Tiff, "II*"},
        {ExportFormat::Bmp, "BM"},
    };
    for (const auto& [format, mark] : marks) {
        report.Export(format, folder.filePath("out.x"));
        EXPECT_TRUE(readFile(folder.filePath("out.x")).contains(mark)) << mark.data();
    }
    EXPECT_TRUE(fileExists(folder.filePath("out.2.x")));
}

} // namespace
} // namespace kavrel::report
