#include "core/messages/captions.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_registry.h"
#include "core/screens/rights.h"
#include "core/session/passwords.h"
#include "core/session/session.h"
#include "forms/base/form_ports.h"
#include "forms/base/record_names.h"
#include "forms/library/report_alerts.h"
#include "platform/data/query.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/ui/controls/menu.h"
#include "reports/designer/template_tree.h"
#include "reports/filters/filter.h"
#include "reports/filters/filter_fields.h"
#include "reports/library/preview.h"
#include "reports/library/report_library.h"
#include "reports/printing/document_data.h"
#include "reports/screen/run_query.h"
#include "tests/support/company/company_test.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/mail/smtp_server.h"
#include "tests/support/printing/printed_pdf.h"
#include "tests/support/screens/screen_driver.h"

#include <QPrinterInfo>
#include <QRegularExpression>

namespace kavrel {
namespace {

using testing::ElementsAre;

class MenuReports : public CompanyTest {
protected:
    MenuReports() {
        insert("ACT",
               {{"ACTID", 1}, {"ACTNO", "120.1"}, {"ACTNAME", "Işık'ın Yeri"}, {"DEBIT", 1500.5}, {"CREDIT", 200}});
        insert("ACT", {{"ACTID", 2}, {"ACTNO", "120.2"}, {"ACTNAME", "Çınar Gıda"}, {"DEBIT", 10}, {"CREDIT", 40}});
        insert("ACT", {{"ACTID", 3}, {"ACTNO", "320.1"}, {"ACTNAME", "Ege Kâğıt"}, {"DEBIT", 7}});
        insert("ACT", {{"COMPANYID", 99}, {"ACTID", 4}, {"ACTNO", "320.9"}, {"ACTNAME", "Başka Şirketin Carisi"}});
    }

    static Screen openSection(int code) {
        ExecuteForm(nullptr, QString("frmReportClassFast_%1").arg(code), code);
        return *findForm("TfrmReportClassFast");
    }

    QString previewed(Screen& screen) {
        screen.click("btnEkran");
        Screen preview(*findForm("TfrmReportPreview"));
        preview.screenshot("report_preview");
        const QString text = exportedPages(*this, preview).join('\n');
        preview.close();
        return text;
    }
};

TEST_F(MenuReports, TheCaptionNamesTheSectionOnce) {
    const MenuItem& entry = mnuMenu().item("actfrmReportClassFast_413", "Cari Raporları").tag(413);
    ExecuteForm(&entry, "frmReportClassFast_413", 413);
    EXPECT_EQ(findForm("TfrmReportClassFast")->Caption(), "Cari Raporları - 413");
}

TEST_F(MenuReports, AFilterWithAnOrStaysInsideTheCompany) {
    Screen screen = openSection(413);
    screen.focus("edFiltreKontrol").type("Cari Adı\t\tışık'ın*\t\t\t").type("Cari No\t\t320*\t\tveya\t");
    screen.screenshot("report_screen");
    const QString text = previewed(screen);
    EXPECT_TRUE(text.contains("Işık'ın Yeri") && text.contains("Ege Kâğıt") && text.contains("1.507,50")) << text;
    // A list of balances says when they were.
    EXPECT_TRUE(text.contains(
        QRegularExpression(QDate::currentDate().toString("dd\\.MM\\.yyyy") + " \\d\\d:\\d\\d itibarıyla bakiyeler")))
        << text;
    EXPECT_FALSE(text.contains("Çınar") || text.contains("Başka")) << text;

    screen.click("cbSirketFilter");
    EXPECT_TRUE(previewed(screen).contains("Başka"));
    session().AdminMode = false;
    EXPECT_FALSE(previewed(screen).contains("Başka"));
}

TEST_F(MenuReports, AChosenFilterIsTheUsersDefaultAndNobodyElses) {
    insert("REPORTFILTERS", {{"USERID", 77}, {"REPORTID", -7}, {"FILTERID", 500}, {"DEFAULTFILTER", true}});
    Screen screen = openSection(413);
    screen.focus("edFiltreKontrol").type("Cari Adı\t\tSTAFF\t");
    whenShown("TfrmReportsFiltreKayit", [](Screen dialog) { dialog.fill("edtFiltreName", "Benim").click("btnOk"); });
    screen.chooseFromMenu("edFiltreKontrol", "miFiltreFarkliKaydet").chooseFromMenu("edFiltreKontrol", "Benim").close();

    screen = openSection(413);
    EXPECT_THAT(screen.rows("edFiltreKontrol", {"VALUE"}), ElementsAre("STAFF"));
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        const QTemporaryDir folder;
        answerFile(folder.filePath("bakiye.pdf"));
        screen.click("btnYazici");
        EXPECT_TRUE(fileExists(folder.filePath("bakiye.pdf")));
        EXPECT_EQ(count("REPORTHISTORY", "REPORTWHR = 2 AND REPORTNAME = 'CariBakiyeListesi.fr3'"), 1);
        EXPECT_EQ(count("REPORTFILTERS", "FILTERNAME = 'Son Çalışan Filtre'"), 1);
        screen.chooseFromMenu("edFiltreKontrol", "Son Çalışan Filtre");
        QStringList items;
        for (const MenuItem* item : screen.form().get<PopupMenu>("pmFiltre").Items())
            items << item->Caption();
        EXPECT_THAT(items.mid(0, 4), ElementsAre("Son Çalışan Filtre", "-", "Benim", "-"))
            << items.join('|').toStdString();
    }
    screen.click("Kayıtlı Filtreler && Tarihçe").screenshot("report_filters_and_history");
    EXPECT_EQ(count("REPORTFILTERS", "DEFAULTFILTER = 1"), 2);
}

TEST_F(MenuReports, TheListsMenuPrintsTheReportUnderIt) {
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "without a printer the print becomes a PDF file, which the test can read";
    Screen screen = openSection(413);
    const QTemporaryDir folder;
    answerFile(folder.filePath("liste.pdf"));
    screen.chooseFromMenu("grdRapor", "Yazdır");
    EXPECT_TRUE(fileExists(folder.filePath("liste.pdf")));
    EXPECT_EQ(count("REPORTHISTORY", "REPORTWHR = 2 AND REPORTNAME = 'CariBakiyeListesi.fr3'"), 1);
}

TEST_F(MenuReports, AFilterIsCopiedToTheOtherUsersAlsoWithoutAName) {
    insert("AUTUSERS", {{"USERID", 31}, {"USERCODE", "FATMA"}, {"USERNAME", "Fatma"}});
    Screen screen = openSection(413);
    screen.focus("edFiltreKontrol").type("Cari Adı\t\tSTAFF\t");
    whenShown("TfrmReportsFiltreKayit", [](Screen dialog) { dialog.click("btnCancel"); });
    whenShown("TfrmUserList", [](Screen users) {
        EXPECT_THAT(users.rows(users.grid().Name, {"USERCODE"}), ElementsAre("ADMIN", "FATMA")) << "not AYSE herself";
        users.click("Tamam");
    });
    screen.chooseFromMenu("edFiltreKontrol", "Filtreyi Diğer Kullanıcılara Kopyala");
    EXPECT_THAT(rows("SELECT USERID, ISNULL(FILTERNAME, '') FROM REPORTFILTERS ORDER BY USERID"),
                ElementsAre("1|", "31|"));
}

TEST_F(MenuReports, ADeniedReportIsMissingFromTheUsersList) {
    Screen screen = openSection(106);
    whenShown("TfrmUserList",
              [](Screen users) { users.chooseFromMenu(users.grid().Name, "Tümünü İptal Et").click("Tamam"); });
    screen.chooseFromMenu("grdRapor", "Kullanıcılara Yetki Ver").close();

    session().AdminMode = false;
    EXPECT_THAT(openSection(106).rows("grdRapor", {"REPORTTITLE"}), ElementsAre("Stok Bazında Satışlar"));
}

TEST_F(MenuReports, AStandardReportBecomesTheUsersOwnOrAFrequentOne) {
    Screen screen = openSection(413);
    const QString title = screen.rows("grdRapor", {"REPORTTITLE"}).value(0);
    expectMessage("İşlem Başarıyla Tamamlandı");
    screen.chooseFromMenu("grdRapor", "Kullanıcı Tanımlı Raporlara Ekle");
    screen.chooseFromMenu("grdRapor", "Sık Kullanılan Raporlara Ekle");
    screen.close();
    EXPECT_TRUE(fileExists(session().ReportPath + "KullaniciRapor/CariBakiyeListesi.fr3"));
    EXPECT_EQ(count("REPORTS", QString("REPORTSECTION = 40 AND USERID = %1").arg(session().UserId)), 1);

    screen = openSection(413);
    EXPECT_THAT(screen.rows("grdKullanici", {"REPORTTITLE"}), ElementsAre(title));
    EXPECT_TRUE(previewed(screen).contains("Işık'ın Yeri"));
    screen.chooseFromMenu("grdKullanici", "Kullanıcı Tanımlı Raporlardan Sil").close();
    EXPECT_EQ(count("REPORTS", "USRDEF = 1"), 0);
}

TEST_F(MenuReports, OnlyTheUsersOwnReportsAreDesigned) {
    Screen screen = openSection(413);
    screen.click("BTNDuzelt");
    EXPECT_FALSE(screen.control("btnDesign").Enabled());
    EXPECT_FALSE(screen.form().get<PopupMenu>("pmYeni").get("miYeniRapor").Enabled);
    screen.click("BTNVazgec");
    expectMessage("İşlem Başarıyla Tamamlandı");
    screen.chooseFromMenu("grdRapor", "Kullanıcı Tanımlı Raporlara Ekle");
    screen.click("tsKullanici").click("BTNDuzelt");
    EXPECT_TRUE(screen.control("btnDesign").Enabled());
    EXPECT_TRUE(screen.form().get<PopupMenu>("pmYeni").get("miYeniRapor").Enabled);
}

TEST_F(MenuReports, TheHelpOfAShippedReportIsEditedByItsButtons) {
    Screen screen = openSection(413);
    whenShown("TfrmReportUserHelp", [](Screen help) {
        EXPECT_FALSE(help.control("BTNKaydet").Enabled());
        help.focus("USERDESCTEXT").type("x");
        EXPECT_FALSE(help.control("BTNKaydet").Enabled());
        help.click("BTNDuzelt").fill("USERDESCTEXT", "Ay sonunda alınır").screenshot("report_help");
        help.click("BTNKaydet").click("BTNKapat");
    });
    screen.chooseFromMenu("grdRapor", "Nasıl Çalışır?");
    EXPECT_EQ(count("REPORTS", "USERDESCTEXT = 'Ay sonunda alınır' AND COMPANYID = 0"), 1);

    // The user's own copy is a row of the company, which has no help.
    expectMessage("İşlem Başarıyla Tamamlandı");
    screen.chooseFromMenu("grdRapor", "Kullanıcı Tanımlı Raporlara Ekle").click("tsKullanici");
    whenShown("TfrmReportUserHelp", [](Screen help) {
        EXPECT_EQ(help.text("USERDESCTEXT"), "");
        EXPECT_FALSE(help.control("BTNDuzelt").Enabled());
        help.click("BTNKapat");
    });
    screen.chooseFromMenu("grdKullanici", "Nasıl Çalışır?");
}

TEST_F(MenuReports, ARowTakesTheTemplatePickedByItsTitleButtonWithItsTitle) {
    Screen screen = openSection(413);
    const QString picked = dataFolder() + "Ekstre.fr3";
    writeFile(picked, R"(<Report title="Cari Hesap Ekstresi"><Page/></Report>)");
    answerFile(picked);
    screen.click("BTNDuzelt").clickCell("grdRapor", 0, "REPORTTITLE").press("Ctrl+Enter").click("BTNKaydet");
    EXPECT_TRUE(fileExists(session().ReportPath + "Ekstre.fr3"));
    EXPECT_THAT(screen.rows("grdRapor", {"REPORTNAME", "REPORTTITLE"}).value(0), "Ekstre.fr3|Cari Hesap Ekstresi");
}

TEST_F(MenuReports, AFilterFieldIsCaptionedWithItsTableAndItsQuickSearchListsTheNameBesideANumber) {
    db().execute("CREATE TABLE KODLAR (COMPANYID INT, KODNO NVARCHAR(10), KODADI NVARCHAR(10), KODNAME NVARCHAR(10))");
    db().execute("CREATE VIEW VT_KODLAR AS SELECT COMPANYID KODLAR_SIRKETID, KODNO, KODADI, "
                 "CAST(NULL AS DATETIME) KODLAR_TARIH FROM KODLAR");
    // A field is captioned with its table: a view's column with the name before its "_".
    QStringList captions;
    for (const FilterField& field : FiltreAlanlarOlustur(DNGetTableList("SELECT * FROM ACT A, VT_KODLAR K")))
        captions << field.name + '=' + field.caption;
    EXPECT_TRUE(captions.contains("A.ACTNAME=Cari adı - [ACT]")) << captions.join('|').toStdString();
    EXPECT_TRUE(captions.contains("K.KODLAR_TARIH=" + GetFieldTitle("TARIH") + " - [KODLAR]"))
        << captions.join('|').toStdString();
    const QString ofTable = valueListQuery("KODLAR", "KODNO"), ofView = valueListQuery("VT_KODLAR", "KODNO");
    EXPECT_TRUE(ofTable.contains("KODNAME") && !ofTable.contains("KODADI")) << ofTable.toStdString();
    EXPECT_TRUE(ofView.contains("KODADI") && ofView.contains("KODLAR_SIRKETID = 1")) << ofView.toStdString();
}

TEST_F(MenuReports, AColumnsFilterFieldIsCaptionedAfterItsTitle) {
    EXPECT_EQ(GetFieldTitle("SQLCONTROL"), "Uyarı Gönderme Kontrol Sql");
    whenShown("TfrmReportFilterField", [](Screen fields) {
        EXPECT_THAT(fields.rows("grdAlanlar", {"FIELDNAME", "CAPTION"}),
                    testing::Contains("SQLCONTROL|Uyarı gönderme kontrol sql - [REPORTS]"));
        fields.screenshot("report_filter_fields");
        fields.click("btnCancel");
    });
    editFilterFields(DNGetTableList("SELECT * FROM REPORTS"));
}

TEST_F(MenuReports, TheChosenReportBecomesAnAlertWithItsFilteredQueryForThoseWhoMayMakeAlerts) {
    struct Alerts final : ReportAlerts {
        std::vector<ReportAlert>* made;
        explicit Alerts(std::vector<ReportAlert>* made) : made(made) {}
        void createReportAlert(const ReportAlert& report) override { made->push_back(report); }
    };
    std::vector<ReportAlert> made;
    const auto connected = reportAlerts.connectFor<Alerts>(&made);
    Screen screen = openSection(413);
    screen.form().get<MenuItem>("miUyariOlustur").Click();
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0].fileName, screen.form().get<TupQuery>("qryStdReports")["REPORTNAME"].AsString());
    EXPECT_FALSE(made[0].userDefined);
    EXPECT_TRUE(made[0].sql.contains("COMPANYID", Qt::CaseInsensitive)) << made[0].sql.toStdString();

    deny(75, RightMenu);
    expectMessage("'Rapor Uyarıları Oluştur' Menüsüne Yetkiniz Yok");
    EXPECT_THROW(screen.form().get<MenuItem>("miUyariOlustur").Click(), Abort);
    EXPECT_EQ(made.size(), 1);
}

TEST_F(MenuReports, AMailedPreviewGoesAsItsOwnPdf) {
    const SmtpServer server;
    useMailServer(server.address());
    storeMailAccount("Ofis", "ofis@firma.test", SmtpServer::password);
    db().execute("UPDATE AUTUSERS SET EMAILADDR = 'muhasebe@firma.test', STATUS = 2 WHERE USERCODE = :CODE",
                 session().UserCode);

    Screen screen = openSection(413);
    screen.click("btnEkran");
    whenShown("TfrmSendMail", [](Screen form) {
        // A list covers many accounts, so its mail goes to users.
        EXPECT_THAT(form.rows("grdKulEposta", {"EPOSTA"}), ElementsAre("muhasebe@firma.test"));
        form.click("btnTumunuSec").screenshot("mailed_preview");
        form.click("Gönder");
    });
    answer(Yes).to("gönderilsin mi");
    expectMessage("Epostanız gönderildi.");
    Screen(*findForm("TfrmReportPreview")).click("btnEposta").close();

    ASSERT_EQ(server.deliveries().size(), 1);
    const SmtpServer::Delivery mail = server.deliveries().front();
    EXPECT_THAT(mail.to, ElementsAre("muhasebe@firma.test"));
    EXPECT_TRUE(mail.text.contains("Listesi.pdf")) << mail.text.left(2000).toStdString();
    EXPECT_TRUE(mail.text.contains(QByteArray("%PDF").toBase64().left(4)));

    EXPECT_EQ(firstRowOnly("select distinct ACTID from ACT"), "select distinct ACTID from ACT");
    EXPECT_EQ(firstRowOnly("SELECT TOP 5 * FROM ACT"), "SELECT TOP 5 * FROM ACT");
}

TEST_F(MenuReports, AChequeListHoldsOnlyItsKindOfPaper) {
    insert("CS", {{"CSID", 1},
                  {"CSTYPE", 502},
                  {"CSNO", "MC-1"},
                  {"ACTID", 1},
                  {"BANKNAME", "Ege Bankası"},
                  {"DUEDATE", QDate(2026, 3, 31)},
                  {"CURRCODE", "TL"},
                  {"TOTAL", 1250}});
    insert("CS", {{"CSID", 2}, {"CSTYPE", 506}, {"CSNO", "FC-1"}, {"ACTID", 3}, {"TOTAL", 90}});
    Screen screen = openSection(520);
    const QString text = previewed(screen);
    EXPECT_TRUE(text.contains("MC-1") && text.contains("Işık'ın Yeri") && text.contains("31.03.2026") &&
                text.contains("1.250,00"))
        << text;
    EXPECT_FALSE(text.contains("FC-1")) << text;
}

/// A section's standard list, a row that it shows with what it shows of it, and a row that it leaves out.
struct SectionList {
    int section;
    const char* table;
    CompanyTest::Row shown;
    QStringList texts;
    CompanyTest::Row left = {};
};

void PrintTo(const SectionList& list, std::ostream* out) { *out << list.section; }

class StandardLists : public MenuReports, public testing::WithParamInterface<SectionList> {};

TEST_P(StandardLists, ShowTheRowsOfTheirSection) {
    const SectionList& list = GetParam();
    insert(list.table, list.shown);
    if (!list.left.empty())
        insert(list.table, list.left);
    Screen screen = openSection(list.section);
    const QString text = previewed(screen);
    for (const QString& expected : list.texts)
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in " << text.toStdString();
    EXPECT_FALSE(text.contains("LEFT")) << text.toStdString();
}

CompanyTest::Row document(int kind, const char* number) {
    return {
        {"RECEIPTID", 1}, {"TRANSTYPE", kind}, {"RECEIPTNO", number}, {"ACTID", 1}, {"TRANSDATE", QDate(2026, 2, 3)},
        {"STATUS", 2},    {"TOTAL", 1180},     {"VATSUM", 180}};
}

/// Another document, of another kind or cancelled (status 4), which the list must leave out.
CompanyTest::Row leftOut(int kind, int status = 2) {
    return {{"RECEIPTID", 2}, {"TRANSTYPE", kind}, {"RECEIPTNO", "LEFT-1"}, {"STATUS", status}};
}

INSTANTIATE_TEST_SUITE_P(
    MenuReports, StandardLists,
    testing::Values(
        SectionList{
            108, "ORDERS", document(103, "SS-1"), {"SS-1", "Işık'ın Yeri", "03.02.2026", "1.180,00"}, leftOut(203)},
        SectionList{209, "ORDERS", document(203, "SA-1"), {"SA-1", "1.180,00"}, leftOut(103)},
        SectionList{109, "SALESOFFER", document(111, "ST-1"), {"ST-1", "180,00"}, leftOut(111, 4)},
        SectionList{214, "PURCHOFFER", document(213, "AT-1"), {"AT-1", "1.180,00"}},
        SectionList{122, "INVOICE", document(104, "SIF-1"), {"SIF-1", "Işık'ın Yeri"}, leftOut(204)},
        SectionList{223, "INVOICE", document(204, "AIF-1"), {"AIF-1"}, leftOut(204, 4)},
        SectionList{123, "DELIVERY", document(120, "SII-1"), {"SII-1"}, leftOut(220)},
        SectionList{224, "DELIVERY", document(220, "AII-1"), {"AII-1"}, leftOut(120)},
        SectionList{
            210,
            "REQUEST",
            {{"RECEIPTID", 1}, {"TRANSTYPE", 322}, {"RECEIPTNO", "T-1"}, {"STATUS", 2}, {"DESCRIPTION", "Kâğıt lazım"}},
            {"T-1", "Kâğıt lazım"},
            leftOut(322, 4)},
        SectionList{519,
                    "CS",
                    {{"CSID", 1}, {"CSTYPE", 506}, {"CSNO", "FC-1"}, {"ACTID", 3}, {"TOTAL", 90}},
                    {"FC-1", "Ege Kâğıt", "90,00"},
                    {{"CSID", 2}, {"CSTYPE", 502}, {"CSNO", "LEFT-1"}}},
        SectionList{518,
                    "CS",
                    {{"CSID", 1}, {"CSTYPE", 510}, {"CSNO", "MS-1"}, {"DUEDATE", QDate(2026, 5, 1)}},
                    {"MS-1", "01.05.2026"},
                    {{"CSID", 2}, {"CSTYPE", 514}, {"CSNO", "LEFT-1"}}},
        SectionList{521, "CS", {{"CSID", 1}, {"CSTYPE", 514}, {"CSNO", "FS-1"}}, {"FS-1"}},
        SectionList{805,
                    "EXPREV",
                    {{"EXPREVID", 1}, {"EXPREVNO", "770.1"}, {"EXPREVNAME", "Kira"}, {"DEBIT", 900}},
                    {"770.1", "Kira", "900,00"}},
        SectionList{886,
                    "WORKER",
                    {{"WORKERID", 1}, {"WORKERNO", "335.1"}, {"WORKERNAME", "Deniz Usta"}, {"CREDIT", 300}},
                    {"335.1", "Deniz Usta", "300,00"}},
        SectionList{943,
                    "FIXTURE",
                    {{"FIXTUREID", 1}, {"FIXTURENO", "D-1"}, {"FIXTURENAME", "Forklift"}, {"PURPRICE", 50000}},
                    {"D-1", "Forklift", "50.000,00"},
                    {{"FIXTUREID", 2}, {"FIXTURENO", "LEFT-1"}, {"SALDATE", QDate(2026, 1, 5)}}},
        SectionList{899,
                    "VEHICLE",
                    {{"VEHICLEID", 1}, {"VEHICLENO", "34 KV 12"}, {"VEHICLENAME", "Kamyonet"}},
                    {"34 KV 12", "Kamyonet"}},
        SectionList{2511,
                    "CRMCONTACTS",
                    {{"CRMCONTACTSID", 1}, {"FIRSTNAME", "Ayşe"}, {"LASTNAME", "Kaya"}, {"GSM", "0532 111 22 33"}},
                    {"Ayşe", "Kaya", "0532 111 22 33"}},
        SectionList{4120, "STOCKSCALES", {{"STOCKSCALESID", 1}, {"RECEIPTNO", "K-1"}, {"NET", 1500}}, {"K-1", "1.500"}},
        SectionList{2637,
                    "EMPLOYEE",
                    {{"EMPLOYEEID", 1}, {"EMPLOYEENO", "P-1"}, {"EMPLOYEENAME", "Deniz Usta"}},
                    {"P-1", "Deniz Usta"}},
        SectionList{911,
                    "ACCRECEIPT",
                    {{"RECEIPTID", 1},
                     {"TRANSTYPE", 4203},
                     {"RECEIPTNO", "M-1"},
                     {"TRANSDATE", QDate(2026, 1, 31)},
                     {"ACCBOOKNO", 7},
                     {"DESCRIPTION", "Kira tahakkuku"},
                     {"DEBIT", 900},
                     {"CREDIT", 900}},
                    {"31.01.2026", "M-1", "Mahsup", "Kira tahakkuku", "900,00"}}));

TEST_F(MenuReports, EveryStandardReportRuns) {
    const QTemporaryDir folder;
    for (const QString& name : rows("SELECT REPORTNAME FROM REPORTS"))
        EXPECT_NO_THROW(ExportReportToFile(name, {}, folder.filePath("out.pdf"), 4)) << name;
}

TEST_F(MenuReports, ABrokenOrMissingTemplateGivesAMessage) {
    writeFile(session().ReportPath + "CariBakiyeListesi.fr3", "<Report>\n<Page></Report>");
    expectMessage("CariBakiyeListesi.fr3, satır 2");
    openSection(413);
    EXPECT_THROW(RunReportByName({.fileName = "../SYSTEM.INI"}), Error);
}

class DocumentPrinting : public CompanyTest {
protected:
    DocumentPrinting() { qputenv("HOME", folder.path().toUtf8()); }
    ~DocumentPrinting() override { qputenv("HOME", formerHome); }

    PrintRequest invoiceOf(int lines) {
        insert("ACT", {{"ACTID", 1}, {"ACTNO", "120.1"}, {"ACTNAME", "Işık Kırtasiye"}});
        insert("STOCK", {{"STOCKID", 1}, {"STOCKNO", "KALEM"}, {"STOCKNAME", "Kurşun kalem"}});
        insert("INVOICE", {{"RECEIPTID", 5},
                           {"TRANSTYPE", 101},
                           {"RECEIPTNO", "F0001"},
                           {"ACTID", 1},
                           {"STATUS", 2},
                           {"PRODUCTSUMOUTVAT", lines * 10},
                           {"VATSUM", lines * 2},
                           {"TOTAL", lines * 12}});
        for (int line = 1; line <= lines; ++line) {
            insert("INVOICEITEM", {{"RECEIPTID", 5},
                                   {"ITEMNO", line},
                                   {"STOCKID", 1},
                                   {"QUANTITY", 4},
                                   {"PRICE", 2.5},
                                   {"TOTAL", 10},
                                   {"NETTOTAL", 10},
                                   {"VAT", 20},
                                   {"VATTOTAL", 2}});
        }
        header.sql("SELECT * FROM VE_INVOICE").Open();
        return {101, "FATURABASLIK", "FATURADETAY", "RECEIPTID", &header, {}, 0, "F"};
    }

    TupQuery header;
    QTemporaryDir folder;
    const QByteArray formerHome = qgetenv("HOME");
};

TEST_F(DocumentPrinting, TheFirstPrintOfALongInvoiceUsesANumberAPage) {
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "This would print on paper.";
    const PrintRequest invoice = invoiceOf(100);
    setCounter("RECEIPTNO_101", "F0001");
    expectMessage("F0002,F0003 Nolu");
    expectMessage("PDF olarak kaydedildi");
    recordPrinter->printAtOnce(invoice, {}, false);
    EXPECT_EQ(header["DESCRIPTION2"].AsString(), "F0002,F0003");
    EXPECT_TRUE(pdfPages(folder.filePath("F0001.pdf")).back().contains("BİNİKİYÜZ"))
        << "under the document's number, at home where there is no documents folder";

    expectMessage("daha önce yazdırılmış");
    expectMessage("PDF olarak kaydedildi");
    QDir(folder.path()).mkdir("Documents");
    recordPrinter->printAtOnce(invoice, {}, false);
    EXPECT_THAT(rows("SELECT ITEMNO, MASTERKEYVALUE FROM REPORTHISTORY"), ElementsAre("1|5", "2|5"));
    EXPECT_TRUE(fileExists(folder.filePath("Documents/F0001.pdf")));

    expectMessage("daha önce yazdırılmış");
    qputenv("HOME", folder.filePath("no/such").toUtf8());
    expectLogged("QPainter");
    EXPECT_THROW(recordPrinter->printAtOnce(invoice, {}, false), Error);
    EXPECT_EQ(count("REPORTHISTORY"), 2);
}

TEST_F(DocumentPrinting, AUsersOwnDefaultTemplateReadsTheReportingViewsBehindItsPassword) {
    writeFile(session().ReportPath + "Ozel.fr3", R"(<Report><Page><Data dataset="QDetay"><Row>
        <Text>[QBaslik.FATURABASLIK_FISID]/[FATURADETAY_FISID]</Text></Row></Data></Page></Report>)");
    insert("REPORTSCR",
           {{"FORMID", 101}, {"REPORTNAME", "Ozel.fr3"}, {"DESCRIPTION", "Özel"}, {"PASSWORD", hashPassword("gizli")}});
    const PrintRequest invoice = invoiceOf(1);
    EXPECT_TRUE(recordPrinter->hasReport(invoice, "Ozel.fr3"));
    EXPECT_FALSE(recordPrinter->hasReport(invoice, "Baska.fr3")) << "a report of no screen";
    whenShown("TfrmReportScr", [](Screen screen) {
        screen.clickCell("grdRaporlar", 1, "DESCRIPTION")
            .chooseFromMenu("grdRaporlar", "Varsayılan Yap")
            .click("cbTarihce");
        screen.screenshot("print_screen");
        screen.close();
    });
    recordPrinter->chooseAndPrint(invoice);
    EXPECT_THAT(rows("SELECT REPORTNAME FROM REPORTSCR WHERE FORMID = 101 AND DEFAULTRPT = 1"),
                ElementsAre("Fatura.fr3"));

    answerInput("Şifre", "yanlış");
    expectMessage("Hatalı Şifre");
    recordPrinter->printAtOnce(invoice, {}, true);

    answerInput("Şifre", "gizli");
    whenShown("TfrmReportPreview", [&](Screen preview) {
        EXPECT_THAT(exportedPages(*this, preview), ElementsAre("5/5"));
        preview.close();
    });
    recordPrinter->printAtOnce(invoice, {}, true);
}

TEST_F(DocumentPrinting, ItsButtonsSayWhatTheyDoAndATemplateGetsItsPasswordInThePasswordDialog) {
    const PrintRequest invoice = invoiceOf(1);
    whenShown("TfrmSifreDegistir",
              [](Screen dialog) { dialog.fill("edtYeniSifre", "gizli").fill("edtSifreOnay", "gizli").click("Tamam"); });
    whenShown("TfrmReportScr", [](Screen screen) {
        EXPECT_EQ(screen.control("BTNYeni").Hint(), "Yeni Kayıt");
        EXPECT_EQ(screen.control("BTNDuzelt").Hint(), "Kayıt Değişikliği");
        screen.chooseFromMenu("grdRaporlar", "Şifrele").close();
    });
    recordPrinter->chooseAndPrint(invoice);
    EXPECT_TRUE(passwordMatches(db().scalar("SELECT PASSWORD FROM REPORTSCR WHERE FORMID = 101").toString(), "gizli"));
}

// A screen that prints rows it holds itself gives its own header and line queries: the print screen builds none
// over a table, and the template reads the rows under the dataset's own name.
TEST_F(DocumentPrinting, RowsThatTheCallerHoldsPrintWithTheQueriesItGives) {
    writeFile(session().ReportPath + "Raf.fr3", R"(<Report><Page><Data dataset="QRapor"><Row>
        <Text>[STOCKNO] [STOCKNAME]</Text></Row></Data></Page></Report>)");
    insert("REPORTSCR", {{"FORMID", 328}, {"REPORTNAME", "Raf.fr3"}, {"DESCRIPTION", "Raf listesi"}});
    TupQuery chosen("SELECT '1201' STOCKNO, 'Çay' STOCKNAME UNION ALL SELECT '1202', 'Toz Şeker' ORDER BY 1");
    chosen.Name = "QRapor";
    chosen.Open();
    const PrintRequest shelf = {.formCode = 328,
                                .MasterDataSet = &chosen,
                                .EkranTipi = "K",
                                .headerSql = "SELECT GETDATE()",
                                .linesSql = "SELECT GETDATE()"};
    EXPECT_EQ(SqlHazirla(shelf).header, "SELECT GETDATE()");
    EXPECT_EQ(SqlHazirla(shelf).lines, "") << "a card has no lines";
    whenShown("TfrmReportPreview", [&](Screen preview) {
        EXPECT_EQ(exportedPages(*this, preview).join(' ').simplified(), "1201 Çay 1202 Toz Şeker");
        preview.close();
    });
    recordPrinter->printAtOnce(shelf, {}, true);
}

// A screen may offer its print-outs queries of its own, such as the drivers of a dispatch; each is read at the print.
// A new template of a screen starts as a copy of the report folder's template of its kind: a screen with lines prints
// them in its data band, a card its own record; one that the company put into its report folder comes first.
TEST_F(DocumentPrinting, ANewTemplateStartsAsTheTemplateOfItsKind) {
    const PrintRequest invoice = invoiceOf(1);
    TupQuery account("SELECT * FROM ACT");
    account.Open();
    const PrintRequest card = {.formCode = 601,
                               .MasterTblName = "ACT",
                               .MasterAutoIncName = "ACTID",
                               .MasterDataSet = &account,
                               .EkranTipi = "K"};
    const auto startOf = [&](const PrintRequest& request) {
        QStringList tree;
        whenShown("TfrmReportDesigner", [&](Screen designer) {
            tree = designer.rows("tvOgeler", {"CAPTION"});
            designer.click("btnKapat");
        });
        whenShown("TfrmReportScr", [this](Screen screen) {
            answerMenu("Yeni Rapor Ekle");
            screen.click("BTNYeni").close();
        });
        recordPrinter->chooseAndPrint(request);
        return tree;
    };
    EXPECT_THAT(startOf(invoice), testing::Contains("Veri Bandı: Detay"));
    EXPECT_THAT(startOf(card), testing::AllOf(testing::Contains("Veri Bandı: Baslik"),
                                              testing::Not(testing::Contains("Veri Bandı: Detay"))));
    writeFile(session().ReportPath + "Template/KartRapor.fr3",
              R"(<Report><Page><Data dataset="Baslik"><Row><Text>[ACTNAME]</Text></Row></Data></Page></Report>)");
    EXPECT_THAT(startOf(card), testing::Contains("Metin: [ACTNAME]"));
}

TEST_F(DocumentPrinting, AScreensOwnQueriesArePrintedUnderTheirNames) {
    writeFile(session().ReportPath + "Surucu.fr3", R"(<Report><Page><Data dataset="QCarrierDrivers"><Row>
        <Text>[SURUCUADI]</Text></Row></Data></Page></Report>)");
    insert("REPORTSCR", {{"FORMID", 102}, {"REPORTNAME", "Surucu.fr3"}, {"DESCRIPTION", "Sürücüler"}});
    Component screen;
    TupQuery& record = screen.add<TupQuery>("qryMaster").sql("SELECT 1 RECEIPTID");
    record.Open();
    TupQuery& drivers = screen.add<TupQuery>("QCarrierDrivers").sql("SELECT 'Ali' SURUCUADI UNION ALL SELECT 'Veli'");
    drivers.Tag = PrintedWithRecord;
    screen.add<TupQuery>("qryOwn").sql("SELECT 'Başka' SURUCUADI"); // not for print-outs
    const PrintRequest dispatch = {
        .formCode = 102, .MasterDataSet = &record, .EkranTipi = "K", .headerSql = "SELECT GETDATE()"};
    whenShown("TfrmReportPreview", [&](Screen preview) {
        EXPECT_EQ(exportedPages(*this, preview).join(' ').simplified(), "Ali Veli");
        preview.close();
    });
    recordPrinter->printAtOnce(dispatch, "Surucu.fr3", true);
}

// The shipping's VAT stands on no line, yet each rate's base and VAT must add up to the document's.
TEST_F(DocumentPrinting, AnInvoicesVatByRateHoldsTheShipping) {
    const PrintRequest invoice = invoiceOf(1);
    insert("DOCUMENTTYPE", {{"ROOT", 101}, {"DOCUMENTTYPEID", 3}, {"DOCUMENTTYPE", "Nakliyeli"}, {"SHIPPINGVAT", 18}});
    seedDocuments(
        [&] { db().execute("UPDATE INVOICE SET RECEIPTTYPE = 3, SHIPPING = 10.03, VATSUM = 3.81, TOTAL = 23.84"); });
    header.Requery();
    whenShown("TfrmReportPreview", [&](Screen preview) {
        EXPECT_THAT(exportedPages(*this, preview, "invoice_shipping").join(' ').simplified().toStdString(),
                    testing::ContainsRegex("KDV 3,81 .*%18 KDV matrahı 10,03, vergisi 1,81 "
                                           "%20 KDV matrahı 10,00, vergisi 2,00"));
        preview.close();
    });
    recordPrinter->printAtOnce(invoice, "Fatura.fr3", true);
}

TEST(ReportFilter, DatesCoverWholeDaysAndValuesCannotChangeTheStatement) {
    const FilterFields fields = {{"T.TRANSDATE", "Tarih", ftDateTime}, {"T.NAME", "Ad"}, {"T.TOTAL", "Tutar", ftBCD}};
    const QDate today(2026, 1, 15);
    const auto conditionOf = [&](const Criterion& criterion) { return filterCondition({criterion}, fields, today); };
    EXPECT_EQ(
        conditionOf({false, "T.TRANSDATE", "lastMonth"}),
        "(T.TRANSDATE >= CONVERT(DATETIME,'01.12.2025',104) AND T.TRANSDATE < CONVERT(DATETIME,'01.01.2026',104))");
    EXPECT_EQ(conditionOf({false, "T.TOTAL", "between", "1.000,5", "2000"}), "T.TOTAL BETWEEN 1000.5 AND 2000");
    EXPECT_TRUE(conditionOf({false, "T.NAME", "=", "' OR 1=1 --"}).endsWith("''' OR 1=1 --'"));
    EXPECT_THROW(conditionOf({false, "T.TOTAL", "=", "1 OR 1=1"}), Error);
    EXPECT_THROW(conditionOf({false, "T.NAME", "= '' OR 1 =", "1"}), Error);
    EXPECT_THROW(conditionOf({false, "1=1 OR T.NAME", "=", "a"}), Error);

    const Filter saved = {{false, "T.NAME", "=", "FF"}, {true, "T.TOTAL", ">", "0xFF"}};
    const Filter loaded = loadedFilter(storedFilter(saved), fields);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].value, "FF");
    EXPECT_TRUE(loaded[1].orPrevious);
    EXPECT_EQ(loaded[1].value, "0xFF");
    // A filter kept as hexadecimal text; the odd last digit is a byte of its own (a tab, which the text may end in).
    const QString hexadecimal = QString::fromLatin1(storedFilter(saved).toUtf8().toHex().toUpper()) + "9";
    EXPECT_EQ(loadedFilter(hexadecimal, fields).size(), 2u);
}

// The report's first and last day are those of the rows that the filter lets through, so that what a statement
// carries in from before its first day neither leaves out nor repeats a day.
TEST(ReportFilter, TheReportsDaysAreThoseThatTheFilterLetsThrough) {
    const FilterFields fields = {{"T.TRANSDATE", "Tarih", ftDateTime}, {"T.DUEDATE", "Vade", ftDate}};
    const QDate today(2026, 1, 15);
    const struct {
        Filter filter;
        QDate from, to;
    } cases[] = {
        {{{false, "T.TRANSDATE", ">", "10.01.2026"}}, {2026, 1, 11}, {}},
        {{{false, "T.TRANSDATE", ">=", "10.01.2026"}}, {2026, 1, 10}, {}},
        {{{false, "T.TRANSDATE", "<", "10.01.2026"}}, {}, {2026, 1, 9}},
        {{{false, "T.TRANSDATE", "<=", "10.01.2026"}}, {}, {2026, 1, 10}},
        {{{false, "T.TRANSDATE", ">", "31.12.2025"}, {false, "T.TRANSDATE", "<", "01.02.2026"}},
         {2026, 1, 1},
         {2026, 1, 31}},
        {{{false, "T.TRANSDATE", "between", "20.01.2026", "05.01.2026"}}, {2026, 1, 5}, {2026, 1, 20}},
        {{{false, "T.TRANSDATE", "thisMonth"}}, {2026, 1, 1}, {2026, 1, 31}},
        {{{false, "T.DUEDATE", ">", "10.01.2026"}}, {}, {}},
        // A criterion of a group may not hold, so only those of the top level count.
        {{{false, "T.TRANSDATE", ">=", "05.01.2026"},
          {false, "T.TRANSDATE", "<", "01.01.2026"},
          {true, "T.TRANSDATE", "thisMonth"}},
         {2026, 1, 5},
         {}},
    };
    for (const auto& [filter, from, to] : cases) {
        const DateRange days = filteredDates(filter, fields, today);
        EXPECT_EQ(days.from, from) << describeFilter(filter, fields).toStdString();
        EXPECT_EQ(days.to, to) << describeFilter(filter, fields).toStdString();
    }
}

} // namespace
} // namespace kavrel

namespace kavrel {
namespace {

TEST_F(MenuReports, TheLotTraceListsTheRowsOfItsTreeWithTheirDepth) {
    TupMemoryData rows({{"TREELEVEL", ftInteger},
                        {"TRANSDATE", ftDateTime},
                        {"STOCKNO", ftWideString, 50},
                        {"STOCKNAME", ftWideString, 50},
                        {"LOTNO", ftWideString, 30},
                        {"ROOTNAME", ftWideString, 100},
                        {"ROOTRECEIPTNO", ftWideString, 20},
                        {"ACTNAME", ftWideString, 50},
                        {"QENTRY", ftFloat},
                        {"QEXIT", ftFloat},
                        {"PRICE", ftFloat},
                        {"TOTAL", ftFloat}});
    for (const auto& [level, kind, number, in, out, price] : {std::tuple{0, "Satış İrsaliyeleri", "F13", 0.0, 6.0, 0.0},
                                                              {1, "Satınalma Faturaları", "F11", 100.0, 0.0, 5.0}}) {
        rows.Append();
        rows["TREELEVEL"] = level;
        rows["TRANSDATE"] = QDateTime(QDate(2026, 1, 6), QTime());
        rows["STOCKNO"] = "KALEM";
        rows["LOTNO"] = "KL-7";
        rows["ROOTNAME"] = kind;
        rows["ROOTRECEIPTNO"] = number;
        rows["QENTRY"] = in;
        rows["QEXIT"] = out;
        rows["PRICE"] = price;
        rows["TOTAL"] = price * 6;
        rows.Post();
    }
    const QTemporaryDir folder;
    report::Report report;
    LoadReportByName(report, "StokLotDedektif.fr3");
    report.bind("QRapor", rows);
    report.Export(report::ExportFormat::Pdf, folder.filePath("lot.pdf"));
    const QStringList pages = pdfPages(folder.filePath("lot.pdf"));
    ASSERT_EQ(pages.size(), 1);
    for (const char* text : {"Lot Dedektifi", "Satış İrsaliyeleri", "F11", "KL-7", "30,00", "06.01.2026"})
        EXPECT_TRUE(pages[0].contains(text)) << text << "\n" << pages[0].toStdString();
}

} // namespace
} // namespace kavrel

namespace kavrel {
namespace {

TEST(ReportTemplateTree, KeepsItsElementsAndCountsItsSaves) {
    report::Node root = designer::readTree(R"(<Report title="Liste"><Include file="Ortak/Antet.fr3"/>
        <Page paper="A4"><Data dataset="QRapor"><Column caption="Ad">[ACTNAME]</Column></Data></Page></Report>)");
    designer::embeddedQuery(root).text = "SELECT * FROM ACT";
    designer::raiseVersion(root);
    designer::raiseVersion(root);
    const report::Node again = designer::readTree(designer::writeTree(root));
    EXPECT_EQ(again["version"], "1.1.1.2");
    ASSERT_EQ(again.children.size(), 3);
    EXPECT_EQ(again.children[0].tag, "Include"); // an include stays an include
    EXPECT_EQ(again.children[1]["name"], "frxRaporSql");
    EXPECT_EQ(again.children[1].text, "SELECT * FROM ACT");
    EXPECT_EQ(again.children[2].children[0].children[0].text, "[ACTNAME]");
    EXPECT_THROW(designer::readTree("<Report><Page></Report>"), Error);
}

TEST_F(MenuReports, ANewReportIsDesignedPreviewedAndListed) {
    Screen screen = openSection(413);
    screen.click("tsKullanici");
    // The query comes from the visual query builder, where it is typed here.
    whenShown("TfrmReportSorgu", [](Screen builder) {
        builder.click("SQL Cümlesi").fill("mmSQL", "SELECT ACTNO, ACTNAME, DEBIT FROM ACT ORDER BY ACTNO");
        builder.click("btnRaporTasarla");
    });
    whenShown("TfrmReportDesigner", [this](Screen designer) {
        EXPECT_EQ(designer.click("tsSorgu").text("mmSorgu"), "SELECT ACTNO, ACTNAME, DEBIT\nFROM ACT\nORDER BY ACTNO");
        designer.click("tsEkle").clickCell("tvOgeler", 5, "CAPTION");
        for (const char* field : {"ACTNO", "ACTNAME", "DEBIT"})
            designer.fill("edtFIELD", field).click("btnAlanEkle");
        designer.fill("edtEXPRESSION", "DEBIT * 2").click("btnFormulEkle");
        designer.fill("edtFIELD", "ACTNO").click("btnGrupEkle");
        designer.click("tsSayfa").fill("edtPAPER", "A5").click("btnSayfaUygula");
        designer.screenshot("report_designer");
        answerInput("Rapor Adı", "CariDeneme");
        answerInput("Rapor Başlığı", "Cari Deneme");
        designer.click("btnKaydet").click("btnKapat");
    });
    answerMenu("Yeni Rapor Ekle");
    screen.click("BTNYeni");
    const QString file = session().ReportPath + "KullaniciRapor/CariDeneme.fr3";
    ASSERT_TRUE(fileExists(file));
    EXPECT_TRUE(readFile(file).contains(R"(version="1.1.1.1")"));
    EXPECT_EQ(readFile(file.chopped(4) + ".sql"), "SELECT ACTNO, ACTNAME, DEBIT\nFROM ACT\nORDER BY ACTNO");
    EXPECT_THAT(rows("SELECT REPORTNAME, REPORTTITLE, ORDERBYTEXT FROM REPORTS WHERE USRDEF = 1"),
                ElementsAre("CariDeneme.fr3|Cari Deneme|ACTNO"));
    screen.close();

    screen = openSection(413);
    screen.click("tsKullanici");
    const QString text = previewed(screen);
    EXPECT_TRUE(text.contains("Işık'ın Yeri")) << text.toStdString();
    EXPECT_TRUE(text.contains("3.001,00")) << text.toStdString(); // the formula's 2 × 1.500,50
    EXPECT_FALSE(text.contains("Başka Şirketin Carisi"));
}

} // namespace
} // namespace kavrel
