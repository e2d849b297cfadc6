#include "platform/data/formats.h"
#include "platform/ui/controls/menu.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/printing/printed_pdf.h"
#include "tests/support/trading/trading_test.h"

namespace kavrel {
namespace {

/// A sale of 300 to the customer, paid by three notes of 100.
class InstalmentPrintouts : public TradingTest {
protected:
    InstalmentPrintouts() : sale(openCard("frmTaksitliSatis_101", 112)) {
        setDocumentType(112, {{"CASHID", firm::CashBox}, {"CASHIDS", firm::OtherCashBox}});
        sale.add();
        sale.enter({{"ACTNO", "120.001"}});
        enterLine(sale, {"KALEM", 25});
        whenShown("TfrmFaturaOdeme", [](Screen plan) {
            plan.edit("edtSPARTCOUNT").setEditValue(3);
            plan.click("btnKaydet");
        });
        sale.save();
    }

    QStringList previewed(const QString& name, const std::function<void()>& print) {
        QStringList pages;
        whenShown("TfrmReportPreview", [&](Screen preview) {
            pages = exportedPages(*this, preview, name);
            preview.close();
        });
        print();
        return pages;
    }

    static void expectOn(const QString& page, const QStringList& texts) {
        for (const QString& text : texts)
            EXPECT_TRUE(page.contains(text)) << text << " is not on: " << page;
    }

    CardDriver sale;
};

TEST_F(InstalmentPrintouts, EachNoteOfTheSalePrintsWithItsDueDateAndAmountInWords) {
    const QString due = db().scalar("SELECT MIN(DUEDATE) FROM CS").toDate().toString("dd.MM.yyyy");
    sale.click("btnBilgiFisi");
    Form* shown = findForm("TfrmReportPreview");
    ASSERT_NE(shown, nullptr);
    Screen preview(*shown);
    const QStringList pages = exportedPages(*this, preview, "instalment_notes");
    preview.close();
    ASSERT_FALSE(pages.isEmpty());
    const QString all = pages.join('\n');
    EXPECT_EQ(all.count("SENET"), 3) << all;
    expectOn(all, {"Vade: " + due, "Tutar: 100,00", "YÜZ", "Akın Kırtasiye", "MS000001", "MS000003"});
}

TEST_F(InstalmentPrintouts, TheNotesTemplateOpensInTheDesignerWithTheSalesData) {
    QStringList elements;
    whenShown("TfrmReportDesigner", [&elements](Screen designer) {
        elements = designer.rows("tvOgeler", {"CAPTION"});
        designer.click("btnKapat");
    });
    sale.form().get<MenuItem>("miSenetTasarla").Click();
    EXPECT_FALSE(elements.isEmpty()) << "the notes' template did not open in the designer";
}

TEST_F(InstalmentPrintouts, TheReceiptOfACollectionNamesItsPaymentsAndTheNotesThatItPaid) {
    const QStringList pages = previewed("instalment_receipt", [this] {
        whenShown("TfrmTaksitliSatisSntTahsil", [this](Screen window) {
            window.edit("edtNakit").setEditValue(150);
            answer(Yes).to("Tahsilat Makbuzu Yazdırılsın mı?");
            window.click("btnKaydet");
        });
        sale.chooseFromMenu("grdMusteri", "Tahsilat");
    });
    ASSERT_EQ(pages.size(), 1);
    expectOn(pages[0], {"Tahsilat Makbuzu", "Akın Kırtasiye", "Nakit", "Merkez Kasa", "150,00", "MS000001", "MS000002",
                        "50,00", "YÜZELLİ"});
}

TEST_F(InstalmentPrintouts, TheCustomersStatementShowsTheSaleAndItsNotes) {
    whenShown("TfrmRaporTarihKosul", [](Screen dates) { dates.click("BtnTamam"); });
    sale.click("btnEkstre");
    Form* shown = findForm("TfrmReportPreview");
    ASSERT_NE(shown, nullptr);
    Screen preview(*shown);
    const QString all = exportedPages(*this, preview, "instalment_statement").join('\n');
    preview.close();
    expectOn(all, {"Akın Kırtasiye", "300,00", "Nolu TS"});
}

} // namespace
} // namespace kavrel
