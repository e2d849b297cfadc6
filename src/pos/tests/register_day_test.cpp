// A store register's day, from its sales file to the books and back: read, integrated into documents and direct
// movements, given its voucher, and undone whole.
#include "core/data/transactions.h"
#include "core/session/session.h"
#include "documents/saving/document_withdraw.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/os/files.h"
#include "platform/ui/screen.h"
#include "posting/vouchers/document_vouchers.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/saved_rows.h"
#include "tests/support/trading/trading_test.h"

#include <QDir>
#include <QScopeGuard>

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using namespace firm;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr int Branch = 3;

/// One register day of an INTER register, as the register writes it: a line a record, the last one never read.
QStringList dayFile() {
    const auto receipt = [](const char* kind, const char* number) {
        return QString("1,1,1,%1,00000000K001,%2").arg(kind, number);
    };
    const auto sale = [](int quantity, const char* department, const char* amount, const char* stock) {
        return QStringList{QString("1,1,1,SAT,%1,%2%3").arg(quantity, 6, 10, QChar('0')).arg(department, amount),
                           QString("1,1,1,BKD,%1,").arg(stock)};
    };
    const auto amount = [](const char* tag, const char* field, const char* value) {
        return QString("1,1,1,%1,%2,00%3").arg(tag, field, value);
    };
    const QString paid = "1,1,1,SON,,        K", onAccount = "1,1,1,SON,,        A";
    QStringList lines;
    // two pens paid in cash
    lines << receipt("FIS", "000001") << sale(2, "01", "000024.00", "KALEM") << amount("TOP", "0", "000024.00")
          << amount("NAK", "0", "000024.00") << paid;
    // a notebook paid by card on key 1
    lines << receipt("FIS", "000002") << sale(1, "02", "000027.50", "DEFTER") << amount("TOP", "0", "000027.50")
          << amount("KRD", "0001", "000027.50") << paid;
    // a receipt the cashier cancelled whole
    lines << receipt("IPTAL", "000003") << sale(1, "01", "000012.00", "KALEM") << amount("TOP", "0", "000012.00")
          << amount("NAK", "0", "000012.00") << paid;
    // three pens on the customer's account, on an invoice
    lines << receipt("FAT", "000004") << sale(3, "01", "000036.00", "KALEM") << "1,1,1,CKD,120.001,"
          << amount("TOP", "0", "000036.00") << onAccount;
    // a pen brought back, its money paid back in cash
    lines << receipt("GPS", "000005") << sale(1, "01", "000012.00", "KALEM") << amount("TOP", "0", "000012.00")
          << amount("NAK", "0", "000012.00") << paid;
    lines << receipt("FIS", "000006");
    return lines;
}

/// An invoice that the day made, as its screen hands it to the voucher.
struct Invoice {
    Component form;
    TupQuery& header = form.add<TupQuery>("qryMaster").sql("SELECT * FROM INVOICE WHERE RECEIPTID = :ID");
    TupQuery& lines = form.add<TupQuery>("qryDetail").sql("SELECT * FROM INVOICEITEM WHERE RECEIPTID = :ID");
    TRootRecord root;

    explicit Invoice(int id) {
        header.open(id);
        lines.open(id);
        root = {.Root = header["TRANSTYPE"].AsInteger(),
                .RootId = id,
                .RootNo = header["RECEIPTNO"].AsString(),
                .TransDate = header["TRANSDATE"].AsDateTime(),
                .TransType = header["TRANSTYPE"].AsInteger(),
                .TableMaster = &header,
                .TableDetail = &lines,
                .SystemCurrCode = session().SystemDoviz,
                .ACTCHECK = true};
    }
};

class RegisterDay : public TradingTest {
protected:
    QTemporaryDir folders;
    const QDate day = session().glbPeriodStart.date().addDays(9);

    RegisterDay() {
        QDir(folders.path()).mkpath("genel");
        insert("SUBE", {{"SUBEID", Branch},
                        {"SUBENO", "S3"},
                        {"SUBEADI", "Kadıköy"},
                        {"ACTID", OtherCustomer},
                        {"CASHID", CashBox},
                        {"DEPOTID", MainDepot}});
        insert("YAZARKASA", {{"YAZARKASAID", 1},
                             {"YAZARKASANO", "1"},
                             {"YAZARKASATIPI", "INTER"},
                             {"SUBEID", Branch},
                             {"DOSYAYOLU", folders.path() + "/genel"}});
        insert("POSKREDITUS", {{"SUBEID", Branch}, {"TUSNO", "1"}, {"BANKID", PosBank}});
        // The day's voucher credits the sales account of the stocks' accounting group.
        db().execute("UPDATE STOCK SET ACCGROUPCODE = 'PERAKENDE'");
        insert("ACCGROUPCODES", {{"ROOT", 1},
                                 {"ITEMNO", 1},
                                 {"ACCGROUPCODE", "PERAKENDE"},
                                 {"ROOTID", 101},
                                 {"ACCID", account("600.001")}});
        insert("STOCKDEPARTMAN", {{"POSDEPARTMAN", 1}, {"VAT", 20}, {"DESCRIPTION", "Kırtasiye"}});
        insert("STOCKDEPARTMAN", {{"POSDEPARTMAN", 2}, {"VAT", 10}, {"DESCRIPTION", "Defter"}});
        writeFile(folders.path() + "/genel/HR" + day.toString("ddMMyy") + ".1", dayFile().join("\r\n").toUtf8());
    }

    Screen readDay() {
        Screen screen = open("TfrmYazarKasaVeriAlma");
        screen.edit("edtSTARTDATE").setEditValue(QDateTime(day, QTime(0, 0)));
        screen.edit("edtENDDATE").setEditValue(QDateTime(day, QTime(0, 0)));
        screen.clickCell("grdYazarKasa", 0, "SEC");
        screen.click("btnVeriAl");
        return screen;
    }

    static QStringList balances() {
        return {QString::number(onHand("KALEM")),      QString::number(onHand("DEFTER")),
                QString::number(balanceOf("120.001")), QString::number(balanceOf("120.002")),
                QString::number(balanceOf("100.001")), QString::number(balanceOf("108.001"))};
    }
};

TEST_F(RegisterDay, ASalesDayBecomesDocumentsAndMovementsAndIsUndoneWhole) {
    const QStringList before = balances();
    Screen screen = readDay();
    EXPECT_THAT(screen.rows("grdSonuclar", {"YAZARKASANO", "TOPLAM", "NAKIT", "KREDI", "IADE", "ENTEGRE"}),
                ElementsAre("1|87,50|24,00|27,50|12,00|Hayır"))
        << "the cancelled receipt took no cash";
    EXPECT_THAT(rows("SELECT FISTIPI, ACTID FROM YAZARKASASATIS ORDER BY YAZARKASASATISID"),
                ElementsAre("FIS|", "FIS|", "IPTAL|", "FAT|61", "GPS|"));

    whenShown("TfrmYazarKasaVeriAlmaSonuc", [](Screen window) {
        EXPECT_THAT(window.rows("grdFisler", {"ROOT", "ACTNO", "TOPLAM"}),
                    ElementsAre("101|120.001|36,00", "104|120.002|12,00", "303|120.002|51,50"))
            << "the cancelled receipt makes nothing";
        EXPECT_THAT(window.rows("grdNakit", {"ROOT", "ACTNO", "TOPLAM"}),
                    ElementsAre("403|120.002|12,00", "406|120.002|24,00"));
        EXPECT_THAT(window.rows("grdKredi", {"ROOT", "BANKNO", "TOPLAM"}), ElementsAre("605|108.001|27,50"));
        window.screenshot("register_day_documents");
        window.click("btnEntegreEt");
        window.click("btnKapat");
    });
    screen.click("btnEntegrasyon");
    screen.screenshot("register_day_reading");

    EXPECT_THAT(balances(), ElementsAre("96", "49", "36", "0", "12", "27.5"))
        << "pens: 100 - 2 sold - 3 invoiced + 1 back; the retail customer is settled by cash and card";
    EXPECT_THAT(rows("SELECT ROOT, TOPLAM FROM YAZARKASASATISOZETITEM ORDER BY ITEMNO"),
                ElementsAre("101|36", "104|12"));
    EXPECT_THAT(rows("SELECT TRANSTYPE, RECEIPTNO, TOTAL, VATSUM FROM INVOICE ORDER BY TRANSTYPE"),
                ElementsAre("101|101-00001|36.00|6.00", "104|104-00001|12.00|2.00"));
    EXPECT_THAT(
        rows("SELECT STOCKID, QEXIT, QENTRY, TOTAL, VATTOTAL FROM STOCKTRANS WHERE ROOT = 7040 ORDER BY ITEMNO"),
        ElementsAre("41|2|0|20.00|4", "42|1|0|25.00|2.5"));
    EXPECT_THAT(rows("SELECT BANKID, DEBIT, DATEDIFF(DAY, TRANSDATE, DUEDATE) FROM BANKTRANS WHERE ROOT = 7040"),
                ElementsAre("82|27.50|0"));
    EXPECT_EQ(count("YAZARKASASATISOZET", "ENTEGRE = 1 AND STARTENT = 1"), 1);

    // The day's state, its analyses and what lies behind it
    auto& pages = screen.form().get<TupPageControl>("pcSonuclar");
    pages.setActivePageIndex(1);
    screen.click("btnEntDurum");
    EXPECT_THAT(screen.rows("grdDurum", {"YAZARKASANO", "HAREKETDOSYASI", "AKTARIM", "ENTEGRE", "ZRP"}),
                ElementsAre("1|Evet|Evet|Evet|Hayır"));
    screen.screenshot("register_day_status");
    pages.setActivePageIndex(2);
    screen.edit("edtBASTARIH").setEditValue(QDateTime(day, QTime(0, 0)));
    screen.edit("edtBITTARIH").setEditValue(QDateTime(day, QTime(0, 0)));
    screen.click("btnHazirla");
    EXPECT_THAT(
        screen.rows("grdKasa", {"YAZARKASANO", "NAKIT", "KREDI", "TOPLAM", "IADE", "FATSAY", "FISSAY", "IADESAY"}),
        ElementsAre("1|24,00|27,50|51,50|12,00|1|2|1"))
        << "the cancelled receipt took nothing";
    EXPECT_THAT(screen.rows("grdUrun", {"STOCKNAME", "MIKTAR", "TUTAR", "TUTARKDVSIZ"}),
                ElementsAre("Çizgili Defter|1,00|27,50|25,00", "Kurşun Kalem|3,00|36,00|30,00",
                            "Kurşun Kalem|2,00|24,00|20,00"))
        << "one row a kind of receipt and stock, the invoice's apart";
    screen.screenshot("register_day_analyses");
    screen.edit("cbOnLine").setChecked(true);
    EXPECT_FALSE(screen.edit("edtBITTARIH").Enabled()) << "on line, the analyses cover the first day only";
    pages.setActivePageIndex(0);
    EXPECT_FALSE(screen.edit("cbOnLine").Checked()) << "leaving the analyses stops reading on line";
    whenShown("TfrmYazarKasaSatisDetay", [](Screen window) {
        EXPECT_EQ(window.rows("grdFis", {"FISNO", "TAKSITNO", "TAKSITTUTAR"}).size(), 5);
        window.screenshot("register_day_sales");
        window.click("btnCikis");
    });
    screen.form().get<MenuItem>("miDetay").Click();
    whenShown("TfrmYazarKasaSatisEntegreBilgi", [](Screen window) {
        EXPECT_THAT(window.rows("grdBilgi", {"ROOTID", "TOPLAM"}), testing::SizeIs(2));
        window.screenshot("register_day_links");
        window.click("btnCikis");
    });
    screen.form().get<MenuItem>("miFisler").Click();

    // The day's voucher takes its retail sales, VAT, cash and card, the money paid back included; the invoices
    // get their own.
    whenShown("TfrmMuhFisTmp", [](Screen window) { window.click("BTNKaydet"); });
    screen.click("btnMuhFisOlustur");
    EXPECT_EQ(count("YAZARKASASATISOZET", "ACCCHECK = 1"), 1);
    std::vector<std::unique_ptr<Invoice>> invoices;
    for (const QString& id : rows("SELECT RECEIPTID FROM INVOICE ORDER BY 1")) {
        invoices.push_back(std::make_unique<Invoice>(id.toInt()));
        ASSERT_TRUE(FisParaMuhasebe(invoices.back()->root, true));
    }
    EXPECT_THAT((QStringList{QString::number(ledgerBalanceOf("100.001")), QString::number(ledgerBalanceOf("108.001")),
                             QString::number(ledgerBalanceOf("120.001")), QString::number(ledgerBalanceOf("120.002"))}),
                ElementsAre("12", "27.5", "36", "0"))
        << "the ledger agrees with the cash box, the POS bank and both customers";
    expectMessage("Muhasebe Kaydı Var. Öncelikle Muhasebe Kaydını Geri Alınız");
    screen.click("btnGeriAl");
    screen.click("btnMuhFisSil");
    EXPECT_EQ(count("YAZARKASASATISOZET", "ACCCHECK = 1"), 0);
    expectMessage("Muhasebe Kaydı Var. Öncelikle Muhasebe Kaydını Geri Alınız");
    screen.click("btnGeriAl");
    EXPECT_EQ(count("INVOICE"), 2) << "neither the day's voucher nor those of its documents lose what they book";
    for (const auto& invoice : invoices)
        inTransaction([&] { deleteVoucherRows(invoice->root); });
    answer(Yes).to("Eminmisiniz");
    expectMessage("İşlem Başarı İle Tamamlandı");
    screen.click("btnGeriAl");

    EXPECT_EQ(balances(), before);
    EXPECT_EQ(count("INVOICE") + count("INVOICEITEM") + count("YAZARKASASATISOZETITEM"), 0);
    for (const char* table : {"STOCKTRANS", "ACTTRANS", "CASHTRANS", "BANKTRANS"})
        EXPECT_EQ(count(table, "ROOT IN (7040, 101, 104)"), 0) << table;
    EXPECT_EQ(count("YAZARKASASATISOZET", "ISNULL(ENTEGRE, 0) = 0 AND ISNULL(STARTENT, 0) = 0"), 1);
    EXPECT_EQ(count("YAZARKASASATIS"), 5) << "the staged receipts stay, to be integrated again";
}

TEST_F(RegisterDay, ReadingTakesBoxBarcodesInTheBaseUnitAndCountsTheCustomersPoints) {
    constexpr int Box = 11; // a box of ten pens
    insert("STOCKBARCODES", {{"STOCKID", Pen}, {"UNITID", Box}, {"ITEMNO", 1}, {"BARCODE", "KALEMKUTU"}});
    QStringList lines = dayFile();
    lines.insert(lines.size() - 1, "1,1,1,FIS,00000000K001,000007");
    lines.insert(lines.size() - 1, "1,1,1,SAT,000002,01000120.00");
    lines.insert(lines.size() - 1, "1,1,1,BKD,KALEM,KUTU");
    lines.insert(lines.size() - 1, "1,1,1,SON,,        A");
    writeFile(folders.path() + "/genel/HR" + day.toString("ddMMyy") + ".1", lines.join("\r\n").toUtf8());
    QDir(folders.path()).mkpath("puan");
    writeFile(folders.path() + "/puan/TOPPUAN.DAT", "120.001 ,150.50,25\r\n");
    db().execute("UPDATE YAZARKASA SET PUANYOLU = :PATH", folders.path() + "/puan");
    Screen screen = readDay();
    EXPECT_THAT(rows("SELECT L.MIKTAR, L.FIYAT FROM YAZARKASASATISITEM L JOIN YAZARKASASATIS S ON S.COMPANYID = "
                     "L.COMPANYID AND S.YAZARKASASATISID = L.YAZARKASASATISID WHERE S.FISNO = '000007'"),
                ElementsAre("20|6"))
        << "two boxes of ten at 60 each";
    EXPECT_THAT(rows("SELECT ACTPOINT FROM ACT WHERE ACTID = :ID", {Customer}), ElementsAre("25"));
    EXPECT_THAT(screen.rows("grdPuan", {"ACTNO", "TOPLAM", "ACTPOINT"}), ElementsAre("120.001|150,50|25"));
}

TEST_F(RegisterDay, TheStatusStopsAtARegisterWithoutFolderAndKeepsOnlyTheRowsMadeBefore) {
    insert("YAZARKASA", {{"YAZARKASAID", 2}, {"YAZARKASANO", "0"}, {"YAZARKASATIPI", "INTER"}, {"SUBEID", Branch}});
    Screen screen = open("TfrmYazarKasaVeriAlma");
    screen.form().get<TupPageControl>("pcSonuclar").setActivePageIndex(1);
    expectMessage("YazarKasa Tanımlarında Dosya Yolu Belirtilmemiş.");
    screen.click("btnEntDurum");
    EXPECT_THAT(screen.rows("grdDurum", {"YAZARKASANO"}), ElementsAre("1")) << "the last register comes first";
}

/// Receipts staged as a reader leaves them, for the cases that a file would only hide.
/// A line of a register's receipt: a pen, or a notebook, sold at a price that holds its VAT (none where the register
/// gives none); a negative price takes it back.
struct ReceiptLine {
    int stockId = Pen;
    double quantity = 1;
    double price = 0;
    Value vat = 20;
};

class StagedRegisterDay : public RegisterDay {
protected:
    int summary = 0;
    QDate on = day; ///< the day of the receipts staged

    void stage(const QString& kind, int id, const Row& values, double amount) {
        stage(kind, id, values, std::vector<ReceiptLine>{{.price = amount}});
    }

    void stage(const QString& kind, int id, const Row& values, const std::vector<ReceiptLine>& lines) {
        double amount = 0;
        for (const ReceiptLine& line : lines)
            amount += line.quantity * line.price;
        Row receipt{{"YAZARKASASATISID", id},
                    {"SUBEID", Branch},
                    {"YAZARKASANO", "1"},
                    {"TARIH", QDateTime(on, QTime(0, 0))},
                    {"FISNO", QString::number(id)},
                    {"FISTIPI", kind},
                    {"TOPLAM", amount},
                    {"GENELTOPLAM", amount},
                    {"PAYMENTTYPE", 5001}};
        receipt.insert(receipt.end(), values.begin(), values.end());
        insert("YAZARKASASATIS", receipt);
        int item = 0;
        for (const ReceiptLine& line : lines)
            insert("YAZARKASASATISITEM", {{"YAZARKASASATISID", id},
                                          {"ITEMNO", ++item},
                                          {"STOCKID", line.stockId},
                                          {"KDV", line.vat},
                                          {"MIKTAR", line.quantity},
                                          {"FIYAT", line.price},
                                          {"TUTAR", line.quantity * line.price},
                                          {"BARCODE", line.stockId == Pen ? "KALEM" : "DEFTER"}});
    }

    Screen integrate() {
        insert("YAZARKASASATISOZET", {{"YAZARKASASATISOZETID", 9},
                                      {"SUBEID", Branch},
                                      {"YAZARKASANO", "1"},
                                      {"TARIH", QDateTime(on, QTime(0, 0))}});
        Screen screen = open("TfrmYazarKasaVeriAlma");
        screen.edit("edtSTARTDATE").setEditValue(QDateTime(on, QTime(0, 0)));
        screen.edit("edtENDDATE").setEditValue(QDateTime(on, QTime(0, 0)));
        screen.edit("cbHareketDosyasi").setChecked(false);
        screen.edit("cbOnayEkrani").setChecked(false);
        screen.clickCell("grdYazarKasa", 0, "SEC").click("btnVeriAl").click("btnEntegrasyon");
        return screen;
    }
};

TEST_F(StagedRegisterDay, CardsFallDueByTheBankTermsAndCardRefundsGoBack) {
    insert("BANKPOS", {{"BANKPOSID", 1}, {"BANKID", PosBank}, {"MONTH", 1}});
    insert("BANKPOSITEM",
           {{"BANKPOSID", 1}, {"ITEMNO", 1}, {"PAYMENTDAY", 30}, {"INTERESTRATE", 1.5}, {"PERCENTAGE", 0.5}});
    stage("FIS", 1, {{"KARTCEKILEN", 200}}, 200);
    insert("YAZARKASASATISKART", {{"YAZARKASASATISID", 1}, {"ITEMNO", 1}, {"KARTTUS", 1}, {"KARTCEKILEN", 200}});
    stage("GPS", 2, {{"KARTCEKILEN", 50}}, 50);
    insert("YAZARKASASATISKART", {{"YAZARKASASATISID", 2}, {"ITEMNO", 2}, {"KARTTUS", 1}, {"KARTCEKILEN", 50}});
    integrate();
    EXPECT_THAT(rows("SELECT TRANSTYPE, DEBIT, CREDIT, CUTTOTAL, DATEDIFF(DAY, TRANSDATE, DUEDATE) FROM BANKTRANS "
                     "WHERE ROOT = 7040 ORDER BY TRANSTYPE"),
                ElementsAre("3572|200.00|0.00|4.00|30", "3573|0.00|50.00|1.00|30"));
    EXPECT_THAT(rows("SELECT TRANSTYPE, DEBIT - CREDIT FROM ACTTRANS WHERE ROOT = 7040 AND TRANSTYPE IN (3572, 3573) "
                     "ORDER BY TRANSTYPE"),
                ElementsAre("3572|-200.00", "3573|50.00"));
}

TEST_F(StagedRegisterDay, ASoldPriceWithoutItsVatIsStoredWithoutBinaryNoise) {
    stage("FIS", 1, {{"NAKITALINAN", 10.8}}, 10.8);
    integrate();
    EXPECT_THAT(rows("SELECT QEXIT, PRICE, CURRPRICE, TOTAL, VATTOTAL FROM STOCKTRANS WHERE ROOT = 7040"),
                ElementsAre("1|9|9|9.00|1.8"))
        << "10,80 with 20% VAT is 9 before it, not 9.000000000000002";
}

TEST_F(StagedRegisterDay, UnknownStocksAndCardKeysStopTheDayBeforeAnythingIsWritten) {
    stage("FIS", 1, {{"KARTCEKILEN", 20}}, 20);
    insert("YAZARKASASATISKART", {{"YAZARKASASATISID", 1}, {"ITEMNO", 1}, {"KARTTUS", 7}, {"KARTCEKILEN", 20}});
    insert("YAZARKASASATISITEM", {{"YAZARKASASATISID", 1}, {"ITEMNO", 2}, {"STOCKID", 0}, {"BARCODE", "869123"}});
    // A cancelled receipt is checked as well; only dispatches are left out of the card keys.
    stage("IPTAL", 2, {{"KARTCEKILEN", 5}}, 5);
    insert("YAZARKASASATISKART", {{"YAZARKASASATISID", 2}, {"ITEMNO", 1}, {"KARTTUS", 8}, {"KARTCEKILEN", 5}});
    insert("YAZARKASASATISITEM", {{"YAZARKASASATISID", 2}, {"ITEMNO", 2}, {"STOCKID", 0}, {"BARCODE", "869124"}});
    stage("IRS", 3, {{"KARTCEKILEN", 5}}, 5);
    insert("YAZARKASASATISKART", {{"YAZARKASASATISID", 3}, {"ITEMNO", 1}, {"KARTTUS", 9}, {"KARTCEKILEN", 5}});
    const QString keys = "'3' Nolu Şube Refin '7' Nolu Kredi Tuşunun Tanımı Yok \r"
                         "'3' Nolu Şube Refin '8' Nolu Kredi Tuşunun Tanımı Yok \r";
    expectMessage(keys + "\rŞube Tanımlarında Banka Hesabı Bulunmamaktadır");
    expectMessage(keys + "'869123' Barkod Nolu Stok Tanimlı Değil\r'869124' Barkod Nolu Stok Tanimlı Değil\r");
    integrate();
    ASSERT_EQ(messages().size(), 2) << messages().join("\n");
    EXPECT_EQ(messages().back(),
              keys + "'869123' Barkod Nolu Stok Tanimlı Değil\r'869124' Barkod Nolu Stok Tanimlı Değil\r");
    EXPECT_EQ(count("STOCKTRANS", "ROOT = 7040") + count("YAZARKASASATISOZET", "STARTENT = 1"), 0);
}

TEST_F(StagedRegisterDay, ADayWhoseIntegrationStoppedHalfWayIsOnlyFreed) {
    stage("FIS", 1, {{"NAKITALINAN", 30}}, 30);
    insert("YAZARKASASATISOZET", {{"YAZARKASASATISOZETID", 9},
                                  {"SUBEID", Branch},
                                  {"YAZARKASANO", "1"},
                                  {"TARIH", QDateTime(day, QTime(0, 0))},
                                  {"STARTENT", true}});
    Screen screen = open("TfrmYazarKasaVeriAlma");
    screen.edit("edtSTARTDATE").setEditValue(QDateTime(day, QTime(0, 0)));
    screen.edit("edtENDDATE").setEditValue(QDateTime(day, QTime(0, 0)));
    screen.clickCell("grdYazarKasa", 0, "SEC").click("btnVeriAl");
    EXPECT_EQ(count("YAZARKASASATIS"), 1) << "a day being integrated is not read again";
    answer(Yes).to("Eminmisiniz");
    expectMessage("İşlem Başarı İle Tamamlandı");
    screen.click("btnGeriAl");
    EXPECT_EQ(count("YAZARKASASATISOZET", "ISNULL(STARTENT, 0) = 0"), 1);
}

TEST_F(StagedRegisterDay, TheDaysInvoiceIsNumberedAsEveryInvoiceIs) {
    // An invoice typed in by hand holds the number that the document type's series gives next.
    insert("INVOICE", {{"RECEIPTID", 900},
                       {"TRANSTYPE", 101},
                       {"RECEIPTNO", "101-00001"},
                       {"TRANSDATE", QDateTime(day, QTime(0, 0))},
                       {"ACTID", Customer}});
    stage("FAT", 1, {{"ACTID", Customer}}, 36);
    integrate();
    EXPECT_THAT(rows("SELECT RECEIPTNO, TOTAL FROM INVOICE WHERE RECEIPTID <> 900"), ElementsAre("101-00002|36.00"));
    EXPECT_THAT(rows("SELECT ROOT, TOPLAM FROM YAZARKASASATISOZETITEM"), ElementsAre("101|36"));
}

/// A receipt of the register's day, and the kind of document that it becomes.
struct DaysDocument {
    const char* name;
    const char* receipt;
    int kind;
    const char* header;
    /// What else follows from the day's own columns: a return's account movements, a line each, carry the line's
    /// description, which the day leaves out.
    std::vector<OwnColumns> own = {};
    /// The receipt's lines, and the same typed on the kind's screen: a pen at 36.
    std::vector<ReceiptLine> sold = {{.price = 36}};
    TradeLines typed = {{"KALEM", 1, 36}};
    /// Of the year's last day, where not of a day of its first month.
    bool lastDay = false;
};

class TheDaysDocument : public StagedRegisterDay, public testing::WithParamInterface<DaysDocument> {};

/// The day's invoice, dispatch or return is the one that the kind's screen stores for the same sale, row for row in
/// every table that a document's save writes; the day's own is its link to the document.
TEST_P(TheDaysDocument, IsWhatItsScreenStoresForTheSameSale) {
    const DaysDocument& document = GetParam();
    if (document.lastDay)
        on = session().glbPeriodFinish.date();
    setDocumentType(document.kind, {{"VATINOUT", true}}); // the register's prices hold their VAT
    const QStringList before = savedDocumentRows();
    CardDriver typed = draft(document.kind, "120.001", document.typed,
                             {{"TRANSDATE", on.toString("dd.MM.yyyy")}, {"DUEDATE", on.toString("dd.MM.yyyy")}});
    typed["DESCRIPTION"] = "1 Nolu Yazar Kasa Entegrasyonu";
    typed.save();
    ASSERT_FALSE(typed.editing());
    const QStringList onScreen = savedDocumentRows();
    const QString number = typed["RECEIPTNO"].AsString();
    withdrawDocument({.kind = document.kind, .id = typed["RECEIPTID"].AsInteger(), .formCode = document.kind});
    ASSERT_EQ(savedDocumentRows(), before);

    // The register's receipt brings the number that the typed one had.
    stage(document.receipt, 1, {{"ACTID", Customer}, {"EVRAKNO", number}}, document.sold);
    integrate();
    // The day writes its lines with the columns of its own statement, on terms of one day and without a plan, and
    // numbers the document only by RECEIPTNO; the rest is the save's and the kind's, and the same.
    const std::vector<OwnColumns> daysOwn{
        {"INVOICE", {"DOCUMENTNO", "DUEDAY", "DUEOPSDATE"}},
        {"INVOICEITEM", {"DESCRIPTION", "QUANTITY2", "STATUS", "STOCKPRICETYPEID", "OTVRATE"}},
        {"DELIVERY", {"DOCUMENTNO", "DUEDAY", "DUEOPSDATE"}},
        {"DELIVERYITEM", {"DESCRIPTION", "QUANTITY2", "STATUS", "STOCKPRICETYPEID", "OTVRATE"}},
        {"STOCKTRANS", {"DESCRIPTION", "QUANTITY2"}},
        {"ACTTRANS", {"DUEDAY", "DUEOPSDATE"}},
        {"DCPLAN", {}}};
    std::vector<OwnColumns> own = daysOwn;
    own.insert(own.end(), document.own.begin(), document.own.end());
    expectSameRows(withoutOwnColumns(onScreen, own), withoutOwnColumns(savedDocumentRows(), own));
    EXPECT_THAT(rows(QString("SELECT DOCUMENTNO, DUEDAY FROM %1").arg(document.header)), ElementsAre("|1"));
    EXPECT_EQ(count("DCPLAN"), 0);
    EXPECT_THAT(
        rows("SELECT ROOT, TOPLAM FROM YAZARKASASATISOZETITEM"),
        ElementsAre(
            QString("%1|%2")
                .arg(document.kind)
                .arg(db().scalar(QString("SELECT TOTAL FROM %1 WHERE RECEIPTNO = :NO").arg(document.header), number)
                         .toDouble())))
        << "the day's link to its document";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TheDaysDocument,
    testing::Values(
        DaysDocument{"Invoice", "FAT", 101, "INVOICE"}, DaysDocument{"Dispatch", "IRS", 102, "DELIVERY"},
        DaysDocument{"Return", "GPS", 104, "INVOICE", {{"ACTTRANS", {"DESCRIPTION"}}}},
        // the same stock at two prices, a line of no VAT and one whose register gives none, and a pen
        // given away
        DaysDocument{.name = "InvoiceOfTheSameStockAtTwoPrices",
                     .receipt = "FAT",
                     .kind = 101,
                     .header = "INVOICE",
                     .sold = {{.price = 36}, {.quantity = 2, .price = 30}},
                     .typed = {{"KALEM", 1, 36}, {"KALEM", 2, 30}}},
        DaysDocument{.name = "InvoiceOfALineOfNoVatAndOneWithoutIt",
                     .receipt = "FAT",
                     .kind = 101,
                     .header = "INVOICE",
                     .sold = {{.price = 36, .vat = 0}, {.stockId = Notebook, .price = 27.5, .vat = Value()}},
                     .typed = {{"KALEM", 1, 36, {{"VAT", "0"}}}, {"DEFTER", 1, 27.5}}},
        DaysDocument{.name = "InvoiceOfAPenGivenAway",
                     .receipt = "FAT",
                     .kind = 101,
                     .header = "INVOICE",
                     .sold = {{.price = 36}, {.price = 0}},
                     .typed = {{"KALEM", 1, 36}, {"KALEM", 1, 0}}},
        DaysDocument{
            .name = "InvoiceOfTheYearsLastDay", .receipt = "FAT", .kind = 101, .header = "INVOICE", .lastDay = true}),
    [](const testing::TestParamInfo<DaysDocument>& info) { return std::string(info.param.name); });

/// A pen sold and brought back on the same receipt cancels out: an invoice keeps no line of it, a dispatch keeps its
/// line of nothing, which no screen would take.
TEST_F(StagedRegisterDay, ASaleAndItsReturnLeaveAnInvoiceNoLineAndADispatchALineOfNothing) {
    const std::vector<ReceiptLine> sold{{.price = 36}, {.price = -36}, {.stockId = Notebook, .price = 27.5}};
    stage("FAT", 1, {{"ACTID", Customer}}, sold);
    stage("IRS", 2, {{"ACTID", Customer}}, sold);
    integrate();
    EXPECT_THAT(rows("SELECT STOCKID, QUANTITY, TOTAL FROM INVOICEITEM ORDER BY ITEMNO"), ElementsAre("42|1|27.50"));
    EXPECT_THAT(rows("SELECT ITEMNO, STOCKID, QUANTITY, TOTAL FROM DELIVERYITEM ORDER BY ITEMNO"),
                ElementsAre("2|41|0|0.00", "3|42|1|27.50"))
        << "the pens' line is numbered as the last receipt line of the two";
    EXPECT_EQ(count("YAZARKASASATISOZET", "ENTEGRE = 1"), 1);
}

/// The day's documents go by the withdraw of documents: one that another document took over stops the undo, and one
/// deleted since leaves only the day to free.
TEST_F(StagedRegisterDay, AnUndoStopsAtADocumentTakenOverAndPassesOverOneDeletedSince) {
    stage("FAT", 1, {{"ACTID", Customer}}, 36);
    Screen screen = integrate();
    const int invoice = rows("SELECT RECEIPTID FROM INVOICE").value(0).toInt();
    ASSERT_GT(invoice, 0);
    db().execute("INSERT INTO INVOICETRANS (COMPANYID, CPERIODID, RECEIPTID, ITEMNO, TRANSITEMNO, ROOT, ROOTID, "
                 "ROOTRECEIPTITEMNO, QUANTITY) SELECT COMPANYID, CPERIODID, RECEIPTID, ITEMNO, 1, 104, 9999, 1, 1 "
                 "FROM INVOICEITEM WHERE RECEIPTID = :ID",
                 invoice);
    answer(Yes).to("Eminmisiniz");
    expectMessage("Faturadan İade Yapılmış. Silemezsiniz");
    screen.click("btnGeriAl");
    EXPECT_EQ(count("INVOICE"), 1);
    EXPECT_EQ(count("YAZARKASASATISOZET", "ENTEGRE = 1"), 1) << "the day stays integrated";

    db().execute("DELETE FROM INVOICETRANS");
    withdrawDocument({.kind = 101, .id = invoice});
    answer(Yes).to("Eminmisiniz");
    expectMessage("İşlem Başarı İle Tamamlandı");
    screen.click("btnGeriAl");
    EXPECT_EQ(count("YAZARKASASATISOZET", "ISNULL(ENTEGRE, 0) = 0") + count("YAZARKASASATISOZETITEM"), 1);
}

TEST_F(StagedRegisterDay, AnEArchiveSaleKeepsTheRegistersNumberAndMarks) {
    constexpr int EArchive = 77;
    insert("DOCUMENTTYPE", {{"ROOT", 101}, {"DOCUMENTTYPEID", EArchive}, {"DOCUMENTTYPE", "EAR"}});
    db().execute("UPDATE SUBE SET RECEIPTTYPEEAR = :TYPE", EArchive);
    stage("FAT", 1,
          {{"ACTID", Customer},
           {"SALESTYPE", 5},
           {"EVRAKNO", "EAR2026000000007"},
           {"EARCHGUID", "c0ffee00-0000-4000-8000-000000000007"},
           {"YKFISNO", "12"},
           {"YKZNO", "3"}},
          36);
    integrate();
    EXPECT_THAT(rows("SELECT RECEIPTNO, DOCUMENTNO, RECEIPTTYPE, SALESTYPE, EINVSTATUS, EARCHGUID, YKFISNO, YKZNO "
                     "FROM INVOICE"),
                ElementsAre(QString("EAR2026000000007|EAR2026000000007|%1|5|OFFL|c0ffee00-0000-4000-8000-000000000007|"
                                    "12|3")
                                .arg(EArchive)));
}

TEST_F(StagedRegisterDay, AnUndoWhoseDeleteFailsTakesNothingBackAndSaysSo) {
    stage("FIS", 1, {{"NAKITALINAN", 30}}, 30);
    Screen screen = integrate();
    // A document of a kind whose table is gone cannot be deleted.
    insert("TRANSROOT", {{"ROOT", 8888}, {"DESCRIPTION", "Eski"}, {"MASTERTABLE", "ESKITABLO"}});
    insert("YAZARKASASATISOZETITEM", {{"YAZARKASASATISOZETID", 9}, {"ITEMNO", 1}, {"ROOT", 8888}, {"ROOTID", 1}});
    answer(Yes).to("Eminmisiniz");
    expectMessage("Hata Oluştu. Tekrar deneyiniz.");
    screen.click("btnGeriAl");
    EXPECT_EQ(count("STOCKTRANS", "ROOT = 7040") + count("CASHTRANS", "ROOT = 7040"), 2);
    EXPECT_EQ(count("YAZARKASASATISOZET", "ENTEGRE = 1"), 1) << "the day stays integrated";
}

/// With "Ent. Geri Al - Hepsi" every day shown is undone in one go; a voucher on any of them, not only on the focused
/// one, stops them all before anything changes.
TEST_F(StagedRegisterDay, AllTheDaysShownAreUndoneTogetherOrNotAtAll) {
    stage("FIS", 1, {{"NAKITALINAN", 30}}, 30);
    Screen screen = integrate();
    // The day before, integrated and given its voucher earlier.
    insert("YAZARKASASATISOZET", {{"YAZARKASASATISOZETID", 8},
                                  {"SUBEID", Branch},
                                  {"YAZARKASANO", "1"},
                                  {"TARIH", QDateTime(day.addDays(-1), QTime(0, 0))},
                                  {"ENTEGRE", true},
                                  {"STARTENT", true},
                                  {"ACCCHECK", true}});
    screen.edit("edtSTARTDATE").setEditValue(QDateTime(day.addDays(-1), QTime(0, 0)));
    screen.click("btnVeriAl");
    ASSERT_THAT(screen.rows("grdSonuclar", {"YAZARKASASATISOZETID", "ACCCHECK"}), ElementsAre("8|Evet", "9|Hayır"));
    screen.edit("cbGeriAlHepsi").setChecked(true);
    // The focused day is the last one, which has no voucher.
    screen.clickCell("grdSonuclar", 1, "TARIH");
    expectMessage("Muhasebe Kaydı Var. Öncelikle Muhasebe Kaydını Geri Alınız");
    screen.click("btnGeriAl");
    EXPECT_EQ(count("YAZARKASASATISOZET", "ENTEGRE = 1"), 2);
    EXPECT_EQ(count("STOCKTRANS", "ROOT = 7040"), 1);

    db().execute("UPDATE YAZARKASASATISOZET SET ACCCHECK = 0");
    answer(Yes).to("Eminmisiniz");
    expectMessage("İşlem Başarı İle Tamamlandı");
    screen.click("btnGeriAl");
    EXPECT_EQ(count("YAZARKASASATISOZET", "ISNULL(ENTEGRE, 0) = 0 AND ISNULL(STARTENT, 0) = 0"), 2);
    EXPECT_EQ(count("STOCKTRANS", "ROOT = 7040") + count("CASHTRANS", "ROOT = 7040"), 0);
    EXPECT_THAT(screen.rows("grdSonuclar", {"ENTEGRE"}), ElementsAre("Hayır", "Hayır"));
}

/// The day's voucher is made of an integrated day only, and in a company of e-documents only with the number of its
/// Z report, which the day keeps; a day without a voucher has none to open.
TEST_F(StagedRegisterDay, TheDaysVoucherWantsTheDayIntegratedAndItsZReportsNumber) {
    stage("FIS", 1, {{"NAKITALINAN", 30}}, 30);
    Screen screen = integrate();
    db().execute("UPDATE YAZARKASASATISOZET SET ENTEGRE = 0");
    expectMessage("Muhasebeleştirmeden Önce Entegrasyon Yapınız.");
    screen.click("btnMuhFisOlustur");
    db().execute("UPDATE YAZARKASASATISOZET SET ENTEGRE = 1");
    expectMessage("Muhasebe Fişi Yok.");
    screen.click("btnMuhFis");

    const auto plainCompany = qScopeGuard([] { session().iseDocCompany = false; });
    session().iseDocCompany = true;
    // Were the voucher built without the number, its window would be saved.
    whenShown("TfrmMuhFisTmp", [](Screen window) { window.click("BTNKaydet"); });
    for (const std::optional<QString>& dismissedOrEmpty : {std::optional<QString>(), std::optional<QString>("")}) {
        answerInput("Z No", dismissedOrEmpty);
        expectMessage("Z No Girişi Zorunludur");
        screen.click("btnMuhFisOlustur");
    }
    EXPECT_EQ(count("YAZARKASASATISOZET", "ACCCHECK = 1") + count("ACCRECEIPT"), 0);

    answerInput("Z No", "Z-17");
    screen.click("btnMuhFisOlustur");
    EXPECT_THAT(rows("SELECT DOCUMENTNO, ACCCHECK FROM YAZARKASASATISOZET"), ElementsAre("Z-17|1"));
    EXPECT_GT(count("ACCRECEIPTITEM", "ROOT = 7040 AND ROOTID = 9"), 0);
}

} // namespace
} // namespace kavrel
