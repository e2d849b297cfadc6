// A store's registers, cashiers and rights are defined, and INTER registers get their files from the sending screen.
#include "core/messages/status.h"
#include "core/session/clock.h"
#include "core/settings/cipher.h"
#include "core/settings/settings.h"
#include "platform/data/database.h"
#include "platform/os/code_pages.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "pos/library/pos_library.h"
#include "pos/sales/sales_files.h"
#include "tests/support/cards/card_driver.h"

#include <QDir>
#include <QFile>

namespace kavrel {
namespace {

using testing::ElementsAre;

class PosStores : public CompanyTest {
protected:
    static constexpr int Branch = 3, Retail = 1;
    QTemporaryDir folders;

    PosStores() {
        insert("SUBE", {{"SUBEID", Branch}, {"SUBENO", "S3"}, {"SUBEADI", "Kadıköy"}, {"STOCKPRICETYPEID", Retail}});
        insert("STOCKPRICETYPE", {{"STOCKPRICETYPEID", Retail},
                                  {"STOCKPRICETYPENO", "1"},
                                  {"STOCKPRICETYPENAME", "Perakende"},
                                  {"STATUS", 2}});
        insert("STOCKUNIT", {{"UNITID", 60}, {"UNITNAME", "Şişe"}});
        insert("STOCKUNIT", {{"UNITID", 61}, {"UNITNAME", "KG"}});
        addStock(900, "Kurşun Kalem", 60, 3, "96385074", 1, 15.5);
        addStock(901, "Çay", 61, 4, "2800001", 3, 0);
        addStock(902, "Depo Dışı", 60, 0, "8690000000019", 2, 7); // in no department: not sold at the registers
    }

    static void addStock(int id, const QString& name, int unit, int department, const QString& barcode, int type,
                         double price) {
        insert("STOCK", {{"STOCKID", id},
                         {"STOCKNO", QString("S%1").arg(id)},
                         {"STOCKNAME", name},
                         {"UNITID", unit},
                         {"STATUS", 2},
                         {"POSDEPARTMAN", department},
                         {"SPECCODE4", id == 900 ? "KIRTASIYE" : ""},
                         {"GROUPCODE", id == 901 ? "GIDA" : ""}});
        insert("STOCKBARCODES", {{"STOCKID", id}, {"UNITID", unit}, {"BARCODETYPE", type}, {"BARCODE", barcode}});
        if (price > 0)
            insert("STOCKPRICE", {{"STOCKID", id}, {"GRADEID", 0}, {"STOCKPRICETYPEID", Retail}, {"PRICE", price}});
    }

    QString folder(const QString& name) const {
        QDir(folders.path()).mkpath(name);
        return folders.path() + "/" + name; // stored without its closing separator, as users type it
    }
    QByteArray file(const QString& path) const { return readFile(folders.path() + "/" + path); }

    void addRegister(int id, const QString& number, const QString& type, bool numbered) {
        insert("YAZARKASA", {{"YAZARKASAID", id},
                             {"YAZARKASANO", number},
                             {"YAZARKASATIPI", type},
                             {"SUBEID", Branch},
                             {"DOSYAUZANTISIKASA", numbered},
                             {"DOSYAYOLU", folder("genel")},
                             {"PROGRAMDOSYAYOLU", folder("kon")}});
    }
};

TEST_F(PosStores, RegistersShareOneSettingsRowAndKeepPasswordsEnciphered) {
    CardDriver registers = openCard("frmYazarKasa", 7002);
    registers.add()
        .enter({{"YAZARKASANO", "7"},
                {"YAZARKASATIPI", "INTER"},
                {"SUBEID", "Kadıköy"},
                {"DOSYAYOLU", folder("genel")},
                {"MUSMESAJ1", "Hoş geldiniz"},
                {"FISLIMIT", "1500"}})
        .save();
    registers.screenshot("register_card");
    registers.change();
    answerFile(folder("secilen"));
    registers.clickPicker("edtPUANYOLU");
    registers.save();
    EXPECT_THAT(rows("SELECT PUANYOLU FROM YAZARKASA WHERE YAZARKASANO = '7'"),
                ElementsAre(QString(folder("secilen")).replace('/', '\\') + "\\"));
    registers.add()
        .enter({{"YAZARKASANO", "8"},
                {"YAZARKASATIPI", "ENPOS"},
                {"SUBEID", "Kadıköy"},
                {"SQLSERVER", "127.0.0.1"},
                {"SQLPASS", "Gizli'42"},
                {"MUSMESAJ1", "İyi alışverişler"}})
        .save();
    EXPECT_THAT(rows("SELECT COMPANYID, MUSMESAJ1, FISLIMIT FROM POSAYAR"),
                ElementsAre(QString("%1|İyi alışverişler|1500").arg(CompanyId)));
    const QString stored = rows("SELECT SQLPASS FROM YAZARKASA WHERE YAZARKASANO = '8'").value(0);
    EXPECT_NE(stored, "Gizli'42");
    EXPECT_EQ(LibDecryptString(stored), "Gizli'42");

    // A save that fails keeps the settings row that the company had.
    registers.add().enter({{"YAZARKASATIPI", "INTER"}, {"SUBEID", "Kadıköy"}, {"MUSMESAJ1", "Kayıp"}});
    expectMessage("Yazar Kasa No");
    registers.save();
    EXPECT_THAT(rows("SELECT MUSMESAJ1 FROM POSAYAR"), ElementsAre("İyi alışverişler"));
}

TEST_F(PosStores, CashiersAndRightsProfilesAreStoredAsTheRegistersReadThem) {
    CardDriver rights = openCard("frmKasiyerYetki", 7005);
    rights.add().enter({{"YETKIKODU", "A"}});
    for (const char* box : {"cb11", "cb13", "cb51", "cb52", "cb53"})
        rights.click(box);
    rights.save();
    rights.screenshot("cashier_rights_card");
    EXPECT_THAT(rows("SELECT YETKIKODU, YETKI1, YETKI2, YETKI5 FROM KASIYERYETKI"),
                ElementsAre("A|*-*-----|--------|***"));

    CardDriver cashiers = openCard("frmKasiyer", 7006);
    cashiers.add().enter({{"KASIYERKODU", "7"}, {"KASIYERADI", "Ayşe Kaya"}, {"SIFRE", "1234"}, {"YETKI", "A"}}).save();
    cashiers.screenshot("cashier_card");
    const QStringList stored = rows("SELECT KASIYERKODU, SIFRE FROM KASIYER");
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].section('|', 0, 0), "7");
    EXPECT_EQ(LibDecryptString(stored[0].section('|', 1)), "1234");
}

TEST_F(PosStores, InterRegistersOfABranchGetTheFilesOnceAndEachItsOwnMessage) {
    addRegister(1, "7", "INTER", true);
    addRegister(2, "8", "INTER", true);
    insert("KASIYER", {{"KASIYERID", 1},
                       {"KASIYERKODU", "7"},
                       {"KASIYERADI", "Ayşe"},
                       {"SIFRE", LibEncryptString("1234")},
                       {"YETKI", "A"}});
    Screen send = open("TfrmYazarKasaVeriGonder");
    send.clickCell("grdYazarKasa", 0, "SEC").clickCell("grdYazarKasa", 1, "SEC");
    send.edit("rgUrunler").setEditValue(1);
    send.edit("cbKasiyer").setChecked(true);
    send.click("btnDorvGonder");
    send.screenshot("send_screen");

    // By barcode: the weighed tea at a free price, then the pencil.
    const QByteArray products = "1000901"
                                "2800001             "
                                "CAY                 "
                                "000000.00"
                                "04"
                                "KG  "
                                "P\r\n"
                                "1000900"
                                "96385074            "
                                "KURsUN KALEM        "
                                "000015.50"
                                "03"
                                "\x9Ei\x9F"
                                "e"
                                "H\r\n";
    EXPECT_EQ(file("genel/URUN.DAT"), products);
    EXPECT_EQ(file("genel/URUN.8"), products);
    EXPECT_EQ(file("genel/BARKOD.IDX"), "2800001             000001\r\n96385074            000002\r\n");
    EXPECT_EQ(file("genel/PLUNO.IDX"), "000900000002\r\n000901000001\r\n");
    EXPECT_EQ(file("genel/OZELKOD.DAT"), "000900,KIRT\r\n");
    EXPECT_EQ(file("genel/GRUP.DAT"), "000901,GIDA\r\n");
    EXPECT_EQ(file("genel/KASIYER.8"), "10007Ay\x9F"
                                       "e                1234  A\r\n");
    const QByteArray message = "114"
                               "01010000000000000000000000001010000\r\n";
    EXPECT_EQ(file("kon/mesaj.7"), message);
    EXPECT_EQ(file("kon/mesaj.8"), message);

    // Until register 7 has taken the files, it gets nothing new.
    Screen states = open("TfrmYazarKasaVeriGonder");
    states.click("btnKasaDurumKontrol");
    EXPECT_THAT(states.rows("grdYazarKasa", {"YAZARKASANO", "DURUM"}),
                ElementsAre("7|Mesaj Dosyası Kasa tarafından alınmayı bekliyor.",
                            "8|Mesaj Dosyası Kasa tarafından alınmayı bekliyor."));
    writeFile(folders.path() + "/kon/mesaj.8", "3140101\r\n");
    expectMessage("7 Nolu Yazarkasaya daha önceki veri gönderilememiş.");
    send.edit("rgUrunler").setEditValue(0);
    send.edit("cbKasiyer").setChecked(false);
    send.edit("cbBilgiMesaj").setChecked(true);
    send.edit("memHerkeseMesaj").setText("Pazar günü açığız");
    send.click("btnDorvGonder");
    EXPECT_EQ(file("kon/mesaj.7"), message);
    EXPECT_EQ(file("genel/DIPNOTH.8"), "Pazar g\x81n\x81 a\x87\x8D\xA7\x8Dz\r\n");
}

TEST_F(PosStores, TheProvisionFileLeavesEachAccountItsLimitLessWhatTheCardSaysItOwes) {
    addRegister(1, "7", "INTER", false);
    for (const auto& [id, number, limit] : std::vector<std::tuple<int, QString, double>>{
             {5, "120.01", 1000}, {6, "120.02", 1000}, {7, "120.03", 0}}) // without a limit: not sent
        insert("ACT", {{"ACTID", id},
                       {"ACTNO", number},
                       {"ACTNAME", "Müşteri"},
                       {"STATUS", 2},
                       {"MYACT", true},
                       {"CREDITLIMIT", limit},
                       {"DEBITRISK", 500}});
    // The card's balance counts the movements of every period: 400 owed from last year less 150 paid this year.
    const auto move = [](int account, int period, double debit, double credit) {
        insert("ACTTRANS", {{"ACTID", account},
                            {"CPERIODID", period},
                            {"TRANSDATE", QDateTime({2026, 1, 5}, {})},
                            {"ITEMNO", 1},
                            {"DEBIT", debit},
                            {"CREDIT", credit}});
    };
    move(5, PeriodId - 1, 400, 0);
    move(5, PeriodId, 0, 150);
    move(6, PeriodId, 100, 400); // in credit: owes nothing
    Screen send = open("TfrmYazarKasaVeriGonder");
    send.clickCell("grdYazarKasa", 0, "SEC");
    send.edit("cbCari").setChecked(true);
    send.click("btnDorvGonder");
    EXPECT_EQ(file("genel/PROVIZYO.DAT"), "120.01              ,0000750.00,0000500.00,0001000.00\r\n"
                                          "120.02              ,0001000.00,0000500.00,0001000.00\r\n");
}

/// What the progress window was asked to show on its child line.
struct ChildLines final : ProgressDisplay {
    QStringList& shown;
    explicit ChildLines(QStringList& shown) : shown(shown) {}
    void show(const Progress&) override {}
    void step(const QString&, int, DataSet*, Form*) override {}
    void close() override {}
    bool stopRequested() const override { return false; }
    void child(const QString& text, int, int) override { shown << text; }
};

TEST_F(PosStores, TheWritersShowEachRecordOnTheProgressChildLine) {
    addRegister(1, "7", "INTER", false);
    insert("ACT", {{"ACTID", 5}, {"ACTNO", "120.01"}, {"ACTNAME", "Öz Gıda"}, {"STATUS", 2}, {"MYACT", true}});
    insert("KASIYER", {{"KASIYERID", 1}, {"KASIYERKODU", "7"}, {"KASIYERADI", "Ayşe"}, {"YETKI", "A"}});
    QStringList shown;
    const auto recording = progressDisplay.connectFor<ChildLines>(shown);
    Screen send = open("TfrmYazarKasaVeriGonder");
    send.clickCell("grdYazarKasa", 0, "SEC");
    send.edit("rgUrunler").setEditValue(1);
    send.edit("cbCari").setChecked(true);
    send.edit("cbKasiyer").setChecked(true);
    send.click("btnDorvGonder");
    EXPECT_THAT(shown, ElementsAre("1 -  Aktarılıyor", "2 -  Aktarılıyor", "1 - 120.01 Aktarılıyor",
                                   "1 - 120.01 Aktarılıyor", "1 - 7 Aktarılıyor"))
        << "the product index, the customers and their index, the cashiers";
}

TEST_F(PosStores, PromotionsGoOutAStockOfTheGroupARecordAndLargestTotalsLast) {
    addRegister(1, "7", "INTER", false);
    insert("STOCK", {{"STOCKID", 905}, {"STOCKNO", "S905"}, {"STOCKNAME", "Kek"}, {"GROUPCODE", "GIDA"}});
    const QDateTime start({2026, 12, 1}, {9, 0}), stop({2026, 12, 31}, {22, 0});
    insert("STOCKCAMPAING", {{"STOCKCAMPAINGID", 1},
                             {"PROMOTYPE", 2},
                             {"STOCKFILTER", "GIDA"},
                             {"QTY", 2},
                             {"DISCOUNT", 10},
                             {"TOTAL", 0},
                             {"QTYLIMIT", 3},
                             {"MH", "E"},
                             {"STARTDATETIME", start},
                             {"STOPDATETIME", stop}});
    for (const auto& [id, total] : {std::pair{2, 100.0}, {3, 250.0}}) {
        insert("STOCKCAMPAING", {{"STOCKCAMPAINGID", id},
                                 {"PROMOTYPE", 4},
                                 {"STOCKID", 900},
                                 {"STOCKIDPROMO", 901},
                                 {"QTY", 1},
                                 {"TOTAL", total},
                                 {"SPECPRICE", 1},
                                 {"STARTDATETIME", start},
                                 {"STOPDATETIME", stop}});
        insert("STOCKCAMPAINGITEM", {{"STOCKCAMPAINGID", id}, {"ITEMNO", 1}, {"STOCKID", 900}});
    }
    insert("STOCKNOCAMPAING", {{"STOCKNOCAMPAINGID", 1}, {"STOCKID", 902}});
    Screen send = open("TfrmYazarKasaVeriGonder");
    send.clickCell("grdYazarKasa", 0, "SEC");
    send.edit("cbPromosyon").setChecked(true);
    send.click("btnDorvGonder");
    const QString period = ",01-12-2026 09:00:00 31-12-2026 22:00:00\r\n";
    EXPECT_EQ(QString::fromLatin1(file("genel/PROMO.DAT")),
              "P2,M,02,000901,10,0000000.00,03," + period + "P2,M,02,000905,10,0000000.00,03," + period +
                  "P4,H,0000250.00,01,000901,0000001.00," + period + "P4,H,0000100.00,01,000901,0000001.00," + period);
    EXPECT_EQ(file("genel/NOPROMO.DAT"), "000902\r\n");
    EXPECT_EQ(file("genel/NOPUAN.DAT"), "000902\r\n");
    EXPECT_EQ(file("kon/mesaj.7"), "114"
                                   "00000100000000000000000000010000001\r\n");
}

TEST_F(PosStores, NcrTeraIbmAndToshibaRegistersGetTheFilesOfTheirMakes) {
    addRegister(1, "21", "NCR-TERA", false);
    addRegister(2, "22", "IBM", false);
    addRegister(3, "23", "TOSHIBA", false);
    const QString application = folder("genius");
    db().execute("UPDATE YAZARKASA SET UYGULAMAYOLU = :PATH WHERE YAZARKASAID = 3", application);
    // The register's import program, as a script that notes how it was called.
    writeFile(application + "/GeniusOPA.exe", "#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/called.txt\"\n");
    QFile::setPermissions(application + "/GeniusOPA.exe", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    insert("ACT", {{"ACTID", 5}, {"ACTNO", "120.01"}, {"ACTNAME", "Öz Gıda"}, {"STATUS", 2}, {"MYACT", true}});
    insert("KASIYER", {{"KASIYERID", 1},
                       {"KASIYERKODU", "7"},
                       {"KASIYERADI", "Ayşe"},
                       {"SIFRE", LibEncryptString("12")},
                       {"YETKI", "A"}});

    Screen send = open("TfrmYazarKasaVeriGonder");
    send.edit("rgUrunler").setEditValue(1);
    send.edit("cbCari").setChecked(true);
    for (int row = 0; row < 3; ++row)
        send.clickCell("grdYazarKasa", row, "SEC");
    EXPECT_FALSE(send.control("pnlSecenekler").Visible) << "an IBM or NCR-TERA register takes no options";
    send.clickCell("grdYazarKasa", 0, "SEC").clickCell("grdYazarKasa", 0, "SEC");
    expectMessage("GeniusPCN.exe Dosyası Bulunamadı");
    expectMessage("GeniusPCN.exe Dosyası Bulunamadı");
    send.click("btnDorvGonder");

    const QList<QByteArray> ncr = file("genel/CONDTIMP.DAT").split('\n');
    ASSERT_EQ(ncr.size(), 9) << "a customer, two products, the cashier and the closing cashier line";
    EXPECT_TRUE(ncr[0].startsWith("A120.01          \x99z G\x8D"
                                  "da"));
    EXPECT_TRUE(ncr[2].startsWith("10S901"));
    EXPECT_TRUE(ncr[3].startsWith("2Cay"));
    EXPECT_EQ(ncr[6], "97       Ay\xFE"
                      "e" +
                          QByteArray(16, ' ') + "12      A   " + QByteArray(11, ' ') + "\r");
    EXPECT_EQ(ncr[7], "9   \r");
    const QList<QByteArray> ibm = file("genel/IBMSTOCK.GTF").split('\n');
    ASSERT_EQ(ibm.size(), 6);
    EXPECT_EQ(ibm[0], "<SIGNATURE=GNDPLU.GDF><VERSION=220001>\r");
    EXPECT_EQ(ibm[4], "02  1" + QByteArray("96385074").leftJustified(24).repeated(3) +
                          "1     0001"
                          "15,50          \r");
    const QList<QByteArray> genius = file("genel/GNCPLUF.GTF").split('\n');
    ASSERT_EQ(genius.size(), 6);
    EXPECT_TRUE(genius[1].startsWith("01  0901 "));
    EXPECT_TRUE(file("genel/GNCCUST.GTF").startsWith("<SIGNATURE=GNDCSTMERS.GDF><VERSION=220001>\r\n01  1120.01"));
    const QString general = folder("genel") + "\\";
    EXPECT_EQ(file("genius/GNOPASTOK.INI"),
              "[Gn:StockCards]\r\nFilename=" + general.toUtf8() + "GNCPLUF.GTF\r\nTransferMode=2\r\n");
    EXPECT_EQ(file("genius/GNOPACUST.INI"),
              "[Gn:Customers]\r\nFilename=" + general.toUtf8() + "GNCCUST.GTF\r\nTransferMode=2\r\n");
    EXPECT_EQ(QString::fromUtf8(file("genius/called.txt")),
              "/I:" + application + "\\GNOPACUST.INI\n/I:" + application + "\\GNOPASTOK.INI\n");
    EXPECT_TRUE(file("genius/PRAMYTPCN.INI").startsWith("[Exports]\r\nStockCards = 2\r\nStaffDefinitions=0\r\n"));
}

TEST_F(PosStores, AnInterSalesFileIsStagedWithItsDaysSummaryAndReadAgainInPlaceOfTheFirst) {
    addRegister(1, "7", "INTER", false);
    writeFile(folders.path() + "/genel/HR291226.7", "1,1,1,FIS,00000000K007,000123\r\n"
                                                    "1,1,1,SAT,000002,03000010.00\r\n"
                                                    "1,1,1,KRD,0012,00000004.00\r\n"
                                                    "1,1,1,NAK,0,00000006.00\r\n"
                                                    "1,1,1,TOP,0,00000010.00\r\n"
                                                    "1,1,1,GPS,00000000K007,000124\r\n"
                                                    "1,1,1,SAT,000001,03000002.50\r\n"
                                                    "1,1,1,TOP,0,00000002.50\r\n"
                                                    "SON\r\n");
    const QDate day(2026, 12, 29);
    for (int reading = 0; reading < 2; ++reading) {
        Transaction reading_(db());
        pos::SatislariOku("7", day);
        reading_.commit();
    }
    EXPECT_THAT(
        rows("SELECT FISTIPI, FISNO, TOPLAM, GENELTOPLAM, NAKITALINAN, KARTCEKILEN FROM YAZARKASASATIS ORDER BY 2"),
        ElementsAre("FIS|000123|10|10|6|4", "GPS|000124|2.5|2.5|0|0"));
    EXPECT_THAT(rows("SELECT ITEMNO, MIKTAR, FIYAT, TUTAR FROM YAZARKASASATISITEM ORDER BY 1"),
                ElementsAre("1|2|5|10", "2|1|2.5|2.5"));
    EXPECT_EQ(count("YAZARKASASATISKART"), 1);
    EXPECT_THAT(rows("SELECT SUBEID, YAZARKASANO, TOPLAM, KREDI, NAKIT, IADE FROM YAZARKASASATISOZET"),
                ElementsAre(QString("%1|7|10|4|6|2.5").arg(Branch)));

    // A day already in the books keeps its summary.
    db().execute("UPDATE YAZARKASASATISOZET SET ENTEGRE = 1, TOPLAM = 99");
    pos::SatislariOku("7", day);
    EXPECT_THAT(rows("SELECT TOPLAM FROM YAZARKASASATISOZET"), ElementsAre("99"));
    EXPECT_EQ(count("YAZARKASASATIS"), 2);
}

TEST_F(PosStores, TheStockCountTerminalGetsTheBarcodedStocksAtThePriceTypeChosen) {
    db().execute("UPDATE UPSYSPARAM SET PARAMVALUE = '1' WHERE GROUPID = 300 AND UPSYSPARAMID = 63");
    Screen terminal = open("TfrmPosFormula7400");
    terminal.screenshot("stock_count_export");
    terminal.click("btnDosyaOlustur");
    const QString program = GetAppDir();
    const QString folder = nativePath(program.left(program.size() - 8) + "Sayim\\");
    const QByteArray expected = "8690000000019 Depo D\xFD\xFE\xFD          7.00\r\n"
                                "96385074      Kur\xFEun Kalem      15.50\r\n";
    EXPECT_EQ(readFile(folder + "KAYNAK.TXT"), expected) << "EAN-8 and EAN-13 barcodes of active stocks only";
    EXPECT_EQ(readFile(folder + "STOK.DAT"), expected);
    QDir(folder).removeRecursively();
}

TEST_F(PosStores, ChangedProductsAreTheOnesEditedTodayAndAreShownAfterTheSend) {
    addRegister(1, "7", "INTER", false);
    db().execute("UPDATE STOCK SET EDITDATE = CASE WHEN STOCKID = 900 THEN GETDATE() ELSE GETDATE() - 3 END");
    Screen send = open("TfrmYazarKasaVeriGonder");
    send.clickCell("grdYazarKasa", 0, "SEC");
    send.edit("rgUrunler").setEditValue(2);
    QStringList shown;
    whenShown("TfrmShowDegisenUrun", [&](Screen window) {
        shown = window.rows("grdDegisenUrunler", {"STOCKNO", "BARCODE", "PRICE"});
        window.screenshot("changed_products");
        window.click("btnCikis");
    });
    send.click("btnDorvGonder");
    EXPECT_THAT(shown, ElementsAre("S900|96385074|15,50"));
    EXPECT_EQ(file("genel/TEKURUN.DAT").left(7), "1000900");
    EXPECT_EQ(file("kon/mesaj.7"), "114"
                                   "00000000000000010000000000000010000\r\n")
        << "the changed product has a special code but no group";
}

TEST_F(PosStores, ARegisterWithoutFoldersEndsTheSendAndWritesNothing) {
    insert("YAZARKASA", {{"YAZARKASAID", 1}, {"YAZARKASANO", "9"}, {"YAZARKASATIPI", "INTER"}, {"SUBEID", Branch}});
    Screen send = open("TfrmYazarKasaVeriGonder");
    send.clickCell("grdYazarKasa", 0, "SEC");
    send.edit("cbKasiyer").setChecked(true);
    expectMessage("YazarKasa Tanımlarında Program Dosya Yolu Belirtilmemiş.");
    send.click("btnDorvGonder");
    EXPECT_TRUE(QDir(folders.path()).isEmpty());
}

TEST_F(PosStores, PriceListsAreValidByTheServersClockNotTheWorkstations) {
    session().ServerTimeOffset = 3 * 86'400;
    const QString serverDay = ServerDate().toString("yyyy.MM.dd");
    const QString products = pos::productListSql(pos::KindNormal, 0, 1, "");
    session().ServerTimeOffset = 0;
    ASSERT_NE(serverDay, ServerDate().toString("yyyy.MM.dd"));
    EXPECT_TRUE(products.contains("CONVERT(DATETIME,'" + serverDay)) << products.toStdString();
}

} // namespace
} // namespace kavrel
