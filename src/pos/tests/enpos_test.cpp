// ENPOS registers load their master data from the tables of their POS server database and write their sales there;
// the server here is a second database on the test server, with the tables that the registers read and write.
#include "core/session/session.h"
#include "core/settings/cipher.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/sql/server/databases.h"
#include "platform/ui/timer.h"
#include "pos/enpos/enpos_exchange.h"
#include "pos/sales/sales_files.h"
#include "tests/support/cards/card_driver.h"

#include <QTemporaryDir>

namespace kavrel {
namespace {

using testing::ElementsAre;

const char* const serverTables = R"(
CREATE TABLE SERVER_CASHREGISTER (SERVERCASHREGISTERID INT IDENTITY PRIMARY KEY, SERVERCOMPANYID INT,
    CASHREGISTERNO INT, REGISTERCODE NVARCHAR(12), LASTSIGNAL DATETIME, TYPE INT, SERVERAFFILIATEID INT, STATUS INT,
    ISDELETED BIT, SUBCODE NVARCHAR(10), ISPASSIVE BIT, AFFILIATECASHREGISTERNO INT)
CREATE TABLE SERVER_MESSAGE (SERVERMESSAGEID INT IDENTITY PRIMARY KEY, SERVERCASHREGISTERID INT, INFO NVARCHAR(80),
    CODE SMALLINT, STATUS INT, ISDELETED BIT, DATECREATED DATETIME)
CREATE TABLE SERVER_RESPONSE (SERVERMESSAGEID INT, RESPONSE NVARCHAR(200))
CREATE TABLE POS_REYON (Reyon_No INT, Reyon_Kodu NVARCHAR(50), Kayit_Tarihi DATETIME)
CREATE TABLE POS_URUNGRUP (Grup_No INT, Grup_Kodu NVARCHAR(50), Mesaj_1 NVARCHAR(50), Mesaj_2 NVARCHAR(50),
    Kayit_Tarihi DATETIME)
CREATE TABLE POS_BIRIM (Birim_No INT, Birim NVARCHAR(10), Kayit_Tarihi DATETIME)
CREATE TABLE POS_URUN (PLUNO INT, Stok_Kodu NVARCHAR(30), Urun_Adi NVARCHAR(50), Dep_No INT, Birim NVARCHAR(30),
    Tart INT, Fiyat_No INT, Toptan_Dep INT, Resim NVARCHAR(100), Doviz_No INT, Promosuz BIT, Puansiz BIT,
    Gecerlilik INT, Reyon_No INT, Grup_No INT, Uretici_No INT, Ind_Flag INT, Ind_Oran FLOAT, Birim_No INT,
    Secim_Flags INT, SerbestFiyatMaksIndOran FLOAT, MaksIndOran FLOAT, Kayit_Tarihi DATETIME)
CREATE TABLE POS_BARKOD (Barkod NVARCHAR(30), Stok_Kodu NVARCHAR(30), Tart INT, Birim_No INT, Secim_Flags INT,
    Kayit_Tarihi DATETIME)
CREATE TABLE POS_URUNFIYAT (Stok_Kodu NVARCHAR(30), Sube_No INT, Fiyat_No INT, Fiyat FLOAT, Toptan_Fiyat FLOAT,
    Kayit_Tarihi DATETIME, Birim_No INT)
CREATE TABLE POS_TEKURUN (ID INT IDENTITY, Stok_Kodu NVARCHAR(30), PLUNO INT, Urun_Adi NVARCHAR(50), Dep_No INT,
    Birim NVARCHAR(30), Tart INT, Fiyat_No INT, Toptan_Dep INT, Pasif BIT, Resim NVARCHAR(100), Doviz_No INT,
    Promosuz BIT, Reyon_No INT, Grup_No INT, Uretici_No INT, Ind_Flag INT, Ind_Oran FLOAT, Birim_No INT,
    SerbestFiyatMaksIndOran FLOAT, MaksIndOran FLOAT, Secim_Flags INT, Gecerlilik INT, SERVERCOMPANYID INT,
    Kayit_Tarihi DATETIME)
CREATE TABLE POS_TEKBARKOD (ID INT IDENTITY, Barkod NVARCHAR(30), Stok_Kodu NVARCHAR(30), Tart INT, Birim_No INT,
    Pasif BIT, Secim_Flags INT, SERVERCOMPANYID INT, Kayit_Tarihi DATETIME)
CREATE TABLE POS_TEKURUNFIYAT (Stok_Kodu NVARCHAR(30), Sube_No INT, Fiyat_No INT, Fiyat FLOAT, Toptan_Fiyat FLOAT,
    Kayit_Tarihi DATETIME, Birim_No INT)
CREATE TABLE POS_CARI (Musteri_Kodu NVARCHAR(30), Firma BIT, Musteri_Adi NVARCHAR(100), Musteri_Soyad NVARCHAR(50),
    Adres NVARCHAR(200), Il NVARCHAR(30), Ilce NVARCHAR(30), TelNo NVARCHAR(20), VDaire NVARCHAR(50),
    VNo NVARCHAR(20), TcNo NVARCHAR(20), Oran FLOAT, Fiyat_No INT, Kayit_Tarihi DATETIME, Secim_Flags INT)
CREATE TABLE POS_MUSTERIKART (Musteri_Kart_No NVARCHAR(30), Musteri_Kodu NVARCHAR(30), Kayit_Tarihi DATETIME)
CREATE TABLE POS_CARI_EFAT (Vergi_No NVARCHAR(20), Ad_Soyad NVARCHAR(200), Alias NVARCHAR(200))
CREATE TABLE POS_KASIYER (Kasiyer_No INT, Ad NVARCHAR(50), Sifre NVARCHAR(20), Anahtar INT, AnahtarGirisZorunlu BIT,
    MaksIndOran FLOAT, Yetki_Grup_No INT, Yetkili BIT, Kayit_Tarihi DATETIME)
CREATE TABLE POS_KASIYEROTURUM (Id INT IDENTITY, Kasiyer_No INT, Kasa_No INT, Kayit_Tarihi DATETIME,
    SERVERCOMPANYID INT)
CREATE TABLE SERVER_CUSTOMER (CUSTOMERNO NVARCHAR(30), NAME NVARCHAR(100), FIRSTNAME NVARCHAR(50),
    SURNAME NVARCHAR(50), ISFIRM BIT, PHONE NVARCHAR(20), EMAIL NVARCHAR(50), ADDRESS NVARCHAR(200),
    TAXOFFICE NVARCHAR(50), TAXNO NVARCHAR(20), DATECREATED DATETIME, TCNO NVARCHAR(20), GSMNO NVARCHAR(20),
    EINVOICE BIT, FIRM NVARCHAR(100))
CREATE TABLE BELGE (Belge_ID NVARCHAR(30), Kasa_No INT, Kasiyer_No INT, Tarih DATETIME, Belge_Tipi NVARCHAR(3),
    Belge_No INT, Kdv FLOAT, Toplam FLOAT, Iptal INT, Z_No INT, CASHTOTAL FLOAT, DISCOUNTTOTAL FLOAT,
    CREDITTOTAL FLOAT, Belge_AltTipi INT, Musteri_Kodu NVARCHAR(30))
CREATE TABLE HAREKET (Belge_ID NVARCHAR(30), Satir INT, Tip NVARCHAR(3), Barkod NVARCHAR(30), Dep_No INT, Kdv FLOAT,
    Adet FLOAT, Tutar FLOAT, Belge_Fiyat FLOAT)
CREATE TABLE ODEME (Belge_ID NVARCHAR(30), Tus_No INT, Taksit INT, Odeme_Miktari FLOAT)
CREATE TABLE POS_ZRAPORU (Z_No INT, Info NVARCHAR(200), Sicil_No NVARCHAR(20), Tarih DATETIME)
)";

class EnposRegisters : public CompanyTest {
protected:
    static constexpr int Branch = 3, Retail = 1, Wholesale = 2;
    sql::Address serverAddress = sql::withDatabase(address(), address().database + "_enpos");
    std::optional<sql::Connection> posServer;

    EnposRegisters() {
        sql::dropDatabase(serverAddress);
        sql::createDatabase(serverAddress);
        posServer.emplace(serverAddress);
        posServer->run(serverTables);
        insert("SUBE", {{"SUBEID", Branch},
                        {"SUBENO", "S3"},
                        {"SUBEADI", "Kadıköy"},
                        {"STOCKPRICETYPEID", Retail},
                        {"TSTOCKPRICETYPEID", Wholesale}});
        insert("STOCKUNIT", {{"UNITID", 60}, {"UNITNAME", "Adet"}});
        insert("STOCKUNIT", {{"UNITID", 61}, {"UNITNAME", "kilo"}});
        insert("STOREHOUSE", {{"STOREHOUSEID", 4}, {"STOREHOUSENAME", "Ana Depo"}});
        insert("GLBSPECDEF", {{"ROOT", "VE_STOCK"}, {"ROOTFIELD", "GROUPCODE"}, {"ITEMNO", 12}, {"CODE", "GIDA"}});
        addStock(900, "Kurşun Kalem Siyah Uçlu HB", 60, 2, "96385074", 1, 15.5);
        addStock(901, "Beyaz Peynir", 61, 2, "2800001", 4, 0);
        addStock(902, "Eski Defter", 60, 1, "8690000000019", 1, 7);
        insert("STOCKPRICE", {{"STOCKID", 900}, {"GRADEID", 0}, {"STOCKPRICETYPEID", Wholesale}, {"PRICE", 12}});
        insert("POSTAKSITTUS", {{"SUBEID", Branch}, {"TAKSITNO", 3}, {"STOCKPRICETYPEID", Wholesale}});
        insert("ACT", {{"ACTID", 5},
                       {"ACTNO", "120.01"},
                       {"ACTNAME", "Öz Gıda"},
                       {"TAXNO", "1234567890"},
                       {"CITY", "İstanbul"},
                       {"STATUS", 2},
                       {"MYACT", true}});
        insert("KASIYER", {{"KASIYERID", 1},
                           {"KASIYERKODU", "7"},
                           {"KASIYERADI", "Ayşe"},
                           {"SIFRE", LibEncryptString("4321")},
                           {"SATICI", false}});
        insert("KASIYER", {{"KASIYERID", 2}, {"KASIYERKODU", "8"}, {"KASIYERADI", "Satıcı"}, {"SATICI", true}});
        QString server = serverAddress.host;
        if (serverAddress.port != 5432)
            server += "," + QString::number(serverAddress.port);
        insert("YAZARKASA", {{"YAZARKASAID", 1},
                             {"YAZARKASANO", "12"},
                             {"YAZARKASATIPI", "ENPOS"},
                             {"SUBEID", Branch},
                             {"KASASICILNO", "AB01234567"},
                             {"SQLSERVER", server},
                             {"SQLDATA", serverAddress.database},
                             {"SQLUSER", serverAddress.user},
                             {"SQLPASS", LibEncryptString(serverAddress.password)}});
    }
    ~EnposRegisters() override {
        posServer.reset();
        sql::dropDatabase(serverAddress);
    }

    static void addStock(int id, const QString& name, int unit, int status, const QString& barcode, int type,
                         double price) {
        insert("STOCK", {{"STOCKID", id},
                         {"STOCKNO", QString("S%1").arg(id)},
                         {"STOCKNAME", name},
                         {"UNITID", unit},
                         {"STATUS", status},
                         {"POSDEPARTMAN", 3},
                         {"STOREHOUSEID", 4},
                         {"GROUPCODE", id == 901 ? "GIDA" : ""}});
        insert("STOCKBARCODES", {{"STOCKID", id}, {"UNITID", unit}, {"BARCODETYPE", type}, {"BARCODE", barcode}});
        if (price > 0)
            insert("STOCKPRICE", {{"STOCKID", id}, {"GRADEID", 0}, {"STOCKPRICETYPEID", Retail}, {"PRICE", price}});
    }

    static void tick(Screen& screen, const char* timer) {
        Timer& it = screen.form().get<Timer>(timer);
        it.OnTimer(it);
    }

    static int connected(Screen& screen) {
        return screen.form().get<TupMemoryData>("tmpYazarKasa")["BAGLI"].AsInteger();
    }

    QStringList onServer(const QString& select) {
        QStringList result;
        for (const Values& row : posServer->select(select).rows) {
            QStringList cells;
            for (const Value& value : row)
                cells << value.toString();
            result << cells.join('|');
        }
        return result;
    }
};

TEST_F(EnposRegisters, TickingARegisterFillsItsServerTablesAndTellsItWhatToLoad) {
    // A contract price valid now overrides the cheese's prices, which it has none of.
    insert("ACTSTOCKPRICE", {{"ACTSTOCKPRICEID", 1},
                             {"BEGINDATE", QDateTime(QDate::currentDate().addDays(-1), QTime(0, 0))},
                             {"FINISHDATE", QDateTime(QDate::currentDate().addDays(1), QTime(0, 0))}});
    insert("ACTSTOCKPRICEITEM", {{"ACTSTOCKPRICEID", 1}, {"ITEMNO", 1}, {"STOCKID", 901}, {"CURRPRICE", 40}});
    Screen send = open("TfrmYazarKasaVeriGonder");
    send.clickCell("grdYazarKasa", 0, "SEC");
    send.edit("rgUrunler").setEditValue(1);
    send.edit("cbCari").setChecked(true);
    send.edit("cbKasiyer").setChecked(true);
    send.click("btnDorvGonder");

    EXPECT_THAT(onServer("SELECT CASHREGISTERNO, AFFILIATECASHREGISTERNO, REGISTERCODE, SUBCODE, TYPE, STATUS, "
                         "ISDELETED, ISPASSIVE FROM SERVER_CASHREGISTER"),
                ElementsAre("12|12|AB01234567|01234567|1|1|0|0"));
    EXPECT_THAT(
        onServer("SELECT PLUNO, Stok_Kodu, Urun_Adi, Dep_No, Birim, Tart, Reyon_No, Grup_No, Birim_No, "
                 "Secim_Flags FROM POS_URUN ORDER BY PLUNO"),
        ElementsAre("900|S_900|Kurşun Kalem Siyah U |3|Adet|0|4||60|0", "901|S_901|Beyaz Peynir |3|kilo|1|4|12|61|0"))
        << "active stocks only; a name of at most 20 characters and a blank; a kilo unit is weighed";
    EXPECT_THAT(onServer("SELECT Barkod, Stok_Kodu, Tart, Birim_No FROM POS_BARKOD ORDER BY Barkod"),
                ElementsAre("2800001|S_901|1|61", "96385074|S_900|0|60"));
    EXPECT_THAT(onServer("SELECT Stok_Kodu, Fiyat_No, Fiyat, Toptan_Fiyat, Birim_No FROM POS_URUNFIYAT ORDER BY 1, 2"),
                ElementsAre("S_900|1|15.5|12|60", "S_900|3|12|12|60", "S_901|1|40|40|61", "S_901|3|40|40|61"))
        << "the retail and wholesale price, then the instalment key at its price type";
    EXPECT_THAT(onServer("SELECT Reyon_No, Reyon_Kodu FROM POS_REYON"), ElementsAre("4|Ana Depo"));
    EXPECT_THAT(onServer("SELECT Grup_No, Grup_Kodu FROM POS_URUNGRUP"), ElementsAre("12|GIDA"));
    EXPECT_THAT(onServer("SELECT Birim_No, Birim FROM POS_BIRIM ORDER BY 1"),
                testing::IsSupersetOf({"60|Adet", "61|kilo"}));
    EXPECT_THAT(onServer("SELECT Musteri_Kodu, Firma, Musteri_Adi, Il, VNo, Fiyat_No FROM POS_CARI"),
                ElementsAre("120.01|1|Öz Gıda|İstanbul|1234567890|1"));
    EXPECT_THAT(onServer("SELECT Musteri_Kart_No, Musteri_Kodu FROM POS_MUSTERIKART"), ElementsAre("120.01|120.01"));
    EXPECT_THAT(onServer("SELECT Kasiyer_No, Ad, Sifre, Anahtar, Yetkili FROM POS_KASIYER"),
                ElementsAre("7|Ayşe|4321|3|1"))
        << "a salesman is no cashier; the register needs the password back";
    EXPECT_THAT(onServer("SELECT Kasiyer_No, Kasa_No FROM POS_KASIYEROTURUM"), ElementsAre("7|12"));
    EXPECT_THAT(onServer("SELECT SERVERCASHREGISTERID, CODE, STATUS, INFO FROM SERVER_MESSAGE"), ElementsAre("1|9|1|"));

    // The register has not taken the message yet: the status check says so, and a new send asks first.
    tick(send, "tmrMesajKontrol");
    send.click("btnKasaDurumKontrol");
    EXPECT_THAT(send.rows("grdYazarKasa", {"DURUM"}), ElementsAre("1.Mesaj Dosyası Oluşturulmuş"));
    posServer->execute("UPDATE SERVER_MESSAGE SET STATUS = 4");
    posServer->execute("INSERT INTO SERVER_RESPONSE VALUES (1, 'Dosya okunamadı')");
    send.edit("cbKasiyer").setChecked(false);
    send.edit("cbCari").setChecked(false);
    answer(No).to("12 Nolu Yaza Kasanın 4.Dosya okunamadı");
    send.click("btnDorvGonder");
    EXPECT_EQ(posServer->scalar("SELECT COUNT(*) FROM SERVER_MESSAGE").toInt(), 1) << "the register was skipped";

    // The list shows whether the register signalled its server within the last minute.
    posServer->execute("UPDATE SERVER_CASHREGISTER SET LASTSIGNAL = DATEADD(MINUTE, -5, GETDATE())");
    tick(send, "tmrKasaAktifPasifTimer");
    EXPECT_EQ(connected(send), 0);
    posServer->execute("UPDATE SERVER_CASHREGISTER SET LASTSIGNAL = GETDATE()");
    tick(send, "tmrKasaAktifPasifTimer");
    EXPECT_EQ(connected(send), 1);
    send.screenshot("enpos_send");
}

TEST_F(EnposRegisters, ChangedProductsGoToTheirOwnTablesWhateverTheirStatus) {
    db().execute("UPDATE STOCK SET EDITDATE = CASE WHEN STOCKID = 901 THEN GETDATE() - 3 ELSE GETDATE() END");
    Screen send = open("TfrmYazarKasaVeriGonder");
    send.clickCell("grdYazarKasa", 0, "SEC");
    send.edit("rgUrunler").setEditValue(2);
    QStringList shown;
    whenShown("TfrmShowDegisenUrun", [&](Screen window) {
        shown = window.rows("grdDegisenUrunler", {"STOCKNO", "PRICE", "POSTARTILI"});
        window.close();
    });
    send.click("btnDorvGonder");
    EXPECT_THAT(shown, ElementsAre("S_900|15,50|0", "S_902|7,00|0"));
    EXPECT_THAT(onServer("SELECT PLUNO, Stok_Kodu, Pasif FROM POS_TEKURUN ORDER BY PLUNO"),
                ElementsAre("900|S_900|0", "902|S_902|1"));
    EXPECT_THAT(onServer("SELECT Barkod, Pasif FROM POS_TEKBARKOD ORDER BY 1"),
                ElementsAre("8690000000019|1", "96385074|0"));
    EXPECT_THAT(onServer("SELECT Stok_Kodu, Fiyat_No, Fiyat FROM POS_TEKURUNFIYAT ORDER BY 1, 2"),
                ElementsAre("S_900|1|15.5", "S_900|3|12", "S_902|1|7", "S_902|3|0"));
    EXPECT_EQ(count("STOCK"), 3);
    EXPECT_THAT(onServer("SELECT CODE FROM SERVER_MESSAGE"), ElementsAre("123"));
}

TEST_F(EnposRegisters, ChangedProductsOfAFileRegisterAreShownInPlaceOfTheServers) {
    db().execute("UPDATE STOCK SET EDITDATE = CASE WHEN STOCKID = 901 THEN GETDATE() - 3 ELSE GETDATE() END");
    QTemporaryDir folders;
    insert("SUBE", {{"SUBEID", 4}, {"SUBENO", "S4"}, {"SUBEADI", "Moda"}, {"STOCKPRICETYPEID", Retail}});
    insert("YAZARKASA", {{"YAZARKASAID", 2},
                         {"YAZARKASANO", "13"},
                         {"YAZARKASATIPI", "INTER"},
                         {"SUBEID", 4},
                         {"DOSYAYOLU", folders.path()},
                         {"PROGRAMDOSYAYOLU", folders.path()}});
    Screen send = open("TfrmYazarKasaVeriGonder");
    send.clickCell("grdYazarKasa", 0, "SEC").clickCell("grdYazarKasa", 1, "SEC");
    send.edit("rgUrunler").setEditValue(2);
    QStringList shown;
    whenShown("TfrmShowDegisenUrun", [&](Screen window) {
        shown = window.rows("grdDegisenUrunler", {"STOCKNO"});
        window.close();
    });
    send.click("btnDorvGonder");
    EXPECT_THAT(shown, ElementsAre("S902", "S900")) << "the file register's list alone";
    EXPECT_THAT(onServer("SELECT PLUNO FROM POS_TEKURUN ORDER BY PLUNO"), ElementsAre("900", "902"));
}

TEST_F(EnposRegisters, ADaysDocumentsOnTheServerAreStagedOnceWithTheirAccountsAndSummary) {
    insert("POSYEMEKCEKTUS", {{"SUBEID", Branch}, {"TUSNO", "5"}, {"ACTID", 5}});
    posServer->run(R"(
        INSERT INTO BELGE VALUES ('A1', 12, 7, '2026-12-29 10:00', 'FIS', 41, 1.8, 18, 0, 3, 18, 2, 0, 0, '')
        INSERT INTO HAREKET VALUES ('A1', 1, 'SAT', '96385074', 3, 10, 2, 20, 0)
        INSERT INTO HAREKET VALUES ('A1', 2, 'IPT', '96385074', 3, 10, 1, -10, 9)
        INSERT INTO HAREKET VALUES ('A1', 3, 'IND', '', 0, 0, 0, -2, 0)
        INSERT INTO BELGE VALUES ('A2', 12, 7, '2026-12-29 11:00', 'EFA', 42, 2, 30, 0, 3, 0, 0, 30, 1, '1234567890')
        INSERT INTO HAREKET VALUES ('A2', 1, 'SAT', '2800001', 3, 10, 1.5, 31, 20)
        INSERT INTO ODEME VALUES ('A2', 0, 0, 0)
        INSERT INTO ODEME VALUES ('A2', 4, 3, 30)
        INSERT INTO BELGE VALUES ('A3', 12, 7, '2026-12-29 12:00', 'YMK', 43, 0, 25, 0, 3, 0, 0, 0, 0, 'M-9')
        INSERT INTO ODEME VALUES ('A3', 5, 0, 25)
        INSERT INTO BELGE VALUES ('A4', 12, 7, '2026-12-29 13:00', 'FIS', 44, 0, 5, 0, 3, 5, 0, 0, 0, 'M-9')
        INSERT INTO BELGE VALUES ('A5', 12, 7, '2026-12-29 23:00', 'ZRP', 45, 0, 0, 0, 3, 0, 0, 0, 0, '')
        INSERT INTO BELGE VALUES ('A6', 12, 7, '2026-12-29 14:00', 'FIS', 46, 0, 9, 1, 3, 9, 0, 0, 0, '')
        INSERT INTO BELGE VALUES ('A7', 13, 7, '2026-12-29 14:00', 'FIS', 47, 0, 9, 0, 3, 9, 0, 0, 0, '')
        INSERT INTO BELGE VALUES ('A8', 12, 7, '2026-12-29 15:00', 'IRS', 48, 0, 4, 0, 3, 4, 0, 0, 0, '')
        INSERT INTO SERVER_CUSTOMER (CUSTOMERNO, NAME, ISFIRM, PHONE, TAXNO, TCNO, EINVOICE)
            VALUES ('M-9', 'Ali Veli', 0, '5551112233', '999', '11111111111', 0))");
    pos::setSalesCounter(100);
    // Rows left over from a receipt that is no longer there would be taken over by the receipts read now.
    insert("YAZARKASASATISITEM", {{"YAZARKASASATISID", 101}, {"ITEMNO", 9}, {"BARCODE", "ESKI"}});
    insert("YAZARKASASATISKART", {{"YAZARKASASATISID", 102}, {"ITEMNO", 9}, {"KARTTUS", 9}});
    for (int reading = 0; reading < 2; ++reading) {
        Transaction day(db());
        pos::SatislariOku("12", QDate(2026, 12, 29));
        day.commit();
        EXPECT_THAT(rows("SELECT YAZARKASASATISID FROM YAZARKASASATISITEM WHERE BARCODE = 'ESKI' UNION ALL "
                         "SELECT YAZARKASASATISID FROM YAZARKASASATISKART WHERE KARTTUS = 9"),
                    testing::IsEmpty());
    }
    EXPECT_THAT(rows("SELECT FISTIPI, SALESTYPE, FISNO, EVRAKNO, CARI, ACTID, TOPLAM, GENELTOPLAM, ISKONTO, IPTAL, "
                     "NAKITALINAN, KARTCEKILEN, TICKET, ODEMETURU, PAYMENTTYPE, KASIYERKODU FROM YAZARKASASATIS "
                     "ORDER BY EVRAKNO"),
                ElementsAre("FIS||3|41|41|||20|18|2|10|18|0|0|Nakit|5001|7",
                            "FAT|4|3|42|42|120.01|5|30|30|0|0|0|30|0|Kredi Kartı|5000|7",
                            "IRS||3|43|43|120.01||25|25|0|0|0|0|25|Ticket|5001|7",
                            "FIS||3|44|44|M-9||5|5|0|0|5|0|0|Nakit|5001|7",
                            "IRS||3|48|48|||4|4|0|0|4|0|0|Nakit|5001|7"))
        << "a tax number names its account; a meal card names the key's account; an unknown code is made from "
           "the server's customer";
    EXPECT_THAT(rows("SELECT ITEMNO, BARCODE, MIKTAR, FIYAT, TUTAR FROM YAZARKASASATISITEM ORDER BY ITEMNO"),
                ElementsAre("1|96385074|2|10|20", "2|96385074|1|-9|-9", "3|2800001|1.5|20|30"))
        << "a cancelled line takes back its amount; a document price sets the amount";
    EXPECT_THAT(rows("SELECT ITEMNO, KARTTUS, KARTCEKILEN, TAKSITNO FROM YAZARKASASATISKART"), ElementsAre("2|4|30|3"));
    EXPECT_THAT(rows("SELECT ACTTYPE, ACTNAME, PHONE1, TAXNO, TCNO, MYACT FROM ACT WHERE ACTNO = 'M-9'"),
                ElementsAre("500|Ali Veli|5551112233||11111111111|1"));
    EXPECT_THAT(rows("SELECT TOPLAM, ISKONTO, KREDI, NAKIT, IPTAL, IADE, TICKET FROM YAZARKASASATISOZET"),
                ElementsAre("59|2|30|27|10|0|25"))
        << "the cancelled total is the register's own amount; a dispatch without meal card is a sale";

    // Once the day's stock movements are posted, a new reading stops and keeps what was staged.
    insert(
        "STOCKTRANS",
        {{"STOCKID", 900}, {"ROOT", 7040}, {"ROOTID", rows("SELECT YAZARKASASATISOZETID FROM YAZARKASASATISOZET")[0]}});
    posServer->execute("DELETE FROM BELGE WHERE Belge_ID = 'A4'");
    {
        Transaction day(db());
        EXPECT_THAT(
            [] { pos::SatislariOku("12", QDate(2026, 12, 29)); },
            testing::ThrowsMessage<std::exception>(testing::HasSubstr("12 Ait Entegrasyon Var! Ekranı Kapatıp Açın")));
    }
    EXPECT_EQ(count("YAZARKASASATIS"), 5);

    // The Z reports of the register's serial number on that day.
    posServer->run("INSERT INTO POS_ZRAPORU VALUES (3, 'Z 3', 'AB01234567', '2026-12-29 23:00') "
                   "INSERT INTO POS_ZRAPORU VALUES (4, 'Z 4', 'AB01234567', '2026-12-31 23:00') "
                   "INSERT INTO POS_ZRAPORU VALUES (9, 'Z 9', 'XY', '2026-12-29 23:00')");
    const sql::Result reports = pos::enposExchange().zReports("AB01234567", QDate(2026, 12, 29));
    ASSERT_EQ(reports.rows.size(), 1u);
    EXPECT_EQ(reports.rows[0][1].toString(), "Z 3");
}

TEST_F(EnposRegisters, AServerThatCannotBeReachedIsNamedAndGetsNothing) {
    db().execute("UPDATE YAZARKASA SET SQLDATA = 'YOK_BOYLE_BIR_VERITABANI'");
    Screen send = open("TfrmYazarKasaVeriGonder");
    send.clickCell("grdYazarKasa", 0, "SEC");
    send.edit("rgUrunler").setEditValue(1);
    expectMessage("12 Nolu Yazar Kasanın sunucu veritabanına bağlanılamadı.");
    send.click("btnDorvGonder");
    EXPECT_TRUE(onServer("SELECT PLUNO FROM POS_URUN").isEmpty());
    EXPECT_TRUE(onServer("SELECT CODE FROM SERVER_MESSAGE").isEmpty());
}

TEST_F(EnposRegisters, ARegisterNumberThatIsNoNumberIsNamedAndGetsNothing) {
    db().execute("UPDATE YAZARKASA SET YAZARKASANO = 'K1'");
    Screen send = open("TfrmYazarKasaVeriGonder");
    send.clickCell("grdYazarKasa", 0, "SEC");
    send.edit("rgUrunler").setEditValue(1);
    expectMessage("K1 Nolu Yazar Kasanın numarası sayı değil.");
    send.click("btnDorvGonder");
    EXPECT_TRUE(onServer("SELECT CASHREGISTERNO FROM SERVER_CASHREGISTER").isEmpty());
    EXPECT_TRUE(onServer("SELECT PLUNO FROM POS_URUN").isEmpty());
}

} // namespace
} // namespace kavrel
