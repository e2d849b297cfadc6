#include "documents/links/document_conversion.h"

#include "core/screens/rights.h"
#include "documents/prices/price_difference.h"
#include "documents/slips/document_requests.h"
#include "documents/slips/money_slip.h"
#include "documents/tests/support/loose_document.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/database/document_seeding.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;
using namespace firm;

class DocumentConversion : public CompanyTest {
protected:
    DocumentConversion() { seed(); }
};

TEST_F(DocumentConversion, TheNewDocumentHasTheLinesButNotTheIdentityOfItsModel) {
    LooseDocument order({{"RECEIPTID", 8},
                         {"TRANSTYPE", 103},
                         {"ACTID", Customer},
                         {"NOTEID", 4},
                         {"ACCCHECK", true},
                         {"RECEIPTNO", "SP0007"},
                         {"STATUS", 3},
                         {"TRANSDATE", QDate::currentDate()}});
    order.addLine({{"ITEMNO", 4},
                   {"STOCKID", Pen},
                   {"QUANTITY", 3},
                   {"DQUANTITY", 1},
                   {"STATUS", 3},
                   {"PRICE", 9},
                   {"CURRPRICE", 9},
                   {"TOTAL", 27}});
    order.addLine(
        {{"ITEMNO", 9}, {"STOCKID", Paper}, {"QUANTITY", 1}, {"PRICE", 35}, {"CURRPRICE", 35}, {"TOTAL", 35}});

    whenShown("TfrmFaturalar", [](Screen screen) {
        auto& invoice = screen.as<TfrmFISCLASS>();
        // A closed order makes an open invoice, which is numbered in its own series when it is saved.
        EXPECT_EQ(valuesOf(invoice.qryMaster, "RECEIPTID;TRANSTYPE;ACTNO;ACCCHECK;RECEIPTNO;STATUS"),
                  "0|101|120.001|0||2");
        EXPECT_EQ(invoice.qryMaster["NOTEID"].AsInteger(), 0);
        EXPECT_THAT(rowsOf(invoice.tmpDetail, "ITEMNO;STOCKID;QUANTITY;DQUANTITY;TOTAL;STATUS"),
                    ElementsAre("1|41|3|0|27|", "2|43|1|0|35|"));
        EXPECT_EQ(invoice.tmpNotes["NOTES"].AsString(), "Acele");
        invoice.TablesCancel();
        screen.close();
    });
    ConvertDocument(order, order.header, order.lines, "Acele", 101);

    deny(101, RightRun);
    expectMessage("Erişim Yetkiniz Yok.");
    EXPECT_THROW(ConvertDocument(order, order.header, order.lines, {}, 101), Abort);
}

TEST_F(DocumentConversion, ConfirmedPriceDifferencesBecomeASalesInvoiceOnce) {
    setSwitch("YESNO_OTOFIYATFARKI");
    insert("ACTSTOCKCONT", {{"ACTID", Supplier},
                            {"STOCKID", Pen},
                            {"GRADEID", 0},
                            {"CONTSTARTDATE", QDate(2026, 1, 1)},
                            {"PRICE", 10},
                            {"CURRCODE", "TL"}});
    insert("INVOICE", {{"RECEIPTID", 1}, {"ACTID", Supplier}, {"TRANSDATE", QDate(2026, 3, 1)}});
    TupQuery header("SELECT * FROM INVOICE");
    LooseDocument purchase;
    purchase.addLine({{"STOCKID", Pen}, {"STOCKNAME", "Kalem"}, {"QUANTITY", 10}, {"NETPRICE", 12}, {"NETTOTAL", 120}});

    whenShown("TfrmFiyatFarkiFatOlustur", [](Screen window) { window.click("btnFiyatFarkiOlustur"); });
    whenShown("TfrmFaturalar", [](Screen screen) {
        auto& invoice = screen.as<TfrmFISCLASS>();
        EXPECT_EQ(valuesOf(invoice.qryMaster, "ACTNO;DESCRIPTION"), "320.001|FİYAT FARKI FATURASI");
        EXPECT_THAT(rowsOf(invoice.tmpDetail, "DESCRIPTION;QUANTITY;PRICE;TOTAL"), ElementsAre("FF-Kalem|10|2|20"));
        invoice.TablesCancel();
        screen.close();
    });
    CreateAutoPriceDiffInvoice(201, header, purchase.lines);
    EXPECT_EQ(header["TRANSCODE"].AsString(), "FIYATFARKI");
    CreateAutoPriceDiffInvoice(201, header, purchase.lines);

    // A user who may not write sales invoices leaves the purchase as it was.
    {
        const DocumentSeeding seeding;
        db().execute("UPDATE INVOICE SET TRANSCODE = NULL");
    }
    header.Refresh();
    deny(101, RightRun);
    whenShown("TfrmFiyatFarkiFatOlustur", [](Screen window) { window.click("btnFiyatFarkiOlustur"); });
    expectMessage("Erişim Yetkiniz Yok.");
    EXPECT_THROW(CreateAutoPriceDiffInvoice(201, header, purchase.lines), Abort);
    EXPECT_EQ(header["TRANSCODE"].AsString(), "");
}

TEST_F(DocumentConversion, ARequestsLinksJoinTheScreensRowsOfTheirTableEachOnItsLine) {
    DocumentRequest request{.screen = "frmFaturalar", .entersLines = true, .typedLineColumns = {"QUANTITY"}};
    DocumentDraft& draft = request.draft;
    draft.kind = 101;
    draft.header = {{"ACTID", Customer}};
    draft.lines = {{{"STOCKID", Pen}, {"QUANTITY", 3}}, {{"STOCKID", Paper}, {"QUANTITY", 1}}};
    draft.links = {{.table = "DELIVERYTRANS",
                    .rows = {{{"RECEIPTID", 7}, {"ITEMNO", 2}, {"ROOTRECEIPTITEMNO", 2}, {"QUANTITY", 1}},
                             {{"RECEIPTID", 7}, {"ITEMNO", 1}, {"ROOTRECEIPTITEMNO", 1}, {"QUANTITY", 3}}}}};
    whenShown("TfrmFaturalar", [](Screen screen) {
        auto& invoice = screen.as<TfrmFISCLASS>();
        EXPECT_THAT(rowsOf(invoice.tmpDetail, "ITEMNO;STOCKID;QUANTITY"), ElementsAre("1|41|3", "2|43|1"));
        EXPECT_THAT(rowsOf(invoice.tmpDeliveryTrans, "RECEIPTID;ITEMNO;ROOT;ROOTID;ROOTRECEIPTITEMNO;QUANTITY"),
                    ElementsAre("7|2|101|0|2|1", "7|1|101|0|1|3"));
        invoice.TablesCancel();
        screen.close();
    });
    LooseDocument owner;
    EXPECT_EQ(startDocument(owner, request), 0) << "nothing was saved";

    // A line that the screen refuses is left out with its links, and the links of the later ones follow their lines.
    request.leavesOutRefusedLines = true;
    draft.lines.insert(draft.lines.begin() + 1, {{"STOCKID", Pen}, {"QUANTITY", "beş"}});
    draft.links.front().rows = {{{"RECEIPTID", 7}, {"ITEMNO", 1}, {"ROOTRECEIPTITEMNO", 3}, {"QUANTITY", 1}},
                                {{"RECEIPTID", 7}, {"ITEMNO", 2}, {"ROOTRECEIPTITEMNO", 2}, {"QUANTITY", 5}}};
    whenShown("TfrmFaturalar", [](Screen screen) {
        auto& invoice = screen.as<TfrmFISCLASS>();
        EXPECT_THAT(rowsOf(invoice.tmpDetail, "ITEMNO;STOCKID;QUANTITY"), ElementsAre("1|41|3", "2|43|1"));
        EXPECT_THAT(rowsOf(invoice.tmpDeliveryTrans, "ITEMNO;ROOTRECEIPTITEMNO"), ElementsAre("1|2"));
        invoice.TablesCancel();
        screen.close();
    });
    startDocument(owner, request);

    // Links that the screen cannot keep are not dropped unseen.
    draft.links.front().table = "CRATETRANS";
    EXPECT_THROW(startDocument(owner, request), Error);
}

} // namespace
} // namespace kavrel
