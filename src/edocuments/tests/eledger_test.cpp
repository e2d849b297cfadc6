#include "core/screens/form_registry.h"
#include "core/session/session.h"
#include "core/settings/settings.h"
#include "edocuments/eledger/ledger_sending.h"
#include "edocuments/eledger/ledger_service_messages.h"
#include "forms/cards/card_form.h"
#include "platform/os/files.h"
#include "tests/support/company/company_test.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/sftp/sftp_server.h"
#include "tests/support/soap/soap_server.h"

#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::HasSubstr;
using testing::Not;

TEST(LedgerAmount, HasTwoDecimalsAndADotAndZeroIsPlain) {
    EXPECT_EQ(ledgerAmount(0), "0");
    EXPECT_EQ(ledgerAmount(1234.5), "1234.50");
    EXPECT_EQ(ledgerAmount(1234567.891), "1234567.89");
    EXPECT_EQ(ledgerAmount(0.1 + 0.2), "0.30");
}

TEST(LedgerFileName, CarriesTheBranchPaddedOrZeros) {
    rKurumRecord company;
    company.Company_VKNO = "1234567890";
    EXPECT_EQ(ledgerFileName(company, {2026, 3, 1}), "1234567890-202603-Y-0000.xml");
    company.Company_SubeNo = "12";
    EXPECT_EQ(ledgerFileName(company, {2026, 11, 1}), "1234567890-202611-Y-0012.xml");
}

TEST(LedgerRowDerivation, GivesEachKindItsTypeDescriptionAndPayment) {
    struct Case {
        QString kind, comment, payment;
        QString type, description, payment_, voucherDescription;
    };
    for (const Case& c : std::vector<Case>{{"101", "Satış", "KREDIKARTI", "invoice", "", "", ""},
                                           {"503", "Mart çekleri", "", "other", "Mart çekleri", "", ""},
                                           {"503", "", "", "other", "Çek Bordrosu", "", "Çek Bordrosu"},
                                           {"302", "", "", "other", "", "", ""},
                                           {"408", "Tahsilat", "EFT", "", "", "EFT", ""},
                                           {"852", "Muhasebe Fişi", "EFT", "", "", "", ""},
                                           {"105", "Makbuz", "Diğer", "receipt", "", "", ""},
                                           {"999", "Açılış", "NAKIT", "other", "", "NAKIT", ""}}) {
        LedgerRow row;
        row.tag = row.documentType = c.kind;
        row.entryComment = c.comment;
        row.paymentMethod = c.payment;
        row.documentNumber = "B-1";
        EXPECT_EQ(deriveLedgerRow(row), c.voucherDescription) << c.kind.toStdString();
        EXPECT_EQ(row.documentType, c.type) << c.kind.toStdString();
        EXPECT_EQ(row.documentTypeDescription, c.description) << c.kind.toStdString();
        EXPECT_EQ(row.paymentMethod, c.payment_) << c.kind.toStdString();
        EXPECT_EQ(row.documentNumber, c.type.isEmpty() ? "" : "B-1") << c.kind.toStdString();
    }
}

TEST(LedgerCheck, GatesOnEveryRowOnceAnEntry) {
    std::vector<LedgerRow> rows(5);
    for (int i = 0; i < 5; ++i) {
        rows[i].entryNumberCounter = 1 + i / 2;
        rows[i].tag = "0";
        rows[i].entryComment = "Fiş";
        rows[i].accountMainDescription = "KASA";
    }
    EXPECT_TRUE(checkLedgerRows(rows).empty());
    // Two lines of the second entry come from different documents: one fault, and it stops the build.
    rows[2].farkliADET = rows[3].farkliADET = 2;
    // The last row has no number: reported, but it is the numbering that mends it, not the source.
    rows[4].entryNumberCounter = 0;
    const auto faults = checkLedgerRows(rows);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0].code, 2);
    EXPECT_EQ(faults[0].entryNumber, 2);
    EXPECT_EQ(faults[1].code, 5);
    EXPECT_EQ(ledgerGate(faults), 2);
    // A line of an invoice without its document number, however far down the rows it lies.
    rows[2].farkliADET = rows[3].farkliADET = 1;
    rows[4].entryNumberCounter = 3;
    rows[4].tag = "101";
    EXPECT_EQ(ledgerGate(checkLedgerRows(rows)), 3);
}

TEST(LedgerCheck, AnOtherDocumentWantsItsVouchersCommentAndOnlyKindZeroMayLeaveItEmpty) {
    struct Case {
        QString type, comment, tag;
        bool withoutDescription;
        int fault;
    };
    for (const Case& c : std::vector<Case>{{"other", "", "0", true, 1},
                                           {"other", "", "302", true, 1},
                                           {"other", "", "0", false, 0},
                                           {"other", " ", "302", false, 1},
                                           {"other", "Açılış", "302", false, 0},
                                           {"receipt", "", "105", true, 0}}) {
        LedgerRow row;
        row.documentType = c.type;
        row.tag = c.tag;
        row.entryComment = c.withoutDescription ? QString() : c.comment;
        row.documentNumber = "B-1";
        row.accountMainDescription = "KASA";
        row.entryNumberCounter = 1;
        const std::string label =
            (c.type + '/' + c.tag + '/' + (c.withoutDescription ? "null" : c.comment)).toStdString();
        EXPECT_EQ(ledgerRowFault(row), c.fault) << label;
        EXPECT_EQ(checkLedgerRows({row}).size(), c.fault ? 1u : 0u) << label;
    }
}

class ELedger : public CompanyTest {
protected:
    static constexpr int Cash = 9301, Sales = 9302, Vat = 9303;

    ELedger() {
        for (const auto& [id, number, name] :
             std::vector<std::tuple<int, QString, QString>>{{Cash, "100.01", "Merkez Kasa"},
                                                            {Sales, "600.01", "Yurt İçi Satışlar"},
                                                            {Vat, "391.01", "Hesaplanan KDV"},
                                                            {Cash + 10, "100", "KASA"},
                                                            {Sales + 10, "600", "YURT İÇİ SATIŞLAR"},
                                                            {Vat + 10, "391", "HESAPLANAN KDV"}})
            insert("ACC", {{"ACCID", id}, {"ACCNO", number}, {"ACCNAME", name}});
        db().execute("UPDATE COMPANY SET TAXNO = '12345678901', COMPANYNAME = 'Ayşe', COMPANYNAME2 = 'Kaya', "
                     "SUBEKODU = '1', SUBEADI = 'Merkez', TELTURU = 'Santral', PHONEAREACODE = ' 212', "
                     "PHONE1 = '555 01 01', MMADI = 'Ali  ', MMSOYADI = ' Demir', MMUNVANI = 'SMMM' "
                     "WHERE COMPANYID = :CI",
                     CompanyId);
        voucher(1, 1, {2026, 3, 2}, "Açılış", {{Cash, 1000.10, 0, 0}, {Sales, 0, 1000.10, 0}});
        voucher(2, 2, {2026, 3, 15}, "Perakende satış", {{Cash, 1180, 0, 0}, {Sales, 0, 1000, 0}, {Vat, 0, 180, 0}});
        voucher(3, 3, {2026, 4, 1}, "Nisan", {{Cash, 50, 0, 0}, {Sales, 0, 50, 0}});
    }

    static void voucher(int id, int entry, const QDate& day, const QString& comment,
                        const std::vector<std::tuple<int, double, double, int>>& lines) {
        double debit = 0, credit = 0;
        for (const auto& [account, d, c, root] : lines)
            debit += d, credit += c;
        insert("ACCRECEIPT", {{"RECEIPTID", id},
                              {"RECEIPTNO", QString("M%1").arg(id)},
                              {"ACCBOOKNO", entry},
                              {"DESCRIPTION", comment},
                              {"STATUS", 2},
                              {"DEBIT", debit},
                              {"CREDIT", credit},
                              {"TRANSDATE", QDateTime(day, {10, 0})}});
        int item = 0;
        for (const auto& [account, d, c, root] : lines)
            insert("ACCRECEIPTITEM", {{"RECEIPTID", id},
                                      {"ITEMNO", ++item},
                                      {"ACCID", account},
                                      {"MAINCODE1", QString::number(account == Cash    ? 100
                                                                    : account == Sales ? 600
                                                                                       : 391)},
                                      {"ROOT", root},
                                      {"DEBIT", d},
                                      {"CREDIT", c},
                                      {"DESCRIPTION", QString("Satır %1").arg(item)}});
    }
};

TEST_F(ELedger, AMonthOfTheJournalBecomesALedgerWhoseTotalsAreTheBooks) {
    const auto rows = readLedgerRows({2026, 3, 1}, {2026, 3, 31});
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_TRUE(checkLedgerRows(rows).empty());
    EXPECT_EQ(rows[2].accountMainDescription, "KASA");
    EXPECT_EQ(rows[4].accountSubDescription, "Yurt İçi Satışlar");
    EXPECT_EQ(rows[4].lineNumber, 5);

    const rKurumRecord company = readLedgerCompany();
    EXPECT_EQ(company.Company_Unvan, "Ayşe Kaya");
    db().execute("UPDATE COMPANY SET COMPANYNAME2 = ''");
    EXPECT_EQ(readLedgerCompany().Company_Unvan, "Ayşe") << "a title of one line ends in no blank";
    db().execute("UPDATE COMPANY SET COMPANYNAME2 = 'Kaya'");
    EXPECT_EQ(company.Company_TelTur, "switchboard");
    EXPECT_EQ(company.Company_TelNo, "2125550101");
    EXPECT_EQ(company.SMM_Unvan, "SMMM Ali Demir");
    EXPECT_EQ(ledgerFileName(company, {2026, 3, 1}), "12345678901-202603-Y-0001.xml");

    const LedgerBook book = buildLedger(company, {2026, 3, 1}, {2026, 3, 31}, rows);
    const double books = db().scalar("SELECT SUM(I.DEBIT) FROM ACCRECEIPTITEM I JOIN ACCRECEIPT H ON "
                                     "H.RECEIPTID = I.RECEIPTID WHERE H.TRANSDATE < '2026-04-01'")
                             .toDouble();
    EXPECT_EQ(ledgerAmount(book.debit), ledgerAmount(books));
    EXPECT_EQ(ledgerAmount(book.credit), "2180.10");
    EXPECT_EQ(book.firstEntry, 1);
    EXPECT_EQ(book.lastEntry, 2);
    EXPECT_EQ(book.entries, 2);

    const QString xml = QString::fromUtf8(book.xml);
    const std::string text = book.xml.toStdString();
    EXPECT_THAT(text, HasSubstr("<UnvanTanimi>Adı Soyadı</UnvanTanimi>"));
    EXPECT_THAT(text, HasSubstr("<FirmaSubeBilgisi>"));
    EXPECT_THAT(text, HasSubstr("<HesapDonemiSonu>2026-12-31</HesapDonemiSonu>"));
    {
        // A company whose accounting year runs from July to June gives its own bounds.
        const auto calendarYear = qScopeGuard([start = session().glbPeriodStart, finish = session().glbPeriodFinish] {
            session().glbPeriodStart = start;
            session().glbPeriodFinish = finish;
        });
        session().glbPeriodStart = QDate(2025, 7, 1).startOfDay();
        session().glbPeriodFinish = QDate(2026, 6, 30).startOfDay();
        const std::string special = buildLedger(company, {2026, 3, 1}, {2026, 3, 31}, rows).xml.toStdString();
        EXPECT_THAT(special, HasSubstr("<HesapDonemiBaslangici>2025-07-01</HesapDonemiBaslangici>"));
        EXPECT_THAT(special, HasSubstr("<HesapDonemiSonu>2026-06-30</HesapDonemiSonu>"));
    }
    EXPECT_EQ(xml.count("<MuhasebeKaydi>"), 2);
    EXPECT_EQ(xml.count("<KayitDetayi>"), 5);
    EXPECT_THAT(text, HasSubstr("<Tutar>1000.10</Tutar>"));
    EXPECT_THAT(text, Not(HasSubstr("Nisan")));
    // The elements come in the order the ledger's layout gives.
    const QStringList order{"<DokumanBilgisi>",   "<FirmaBilgisi>",  "<MuhasebeciBilgisi>",
                            "<MuhasebeKaydi>",    "<Girisci>",       "<MuhasebeFisNo>M1<",
                            "<YevmiyeMaddeNo>1<", "<KayitDetayi>",   "<SatirYevmiyeMaddeNo>",
                            "<AnaHesapNo>",       "<AltHesapNo>",    "<Tutar>",
                            "<BorcAlacakKodu>",   "<YevmiyeTarihi>", "<BelgeNo>",
                            "<BelgeReferansi>",   "<BelgeTarihi>",   "<SatirAciklamasi>"};
    qsizetype at = 0;
    for (const QString& element : order) {
        const qsizetype next = xml.indexOf(element, at);
        EXPECT_GT(next, at - 1) << element.toStdString();
        at = std::max(at, next);
    }
}

TEST_F(ELedger, ALineThatCannotBeWrittenStopsTheWholeLedger) {
    auto rows = readLedgerRows({2026, 3, 1}, {2026, 3, 31});
    rows[3].accountMainID.clear();
    EXPECT_THROW(buildLedger(readLedgerCompany(), {2026, 3, 1}, {2026, 3, 31}, rows), Error);
}

TEST_F(ELedger, LockedVouchersAreLeftOutAndAnEmptyCommentTakesItsKind) {
    seedDocuments([&] { db().execute("UPDATE ACCRECEIPT SET EDEFTERLOCKED = 1 WHERE RECEIPTID = 1"); });
    seedDocuments([&] { db().execute("UPDATE ACCRECEIPT SET DESCRIPTION = '' WHERE RECEIPTID = 2"); });
    insert("CSRECEIPT", {{"RECEIPTID", 77},
                         {"RECEIPTNO", "CB-7"},
                         {"DOCUMENTNO", "CB-7"},
                         {"TRANSDATE", QDateTime({2026, 3, 14}, {})}});
    seedDocuments([&] { db().execute("UPDATE ACCRECEIPTITEM SET ROOT = 503, ROOTID = 77 WHERE RECEIPTID = 2"); });
    const auto rows = readLedgerRows({2026, 3, 1}, {2026, 3, 31});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].documentType, "other");
    EXPECT_EQ(rows[0].documentTypeDescription, "Çek Bordrosu");
    EXPECT_EQ(rows[0].documentNumber, "CB-7");
    EXPECT_EQ(GetDataAsString("SELECT DESCRIPTION FROM ACCRECEIPT WHERE RECEIPTID = 2"), "Çek Bordrosu");
}

TEST_F(ELedger, AVoucherWithoutADescriptionIsToldFromOneWithAnEmptyDescription) {
    seedDocuments([&] { db().execute("UPDATE ACCRECEIPT SET DESCRIPTION = NULL WHERE RECEIPTID = 1"); });
    seedDocuments([&] { db().execute("UPDATE ACCRECEIPT SET DESCRIPTION = '' WHERE RECEIPTID = 2"); });
    const auto rows = readLedgerRows({2026, 3, 1}, {2026, 3, 31});
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_TRUE(rows[0].entryComment.isNull());
    EXPECT_FALSE(rows[2].entryComment.isNull());
    EXPECT_TRUE(rows[2].entryComment.isEmpty());
}

TEST_F(ELedger, EachLineNamesTheDocumentBehindIt) {
    insert("INVOICE", {{"RECEIPTID", 41},
                       {"COMPANYID", CompanyId + 1},
                       {"DOCUMENTNO", "FTR-41"},
                       {"TRANSDATE", QDateTime({2026, 3, 10}, {})}});
    insert("CASHRECEIPT", {{"RECEIPTID", 42}, {"DOCUMENTNO", "KSA-42"}, {"TRANSDATE", QDateTime({2026, 3, 11}, {})}});
    insert("BANK", {{"BANKID", 5}, {"BANKNO", "BNK"}});
    insert("EXPREVRECEIPT", {{"RECEIPTID", 43},
                             {"TRANSTYPE", 802},
                             {"BANKID", 5},
                             {"DOCUMENTNO", "GDR-43"},
                             {"TRANSDATE", QDateTime({2026, 3, 12}, {})}});
    struct Case {
        int kind, source;
        QString method, number, date, payment;
    };
    // An invoice is found by its id whatever company it names; a kind without its document says so.
    for (const Case& c : std::vector<Case>{{0, 0, "EFT", "", "", "EFT"},
                                           {101, 41, "", "FTR-41", "2026-03-10", ""},
                                           {703, 42, "Diğer", "KSA-42", "2026-03-11", ""},
                                           {802, 43, "Diğer", "GDR-43", "2026-03-12", "Banka"},
                                           {603, 99, "EFT", "*hata*", "*err*", "EFT"}}) {
        seedDocuments([&] {
            db().execute("UPDATE ACCRECEIPTITEM SET ROOT = :K, ROOTID = :S, EDEFTEROT = :M WHERE RECEIPTID = 2", c.kind,
                         c.source, c.method);
        });
        const auto rows = readLedgerRows({2026, 3, 1}, {2026, 3, 31});
        ASSERT_EQ(rows.size(), 5u);
        const LedgerRow& row = rows[2];
        EXPECT_EQ(row.documentNumber, c.number) << c.kind;
        EXPECT_EQ(row.documentDate, c.date) << c.kind;
        EXPECT_EQ(row.paymentMethod, c.payment) << c.kind;
    }
}

class ELedgerSending : public ELedger {
protected:
    QTemporaryDir folder, hotFolder;

    ELedgerSending() {
        session().ServerPrgPath = folder.path();
        db().execute("UPDATE COMPANY SET LASTPROCESSDATE = '2026-01-31' WHERE PARENTID = :CI", CompanyId);
    }

    static teDefterProvider folderIntegrator(const QString& path) {
        teDefterProvider integrator;
        integrator.Integrator = "DTP-eDefter";
        integrator.hfServer = path;
        return integrator;
    }

    static bool build(const teDefterProvider& integrator) { return buildAndSendLedger(integrator, 2026, 3, 1, 31); }

    static QStringList lockedVouchers() {
        return rows("SELECT RECEIPTID FROM ACCRECEIPT WHERE EDEFTERLOCKED = 1 ORDER BY RECEIPTID");
    }
    static QStringList lastProcessDate() {
        return rows("SELECT DISTINCT CONVERT(VARCHAR(10), LASTPROCESSDATE, 104) FROM COMPANY WHERE PARENTID = :CI",
                    {CompanyId});
    }
};

TEST_F(ELedgerSending, ADeliveredLedgerLocksItsMonthAndIsRegistered) {
    expectMessage("Döneme ait Yevmiye Kayıtları Kapatıldı.");
    expectMessage("Defter Gönderi sonucu : Başarılı");
    ASSERT_TRUE(build(folderIntegrator(hotFolder.path() + "/")));

    // The branch's sub-folder is made and the file goes into it under its own name.
    const QString sent = hotFolder.path() + "/1/12345678901-202603-Y-0001.xml";
    ASSERT_TRUE(QFile::exists(sent));
    EXPECT_EQ(readFile(sent), readFile(folder.path() + "/eDefter/XmlOut/12345678901-202603-Y-0001.xml"));
    EXPECT_THAT(lockedVouchers(), testing::ElementsAre("1", "2"));
    EXPECT_THAT(rows("SELECT DEFTER, PERIODSTART, PERIODEND, FIRSTYEVMIYE, LASTYEVMIYE, VKNO, GUID FROM EDEFTERLIST"),
                testing::ElementsAre("YEV202603000000|2026-03-01|2026-03-31|1|2|12345678901|Başarılı"));
    EXPECT_THAT(lastProcessDate(), testing::ElementsAre("31.03.2026"));

    // Locked, the month has nothing left to list; reopened and built again, it keeps its one register row.
    expectMessage("Listelenecek Yevmiye kaydı bulunamadı !");
    EXPECT_FALSE(build(folderIntegrator(hotFolder.path())));
    seedDocuments([&] { db().execute("UPDATE ACCRECEIPT SET EDEFTERLOCKED = 0, ACCBOOKNO = ACCBOOKNO + 10"); });
    expectMessage("Döneme ait Yevmiye Kayıtları Kapatıldı.");
    expectMessage("Defter Gönderi sonucu : Başarılı");
    ASSERT_TRUE(build(folderIntegrator(hotFolder.path())));
    EXPECT_THAT(rows("SELECT FIRSTYEVMIYE, LASTYEVMIYE FROM EDEFTERLIST"), testing::ElementsAre("11|12"));
}

TEST_F(ELedgerSending, ALedgerThatWasNotDeliveredLocksNothing) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const int refusingPort = closed.serverPort();
    closed.close();
    writeFile(hotFolder.path() + "/taken", "");

    teDefterProvider unreachable = folderIntegrator("127.0.0.1"), missing = unreachable,
                     noFolder = folderIntegrator(hotFolder.path() + "/taken");
    unreachable.hfSecure = true;
    unreachable.hfServerPort = refusingPort;
    missing.Integrator = "GIB-eDefter";

    struct Case {
        const char* name;
        teDefterProvider integrator;
        std::function<void(ELedgerSending&)> script;
    };
    for (const Case& c : std::vector<Case>{
             {"unreachable", unreachable,
              [](ELedgerSending& t) {
                  t.expectMessage("Uzak Dosya sunucusuna Bağlantı kurulamadı !");
                  t.expectMessage("Defter gönderirken Hata oluştu Kod (-4).");
                  t.expectLogged("SHClient Uzak Dosya Bağlantı başarısız.!");
              }},
             {"no sender", missing, [](ELedgerSending& t) { t.expectMessage("Henüz Entegre edilmemiş"); }},
             {"no branch folder", noFolder, [](ELedgerSending& t) {
                  t.expectMessage("Uzak Dosya Kök Klasöründe Şube oluşturulamadı !");
                  t.expectMessage("Defter gönderirken Hata oluştu Kod (-96).");
                  t.expectLogged("Uzak Dosya Kök Klasöründe Şube oluşturulamadı !");
              }}}) {
        c.script(*this);
        EXPECT_FALSE(build(c.integrator)) << c.name;
        EXPECT_THAT(lockedVouchers(), testing::IsEmpty()) << c.name;
        EXPECT_EQ(count("EDEFTERLIST"), 0) << c.name;
        EXPECT_THAT(lastProcessDate(), testing::ElementsAre("31.01.2026")) << c.name;
    }
}

TEST_F(ELedgerSending, AnSftpServerReceivesTheMonthAndAChangedHostKeyIsRefused) {
    SftpServer server;
    if (!server.unavailable().isEmpty())
        GTEST_SKIP() << server.unavailable().toStdString();
    teDefterProvider sftp = folderIntegrator("127.0.0.1");
    sftp.hfSecure = true;
    sftp.hfServerPort = server.port();
    sftp.hfUser = server.user();

    // Reached and asked, the user may still keep the month back.
    answer(No).to("Yevmiye Defteri gönderilsin mi ?");
    expectMessage("Defter gönderirken Hata oluştu Kod (1).");
    EXPECT_FALSE(build(sftp));
    EXPECT_THAT(lockedVouchers(), testing::IsEmpty());
    EXPECT_FALSE(QDir(server.root() + "/1").exists());

    answer(Yes).to("Yevmiye Defteri gönderilsin mi ?");
    expectMessage("Döneme ait Yevmiye Kayıtları Kapatıldı.");
    expectMessage("Defter Gönderi sonucu : Başarılı");
    ASSERT_TRUE(build(sftp));
    // The file is in the branch's folder on the server, whole, and only then were the vouchers locked.
    const QString arrived = server.root() + "/1/12345678901-202603-Y-0001.xml";
    ASSERT_TRUE(QFile::exists(arrived));
    EXPECT_EQ(readFile(arrived), readFile(folder.path() + "/eDefter/XmlOut/12345678901-202603-Y-0001.xml"));
    EXPECT_THAT(lockedVouchers(), testing::ElementsAre("1", "2"));
    EXPECT_THAT(readFile(LedgerKnownHostsFile()).toStdString(), HasSubstr("ecdsa"));
    // What the integrator made of it, it says in its hot folder.
    writeFile(server.root() + "/Processed/12345678901-202603-Y-0001.xml", "<Edefter/>");
    const auto received = readHotFolder(sftp);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].inputFile, "12345678901-202603-Y-0001.xml");
    EXPECT_EQ(received[0].description, "İşlendi");

    // Another server answers under the same address: its key is not the one first met, and nothing goes out.
    seedDocuments([&] { db().execute("UPDATE ACCRECEIPT SET EDEFTERLOCKED = 0"); });
    QFile::remove(arrived);
    server.changeHostKey();
    ASSERT_TRUE(server.unavailable().isEmpty()) << server.unavailable().toStdString();
    expectMessage("Uzak Dosya sunucusuna Bağlantı kurulamadı !");
    expectMessage("Defter gönderirken Hata oluştu Kod (-4).");
    expectLogged("SHClient Uzak Dosya Bağlantı başarısız.!");
    EXPECT_FALSE(build(sftp));
    EXPECT_FALSE(QFile::exists(arrived));
    EXPECT_THAT(lockedVouchers(), testing::IsEmpty());
}

TEST_F(ELedgerSending, ALedgerWithFaultyRowsIsNotBuilt) {
    insert("INVOICE", {{"RECEIPTID", 41}, {"DOCUMENTNO", ""}, {"TRANSDATE", QDateTime({2026, 3, 10}, {})}});
    seedDocuments([&] { db().execute("UPDATE ACCRECEIPTITEM SET ROOT = 101, ROOTID = 41 WHERE RECEIPTID = 2"); });
    expectMessage("Belge Numarası olmayan Yevmiye kayıtları var.");
    EXPECT_FALSE(build(folderIntegrator(hotFolder.path())));
    EXPECT_FALSE(QDir(folder.path() + "/eDefter/XmlOut").exists() &&
                 !QDir(folder.path() + "/eDefter/XmlOut").isEmpty(QDir::Files));
    EXPECT_THAT(lockedVouchers(), testing::IsEmpty());
}

/// The integrators that take text files get them from sender programs of their own, which the settings name.
class ELedgerSenders : public ELedgerSending {
protected:
    QTemporaryDir programs;

    /// A sender that keeps its arguments and answers with `result` ("code\ntext") in the file named by its caller id,
    /// or leaves none when `result` is empty, and ends with `exitCode`.
    QString sender(const QString& name, const QString& result, int exitCode = 0) {
        const QString path = programs.filePath(name);
        writeFile(path,
                  QString("#!/bin/sh\nprintf '%s\\n' \"$@\" > %1.args\n"
                          "for a; do case \"$a\" in /CID:*) cid=${a#/CID:};; esac; done\n"
                          "%2exit %3\n")
                      .arg(path, result.isEmpty() ? QString() : "printf '" + result + "' > \"Result_$cid.info\"\n")
                      .arg(exitCode)
                      .toUtf8());
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    QStringList argumentsOf(const QString& program) {
        return QString::fromUtf8(readFile(program + ".args")).split(u'\n', Qt::SkipEmptyParts);
    }
    static teDefterProvider integrator(const QString& code) {
        teDefterProvider integrator;
        integrator.Integrator = code;
        integrator.WSUser = "kavrel";
        integrator.WSPassword = "gizli-parola";
        integrator.wsURL = "https://defter.example/servis";
        return integrator;
    }
    QString ledgerFile(const QString& name) const { return folder.path() + "/eDefter/XmlOut/" + name; }
};

TEST_F(ELedgerSenders, FitGetsTheMonthAsPipeSeparatedTextAndItsAnswerNamesTheLedger) {
    const QString program = sender("fit-gonder", "0\\nDFT-4711\\n");
    IniWriteString("eBelge", "FITeDefterGonderici", program);
    const teDefterProvider fit = integrator("FIT-eDefter");
    expectMessage("Döneme ait Yevmiye Kayıtları Kapatıldı.");
    expectMessage("Defter Gönderi sonucu : DFT-4711");
    ASSERT_TRUE(build(fit));

    const QString text = QString::fromUtf8(readFile(ledgerFile("12345678901-202603-Y-0001.txt")));
    const QStringList lines = text.split("\r\n");
    ASSERT_EQ(lines.size(), 1 + 2 + 5 + 1) << text.toStdString();
    EXPECT_EQ(lines[0], "L|12345678901|1|2026-03-01|2026-03-31|2");
    EXPECT_EQ(lines[1], "H|" + lines[1].section(u'|', 1, 1) + "|2026-03-02|M1||Açılış|2");
    EXPECT_EQ(lines[2], "D|100|KASA|100.01|Merkez Kasa|1000.10|D|||||M1||Satır 1");
    EXPECT_EQ(lines[4].section(u'|', 0, 0), "H");
    EXPECT_EQ(lines[8], "");
    const QByteArray zip = readFile(ledgerFile("12345678901-202603-Y-0001.zip"));
    EXPECT_TRUE(zip.startsWith("PK")) << "a zip archive";
    EXPECT_TRUE(zip.contains("12345678901-202603-Y-0001.txt"));

    EXPECT_THAT(argumentsOf(program), testing::ElementsAre("SEND", "/user:kavrel", "/password:gizli-parola",
                                                           "/file:" + ledgerFile("12345678901-202603-Y-0001.txt"),
                                                           "/endpoint:https://defter.example/servis",
                                                           "/VKNO:12345678901", "/CID:" + fit.CallerID));
    EXPECT_THAT(lockedVouchers(), testing::ElementsAre("1", "2"));
    EXPECT_THAT(rows("SELECT GUID FROM EDEFTERLIST"), testing::ElementsAre("DFT-4711"));
    EXPECT_FALSE(QFile::exists(ledgerFile("Result_" + fit.CallerID + ".info")));
}

TEST_F(ELedgerSenders, EfbGetsSemicolonTextWithoutSemicolonsInItsValues) {
    db().execute("UPDATE ACC SET ACCNAME = 'KASA; MERKEZ''İN' WHERE ACCNO = '100'");
    const QString program = sender("efb-gonder", "0\\n\\n");
    IniWriteString("eBelge", "eFinansDefterGonderici", program);
    expectMessage("Döneme ait Yevmiye Kayıtları Kapatıldı.");
    expectMessage("Defter Gönderi sonucu : Başarılı");
    ASSERT_TRUE(build(integrator("EFB-eDefter")));

    const QStringList lines =
        QString::fromUtf8(readFile(ledgerFile("12345678901_0001_202603_1.csv"))).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1 + 5);
    EXPECT_EQ(lines[0], ";;2026-03-01;2026-03-31;TR;TRY;20260101;20261231;12345678901");
    const QStringList first = lines[1].split(u';');
    ASSERT_EQ(first.size(), 21) << lines[1].toStdString();
    EXPECT_EQ(first.mid(2, 8), QStringList({"2026-03-02", "M1", "Açılış", "1000.10", "1000.10", "100",
                                            "KASA. MERKEZ.İN", "Merkez Kasa"}));
    EXPECT_EQ(first.mid(10, 3), QStringList({"100.01", "1000.10", "D"}));
    EXPECT_TRUE(QFile::exists(ledgerFile("12345678901_0001_202603_1.zip")));
    EXPECT_THAT(argumentsOf(program), testing::Contains("/AY:03"));
    EXPECT_THAT(argumentsOf(program), testing::Contains("/SUBE:1"));
    EXPECT_THAT(lockedVouchers(), testing::ElementsAre("1", "2"));
}

TEST_F(ELedgerSenders, ASenderThatFailsOrSaysNothingLocksNothing) {
    struct Case {
        const char* name;
        QString program;
        QString shown;
    };
    for (const Case& c : std::vector<Case>{
             {"refused", sender("imza", "12\\nİmza doğrulanamadı\\n"), "İmza doğrulanamadı"},
             {"silent and failing", sender("sessiz", "", 3), "sessiz sonuç dosyası bırakmadı (çıkış kodu 3)"},
             {"no code", sender("bozuk", "tamam\\n"), "Sonuç dosyasının ilk satırı bir kod değil"},
             {"missing", programs.filePath("yok"), "\"" + programs.filePath("yok") + "\" programı başlatılamadı"}}) {
        IniWriteString("eBelge", "FITeDefterGonderici", c.program);
        expectMessage("Defter gönderirken Hata oluştu Kod (-56).\n" + c.shown);
        expectLogged("FITeDefterLib gönderim hatası");
        EXPECT_FALSE(build(integrator("FIT-eDefter"))) << c.name;
        EXPECT_THAT(lockedVouchers(), testing::IsEmpty()) << c.name;
        EXPECT_EQ(count("EDEFTERLIST"), 0) << c.name;
    }
}

/// The accounting voucher, as far as the desk opens it.
class TfrmLedgerVoucher final : public TfrmUpKartForm {
    void define() override {
        master({.table = "ACCRECEIPT", .key = "RECEIPTID"});
        header(Fields{Edit{"RECEIPTNO", "Fiş No"}});
    }
};
const RegisterForm<TfrmLedgerVoucher> voucherCard{"TfrmLedgerVoucher"};

/// The desk, over the company's one integrator.
class ELedgerDesk : public ELedgerSending {
protected:
    // The desk works in the year of the company's period, and the vouchers are of 2026: so is the period, on whichever
    // day the test runs.
    ELedgerDesk() {
        const QDate start(2026, 1, 1), finish(2026, 12, 31);
        db().execute("UPDATE COMPANY SET STARTDATE = :S, FINISHDATE = :F WHERE COMPANYID = :ID", start, finish,
                     PeriodId);
        session().glbPeriodStart = start.startOfDay();
        session().glbPeriodFinish = finish.startOfDay();
    }
    void addIntegrator() {
        insert("EDEFTERINTEGRATOR", {{"UNIID", 7},
                                     {"INTEGRATORCODE", "DTP-eDefter"},
                                     {"CORPORATECODE", "KVR"},
                                     {"SERVICEUSER", "kavrel"},
                                     {"SERVICEPASSWORD", "gizli"},
                                     {"HOTFOLDERSERVER", hotFolder.path()},
                                     {"HOTFOLDERSFTP", 0},
                                     {"DEFAULTENT", 1}});
    }
    int currentRow(Screen& desk, const QString& data) { return desk.form().find<DataSet>(data)->RecNo(); }
};

TEST_F(ELedgerDesk, ListsTheMonthAndBuildsItsLedger) {
    addIntegrator();
    Screen desk = open("TfrmEDefterTakip");
    desk.fill("cxComboAy", "Şubat");
    EXPECT_EQ(desk.text("cxGunEnd"), "28");
    desk.fill("cxComboAy", "Mart");
    EXPECT_EQ(desk.text("cxGunEnd"), "31");
    desk.fill("cxGunEnd", "45");
    EXPECT_EQ(desk.text("cxGunEnd"), "31");
    desk.click("cxButtonDefterListele");
    EXPECT_EQ(desk.rows("GrideDefter").size(), 5);
    EXPECT_EQ(desk.text("hataliLabel"), "Defter kaydı hatasız görünüyor.");
    // Rows without a fault alternate between the desk's two shades.
    const GridView& listed = desk.grid("GrideDefter");
    for (const auto& [row, shade] : {std::pair{0, QColor(0xEA, 0xE9, 0xCE)}, {1, QColor(0xE3, 0xEE, 0xE9)}})
        EXPECT_EQ(listed.cell(listed.recordAt(row), listed.column("entryComment")).background, shade) << row;
    expectMessage("Döneme ait Yevmiye Kayıtları Kapatıldı.");
    expectMessage("Defter Gönderi sonucu : Başarılı");
    desk.click("actDefterOlustur");
    EXPECT_THAT(lockedVouchers(), testing::ElementsAre("1", "2"));
    EXPECT_TRUE(QFile::exists(hotFolder.path() + "/1/12345678901-202603-Y-0001.xml"));

    // The ledger made is listed, and opening its days again unlocks them for the next build.
    desk.click("tabYevmiye").click("cxListFiscalYear");
    EXPECT_THAT(desk.rows("gridFisDBList", {"PERIODSTART", "DEFTER", "FIRSTYEVMIYE", "LASTYEVMIYE"}),
                testing::ElementsAre("2026-03-01|YEV202603000000|1|2"));
    desk.screenshot("eledger_ledgers");
    auto& form = desk.as<TfrmupDBForm>();
    const auto reopenOffered = [&] {
        form.MainPopupMenuOnPopup();
        return form.get<MenuItem>("miYevAcPopup").Enabled();
    };
    desk.focus("gridFisDBList");
    EXPECT_TRUE(reopenOffered());
    {
        const Override clerk(session().AdminMode, false);
        EXPECT_FALSE(reopenOffered()) << "only an administrator opens a ledger's days again";
        // The command itself refuses, whether the menu or the toolbar starts it.
        expectMessage("Erişim Yetkiniz Yok");
        EXPECT_FALSE(guarded([&] { form.get<MenuItem>("miYevAcPopup").Click(); }));
        expectMessage("Erişim Yetkiniz Yok");
        desk.click("miYevAc");
        EXPECT_THAT(lockedVouchers(), testing::ElementsAre("1", "2"));
    }
    answer(Yes).to("İlgili yevmiye kayıtları Açılsın mı?");
    desk.click("miYevAc");
    EXPECT_THAT(lockedVouchers(), testing::IsEmpty());
    EXPECT_THAT(rows("SELECT FIRSTYEVMIYE, LASTYEVMIYE FROM EDEFTERLIST"), testing::ElementsAre("0|0"));

    // The integrator's hot folder tells what it processed and what it refused.
    writeFile(hotFolder.path() + "/Processed/12345678901-202602-Y-0001.xml", "<Edefter/>");
    writeFile(hotFolder.path() + "/Failed/12345678901-202603-Y-0001.xml", "<Edefter/>");
    desk.click("tabHotFolder").click("cxGuncelle");
    EXPECT_THAT(desk.rows("gridHotFolder", {"StartDate", "EndDate", "Description", "InputFile"}),
                testing::ElementsAre("2026-02-01|2026-02-28|İşlendi|12345678901-202602-Y-0001.xml",
                                     "2026-03-01|2026-03-31|Hatalı|12345678901-202603-Y-0001.xml"));
    desk.screenshot("eledger_hot_folder");
}

TEST_F(ELedgerDesk, PaintsTheFaultyRowsAndJumpsToThem) {
    addIntegrator();
    // The second voucher's lines come from two documents, and the third's line has no account name above it.
    seedDocuments([&] { db().execute("UPDATE ACCRECEIPTITEM SET ROOTID = ITEMNO WHERE RECEIPTID = 2"); });
    seedDocuments([&] { db().execute("UPDATE ACCRECEIPT SET TRANSDATE = '2026-03-20' WHERE RECEIPTID = 3"); });
    seedDocuments(
        [&] { db().execute("UPDATE ACCRECEIPTITEM SET MAINCODE1 = '999' WHERE RECEIPTID = 3 AND ITEMNO = 2"); });
    Screen desk = open("TfrmEDefterTakip");
    desk.fill("cxComboAy", "Mart");
    desk.click("cxButtonDefterListele");
    EXPECT_THAT(desk.rows("hataliListView"),
                testing::ElementsAre("2|Yevmiye kaydında 1.den fazla kaynak", "3|Ana Hesap Adı Eksik"));
    EXPECT_EQ(desk.text("hataliLabel"), "2 adet Hatalı Kayıt bulundu. Lütfen Hatalı yevmiyeleri düzeltiniz.");
    desk.screenshot("eledger_desk");

    desk.clickCell("hataliListView", 1, "HataAciklama");
    EXPECT_EQ(desk.text("hataliLabel"), "Yevmiye No   : 3\nAçıklama     : Ana Hesap Adı Eksik\n");
    desk.doubleClickCell("hataliListView", 1, "HataAciklama");
    EXPECT_EQ(currentRow(desk, "dxDefter"), 7);

    // A row's voucher opens from the grid's menu.
    mnuMenu().item("actfrmLedgerVoucher", "Muhasebe Fiş İşlemleri").tag(901);
    whenShown("TfrmLedgerVoucher", [](Screen voucher) {
        EXPECT_EQ(voucher.text("RECEIPTNO"), "M3");
        voucher.close();
    });
    desk.chooseFromMenu("GrideDefter", "Kaynak Görüntüle");
    mnuMenu().Clear();

    expectMessage("Farklı kaynaklardan oluşan Fişler var.");
    desk.click("actDefterOlustur");
    EXPECT_THAT(lockedVouchers(), testing::IsEmpty());
}

TEST_F(ELedgerDesk, TheBuildIsOfferedOnlyWithRowsListedAndAnIntegratorChosen) {
    addIntegrator();
    db().execute("UPDATE EDEFTERINTEGRATOR SET DEFAULTENT = 0");
    const QString integrator =
        "DTP-eDefter - KVR - " + rows("SELECT COMPANYNO FROM COMPANY WHERE COMPANYID = :ID", {CompanyId}).value(0);
    Screen desk = open("TfrmEDefterTakip");
    const auto enabled = [&](const char* name) { return desk.form().get<Control>(name).Enabled(); };
    EXPECT_FALSE(enabled("actHataDenetle"));
    desk.fill("cxComboAy", "Mart");
    desk.click("cxButtonDefterListele");
    EXPECT_TRUE(enabled("actHataDenetle"));
    EXPECT_FALSE(enabled("actDefterOlustur"));
    desk.fill("cxcomboEDefterProvider", integrator);
    EXPECT_TRUE(enabled("actDefterOlustur"));
    desk.fill("cxcomboEDefterProvider", "");
    EXPECT_FALSE(enabled("actDefterOlustur"));
}

TEST_F(ELedgerDesk, ACopyThatFailsSaysSoAndKeepsTheRowsCopied) {
    addIntegrator();
    Screen desk = open("TfrmEDefterTakip");
    desk.fill("cxComboAy", "Mart");
    DataSet& rows = *desk.form().find<DataSet>("dxDefter");
    rows.BeforePost += [&rows] {
        if (rows["lineNumber"].AsInteger() == 3)
            throw std::runtime_error("disk dolu");
    };
    expectLogged("DefterListele : disk dolu");
    expectMessage("Veri aktarımı hatalı !\ndisk dolu\n");
    desk.click("cxButtonDefterListele");
    EXPECT_EQ(desk.rows("GrideDefter").size(), 2);
    EXPECT_EQ(messages().size(), 1) << "the listing ends at the failed copy";
}

TEST_F(ELedgerDesk, ListsWhatTheIntegratorReceived) {
    SoapServer server;
    server.on<dtp_ledger::GetFormsAuthenticationTicket>(
        [](const auto& login) { return login.corporateCode == "KVR" && login.password == "gizli" ? "bilet" : ""; });
    server.on<dtp_ledger::GetNetbooks>([](const dtp_ledger::GetNetbooks& asked) {
        dtp_ledger::WsNetbookResult result;
        if (asked.ticket != "bilet" || asked.month != 3)
            return result;
        result.ServiceResult = dtp_ledger::Result::Successful;
        result.ObjectList.push_back({"Mart defteri", QDateTime({2026, 3, 31}, {}), 812, "12345678901-202603-Y-0001.xml",
                                     QDateTime({2026, 3, 1}, {})});
        return result;
    });
    server.on<dtp_ledger::GetNetbookDocumentsByNetbookId>(
        [](const auto&) { return dtp_ledger::WsNetbookDocumentResult{}; });
    addIntegrator();
    db().execute("UPDATE EDEFTERINTEGRATOR SET SERVICEADDRESS = :A", server.binding().address + "?wsdl");
    seedDocuments([&] { db().execute("UPDATE ACCRECEIPT SET EDEFTERLOCKED = 1 WHERE RECEIPTID IN (1, 2)"); });

    Screen desk = open("TfrmEDefterTakip");
    desk.fill("cxFisCalYear", "2026");
    desk.click("tabYevmiye").click("cxTabByService").click("cxListFiscalYear");
    EXPECT_THAT(desk.rows("gridFiscalList", {"ID", "StartDate", "EndDate", "Description", "InputFile"}),
                testing::ElementsAre("812|2026-03-01|2026-03-31|Mart defteri|12345678901-202603-Y-0001.xml"));
    EXPECT_EQ(server.requests("GetNetbooks").size(), 12u);
    EXPECT_EQ(server.requests("GetNetbookDocumentsByNetbookId").size(), 1u);
    EXPECT_THAT(server.requests("GetNetbooks")[0].headers.toStdString(), HasSubstr("IIntegrationService/GetNetbooks"));
    desk.screenshot("eledger_received");
    answer(Yes).to("(2026-03-01) - (2026-03-31)");
    desk.click("miYevAc");
    EXPECT_THAT(lockedVouchers(), testing::IsEmpty());

    db().execute("UPDATE EDEFTERINTEGRATOR SET SERVICEPASSWORD = 'yanlis'");
    expectMessage("DTP Defter Servisi Yetkilendirme başarısız !");
    desk.click("cxListFiscalYear");
    EXPECT_TRUE(desk.rows("gridFiscalList").isEmpty());
}

} // namespace
} // namespace kavrel
