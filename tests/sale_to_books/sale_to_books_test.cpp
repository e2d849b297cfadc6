#include "core/screens/dispatcher.h"
#include "core/screens/navigation.h"
#include "finance/closing/balance_closing.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/printing/printed_pdf.h"
#include "tests/support/shell/main_window_driver.h"
#include "tests/support/trading/trading_test.h"

namespace kavrel {
namespace {

using testing::AllOf;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsSupersetOf;

/// A new customer buys for 120 and for 55, and pays 100 in cash and 50 by transfer.
class SaleToBooks : public TradingTest {
protected:
    void openCustomer() {
        setSwitch("YESNO_ACTAUTOACCCREATE");
        answer(Yes).to("Muhasebe Hesap Kaydı");
        openCard("frmCARIKART", 401).add().enter({{"ACTNO", "120.003"}, {"ACTNAME", "Deniz Yapı"}}).save().close();
    }
    static int customerId() { return db().scalar("SELECT ACTID FROM ACT WHERE ACTNO = '120.003'").toInt(); }

    static void pay() {
        CardDriver receipt = openCard("frmFISPARACLASS_406", 406);
        receipt.add().enter({{"ACTNO", "120.003"}}).addLine({{"CASHNO", "100.001"}, {"TOTAL", "100"}}).save().close();
        CardDriver transfer = openCard("frmBankaHavale_602", 602);
        transfer.add().enter({{"BANKNO", "102.001"}}).addLine({{"ACTNO", "120.003"}, {"TOTAL", "50"}}).save().close();
    }

    static Screen open(const QString& form, int code) {
        ExecuteForm(nullptr, form, code);
        return *dispatcher().lastOpened.get();
    }

    std::string textOf(Screen preview) {
        const QString text = exportedPages(*this, preview).join(u' ').simplified();
        preview.close();
        return text.toStdString();
    }

    std::string printed(Screen books, const QString& book) {
        books.click(book).click("btnYazdir");
        return textOf(*findForm("TfrmReportPreview"));
    }

    std::string printedStatement() {
        std::string text;
        whenShown("TfrmCariDurum", [&](Screen statement) {
            whenShown("TfrmRaporTarihKosul", [](Screen dates) { dates.click("BtnTamam"); });
            whenShown("TfrmReportPreview", [&](Screen preview) { text = textOf(preview); });
            statement.click("btnEkstreYaz").press("Esc");
        });
        ExtreCagir("frmCariDurum", "ACT", customerId());
        return text;
    }

    Screen mainWindow = openMainWindow();
};

TEST_F(SaleToBooks, TheStatementAndTheBooksAgreeWithTheDocuments) {
    openCustomer();
    sell("120.003", {{"KALEM", 10}}).close();
    CardDriver invoice = sell("120.003", {{"DEFTER", 2}});

    whenShown("TfrmMuhFisTmp", [](Screen review) { review.click("BTNKaydet"); });
    invoice.click("btnMuhKayitAt");
    whenShown("TfrmMuhFis", [](CardDriver voucher) {
        EXPECT_THAT(voucher.lines({"ACCNO", "DEBIT"}), testing::Contains("120.003|55,00"));
        voucher.close();
    });
    invoice.click("btnMuhFisBul").close();

    pay();
    BakiyeKapat(406, 0, customerId(), true);
    EXPECT_THAT(rows("SELECT DEBIT, PAYMENTTOTAL FROM ACTTRANS WHERE ROOT = 101 ORDER BY ROOTID"),
                ElementsAre("120.00|120.00", "55.00|30.00"));
    EXPECT_THAT(printedStatement(), ContainsRegex("120,00 B.*175,00 B.* 75,00 B.* 25,00 B"));

    Screen batch = open("frmMuhTopluIslem", 932);
    batch.edit("rg").setEditValue(0);
    answer(Yes).to("Eminmisiniz");
    batch.click("btnMuhasebelestir").close();
    EXPECT_EQ(count("ACCRECEIPT"), 4);
    EXPECT_EQ(ledgerBalanceOf("120.003"), balanceOf("120.003"));

    Screen books = open("frmMuhRapor", 904);
    EXPECT_THAT(printed(books, "Yevmiye Defteri"), HasSubstr("Genel Toplam 325,00 325,00"));
    EXPECT_THAT(printed(books, "Defteri Kebir"), AllOf(HasSubstr("25,00 B"), HasSubstr("Genel Toplam 325,00 325,00")));
    EXPECT_THAT(printed(books, "Genel Mizan"),
                AllOf(HasSubstr("175,00 150,00 25,00"), HasSubstr("Toplam 325,00 325,00")));
    whenShown("TfrmSorguSonucu", [](Screen shown) {
        EXPECT_THAT(shown.rows({}, {"HESAPNO", "BORC", "ALACAK"}),
                    IsSupersetOf({"100.001|100,00|0,00", "102.001|50,00|0,00", "120.003|175,00|150,00",
                                  "391|0,00|25,00", "600.001|0,00|150,00"}));
        shown.close();
    });
    books.click("BTNListe");
}

} // namespace
} // namespace kavrel
