#include "edocuments/rendering/rendering.h"
#include "platform/os/files.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

#include <QTemporaryDir>

namespace kavrel {
namespace {

class InvoicePdfPanel : public TradingTest {
protected:
    QTemporaryDir folder;

    /// The PDF of an incoming e-invoice, stored with the purchase invoice as the desk stores it.
    void attachPdf(int invoiceId, const QString& uuid) {
        const QString file = folder.filePath(uuid + ".pdf");
        writeFile(file, htmlToPdf("<h1>Gelen e-Fatura</h1><p>" + uuid + "</p>"));
        seedDocuments(
            [&] { db().execute("UPDATE INVOICE SET EINVGUID = :UUID WHERE RECEIPTID = :ID", uuid, invoiceId); });
        insert("DOCUMENTS", {{"ITEMNO", 1},
                             {"ROOT", "VE_INVOICE"},
                             {"ROOTID", invoiceId},
                             {"DESCRIPTION", uuid},
                             {"DOCUMENTPATH", file}});
    }
};

TEST_F(InvoicePdfPanel, APurchaseMadeFromAnEInvoiceShowsItsPdfBesideIt) {
    expectMessage("Olarak Değiştirildi");
    auto first = buy("320.001", {{"KALEM", 2, 8}});
    const int withPdf = first["RECEIPTID"].AsInteger();
    auto second = buy("320.001", {{"KALEM", 1, 8}});
    const int withoutPdf = second["RECEIPTID"].AsInteger();
    attachPdf(withPdf, "6f1c2a44-0b1e-4c8e-9d6a-1f2e3d4c5b6a");

    auto invoices = openDocuments(201);
    invoices.goTo("RECEIPTID", withPdf).click("btnDetayAc");
    EXPECT_TRUE(invoices.control("ViewDocsPanel").Visible);
    invoices.screenshot("purchase_invoice_with_pdf");

    invoices.toList().goTo("RECEIPTID", withoutPdf).click("btnDetayAc");
    EXPECT_FALSE(invoices.control("ViewDocsPanel").Visible);

    auto sales = openDocuments(101);
    EXPECT_EQ(sales.form().find<Control>("ViewDocsPanel"), nullptr);
}

} // namespace
} // namespace kavrel
