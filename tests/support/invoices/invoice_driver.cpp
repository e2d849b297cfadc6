#include "tests/support/invoices/invoice_driver.h"
#include "platform/ui/screen.h"

#include "core/documents/document_kinds.h"
#include "documents/saving/document_withdraw.h"
#include "platform/data/database.h"
#include "platform/data/formats.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/screens/screen_test.h"
#include "tests/support/trading/saved_rows.h"
#include "tests/support/trading/trading_test.h"

#include <gtest/gtest.h>

namespace kavrel {

CardDriver openDocuments(int root) {
    using namespace kind;
    if (among(root, {SalesInvoice, PurchaseInvoice}))
        return openCard("frmFaturalar", root);
    if (root == ProducerReceipt)
        return openCard("frmMustahsil", root);
    if (among(root, {611, 613, 705, 709, 802, 803, 804, 806}))
        return openCard("frmExprevReceiptMiktar", root);
    const bool isReturn = among(root, {SalesReturn, SalesReturnDispatch, PurchaseReturn, PurchaseReturnDispatch});
    return openCard(isReturn ? "frmFatIrsIade" : "frmFISPARAMIKTARCLASS", root);
}

void enterLine(CardDriver& document, const TradeLine& line) {
    const DataSet& lines = document.form().get<DataSet>("tmpDetail");
    const bool inLira = document["CURRCODE"].AsString() == "TL";
    // The number of the line's card: a stock, or an income or expense card.
    const GridView& grid = document.form().get<GridView>("DBGDetailBand");
    const QString card = grid.findColumn("CARDNO") ? "CARDNO" : grid.findColumn("EXPREVNO") ? "EXPREVNO" : "STOCKNO";
    CardDriver::Entries cells{{card, line.stockNumber}, {"QUANTITY", formatNumber(line.quantity)}};
    if (line.price && !inLira)
        cells.emplace_back("CURRCODE", document["CURRCODE"].AsString());
    if (line.price)
        cells.emplace_back(inLira ? "PRICE" : "CURRPRICE", formatNumber(*line.price));
    cells.insert(cells.end(), line.cells.begin(), line.cells.end());
    document.addLine(cells);
    if (lines.editing())
        document.command("UstPanel");
}

CardDriver draft(int root, const QString& accountNumber, const TradeLines& lines, const CardDriver::Entries& header) {
    CardDriver document = openDocuments(root);
    document.add();
    if (!accountNumber.isEmpty())
        document.enter({{"ACTNO", accountNumber}});
    document.enter(header);
    for (const TradeLine& line : lines)
        enterLine(document, line);
    return document;
}

CardDriver issue(int root, const QString& accountNumber, const TradeLines& lines, const CardDriver::Entries& header) {
    CardDriver document = draft(root, accountNumber, lines, header);
    EXPECT_FALSE(document.save().editing()) << "The document was not saved.";
    return document;
}

CardDriver sell(const QString& accountNumber, const TradeLines& lines, const CardDriver::Entries& header) {
    return issue(kind::SalesInvoice, accountNumber, lines, header);
}

CardDriver buy(const QString& accountNumber, const TradeLines& lines, const CardDriver::Entries& header) {
    return issue(kind::PurchaseInvoice, accountNumber, lines, header);
}

CardDriver::Entries forCash(const QString& cashNumber) { return {{"PAYMENTTYPE", "Kapalı"}, {"CASHNO", cashNumber}}; }

CardDriver::Entries byCard(const QString& bankNumber, double amount, int instalments) {
    return {{"PAYMENTTYPE", "Kapalı"},
            {"BANKNO", bankNumber},
            {"BANKTOTAL", formatNumber(amount)},
            {"PARTCOUNT", QString::number(instalments)}};
}

QStringList retailSlipRows(ScreenScript& script, int accountId, const TradeLines& lines, double paid) {
    constexpr int slipType = 105;
    TradingTest::addDefaultDocumentType(slipType, "Perakende");
    TradingTest::setDocumentType(
        slipType, {{"PAYMENTTYPE", 5001}, {"CASHID", firm::CashBox}, {"ACTID", accountId}, {"VATINOUT", true}});
    const QStringList before = savedDocumentRows();
    CardDriver slip = openCard("frmSatisFisi_101", slipType);
    slip.add();
    for (const TradeLine& line : lines)
        enterLine(slip, line);
    script.whenShown("TfrmSatisFisiSonuc", [paid](Screen window) {
        window.edit("EDTODEME").setEditValue(paid);
        window.click("BTNTamam");
    });
    slip.save();
    const int id = db().scalar("SELECT MAX(RECEIPTID) FROM INVOICE").toInt();
    const QString number = db().scalar("SELECT RECEIPTNO FROM INVOICE WHERE RECEIPTID = :ID", id).toString();
    QStringList typed = savedDocumentRows();
    withdrawDocument({.kind = kind::SalesInvoice, .id = id, .formCode = slipType});
    EXPECT_EQ(savedDocumentRows(), before) << "the slip is taken back whole";
    return typed.replaceInStrings(number, "#");
}

} // namespace kavrel
