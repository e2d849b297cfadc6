#include "core/documents/document_kinds.h"
#include "core/documents/record_status.h"
#include "core/session/clock.h"
#include "documents/pickers/source_documents.h"
#include "documents/saving/document_save.h"
#include "documents/saving/tests/draft_fixture.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

namespace kavrel {
namespace {

/// What open order lines have blocked is held against what a document takes from stock, whoever saves it: not against
/// what it takes over of those orders, what its dispatches moved already, or a document that is cancelled. The firm
/// has 100 pens.
class BlockedStock : public TradingTest {
protected:
    /// An open sales order of the pens, whose line blocks some of them. Its key.
    static int blockingOrder(double ordered, double blocked) {
        DocumentDraft order = drafts::draftOf(kind::SalesOrder, firm::Customer, {{firm::Pen, ordered, 10}});
        order.header["STATUS"] = 2;
        order.lines[0]["STATUS"] = 2;
        const int id = saveDocument(order).id;
        insert("STOCKBLOCKAGE", {{"RECEIPTID", id}, {"ITEMNO", 1}, {"STOCKID", firm::Pen}, {"QUANTITY", blocked}});
        return id;
    }

    static DocumentDraft ofPens(int kind, double pens, const QString& linkTable = {}, int source = 0) {
        DocumentDraft draft = drafts::draftOf(kind, firm::Customer, {{firm::Pen, pens, 10}});
        draft.origin = DraftOrigin::Import;
        if (source != 0)
            draft.links = {
                {linkTable, {{{"RECEIPTID", source}, {"ITEMNO", 1}, {"ROOTRECEIPTITEMNO", 1}, {"QUANTITY", pens}}}}};
        return draft;
    }

    /// Why the save refused the draft; empty where it stored it.
    static QString refusalOf(DocumentDraft draft) {
        try {
            saveDocument(draft);
        } catch (const SaveRefused& refused) {
            return refused.what();
        }
        return {};
    }
};

TEST_F(BlockedStock, ADispatchOfAnOrderUsesWhatTheOrderBlocked) {
    const int first = blockingOrder(60, 60);
    blockingOrder(30, 30);
    EXPECT_EQ(refusalOf(ofPens(kind::SalesDispatch, 20)),
              "'KALEM' Stoğun Bakiye Yetersiz. \nBakiye : 100,0\nBloklanan : 90,0\nÇıkılacak : 20,0\nFark : -10,0\n")
        << "the two orders' blockages count together";

    DocumentDraft whole = ofPens(kind::SalesDispatch, 60, "ORDERSTRANS", first);
    whole.lines.push_back(drafts::lineOf(firm::Pen, 10.001, 10));
    EXPECT_EQ(refusalOf(whole),
              "'KALEM' Stoğun Bakiye Yetersiz. \nBakiye : 100,0\nBloklanan : 30,0\nÇıkılacak : 70,001\nFark : -0,001\n")
        << "the first order's blockage is used whole; its last line takes a thousandth of the second's";

    DocumentDraft part = ofPens(kind::SalesDispatch, 20, "ORDERSTRANS", first);
    part.lines.push_back(drafts::lineOf(firm::Pen, 10, 10));
    EXPECT_EQ(refusalOf(part), "") << "what is left of the first order's, 40, and the second's 30 leave 30 exactly";
    EXPECT_EQ(onHand("KALEM"), 70);
}

/// Its dispatch, typed on the screen from the order or made by the bulk conversion.
TEST_F(BlockedStock, TheOrderThatBlockedTheStockIsDelivered) {
    blockingOrder(60, 60);
    CardDriver typed = draft(kind::SalesDispatch, "120.001", {});
    whenShown("TfrmOrderSelection", [](Screen picker) { picker.clickCell("dbgSecilen", 0, "SEC").click("BtnTamam"); });
    typed.chooseFromMenu("DBGDetail", "miSiparis");
    const int converted = blockingOrder(38, 38);
    typed.screenshot("dispatch_of_the_blocked_order");
    EXPECT_FALSE(typed.save().editing()) << "100 less the other order's 38 leave 62";
    EXPECT_EQ(onHand("KALEM"), 40);

    QList<int> taken;
    DocumentDraft conversion = draftFromSources(kind::SalesDispatch, {{"TRANSDATE", ServerDate()}}, kind::SalesOrder,
                                                {converted}, false, taken);
    conversion.origin = DraftOrigin::Conversion;
    EXPECT_EQ(refusalOf(conversion), "");
    EXPECT_EQ(onHand("KALEM"), 2);
}

TEST_F(BlockedStock, AnInvoiceOfADispatchTakesNothingAgain) {
    blockingOrder(90, 90);
    const int dispatched = saveDocument(ofPens(kind::SalesDispatch, 8)).id;
    EXPECT_EQ(refusalOf(ofPens(kind::SalesInvoice, 8, "DELIVERYTRANS", dispatched)), "");
    EXPECT_EQ(onHand("KALEM"), 92);
    EXPECT_EQ(refusalOf(ofPens(kind::SalesInvoice, 3)),
              "'KALEM' Stoğun Bakiye Yetersiz. \nBakiye : 92,0\nBloklanan : 90,0\nÇıkılacak : 3,0\nFark : -1,0\n");
}

TEST_F(BlockedStock, ACancelledSaleTakesNothing) {
    const int sold = saveDocument(ofPens(kind::SalesInvoice, 8)).id;
    saveDocument(ofPens(kind::SalesInvoice, 90));
    blockingOrder(5, 5);
    DocumentDraft cancelled = loadDraft(kind::SalesInvoice, sold);
    cancelled.header["STATUS"] = StatusCancelled;
    EXPECT_EQ(refusalOf(cancelled), "");
    EXPECT_EQ(onHand("KALEM"), 10);
}

} // namespace
} // namespace kavrel
