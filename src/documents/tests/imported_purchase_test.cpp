#include "documents/slips/money_slip.h"
#include "documents/tests/support/loose_document.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/cards/card_driver.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <xlsxwriter.h>

namespace kavrel {
namespace {

using testing::ElementsAre;
using namespace firm;

class ImportedPurchase : public CompanyTest {
protected:
    ImportedPurchase() { seed(); }
};

TEST_F(ImportedPurchase, TheSentRowsBecomeTheLinesOfAPurchaseInvoiceAtTheirPurchasePrice) {
    QTemporaryDir folder;
    const QString path = folder.filePath("alis.xlsx");
    lxw_workbook* book = workbook_new(path.toUtf8());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    // Only the number, the first two prices and the quantity are shown, in this order.
    for (const auto& [row, number, sales, purchase, quantity] :
         {std::tuple{1, "KALEM", 11.0, 6.5, 4.0}, {2, "DEFTER", 27.0, 16.0, 10.0}}) {
        worksheet_write_string(sheet, row, 0, number, nullptr);
        worksheet_write_number(sheet, row, 1, sales, nullptr);
        worksheet_write_number(sheet, row, 2, purchase, nullptr);
        worksheet_write_number(sheet, row, 3, quantity, nullptr);
    }
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);

    auto import = openCard("frmStokFiyatExcelGuncelle", 352);
    GridView& grid = import.grid("grdStokList");
    for (GridColumn* column : grid.columns())
        column->Visible = QStringList{"STOKNO", "FIYAT1", "FIYAT2", "MIKTAR"}.contains(column->FieldName());
    import.fill("edtPath", path);
    import.enter({{"STOCKPRICETYPEID1", "Satış Fiyatı"}, {"STOCKPRICETYPEID2", "Alış Fiyatı"}});
    import.click("btnExcelToScreen");
    expectMessage("Gönderim Tamamlandı.");
    import.click("btnScreenToDorv");

    whenShown("TfrmFaturalar", [](Screen screen) {
        auto& invoice = screen.as<TfrmFISCLASS>();
        EXPECT_EQ(invoice.Tag, 201);
        EXPECT_THAT(rowsOf(invoice.tmpDetail, "STOCKID;STOCKPRICETYPEID;PRICE;QUANTITY"),
                    ElementsAre(QString("%1|%2|6.5|4").arg(Pen).arg(PurchasePrices),
                                QString("%1|%2|16|10").arg(Notebook).arg(PurchasePrices)));
        screen.screenshot("imported_purchase_invoice");
        invoice.TablesCancel();
        screen.close();
    });
    import.click("actFaturaOlustur");
    EXPECT_EQ(rows("SELECT PRICE FROM STOCKPRICE WHERE STOCKID = :S AND STOCKPRICETYPEID = :T", {Pen, PurchasePrices}),
              QStringList{"6.5"});
}

} // namespace
} // namespace kavrel
