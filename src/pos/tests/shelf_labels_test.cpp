// Shelf labels: stocks gathered into the list by barcode, number, change and document, with their prices, and
// printed with the label of their barcode kind.
#include "core/screens/dispatcher.h"
#include "core/settings/settings.h"
#include "forms/base/form_ports.h"
#include "platform/data/database.h"
#include "platform/os/files.h"
#include "tests/support/company/company_test.h"

#include <QTemporaryDir>

namespace kavrel {
namespace {

using testing::ElementsAre;

class ShelfLabels : public CompanyTest {
protected:
    static constexpr int Branch = 3, Tea = 1, Sugar = 2, Salt = 3, Ean8 = 1, Ean13 = 2;

    ShelfLabels() {
        IniWriteString("ComPortSetBD", "YaziciVar", "E");
        IniWriteString("ComPortSetBD", "PortNo", printed());
        session().SUBEID = Branch;
        insert(
            "SUBE",
            {{"SUBEID", Branch}, {"SUBENO", "03"}, {"STOCKPRICETYPEID", 1}, {"EAN13LABELNO", 2}, {"DIGERLABELNO", 3}});
        stock(Tea, "1201", "Çay 500 g", "8690000000012", Ean13, 85.5);
        stock(Sugar, "1202", "Toz Şeker", "96385074", Ean8, 42);
        stock(Salt, "3001", "Tuz", "8690000000029", Ean13, 12.25);
        insert("LABELPRINT", {{"LABELNO", 2}, {"DESCRIPTION", "Raf 13"}, {"DIZANY", "R13 STOCKNAME BARCODE PRICE\n"}});
        insert("LABELPRINT", {{"LABELNO", 3}, {"DESCRIPTION", "Raf Diğer"}, {"DIZANY", "RD STOCKNO BARCODE\n"}});
    }

    static void stock(int id, const QString& number, const QString& name, const QString& barcode, int type,
                      double price) {
        insert("STOCK", {{"STOCKID", id}, {"STOCKNO", number}, {"STOCKNAME", name}});
        insert("STOCKBARCODES", {{"STOCKID", id}, {"BARCODE", barcode}, {"BARCODETYPE", type}});
        insert("STOCKPRICE", {{"STOCKID", id}, {"GRADEID", 0}, {"STOCKPRICETYPEID", 1}, {"PRICE", price}});
    }

    static Screen openLabels() {
        ExecuteForm(nullptr, "actfrmPosEtiket", 328);
        return Screen(*findForm("TfrmPosEtiket"));
    }
    QString printed() const { return folder.filePath("raf.prn"); }

    QTemporaryDir folder;
};

TEST_F(ShelfLabels, SearchesAddUpAndEachBarcodeKindPrintsItsOwnLabel) {
    auto labels = openLabels();
    labels.fill("edtSTOKNO", "12*").click("btnUrunuGetir");
    labels.fill("edtSTOKNO", "").fill("edtBarkod1", "8690000000012").click("btnUrunuGetir");
    EXPECT_THAT(labels.rows("grdEtiket", {"STOCKNO", "BARCODE", "BARCODETYPE", "PRICE", "YAZDIR"}),
                ElementsAre("1201|8690000000012|Ean 13|85,50|Evet", "1202|96385074|Ean 8|42,00|Evet",
                            "1201|8690000000012|Ean 13|85,50|Evet"));
    labels.screenshot("shelf_labels");

    labels.clickCell("grdEtiket", 2, "YAZDIR");
    labels.fill("edtBaskiSayisi", "2");
    answer(Yes).to("Yazdırma İşlemini onaylayınız.");
    labels.click("btnEtiketYaz");
    EXPECT_EQ(QString::fromLatin1(readFile(printed())), "R13 Cay 500 g 8690000000012 85,50\n"
                                                        "R13 Cay 500 g 8690000000012 85,50\n"
                                                        "RD 1202 96385074\nRD 1202 96385074\n")
        << "an EAN-8 row without an EAN-8 label takes the other label; an unticked row prints nothing";

    labels.fill("edtBaskiSayisi", "iki");
    answer(Yes).to("Yazdırma İşlemini onaylayınız.");
    expectMessage("geçerli bir sayı değil");
    labels.click("btnEtiketYaz");

    // A stock number typed into a row brings that stock, at the first price type.
    labels.clickCell("grdEtiket", 0, "STOCKNO").type("3001\t");
    EXPECT_THAT(labels.rows("grdEtiket", {"STOCKNO", "STOCKNAME", "BARCODE", "PRICE"}).front(),
                "3001|Tuz|8690000000029|12,25");

    // Designing uses the EAN-8 label, which this branch does not have.
    expectMessage("Etiket Tanımı bulunamadı.");
    labels.chooseFromMenu("btnEtiketYaz", "Tasarla");

    // The print screen takes the ticked rows as they are, with queries that read no table.
    struct Printer : RecordPrinter {
        PrintRequest request;
        QStringList stocks;
        void chooseAndPrint(const PrintRequest& given) override {
            request = given;
            for (DataSet& row : *given.MasterDataSet)
                stocks << row["STOCKNO"].AsString();
        }
        void printAtOnce(const PrintRequest&, const QString&, bool) override {}
    };
    {
        const auto connection = recordPrinter.connectFor<Printer>();
        labels.click("btnYazdir");
        const auto& printer = dynamic_cast<const Printer&>(*recordPrinter.operator->());
        EXPECT_THAT(printer.stocks, ElementsAre("3001", "1202"));
        EXPECT_EQ(QStringList({QString::number(printer.request.formCode), printer.request.EkranTipi,
                               printer.request.headerSql, printer.request.linesSql}),
                  QStringList({"328", "K", "SELECT GETDATE()", "SELECT GETDATE()"}));
    }

    // "Tümünü Seç" ticks every row, and once more unticks them; the print screen then has nothing to take.
    labels.chooseFromMenu("grdEtiket", "Tümünü Seç").chooseFromMenu("grdEtiket", "Tümünü Seç");
    EXPECT_THAT(labels.rows("grdEtiket", {"YAZDIR"}), ElementsAre("Hayır", "Hayır", "Hayır"));
    expectMessage("Yazdırılacak kayıt seçiniz!");
    labels.click("btnYazdir");

    labels.click("btnListeyiTemizle");
    expectMessage("Yazdırılacak Stok Yok.");
    labels.click("btnEtiketYaz");
    labels.close();
    EXPECT_THAT(rows("SELECT COMPANYID, ISNULL(EAN8, 0), EAN13, DIGER FROM POSETIKET"), ElementsAre("11|0|2|3"))
        << "the branch's label numbers, kept for the company";
}

TEST_F(ShelfLabels, TheListIsCopiedIntoTheOtherCompaniesFromTheMenu) {
    constexpr int Other = 31;
    insert("COMPANY", {{"COMPANYID", Other}, {"COMPANYTYPE", 1}, {"COMPANYNO", "ŞUBE A.Ş."}});
    auto labels = openLabels();
    labels.fill("edtSTOKNO", "12*").click("btnUrunuGetir");

    whenShown("TfrmSirketlerArasiStokEslestir", [](Screen copy) {
        EXPECT_THAT(copy.rows("grdSirketler", {"SEC", "COMPANYNO"}), ElementsAre("Evet|ŞUBE A.Ş."));
        copy.click("btnStokEslestir").close();
    });
    answer(Yes).to("Eminmisiniz?");
    labels.chooseFromMenu("grdEtiket", "Şirketler Arası Stok Eşleştir");
    EXPECT_THAT(rows("SELECT S.STOCKNO, S.STOCKNAME, B.BARCODE, P.PRICE FROM STOCK S "
                     "JOIN STOCKBARCODES B ON B.COMPANYID = S.COMPANYID AND B.STOCKID = S.STOCKID "
                     "JOIN STOCKPRICE P ON P.COMPANYID = S.COMPANYID AND P.STOCKID = S.STOCKID "
                     "WHERE S.COMPANYID = :OTHER ORDER BY 1",
                     {Other}),
                ElementsAre("1201|Çay 500 g|8690000000012|85.5", "1202|Toz Şeker|96385074|42"));
    EXPECT_THAT(labels.rows("grdEtiket", {"STOCKNO"}), ElementsAre("1201", "1202")) << "the list stays as it was";
}

TEST_F(ShelfLabels, ChangedProductsComeWithThePriceBeforeTheirLastChange) {
    db().execute("UPDATE STOCK SET EDITDATE = DATEADD(DAY, -3, GETDATE()) WHERE STOCKID <> :TEA", Tea);
    db().execute("UPDATE STOCK SET EDITDATE = GETDATE() WHERE STOCKID = :TEA", Tea);
    const auto logged = [](int type, int item, int daysAgo, double price) {
        insert("STOCKPRICELOG", {{"STOCKID", Tea}, {"STOCKPRICETYPEID", type}, {"ITEMNO", item}, {"PRICE", price}});
        db().execute("UPDATE STOCKPRICELOG SET TRANSDATE = DATEADD(DAY, -:DAYS, GETDATE()) WHERE STOCKPRICETYPEID = "
                     ":TYPE AND ITEMNO = :ITEM",
                     daysAgo, type, item);
    };
    logged(1, 1, 10, 60);
    logged(1, 2, 5, 76);
    logged(1, 3, 0, 85.5); // the change itself

    auto labels = openLabels();
    labels.click("edtONCEKIFIYAT").click("btnUrunleriGetir");
    EXPECT_THAT(labels.rows("grdEtiket", {"STOCKNO", "PRICE", "OPRICE", "FARK", "FARKYUZDE"}),
                ElementsAre("1201|85,50|76,00|9,50|12,50"));
    EXPECT_TRUE(labels.grid("grdEtiket").column("OPRICE").Visible());
    labels.screenshot("shelf_labels_changed");
    whenShown("TfrmDbSearch", [](Screen search) { search.close(); });
    labels.click("btnSorgulama");

    db().execute("UPDATE SUBE SET STOCKPRICETYPEID = 0");
    labels.click("btnListeyiTemizle");
    expectMessage("Şube Tanımında Stok Fiyat Tipi Seçilmemiş.");
    labels.click("btnUrunleriGetir");
    EXPECT_THAT(labels.rows("grdEtiket", {"STOCKNO", "OPRICE"}), ElementsAre("1201|"));
}

TEST_F(ShelfLabels, TheStocksOfADocumentsLinesAreGathered) {
    insert("INVOICE", {{"RECEIPTID", 40}, {"RECEIPTNO", "F-40"}, {"DOCUMENTNO", "A1"}});
    insert("INVOICEITEM", {{"RECEIPTID", 40}, {"ITEMNO", 1}, {"STOCKID", Salt}});
    insert("INVOICEITEM", {{"RECEIPTID", 40}, {"ITEMNO", 2}, {"STOCKID", Tea}});
    insert("INVOICE", {{"RECEIPTID", 41}, {"RECEIPTNO", "F-41"}});
    insert("INVOICEITEM", {{"RECEIPTID", 41}, {"ITEMNO", 1}, {"STOCKID", Sugar}});

    auto labels = openLabels();
    labels.fill("edtISLEMTIPI", "Satış Faturaları").fill("edtFISNO", "F-40").click("edtFDEGISEN");
    labels.click("btnFisUrunleriGetir");
    EXPECT_THAT(labels.rows("grdEtiket", {"STOCKNO"}), ElementsAre("1201", "3001"));

    labels.fill("edtFISNO", "F-40'; DROP TABLE STOCK --").click("btnFisUrunleriGetir");
    EXPECT_EQ(labels.rows("grdEtiket").size(), 2u) << "a typed number is a value, not SQL";
    EXPECT_EQ(count("STOCK"), 3);
}

} // namespace
} // namespace kavrel
