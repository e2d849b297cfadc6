#include "core/screens/dispatcher.h"
#include "core/screens/navigation.h"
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

    /// Each payment is closed against the oldest open invoices in the window of its document.
    void pay() {
        CardDriver receipt = openCard("frmFISPARACLASS_406", 406);
        receipt.add().enter({{"ACTNO", "120.003"}}).addLine({{"CASHNO", "100.001"}, {"TOTAL", "100"}}).save();
        closeInItsWindow(receipt, "cash");
        CardDriver transfer = openCard("frmBankaHavale_602", 602);
        transfer.add().enter({{"BANKNO", "102.001"}}).addLine({{"ACTNO", "120.003"}, {"TOTAL", "50"}}).save();
        closeInItsWindow(transfer, "transfer");
    }

    void closeInItsWindow(CardDriver& payment, const QString& name) {
        whenShown("TfrmBakiyeKapama", [&](Screen window) {
            window.click("btnTumunuKapat").screenshot("sale_to_books_closing_" + name);
            window.click("btnKaydet").close();
        });
        payment.focus("DBGDetail").chooseFromMenu("DBGDetail", "miBakiyeKapama").close();
    }

    static Screen open(const QString& form, int code) {
        ExecuteForm(nullptr, form, code);
        return *dispatcher().lastOpened.get();
    }

    std::string textOf(Screen preview, const QString& keepAs) {
        const QString text = exportedPages(*this, preview, keepAs).join(u' ').simplified();
        preview.close();
        return text.toStdString();
    }

    /// The tabs of the books, and the names of their pictures.
    static inline const std::map<QString, QString> bookNames{
        {"Yevmiye Defteri", "journal"}, {"Defteri Kebir", "general_ledger"}, {"Genel Mizan", "trial_balance"}};

    std::string printed(Screen books, const QString& book) {
        books.click(book).click("btnYazdir");
        return textOf(*findForm("TfrmReportPreview"), "sale_to_books_" + bookNames.at(book));
    }

    QStringList shown(Screen books, const QString& book, const QStringList& columns) {
        QStringList found;
        whenShown("TfrmSorguSonucu", [&](Screen result) {
            result.screenshot("sale_to_books_" + bookNames.at(book) + "_on_screen");
            found = result.rows({}, columns);
            result.close();
        });
        books.click(book).click("BTNListe");
        return found;
    }

    /// Of rows "account|debit|credit"; with `mainOnly` of the main accounts alone, which carry all below them.
    static QString totalsOf(const QStringList& rows, bool mainOnly) {
        const QLocale turkish(QLocale::Turkish);
        double debit = 0, credit = 0;
        for (const QString& row : rows) {
            const QStringList cells = row.split(u'|');
            if (!mainOnly || !cells[0].contains(u'.')) {
                debit += turkish.toDouble(cells[1]);
                credit += turkish.toDouble(cells[2]);
            }
        }
        return turkish.toString(debit, 'f', 2) + "|" + turkish.toString(credit, 'f', 2);
    }

    std::string printedStatement() {
        std::string text;
        whenShown("TfrmCariDurum", [&](Screen statement) {
            whenShown("TfrmRaporTarihKosul", [](Screen dates) { dates.click("BtnTamam"); });
            whenShown("TfrmReportPreview", [&](Screen preview) { text = textOf(preview, "sale_to_books_statement"); });
            statement.screenshot("sale_to_books_statement");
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
    EXPECT_THAT(shown(books, "Genel Mizan", {"HESAPNO", "BORC", "ALACAK"}),
                IsSupersetOf({"100.001|100,00|0,00", "102.001|50,00|0,00", "120.003|175,00|150,00", "391|0,00|25,00",
                              "600.001|0,00|150,00"}));
    const QStringList customerLines{"120.003|120,00|0,00", "120.003|55,00|0,00", "120.003|0,00|100,00",
                                    "120.003|0,00|50,00"};
    const QStringList journal = shown(books, "Yevmiye Defteri", {"ACCNO", "DEBIT", "CREDIT"});
    EXPECT_THAT(journal, IsSupersetOf(customerLines));
    EXPECT_EQ(totalsOf(journal, true), "325,00|325,00");
    const QStringList ledger = shown(books, "Defteri Kebir", {"ACCNO", "DEBIT", "CREDIT"});
    EXPECT_THAT(ledger, IsSupersetOf(customerLines));
    EXPECT_EQ(ledger.filter("120.003|").size(), 4);
    EXPECT_EQ(totalsOf(ledger, false), "325,00|325,00");
}

} // namespace
} // namespace kavrel
