#include "core/screens/dispatcher.h"
#include "core/screens/form_registry.h"
#include "platform/data/query.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr int SalesInvoice = 101;

/// Sales invoices and stock cards read from text files by the company's definitions, through "Dış Veri Al".
class TextImportScreen : public TradingTest {
protected:
    QTemporaryDir folder;

    QString file(const QString& name, const QString& text) {
        QFile out(folder.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text.toUtf8());
        return out.fileName();
    }

    /// Definition 1: invoices, headers and lines in two files separated by ";", fields by their number.
    static void defineInvoices(const QStringList& headerFields, const QStringList& lineFields,
                               const QString& condition = {}) {
        insert("OUTINFO", {{"OUTINFOID", 1},
                           {"OUTINFONAME", "Faturalar"},
                           {"TABLENAME", "INVOICE"},
                           {"DETAYTABLENAME", "INVOICEITEM"},
                           {"BREAKFORM", 0},
                           {"BREAKCHAR", ";"},
                           {"NOREADROW", 1},
                           {"MD", 2},
                           {"ROOT", SalesInvoice},
                           {"SEPARATEFILE", true}});
        for (int i = 0; i < headerFields.size(); ++i)
            insert("OUTINFOITEM", {{"OUTINFOID", 1},
                                   {"ITEMNO", i + 1},
                                   {"FIELDNAME", headerFields[i]},
                                   {"CONDITION", headerFields[i] == "TRANSDATE" ? condition : QString()}});
        for (int i = 0; i < lineFields.size(); ++i)
            insert("OUTINFOITEMII", {{"OUTINFOID", 1}, {"ITEMNO", i + 1}, {"FIELDNAME", lineFields[i]}});
    }

    Screen openImport() {
        ExecuteForm(nullptr, "frmVeriAl", 43);
        return Screen(*dispatcher().lastOpened);
    }

    /// Reads the files, and sends them when the user agrees.
    static void read(Screen& screen, const QString& definition, const QString& headers, const QString& lines = {}) {
        screen.fill("edtTANIM", definition).fill("edtVERIDOSYASI", headers);
        if (!lines.isEmpty())
            screen.fill("edtDETAYVERIDOSYASI", lines);
        screen.click("btnEkranaGoster");
    }

    static QStringList invoices() {
        return rows("SELECT I.DOCUMENTNO, I.STATUS, L.ITEMNO, S.STOCKNO, L.QUANTITY, L.PRICE, L.TOTAL FROM INVOICE I "
                    "JOIN INVOICEITEM L ON L.RECEIPTID = I.RECEIPTID JOIN STOCK S ON S.STOCKID = L.STOCKID "
                    "ORDER BY L.ITEMNO");
    }

    const QString today = QDate::currentDate().toString("ddMMyyyy");
};

TEST_F(TextImportScreen, HeadersAndLinesOfTwoFilesBecomePostedInvoicesOfTheirAccount) {
    defineInvoices({"RECEIPTID", "ACTNO", "DOCUMENTNO", "TRANSDATE"},
                   {"RECEIPTID", "STOCKNO", "QUANTITY", "PRICE", "TOTAL", "DEPOTNO"}, "DDMMYYYY");
    const double owed = balanceOf("120.001");
    const QString headers =
        file("baslik.txt", "No;Cari;Belge;Tarih\n1;120.001;D-1;" + today + "\n\n2;120.001;D-2;" + today + "\n");
    const QString lines =
        file("satir.txt", "No;Stok;Miktar;Fiyat;Tutar;Depo\n1;KALEM;2;10.5;0;MERKEZ\n1;DEFTER;1;25;0;MERKEZ\n"
                          "2;KALEM;4;0;100;MERKEZ\n");
    Screen screen = openImport();
    read(screen, "Faturalar", headers, lines);
    EXPECT_THAT(screen.rows("grdVeriler", {"RECEIPTID", "ACTNO", "DOCUMENTNO"}),
                ElementsAre("1|120.001|D-1", "2|120.001|D-2"));
    EXPECT_THAT(screen.click("Detay Veriler").rows("grdDetayVeriler", {"RECEIPTID", "STOCKNO", "PRICE"}),
                ElementsAre("1|KALEM|10,50", "1|DEFTER|25,00", "2|KALEM|0,00"));
    screen.screenshot("text_import_invoices");
    answer(Yes).to("Eminmisiniz");
    expectMessage("İşlem Başarıyla Tamamlandı");
    screen.click("btnSistemeGonder");

    // The third line is numbered over both files, and its price is worked out from its total.
    EXPECT_THAT(invoices(),
                ElementsAre("D-1|2|1|KALEM|2|10.5|21.00", "D-1|2|2|DEFTER|1|25|25.00", "D-2|2|3|KALEM|4|25|100.00"));
    EXPECT_EQ(rows("SELECT DISTINCT TRANSTYPE, CONVERT(VARCHAR(10), TRANSDATE, 104) FROM INVOICE"),
              QStringList{QString("101|%1").arg(QDate::currentDate().toString("dd.MM.yyyy"))});
    EXPECT_EQ(onHand("KALEM"), 94);
    EXPECT_EQ(onHand("DEFTER"), 49);
    EXPECT_DOUBLE_EQ(balanceOf("120.001") - owed, 146);
    screen.close();
}

// What the file leaves out of a header, the invoice takes as one typed for the account does: its tax number and office,
// its addresses, its salesperson and its payment.
TEST_F(TextImportScreen, AnInvoiceTakesWhatTheFileLeavesOutAsOneTypedForItsAccount) {
    insert("EMPLOYEE", {{"EMPLOYEEID", 7}, {"EMPLOYEENO", "P1"}, {"EMPLOYEENAME", "Ali Demir"}});
    db().execute("UPDATE ACT SET EMPLOYEEID = 7 WHERE ACTNO = '120.001'");
    const int customer = db().scalar("SELECT ACTID FROM ACT WHERE ACTNO = '120.001'").toInt();
    insert("GLBADDRESS", {{"CARDTYPE", 1}, {"CARDID", customer}, {"GLBADDRESSID", 1}, {"GLBADDRESSNO", "DEPO"}});
    insert("GLBADDRESS",
           {{"CARDTYPE", 1}, {"CARDID", customer}, {"GLBADDRESSID", 2}, {"GLBADDRESSNO", "MERKEZ"}, {"INVOICE", 1}});
    defineInvoices({"RECEIPTID", "ACTNO", "DOCUMENTNO", "TRANSDATE"}, {"RECEIPTID", "STOCKNO", "QUANTITY", "PRICE"},
                   "DDMMYYYY");
    Screen screen = openImport();
    read(screen, "Faturalar", file("baslik.txt", "No;Cari;Belge;Tarih\n1;120.001;D-1;" + today + "\n"),
         file("satir.txt", "No;Stok;Miktar;Fiyat\n1;KALEM;2;10\n"));
    answer(Yes).to("Eminmisiniz");
    expectMessage("İşlem Başarıyla Tamamlandı");
    screen.click("btnSistemeGonder");
    screen.close();
    const int typed = sell("120.001", {{"KALEM", 2, 10}})["RECEIPTID"].AsInteger();

    const auto header = [](const char* which, int id) {
        return rows(QString("SELECT TAXNO, TAXOFFICE, ADDRESSID, DELIVERYADDRESSID, EMPLOYEEID, PAYMENTTYPE "
                            "FROM INVOICE WHERE %1")
                        .arg(which),
                    {id});
    };
    EXPECT_THAT(header("DOCUMENTNO = 'D-1' AND RECEIPTID <> :ID", typed), ElementsAre("1234567890|Çankaya|2|2|7|5000"));
    EXPECT_EQ(header("DOCUMENTNO = 'D-1' AND RECEIPTID <> :ID", typed), header("RECEIPTID = :ID", typed));
}

// Nothing of the file is written when one of its rows is wrong, and the user reads which and why.
TEST_F(TextImportScreen, BadRowsAreListedAndNothingIsWritten) {
    struct Case {
        QStringList headerFields, lineFields;
        QString headers, lines, reason;
        QString dateCondition;
    };
    const std::vector<Case> cases{
        {{"ACTNO", "DOCUMENTNO"},
         {"STOCKNO", "QUANTITY", "PRICE"},
         "-\n120.001;D-1\n120.001;D-2\n",
         "-\nKALEM;1;10\n",
         "RECEIPTID alanı yok"},
        {{"RECEIPTID", "ACTNO"},
         {"RECEIPTID", "STOCKNO", "QUANTITY", "PRICE"},
         "-\n1;120.001\n",
         "-\n1;KALEM;1;10\n1;YOK;1;10\n",
         "Satır 2: STOCKNO 'YOK' bulunamadı."},
        {{"RECEIPTID", "ACTNO"},
         {"RECEIPTID", "STOCKNO", "QUANTITY", "PRICE"},
         "-\n1;999.999\n",
         "-\n1;KALEM;1;10\n",
         "Başlık 1: ACTNO '999.999' bulunamadı."},
        {{"RECEIPTID", "ACTNO"},
         {"RECEIPTID", "STOCKNO", "QUANTITY", "PRICE"},
         "-\n1;120.001\n",
         "-\n1;KALEM;1;10\n3;KALEM;1;10\n",
         "Satır 2: RECEIPTID '3' olan başlık yok."},
        // The second document fails as it is written: the first one goes back too.
        {{"RECEIPTID", "ACTNO"},
         {"RECEIPTID", "STOCKNO", "QUANTITY", "PRICE", "TOTAL", "DEPOTNO"},
         "-\n1;120.001\n2;120.001\n",
         "-\n1;KALEM;1;10;0;MERKEZ\n2;KALEM;0;0;50;MERKEZ\n",
         "Miktarı sıfır"},
        // A document of another year is not saved into this one.
        {{"RECEIPTID", "ACTNO", "TRANSDATE"},
         {"RECEIPTID", "STOCKNO", "QUANTITY", "PRICE", "DEPOTNO"},
         "-\n1;120.001;" + today + "\n2;120.001;01012020\n",
         "-\n1;KALEM;1;10;MERKEZ\n2;KALEM;1;10;MERKEZ\n",
         "İşlem Tarihi Dönem Aralığında Değil!",
         "DDMMYYYY"},
    };
    const int movements = count("STOCKTRANS");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        db().execute("DELETE FROM OUTINFO; DELETE FROM OUTINFOITEM; DELETE FROM OUTINFOITEMII");
        defineInvoices(c.headerFields, c.lineFields, c.dateCondition);
        Screen screen = openImport();
        read(screen, "Faturalar", file("b.txt", c.headers), file("s.txt", c.lines));
        answer(Yes).to("Eminmisiniz");
        expectMessage(c.reason);
        screen.click("btnSistemeGonder");
        EXPECT_EQ(count("INVOICE"), 0);
        EXPECT_EQ(count("STOCKTRANS"), movements);
        EXPECT_EQ(onHand("KALEM"), 100);
        screen.close();
    }
}

TEST_F(TextImportScreen, ADocumentThatTheFileLeavesUnapprovedIsStoredWithoutMovingAnything) {
    defineInvoices({"RECEIPTID", "ACTNO", "STATUS"}, {"RECEIPTID", "STOCKNO", "QUANTITY", "PRICE", "DEPOTNO"});
    const double owed = balanceOf("120.001");
    Screen screen = openImport();
    read(screen, "Faturalar", file("b.txt", "-\n1;120.001;1\n"), file("s.txt", "-\n1;KALEM;2;10;MERKEZ\n"));
    answer(Yes).to("Eminmisiniz");
    expectMessage("İşlem Başarıyla Tamamlandı");
    screen.click("btnSistemeGonder");
    EXPECT_THAT(rows("SELECT STATUS, TOTAL FROM INVOICE"), ElementsAre("1|20.00")) << "totalled all the same";
    EXPECT_EQ(onHand("KALEM"), 100);
    EXPECT_EQ(balanceOf("120.001"), owed);
    screen.close();
}

TEST_F(TextImportScreen, ChecksComeBeforeReading) {
    defineInvoices({"RECEIPTID"}, {"RECEIPTID"});
    Screen screen = openImport();
    expectMessage("Veri Alma Tanımı Seçiniz.");
    screen.click("btnEkranaGoster");
    screen.fill("edtTANIM", "Faturalar");
    expectMessage("Veri Dosyası Seçiniz.");
    screen.click("btnEkranaGoster");
    screen.fill("edtVERIDOSYASI", folder.filePath("yok.txt")).fill("edtDETAYVERIDOSYASI", folder.filePath("yok.txt"));
    expectMessage("Veri Dosyası Bulunamadı.");
    screen.click("btnEkranaGoster");
    EXPECT_FALSE(screen.control("btnSistemeGonder").Enabled());
    screen.close();
}

// Accounts by their number: the company's own card is updated, another company's card of the same number is not.
TEST_F(TextImportScreen, RowsOfOneTableAreMatchedWithinTheCompany) {
    insert("ACT", {{"COMPANYID", 99}, {"ACTID", 5000}, {"ACTNO", "120.001"}, {"ACTNAME", "Başkasının"}});
    insert("OUTINFO", {{"OUTINFOID", 2},
                       {"OUTINFONAME", "Cariler"},
                       {"TABLENAME", "ACT"},
                       {"BREAKFORM", 0},
                       {"BREAKCHAR", ";"},
                       {"MD", 1}});
    insert("OUTINFOITEM", {{"OUTINFOID", 2}, {"ITEMNO", 1}, {"FIELDNAME", "ACTNO"}, {"KEYFIELD", true}});
    insert("OUTINFOITEM", {{"OUTINFOID", 2}, {"ITEMNO", 2}, {"FIELDNAME", "ACTNAME"}});
    insert("OUTINFOITEM", {{"OUTINFOID", 2}, {"ITEMNO", 3}, {"FIELDNAME", "STATUS"}});
    Screen screen = openImport();
    read(screen, "Cariler", file("cari.txt", "120.001;Yeni Adı;1\n120.900;Yeni Müşteri\n"));
    EXPECT_EQ(screen.edit("edtUNIQFIELD").EditValue().toString(), "ACTID");
    screen.screenshot("text_import_accounts");
    answer(Yes).to("Eminmisiniz");
    expectMessage("İşlem Başarıyla Tamamlandı");
    screen.click("btnSistemeGonder");

    EXPECT_THAT(rows("SELECT COMPANYID, ACTID, ACTNAME, STATUS FROM ACT WHERE ACTNO = '120.001' ORDER BY 1"),
                ElementsAre(QString("11|%1|Yeni Adı|1").arg(firm::Customer), "99|5000|Başkasının|"));
    // The new card draws its own key, and gets the status that the file leaves out.
    EXPECT_THAT(rows("SELECT COMPANYID, ACTNAME, STATUS, CASE WHEN ACTID > 0 AND ACTID <> 5000 THEN 1 END FROM "
                     "ACT WHERE ACTNO = '120.900'"),
                ElementsAre("11|Yeni Müşteri|2|1"));
    screen.close();
}

TEST_F(TextImportScreen, DefinitionOfAKindTakesItsTablesAndSavesItsFields) {
    ExecuteForm(nullptr, "frmVeriAlTanim", 44);
    Screen screen(*dispatcher().lastOpened);
    screen.click("BTNYeni");
    screen.fill("edtOUTINFONAME", "Satış Faturaları").fill("edtMD", "Başlık Detay Alınacak");
    screen.fill("edtROOT", "Satış Faturaları");
    EXPECT_EQ(screen.text("edtTABLENAME"), "INVOICE");
    EXPECT_EQ(screen.text("edtDETAYTABLENAME"), "INVOICEITEM");
    // A new definition has no separator yet, and a tab is no blank.
    EXPECT_EQ(screen.text("edtBREAKCHAR"), "");
    screen.fill("edtBREAKCHAR", "Tab");
    EXPECT_EQ(screen.text("edtBREAKCHAR"), "Tab");
    screen.click("Detay Dosya Bilgileri");
    screen.screenshot("import_definition");
    screen.click("BTNKaydet");
    EXPECT_THAT(rows("SELECT OUTINFONAME, MD, ROOT, TABLENAME, DETAYTABLENAME, PATH FROM OUTINFO"),
                ElementsAre("Satış Faturaları|2|101|INVOICE|INVOICEITEM|C:\\"));
    EXPECT_THAT(rows("SELECT ASCII(BREAKCHAR) FROM OUTINFO"), ElementsAre("9"));
    // A blank comes back as a blank, for the import to cut lines at.
    screen.click("BTNDuzelt").fill("edtBREAKCHAR", "Boşluk").click("BTNKaydet");
    EXPECT_EQ(TupQuery("SELECT BREAKCHAR FROM OUTINFO")["BREAKCHAR"].AsString(), " ");
    EXPECT_EQ(screen.text("edtBREAKCHAR"), "Boşluk");
    screen.close();
}

} // namespace
} // namespace kavrel
