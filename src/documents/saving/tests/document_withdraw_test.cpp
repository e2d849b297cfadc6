#include "core/data/transactions.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/saving/document_save.h"
#include "documents/saving/document_withdraw.h"
#include "documents/saving/tests/draft_fixture.h"
#include "platform/data/database.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/trading/trading_test.h"

namespace kavrel {
namespace {

using drafts::draftOf;

class DocumentWithdraw : public TradingTest {
protected:
    /// An order of five pens, and a dispatch of three of them taken from it.
    void orderAndDispatch() {
        DocumentDraft order = draftOf(103, firm::Customer, {{firm::Pen, 5, 10}});
        ordered = saveDocument(order).id;
        DocumentDraft dispatch = draftOf(102, firm::Customer, {{firm::Pen, 3, 10}});
        dispatch.links.push_back(
            {"ORDERSTRANS", {{{"RECEIPTID", ordered}, {"ITEMNO", 1}, {"ROOTRECEIPTITEMNO", 1}, {"QUANTITY", 3}}}});
        dispatched = saveDocument(dispatch).id;
    }

    QStringList orderLine() const {
        return rows("SELECT DQUANTITY, STATUS FROM ORDERSITEM WHERE RECEIPTID = :ID", {ordered});
    }

    /// What the dispatch and its invoice hold and moved, to see a refusal leave it as it was.
    QStringList stored() const {
        return rows("SELECT RECEIPTID, STATUS, DESCRIPTION2, TOTAL FROM DELIVERY ORDER BY 1") +
               rows("SELECT RECEIPTID, ITEMNO, QUANTITY FROM DELIVERYITEM ORDER BY 1, 2") +
               rows("SELECT ROOT, ROOTID, QEXIT FROM STOCKTRANS ORDER BY 1, 2") +
               rows("SELECT ROOT, ROOTID, RECEIPTID FROM DELIVERYTRANS") +
               rows("SELECT ROOT, ROOTID FROM ORDERSTRANS") + orderLine();
    }

    /// An invoice that takes the dispatch's three pens.
    int invoiceTheDispatch() {
        DocumentDraft invoice = draftOf(101, firm::Customer, {{firm::Pen, 3, 10}});
        invoice.links.push_back(
            {"DELIVERYTRANS", {{{"RECEIPTID", dispatched}, {"ITEMNO", 1}, {"ROOTRECEIPTITEMNO", 1}, {"QUANTITY", 3}}}});
        return saveDocument(invoice).id;
    }

    int ordered = 0, dispatched = 0;
};

TEST_F(DocumentWithdraw, ADeletedDocumentTakesBackWhatItMovedAndGaveItsSourcesAndGoesWithItsLines) {
    orderAndDispatch();
    ASSERT_EQ(orderLine(), QStringList{"3|2"});
    ASSERT_DOUBLE_EQ(onHand("KALEM"), 97);

    withdrawDocument({.kind = 102, .id = dispatched, .formCode = 102});
    EXPECT_EQ(count("DELIVERY") + count("DELIVERYITEM"), 0);
    EXPECT_EQ(count("STOCKTRANS", QString("ROOT = 102 AND ROOTID = %1").arg(dispatched)), 0);
    EXPECT_DOUBLE_EQ(onHand("KALEM"), 100);
    EXPECT_EQ(count("ORDERSTRANS"), 0);
    EXPECT_EQ(orderLine(), QStringList{"0|2"}) << "the order line is open again";
    EXPECT_EQ(count("LOGS", "TABLENAME = 'DELIVERY'"), 1) << "the screen's document is noted as deleted";

    EXPECT_THROW(withdrawDocument({.kind = 102, .id = dispatched}), SaveRefused) << "nothing is stored of it";
}

/// An order that a dispatch took lines of stays, whoever deletes it; once it is free it is cancelled or deleted, and
/// what it reserved goes with it.
TEST_F(DocumentWithdraw, AnOrderGoesOnlyOnceNothingDeliveredItAndTakesItsReservationsWithIt) {
    const auto reserved = [] { return db().scalar("SELECT QRESERVE FROM STOCK WHERE STOCKNO = 'KALEM'").toDouble(); };
    DocumentDraft order = draftOf(103, firm::Customer, {{firm::Pen, 5, 10}});
    order.rows.push_back({.table = "STOCKRESERVE",
                          .rows = {{{"STOCKID", firm::Pen},
                                    {"DEPOTID", firm::MainDepot},
                                    {"QENTRY", 5},
                                    {"STATUS", 2},
                                    {"ROOTRECEIPTITEMNO", 1}}},
                          .byColumn = "ROOTID",
                          .ownKey = "STOCKRESERVEID"});
    ordered = saveDocument(order).id;
    ASSERT_EQ(reserved(), 5);
    DocumentDraft dispatch = draftOf(102, firm::Customer, {{firm::Pen, 3, 10}});
    dispatch.links.push_back(
        {"ORDERSTRANS", {{{"RECEIPTID", ordered}, {"ITEMNO", 1}, {"ROOTRECEIPTITEMNO", 1}, {"QUANTITY", 3}}}});
    dispatched = saveDocument(dispatch).id;
    const QStringList before = stored();

    try {
        withdrawDocument({.kind = 103, .id = ordered});
        ADD_FAILURE() << "the delivered order was deleted";
    } catch (const SaveRefused& refused) {
        EXPECT_EQ(refused.message(), "Sipariş İrsaliyeleşmiş veya Faturalaşmış.Silemezsiniz");
    }
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(count("STOCKRESERVE"), 1);

    withdrawDocument({.kind = 102, .id = dispatched});
    withdrawDocument({.kind = 103, .id = ordered, .cancels = true, .reason = "Vazgeçildi"});
    EXPECT_EQ(rows("SELECT STATUS FROM ORDERS"), QStringList{"4"});
    EXPECT_EQ(count("STOCKRESERVE"), 0);
    EXPECT_EQ(reserved(), 0) << "the stock holds nothing back for a cancelled order";
    withdrawDocument({.kind = 103, .id = ordered});
    EXPECT_EQ(count("ORDERS") + count("ORDERSITEM"), 0);
}

TEST_F(DocumentWithdraw, ACancelledDocumentKeepsItsLinesWithTheReasonAndMovesNothing) {
    orderAndDispatch();
    withdrawDocument({.kind = 102, .id = dispatched, .cancels = true, .reason = "Müşteri vazgeçti"});
    EXPECT_EQ(rows("SELECT STATUS, DESCRIPTION2 FROM DELIVERY WHERE RECEIPTID = :ID", {dispatched}),
              QStringList{"4|Müşteri vazgeçti"});
    EXPECT_EQ(count("DELIVERYITEM"), 1);
    EXPECT_DOUBLE_EQ(onHand("KALEM"), 100);
    EXPECT_EQ(orderLine(), QStringList{"0|2"});
    EXPECT_THROW(withdrawDocument({.kind = 102, .id = dispatched, .cancels = true}), SaveRefused)
        << "a cancelled document is cancelled once";
}

/// A dispatch that an invoice took over stays as the invoice took it, whoever tries to change, delete or cancel it.
TEST_F(DocumentWithdraw, AnInvoicedDispatchCanNeitherChangeNorGoAndNothingOfItChanges) {
    orderAndDispatch();
    const int invoice = invoiceTheDispatch();
    const QStringList before = stored();

    DocumentDraft change = loadDraft(102, dispatched);
    change.lines.push_back(drafts::lineOf(firm::Notebook, 1, 25));
    try {
        saveDocument(change);
        ADD_FAILURE() << "the change was saved";
    } catch (const SaveRefused& refused) {
        EXPECT_EQ(refused.message(), "İrsaliye Faturalaşmış.");
    }
    const struct {
        const char* name;
        bool cancels;
        QString refusal;
    } withdrawals[] = {{"delete", false, "İrsaliye Faturalaşmış. Silemezsiniz"},
                       {"cancel", true, "İrsaliye Faturalaşmış."}};
    for (const auto& withdrawal : withdrawals) {
        SCOPED_TRACE(withdrawal.name);
        try {
            withdrawDocument({.kind = 102, .id = dispatched, .cancels = withdrawal.cancels});
            ADD_FAILURE() << "the dispatch was withdrawn";
        } catch (const SaveRefused& refused) {
            EXPECT_EQ(refused.message(), withdrawal.refusal);
        }
    }
    EXPECT_EQ(stored(), before);

    // Once its invoice has gone, the dispatch is free again.
    withdrawDocument({.kind = 101, .id = invoice});
    EXPECT_EQ(count("DELIVERYTRANS"), 0);
    withdrawDocument({.kind = 102, .id = dispatched});
    EXPECT_EQ(count("DELIVERY"), 0);
}

/// Of a document whose header has gone, as a weighbridge ticket's dispatch whose goods turned round, what it left
/// behind goes when the caller says that the header may have gone; else it is not found.
TEST_F(DocumentWithdraw, WhatADocumentWithoutItsHeaderLeftBehindGoesWhenTheCallerAsks) {
    orderAndDispatch();
    {
        const DocumentSeeding seeding;
        db().execute("DELETE FROM DELIVERY WHERE RECEIPTID = :ID", dispatched);
    }
    EXPECT_THROW(withdrawDocument({.kind = 102, .id = dispatched}), SaveRefused);
    EXPECT_EQ(count("DELIVERYITEM"), 1);

    withdrawDocument({.kind = 102, .id = dispatched, .leftoversOfGoneHeader = true});
    EXPECT_EQ(count("DELIVERYITEM") + count("ORDERSTRANS"), 0);
    EXPECT_EQ(count("STOCKTRANS", QString("ROOT = 102 AND ROOTID = %1").arg(dispatched)), 0);
    EXPECT_DOUBLE_EQ(onHand("KALEM"), 100);
    EXPECT_EQ(orderLine(), QStringList{"0|2"}) << "the order line is open again";
}

TEST_F(DocumentWithdraw, AnInvoiceThatAReturnTookLinesOfOrThatHasAVoucherStays) {
    DocumentDraft sale = draftOf(101, firm::Customer, {{firm::Pen, 3, 10}});
    const int sold = saveDocument(sale).id;
    DocumentDraft giveBack = draftOf(104, firm::Customer, {{firm::Pen, 1, 10}});
    giveBack.links.push_back(
        {"INVOICETRANS", {{{"RECEIPTID", sold}, {"ITEMNO", 1}, {"ROOTRECEIPTITEMNO", 1}, {"QUANTITY", 1}}}});
    const int returned = saveDocument(giveBack).id;
    EXPECT_THROW(withdrawDocument({.kind = 101, .id = sold}), SaveRefused);
    withdrawDocument({.kind = 104, .id = returned});

    {
        const DocumentSeeding seeding;
        db().execute("UPDATE INVOICE SET ACCCHECK = 1 WHERE RECEIPTID = :ID", sold);
    }
    try {
        withdrawDocument({.kind = 101, .id = sold});
        ADD_FAILURE() << "the invoice went without its voucher";
    } catch (const SaveRefused& refused) {
        EXPECT_EQ(refused.message(), "Bu evrak muhasebeleşmiş.\rÖnce muhasebe fişini siliniz.");
    }
    EXPECT_EQ(count("INVOICE", QString("RECEIPTID = %1").arg(sold)), 1);
    EXPECT_DOUBLE_EQ(onHand("KALEM"), 97);
}

TEST_F(DocumentWithdraw, AnInvoiceWhoseVoucherTheCallerLetsGoTakesItsRowsWithItWhereTheirDateAllows) {
    DocumentDraft sale = draftOf(101, firm::Customer, {{firm::Pen, 3, 10}});
    const int sold = saveDocument(sale).id;
    const QDateTime date = db().scalar("SELECT TRANSDATE FROM INVOICE WHERE RECEIPTID = :ID", sold).toDateTime();
    // Its voucher, and another voucher that holds rows of it beside rows of its own.
    insert("ACCRECEIPT", {{"RECEIPTID", 900}, {"STATUS", 2}, {"TRANSDATE", date}, {"DEBIT", 36}, {"CREDIT", 36}});
    insert("ACCRECEIPT", {{"RECEIPTID", 901}, {"STATUS", 2}, {"TRANSDATE", date}, {"DEBIT", 12}, {"CREDIT", 12}});
    const std::vector<std::tuple<int, int, int, double>> voucherRows{{900, 1, sold, 36}, {900, 2, sold, -36},
                                                                     {901, 1, sold, 5},  {901, 2, sold, -5},
                                                                     {901, 3, 0, 7},     {901, 4, 0, -7}};
    for (const auto& [voucher, item, of, amount] : voucherRows)
        insert("ACCRECEIPTITEM", {{"RECEIPTID", voucher},
                                  {"ITEMNO", item},
                                  {"ROOT", of ? 101 : 0},
                                  {"ROOTID", of},
                                  {"DEBIT", std::max(amount, 0.0)},
                                  {"CREDIT", std::max(-amount, 0.0)}});
    seedDocuments(
        [&] { db().execute("UPDATE INVOICE SET ACCCHECK = 1, ACCRECEIPTID = 900 WHERE RECEIPTID = :ID", sold); });

    db().execute("UPDATE COMPANY SET LASTAPPROVEACCDATE = :DAY WHERE COMPANYID = :ID", date, session().CPeriodId);
    try {
        withdrawDocument({.kind = 101, .id = sold, .deletesVoucher = true});
        ADD_FAILURE() << "a voucher of an approved day went";
    } catch (const SaveRefused& refused) {
        EXPECT_EQ(refused.message(), "Onaylı Yevmiye Tarihinden Önceki Fişlerde İşlem Yapamazsınız");
    }
    EXPECT_EQ(count("INVOICE") + count("ACCRECEIPTITEM"), 7);
    db().execute("UPDATE COMPANY SET LASTAPPROVEACCDATE = NULL WHERE COMPANYID = :ID", session().CPeriodId);

    EXPECT_THROW(withdrawDocument({.kind = 101, .id = sold, .cancels = true, .deletesVoucher = true}), SaveRefused)
        << "a cancelled document keeps its voucher's refusal";
    withdrawDocument({.kind = 101, .id = sold, .formCode = 101, .deletesVoucher = true});
    EXPECT_EQ(count("INVOICE") + count("INVOICEITEM"), 0);
    EXPECT_DOUBLE_EQ(onHand("KALEM"), 100);
    EXPECT_EQ(rows("SELECT RECEIPTID, ITEMNO, ROOTID FROM ACCRECEIPTITEM ORDER BY 2"),
              (QStringList{"901|3|0", "901|4|0"}));
    EXPECT_EQ(rows("SELECT RECEIPTID, DEBIT FROM ACCRECEIPT"), QStringList{"901|7.00"})
        << "the voucher left empty goes";
}

TEST_F(DocumentWithdraw, InsideTheCallersTransactionAWithdrawGoesOrStaysWithIt) {
    orderAndDispatch();
    EXPECT_THROW(inTransaction([&] {
                     withdrawDocument({.kind = 102, .id = dispatched});
                     throw Abort();
                 }),
                 Abort);
    EXPECT_EQ(count("DELIVERY"), 1);
    EXPECT_EQ(orderLine(), QStringList{"3|2"});

    const Override closed(session().glbLastProcessDate, ServerDate().startOfDay());
    EXPECT_THROW(withdrawDocument({.kind = 102, .id = dispatched}), SaveRefused) << "a day already closed";
    EXPECT_EQ(count("DELIVERY"), 1);
}

} // namespace
} // namespace kavrel
