// The SHARP, HUGIN and Olivetti registers of a workstation get their products as files and hand their sales back
// as files, which become retail cash invoices.
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/settings/settings.h"
#include "platform/data/database.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "pos/makes/hugin_register.h"
#include "pos/makes/register_invoices.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/screens/screen_driver.h"
#include "tests/support/screens/screen_test.h"
#include "tests/support/trading/saved_rows.h"
#include "tests/support/trading/trading_test.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kavrel {
namespace {

using namespace firm;
using testing::ElementsAre;

/// A line of a fixed-width sales file, its fields put at the positions (counted from 1) that the file gives them.
QByteArray fixedLine(std::initializer_list<std::pair<int, QByteArray>> fields) {
    QByteArray line;
    for (const auto& [position, text] : fields) {
        if (line.size() < position - 1)
            line += QByteArray(position - 1 - line.size(), ' ');
        line += text;
    }
    return line + "\r\n";
}

class AttachedRegisters : public TradingTest {
protected:
    QTemporaryDir folders;
    const QString folder = folders.path() + "/Sharp";
    const QString date = ServerDate().toString("ddMMyy");

    AttachedRegisters() {
        QDir().mkpath(folder);
        insert("POSSHPAYAR", {{"COMPANYID", CompanyId},
                              {"POSGENELYOL", QString(folder).replace('/', '\\') + "\\"},
                              {"DORVFATSATIR", 2},
                              {"COMPORT", 2},
                              {"ACTID", Customer},
                              {"CASHID", CashBox},
                              {"DEPOTID", MainDepot}});
        insert("POSSHPKASA", {{"KASAID", 3}, {"KASAKODU", "12"}, {"KASAADI", "Ön Kasa"}});
        insert("POSSHPKDV", {{"DEPARTMANNO", "1"}, {"KDV", 20}});
        insert("POSSHPKDV", {{"DEPARTMANNO", "02"}, {"KDV", 10}});
        insert("STOCKBARCODES", {{"STOCKID", Pen}, {"UNITID", 1}, {"BARCODETYPE", 1}, {"BARCODE", "8690000000012"}});
        insert("STOCKBARCODES", {{"STOCKID", Notebook}, {"UNITID", 1}, {"BARCODETYPE", 3}, {"BARCODE", "123"}});
        insert("STOCKBARCODES", {{"STOCKID", Paper}, {"UNITID", 2}, {"BARCODETYPE", 4}, {"BARCODE", "2712345000017"}});
        db().execute(
            "UPDATE STOCK SET POSDEPARTMAN = CASE STOCKID WHEN :PAPER THEN 0 WHEN :NOTEBOOK THEN 2 ELSE 1 END, "
            "EDITDATE = GETDATE()",
            Paper, Notebook);
        db().execute("UPDATE UPSYSPARAM SET PARAMVALUE = :PT WHERE GROUPID = 300 AND UPSYSPARAMID = 63",
                     QString::number(SalesPrices));
    }

    QByteArray file(const QString& name) const { return readFile(folder + "/" + name); }
    void writeSales(const QString& name, const QByteArray& content) const { writeFile(folder + "/" + name, content); }

    static QStringList invoices() {
        return rows("SELECT H.RECEIPTID, COUNT(*), SUM(L.TOTAL) FROM INVOICE H JOIN INVOICEITEM L ON "
                    "L.COMPANYID = H.COMPANYID AND L.RECEIPTID = H.RECEIPTID WHERE H.TRANSTYPE = 101 GROUP BY "
                    "H.RECEIPTID ORDER BY 1");
    }
};

TEST_F(AttachedRegisters, SharpSalesFilesBecomeRetailInvoicesOfAFixedNumberOfLines) {
    writeSales("TxPlu" + date + ".Txt", "PLU REPORT\r\n" +
                                            fixedLine({{1, "000123"},
                                                       {8, "02"},
                                                       {25, "00002500"},
                                                       {33, "DEFTER A4"},
                                                       {50, "000000005000"},
                                                       {62, "000020000"}}) +
                                            fixedLine({{1, "000123"},
                                                       {8, "02"},
                                                       {25, "00002500"},
                                                       {33, "DEFTER IADE"},
                                                       {50, "000000000000"},
                                                       {62, "000000000"}}) +
                                            fixedLine({{1, "8690000000012"},
                                                       {8, "01"},
                                                       {25, "00001000"},
                                                       {33, "KALEM"},
                                                       {50, "000000001000"},
                                                       {62, "000010000"}}));
    const auto eanLine = [](const QByteArray& quantity, const QByteArray& amount) {
        return fixedLine(
            {{2, "8690000000012"}, {16, "01"}, {36, "00001000"}, {44, "KALEM"}, {62, amount}, {74, quantity}});
    };
    writeSales("TxEan" + date + ".Txt", "EAN REPORT\r\n" + eanLine("000030000", "00000003000") +
                                            eanLine("000010000", "00000001000") + eanLine("000015000", "00000001500"));
    Screen sharp = open("TfrmPosSharp");
    sharp.click("btnKasadanVeriAl");
    expectMessage("Kasa seçimi yapınız.");
    sharp.click("btnSatislariAl");

    sharp.edit("cmbKasa").setEditValue(3);
    sharp.click("edtDOSYADANOKU");
    sharp.click("btnSatislariAl");
    EXPECT_THAT(sharp.rows("grdPlu", {"EANKODU", "ACIKLAMA", "DEPARTMAN", "KDV", "FIYAT", "MIKTAR", "TUTAR"}),
                ElementsAre("000123|DEFTER A4|02|10|25,00|2|50,00"))
        << "a PLU line that sold nothing, and one of a stock that is not weighed by PLU, are left out";
    EXPECT_THAT(sharp.rows("grdEan", {"EANKODU", "KDV", "MIKTAR", "TUTAR"}),
                ElementsAre("8690000000012|20|3|30,00", "8690000000012|20|1|10,00", "8690000000012|20|1,5|15,00"));
    sharp.screenshot("sharp_sales");

    setCounter("RECEIPTNO_101", "PRK000");
    const double pens = onHand("KALEM"), cash = balanceOf("100.001");
    sharp.click("btnKavrelaGonder");
    // Each list begins an invoice at its first line and at every second one.
    EXPECT_EQ(invoices().size(), 3);
    EXPECT_THAT(rows("SELECT L.ITEMNO, L.POSKASA, L.POSDEPARTMAN, L.VAT, L.QUANTITY, L.TOTAL FROM INVOICEITEM L "
                     "ORDER BY L.RECEIPTID, L.ITEMNO"),
                ElementsAre("1|SRP12|1|20.00|3|30.00", "1|SRP12|1|20.00|1|10.00", "2|SRP12|1|20.00|1.5|15.00",
                            "1|SRP12|2|10.00|2|50.00"));
    EXPECT_THAT(rows("SELECT RECEIPTNO FROM INVOICE ORDER BY RECEIPTID"), ElementsAre("PRK001", "PRK002", "PRK003"));
    EXPECT_THAT(rows("SELECT DISTINCT ACTID, CASHID, PAYMENTTYPE FROM INVOICE"),
                ElementsAre(QString("%1|%2|5001").arg(Customer).arg(CashBox)));
    EXPECT_DOUBLE_EQ(onHand("KALEM"), pens - 5.5);
    EXPECT_DOUBLE_EQ(balanceOf("100.001"), cash + 105);
}

TEST_F(AttachedRegisters, SharpInvoicesNeedALineCountAndAFailedRunSavesNone) {
    db().execute("UPDATE POSSHPAYAR SET DORVFATSATIR = 0");
    writeSales("TxPlu" + date + ".Txt", "\r\n");
    writeSales(
        "TxEan" + date + ".Txt",
        "\r\n" +
            fixedLine({{2, "8690000000012"}, {16, "01"}, {36, "00001000"}, {62, "00000001000"}, {74, "000010000"}}) +
            fixedLine({{2, "2712345012508"}, {16, "01"}, {36, "00004000"}, {62, "00000005000"}, {74, "000012500"}}));
    // A scale's barcode names its product by its first seven characters.
    setParameter("BARKODBASLANGICIMIKTARLI", "27");
    insert("STOCKBARCODES", {{"STOCKID", Paper}, {"UNITID", 2}, {"BARCODETYPE", 2}, {"BARCODE", "2712345"}});
    Screen sharp = open("TfrmPosSharp");
    sharp.click("btnKasadanVeriAl");
    sharp.edit("cmbKasa").setEditValue(3);
    sharp.click("edtDOSYADANOKU");
    sharp.click("btnSatislariAl");
    EXPECT_THAT(sharp.rows("grdEan", {"EANKODU", "BARKODTYPE", "MIKTAR"}),
                ElementsAre("8690000000012|1|1", "2712345012508|2|1,25"));
    expectMessage("Fatura Satır Sayısı");
    sharp.click("btnKavrelaGonder");
    EXPECT_EQ(count("INVOICE"), 0);

    // A missing file is told, and leaves the lists empty.
    QFile::remove(folder + "/TxEan" + date + ".Txt");
    expectMessage("Hata Oluştu. Tekrar deneyiniz.");
    sharp.click("btnSatislariAl");
    EXPECT_TRUE(sharp.rows("grdEan").isEmpty());
}

TEST_F(AttachedRegisters, SharpInvoicesAreNumberedAsEveryInvoiceIs) {
    writeSales("TxPlu" + date + ".Txt", "\r\n");
    writeSales(
        "TxEan" + date + ".Txt",
        "\r\n" +
            fixedLine({{2, "8690000000012"}, {16, "01"}, {36, "00001000"}, {62, "00000002000"}, {74, "000020000"}}));
    // An invoice typed in by hand holds the number that the sales invoices' series gives next.
    setCounter("RECEIPTNO_101", "PRK000");
    insert("INVOICE", {{"RECEIPTID", 900},
                       {"TRANSTYPE", 101},
                       {"RECEIPTNO", "PRK001"},
                       {"TRANSDATE", ServerDate()},
                       {"ACTID", Customer}});
    Screen sharp = open("TfrmPosSharp");
    sharp.click("btnKasadanVeriAl");
    sharp.edit("cmbKasa").setEditValue(3);
    sharp.click("edtDOSYADANOKU");
    sharp.click("btnSatislariAl");
    sharp.click("btnKavrelaGonder");
    EXPECT_THAT(rows("SELECT RECEIPTNO, TOTAL FROM INVOICE WHERE RECEIPTID <> 900"), ElementsAre("PRK002|20.00"));
}

TEST_F(AttachedRegisters, SharpInvoicesRunTheCompanysProcedureOfInvoicesOnceStored) {
    db().execute("CREATE PROCEDURE VE_INVOICEPROC @RECEIPTIDSENDER INT AS "
                 "UPDATE INVOICE SET DESCRIPTION = 'Kasadan' WHERE RECEIPTID = @RECEIPTIDSENDER");
    writeSales("TxPlu" + date + ".Txt", "\r\n");
    writeSales(
        "TxEan" + date + ".Txt",
        "\r\n" +
            fixedLine({{2, "8690000000012"}, {16, "01"}, {36, "00001000"}, {62, "00000002000"}, {74, "000020000"}}));
    Screen sharp = open("TfrmPosSharp");
    sharp.click("btnKasadanVeriAl");
    sharp.edit("cmbKasa").setEditValue(3);
    sharp.click("edtDOSYADANOKU");
    sharp.click("btnSatislariAl");
    sharp.click("btnKavrelaGonder");
    EXPECT_THAT(rows("SELECT DESCRIPTION FROM INVOICE"), ElementsAre("Kasadan"));
}

TEST_F(AttachedRegisters, SharpSettingsAreChangedOnlyAfterDuzeltAndSavedAsTheUsers) {
    // With settings by user, another user's row stays theirs.
    setSwitch("YESNO_POSAYARKULLANICIBAZINDA");
    insert("POSSHPAYAR", {{"COMPANYID", CompanyId}, {"USERID", UserId + 1}, {"DORVFATSATIR", 77}});
    Screen sharp = open("TfrmPosSharp");
    sharp.screenshot("sharp_menu");
    sharp.click("btnAyarlar");
    EXPECT_FALSE(sharp.control("btnKaydet").Enabled);
    sharp.click("btnDuzelt");
    sharp.fill("edtDORVFATSATIR", "10");
    sharp.screenshot("sharp_settings");
    sharp.click("btnDepartmanSil");
    sharp.click("btnKaydet");
    EXPECT_THAT(rows("SELECT DORVFATSATIR, USERID FROM POSSHPAYAR ORDER BY USERID"),
                ElementsAre(QString("10|%1").arg(UserId), QString("77|%1").arg(UserId + 1)));
    EXPECT_THAT(rows("SELECT DEPARTMANNO, KDV FROM POSSHPKDV"), ElementsAre("1|20"));
    EXPECT_FALSE(sharp.control("btnKaydet").Enabled);
}

TEST_F(AttachedRegisters, SharpTablesAreWrittenAndTheCommunicatorStartedInItsFolder) {
    const QString heard = folders.path() + "/heard.txt";
    writeFile(folder + "/SharpCom.exe",
              QString("#!/bin/sh\n{ pwd; printf '%s\\n' \"$@\"; } >> '%1'\n").arg(heard).toUtf8());
    QFile::setPermissions(folder + "/SharpCom.exe", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Screen sharp = open("TfrmPosSharp");
    sharp.click("btnKasayaVeriGonder");
    sharp.edit("cmbKasa").setEditValue(3);
    sharp.click("btnUrunleriGetir");
    sharp.screenshot("sharp_products");
    sharp.click("btnEanGonder");
    sharp.click("btnPluGonder");

    EXPECT_EQ(file("TxEanSend" + date + ".Txt"),
              QByteArray("(31-10000, 01:14, 02:14, 03:04, 04:08, 05:16, 09:20)\r\n") +
                  "18690000000012 01000001000000 0101 00001000 Kur\xFEun Kalem     " + QByteArray(20, '0') + "\r\n")
        << "the notebook is sold by PLU, and the paper is in no department";
    EXPECT_EQ(file("TxPluSend" + date + ".Txt"),
              QByteArray("(11-00450, 01:06, 02:16, 04:08, 05:16, 09:20)\r\n") +
                  "000123 0200000102000000 00002500 \xC7izgili Defter   " + QByteArray(20, '0') + " \r\n" +
                  "123450 0000000102000000 00004000 Ambalaj Ka\xF0\xFD" + "d\xFD   " + QByteArray(20, '0') + " \r\n")
        << "a type-4 barcode gives its third to eighth characters";
    EXPECT_EQ(file("TxEanSend" + date + ".Err"), "");
    EXPECT_EQ(QString::fromUtf8(readFile(heard)).split('\n', Qt::SkipEmptyParts),
              QStringList({QDir(folder).canonicalPath(), "3", "000012", "10", "0", "31", "2",
                           "TxEanSend" + date + ".Txt", "TxEanSend" + date + ".Err", QDir(folder).canonicalPath(), "3",
                           "000012", "10", "0", "11", "2", "TxPluSend" + date + ".Txt", "TxPluSend" + date + ".Err"}));
    QFile::remove(heard);
    sharp.click("btnAnaMenu");
    sharp.click("btnKasadanVeriAl");
    answer(mrOk).to("Yazarkasadaki Tüm Satışlar Silinecek. Eminmisiniz!!!");
    sharp.click("btnSatislariSil");
    EXPECT_EQ(
        QString::fromUtf8(readFile(heard)).split('\n', Qt::SkipEmptyParts),
        QStringList(
            {QDir(folder).canonicalPath(), "3", "000012", "32", "-", "01", "2", "*", "Hata.Err", "0120/000001-999999",
             QDir(folder).canonicalPath(), "3", "000012", "32", "-", "01", "2", "*", "Hata.Err", "0109/"}));

    // Reading asks for the PLU sales on the settings' port, and for the EAN sales on the port chosen on the send
    // page, with the register's key as its number.
    QFile::remove(heard);
    writeSales("TxPlu" + date + ".Txt", "PLU\r\n");
    writeSales("TxEan" + date + ".Txt", "EAN\r\n");
    sharp.click("btnAnaMenu").click("btnKasayaVeriGonder").fill("edtCOMPORT", "COM4");
    sharp.click("btnAnaMenu").click("btnKasadanVeriAl").click("btnSatislariAl");
    EXPECT_EQ(QString::fromUtf8(readFile(heard)).split('\n', Qt::SkipEmptyParts),
              QStringList({QDir(folder).canonicalPath(),
                           "3",
                           "000012",
                           "20",
                           "2",
                           "11",
                           "2",
                           "TxPlu" + date + ".Txt",
                           "TxPlu" + date + ".Err",
                           "////010000000000",
                           QDir(folder).canonicalPath(),
                           "3",
                           "000003",
                           "20",
                           "2",
                           "31",
                           "4",
                           "TxEan" + date + ".Txt",
                           "TxEan" + date + ".Err",
                           "////010000000000"}));
}

/// Stands in for the register's library: it writes the report that the register would give, and keeps what it was
/// sent.
class FakeHugin final : public pos::HuginRegister {
public:
    QByteArray report, programmed;
    int answer = 1;
    void gfiPortInit2(int port, int baud, int, int, int, int, int, int) override {
        EXPECT_EQ(port, 1);
        EXPECT_EQ(baud, 9600);
    }
    int gfiReportPluX(int registerId) override {
        EXPECT_EQ(registerId, 1);
        writeFile(nativePath(GetAppDir() + "/HuginAlpha.Txt"), report);
        return answer;
    }
    int gfiProgramPluWrite(int) override {
        programmed = readFile(nativePath(GetAppDir() + "/HuginAlpha.txt"));
        return answer;
    }
    int gfiProgramPluSalesClearOnly(int) override {
        ++cleared;
        return answer;
    }
    int cleared = 0;
};

TEST_F(AttachedRegisters, HuginSalesComeFromTheLibrarysReportAndItsPluTableFromOurFile) {
    auto fake = std::make_unique<FakeHugin>();
    FakeHugin& hugin = *fake;
    pos::setHuginRegister(std::move(fake));
    const auto restore = qScopeGuard([] { pos::setHuginRegister(nullptr); });
    QByteArray report;
    for (int line = 1; line <= 18; ++line)
        report += "RAPOR SATIRI " + QByteArray::number(line) + "\r\n";
    insert("STOCKBARCODES", {{"STOCKID", Paper}, {"UNITID", 1}, {"BARCODETYPE", 4}, {"BARCODE", "1234500001"}});
    hugin.report = report + " KAGIT ,0271234500001,1,250,0,1000\r\n" + "DEFTER,123,02,0,0,500\r\n";

    writeFile(folder + "/SharpCom.exe", "#!/bin/sh\n");
    QFile::setPermissions(folder + "/SharpCom.exe", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Screen screen = open("TfrmPosHugin425");
    screen.click("btnKasadanVeriAl");
    screen.edit("cmbKasa").setEditValue(3);
    screen.click("btnSatislariAl");
    EXPECT_THAT(screen.rows("grdPlu", {"EANKODU", "ACIKLAMA", "KDV", "FIYAT", "MIKTAR", "TUTAR"}),
                ElementsAre("0271234500001|KAGIT|20|4,00|2,5|10,00"))
        << "the ten characters after the second of a type-4 barcode name it, and a line without quantity goes";
    screen.screenshot("hugin_sales");
    screen.click("btnKavrelaGonder");
    EXPECT_THAT(rows("SELECT STOCKID, QUANTITY, TOTAL, POSKASA FROM INVOICEITEM"),
                ElementsAre(QString("%1|2.5|10.00|SRP12").arg(Paper)));

    // A report that the register refuses leaves the list as it was.
    hugin.answer = 0;
    hugin.report = report;
    screen.click("btnSatislariAl");
    EXPECT_EQ(screen.rows("grdPlu").size(), 1);

    hugin.answer = 1;
    answer(mrCancel).to("Yazarkasadaki Tüm Satışlar Silinecek. Eminmisiniz!!!");
    screen.click("btnSatislariSil");
    answer(mrOk).to("Yazarkasadaki Tüm Satışlar Silinecek. Eminmisiniz!!!");
    screen.click("btnSatislariSil");
    EXPECT_EQ(hugin.cleared, 1);
    screen.click("btnAnaMenu");
    screen.click("btnKasayaVeriGonder");
    screen.click("btnUrunleriGetir");
    screen.click("btnStokMiktarGonder");
    EXPECT_EQ(file("TxEanSend" + date + ".Txt"),
              "18690000000012 01000001000000 0101 00001000 Kur\xFEun Kalem     " + QByteArray(20, '0') + "\r\n")
        << "the SHARP table of EAN products without its first line";
    screen.fill("edtBARKOD", "123").focus("edtBARKOD").press("Enter");
    EXPECT_THAT(screen.rows("grdUrunler", {"BARCODE"}), ElementsAre("123")) << "Enter in the barcode gets its products";
    screen.screenshot("hugin_products");
    answer(mrYes).to("PLU bilgileri kasaya gönderilecek ?");
    screen.click("btnPluGonder");
    EXPECT_EQ(hugin.programmed, "123           ,\xC7izgili Defter     ,003,016,124,004,000,0" + QByteArray(13, ' ') +
                                    ",02,000002500 \r\n");
}

TEST_F(AttachedRegisters, OlivettiSalesMakeOneInvoiceAndItsProductFileIsTabSeparated) {
    writeSales("data.txt", "BASLIK\r\n"
                           "S1\t8690000000012\t10.00\t2\t19.50\tKALEM\t20\r\n"
                           "X1\t8690000000012\t10.00\t9\t90.00\tKALEM\t20\r\n"
                           "S2\t000123\t25.00\t1\t25.00\tDEFTER\t10\r\n"
                           "S1\t2712345012508\t40.00\t1.25\t50.00\tKAGIT\t20\r\n");
    // A scale's barcode names its product by its third to seventh characters.
    setParameter("BARKODBASLANGICIMIKTARLI", "27");
    insert("STOCKBARCODES", {{"STOCKID", Paper}, {"UNITID", 2}, {"BARCODETYPE", 2}, {"BARCODE", "12345"}});
    Screen olivetti = open("TfrmPosOlivetti");
    olivetti.click("btnKasadanVeriAl");
    olivetti.fill("cmbKasa", "4");
    olivetti.click("btnSatislariAl");
    EXPECT_THAT(olivetti.rows("grdSatis", {"EANKODU", "ACIKLAMA", "KDV", "FIYAT", "MIKTAR", "TUTAR"}),
                ElementsAre("8690000000012|KALEM|20|10,00|2|19,50", "000123|DEFTER|10|25,00|1|25,00",
                            "2712345012508|KAGIT|20|40,00|1,25|50,00"));
    olivetti.screenshot("olivetti_sales");
    olivetti.click("btnDorveGonder");
    EXPECT_THAT(
        rows("SELECT RECEIPTID, ITEMNO, STOCKID, VAT, TOTAL, POSKASA, ISNULL(POSDEPARTMAN, 0) FROM "
             "INVOICEITEM ORDER BY ITEMNO"),
        ElementsAre(QString("%1|1|%2|20.00|19.50|SRP4|0").arg(rows("SELECT RECEIPTID FROM INVOICE")[0]).arg(Pen),
                    QString("%1|2|%2|10.00|25.00|SRP4|0").arg(rows("SELECT RECEIPTID FROM INVOICE")[0]).arg(Notebook),
                    QString("%1|3|%2|20.00|50.00|SRP4|0").arg(rows("SELECT RECEIPTID FROM INVOICE")[0]).arg(Paper)))
        << "the line total is what the register took";

    db().execute("UPDATE STOCKPRICE SET PRICE = 1234.5 WHERE STOCKID = :ID AND STOCKPRICETYPEID = :PT", Pen,
                 SalesPrices);
    olivetti.click("btnAnaMenu");
    olivetti.click("btnKasayaVeriGonder");
    olivetti.click("btnUrunleriGetir");
    olivetti.click("btnBilgileriGonder");
    const QByteArray today = ServerDate().toString("dd.MM.yyyy").toLatin1();
    EXPECT_EQ(file("OL7000.txt"), "8690000000012\t" + today + "\tKur\xFEun Kalem     \t1\t1234,50\t20\r\n" + "123\t" +
                                      today + "\t\xC7izgili Defter   \t2\t25,00\t10\r\n");

    // The settings row is saved as the screen closes.
    olivetti.click("btnAnaMenu");
    olivetti.click("btnKasadanVeriAl");
    olivetti.fill("edtPOSGENELYOL", "D:\\Kasa\\");
    olivetti.click("btnKapat");
    EXPECT_THAT(rows("SELECT POSGENELYOL FROM POSSHPAYAR"), ElementsAre("D:\\Kasa\\"));
}

/// A register's invoice is the retail sale that the slip screen stores for the same goods paid in cash, posted alike
/// by the database's retail procedure, row for row in every table that a document's save writes.
TEST_F(AttachedRegisters, ARegistersInvoiceIsWhatTheRetailSlipStoresForTheSameSale) {
    const QStringList typed = retailSlipRows(*this, Customer, {{"KALEM", 8, 10}}, 80);

    const std::vector<pos::RegisterSale> sold{
        {.stockId = Pen, .unitId = 1, .vat = 20, .department = "1", .price = 10, .quantity = 8, .amount = 80}};
    const std::vector<int> made = pos::createRegisterInvoices(
        {&sold}, {.actId = Customer, .cashId = CashBox, .depotId = MainDepot, .registerCode = "12"});
    ASSERT_EQ(made.size(), 1u);
    const QString number = db().scalar("SELECT RECEIPTNO FROM INVOICE WHERE RECEIPTID = :ID", made[0]).toString();
    QStringList handedOver = savedDocumentRows();
    handedOver.replaceInStrings(number, "#");
    // The register's invoice takes the columns that its settings and sales give and no others: no type, tax number,
    // header warehouse or document number, no payment window's sums, and lines of the register's prices alone, with
    // its register and department; the slip's own are its flag, its type and what its screen gives a line. The
    // movements follow those columns.
    const std::vector<OwnColumns> own{{"INVOICE",
                                       {"TAXOFFICE", "TAXNO", "SALESRECEIPT", "SALESTYPE", "DOCUMENTNO", "DEPOTID",
                                        "RECEIPTTYPE", "CASHTOTAL", "CASHTRANSTOTAL", "PARTCOUNT", "DUEOPSDATE"}},
                                      {"INVOICEITEM",
                                       {"ACTIONCODE", "DESCRIPTION", "STATUS", "CURRPRICE", "CURRTOTAL", "QUANTITY2",
                                        "STOCKPRICETYPEID", "OTVRATE", "POSKASA", "POSDEPARTMAN"}},
                                      {"STOCKTRANS", {"QUANTITY2", "RECEIPTTYPE", "POSKASA", "POSDEPARTMAN"}},
                                      {"ACTTRANS", {"DUEOPSDATE", "RECEIPTTYPE"}},
                                      {"CASHTRANS", {"RECEIPTTYPE"}}};
    expectSameRows(withoutOwnColumns(typed, own), withoutOwnColumns(handedOver, own));
}

} // namespace
} // namespace kavrel
