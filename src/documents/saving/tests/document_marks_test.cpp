#include "documents/saving/document_marks.h"
#include "documents/saving/document_save.h"
#include "documents/saving/document_withdraw.h"
#include "documents/saving/tests/draft_fixture.h"
#include "platform/data/database.h"
#include "platform/data/document_writes.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/trading/trading_test.h"

namespace kavrel {
namespace {

using drafts::draftOf;

// The guard is on in every test: the save, the withdraw and a mark write a document's tables, and nothing else does.
class DocumentMarks : public TradingTest {};

TEST_F(DocumentMarks, OnlyTheSaveTheWithdrawAndAMarkWriteADocument) {
    DocumentDraft order = draftOf(103, firm::Customer, {{firm::Pen, 5, 10}});
    const int id = saveDocument(order).id;
    EXPECT_THROW(db().execute("UPDATE ORDERS SET STATUS = 3 WHERE RECEIPTID = :ID", id), WriteOutsideDocumentSave);

    // A mark changes its columns where its condition holds.
    const QString status = rows("SELECT STATUS FROM ORDERS WHERE RECEIPTID = :ID", {id}).value(0);
    EXPECT_EQ(markDocument("ORDERS", id, {{"DESCRIPTION", "Paket"}}, {{"STATUS", status.toInt() + 1}}), 0);
    EXPECT_EQ(markDocument("ORDERS", id, {{"DESCRIPTION", "Paket"}, {"DELIVERYDATE", Value()}}), 1);
    EXPECT_EQ(markDocument("ORDERSITEM", id, {{"STATUS", 2}}), 1);
    // A null of the condition asks for a column that holds none.
    EXPECT_EQ(markDocument("ORDERS", id, {{"DESCRIPTION", "Paket"}}, {{"DELIVERYDATE", QDate(2026, 1, 1)}}), 0);
    EXPECT_EQ(markDocument("ORDERS", id, {{"DESCRIPTION", "Paket"}}, {{"DELIVERYDATE", Value()}}), 1);
    EXPECT_EQ(rows("SELECT DESCRIPTION, STATUS FROM ORDERS WHERE RECEIPTID = :ID", {id}),
              QStringList{"Paket|" + status});
    EXPECT_EQ(rows("SELECT STATUS FROM ORDERSITEM WHERE RECEIPTID = :ID", {id}), QStringList{"2"});
    EXPECT_THROW(markDocument("ORDERS", id, {{"STATUS = 3 --", 1}}), Error);

    withdrawDocument({.kind = 103, .id = id});
    EXPECT_EQ(count("ORDERS") + count("ORDERSITEM"), 0);
}

// A mark by a selection gives each document its own values; one of the company's reaches the documents of every
// period, where the others keep to the period worked in.
TEST_F(DocumentMarks, EachDocumentTakesItsOwnValuesAndTheCompanysReachEveryPeriod) {
    std::vector<int> ids;
    for (int made = 0; made < 3; ++made) {
        DocumentDraft order = draftOf(103, firm::Customer, {{firm::Pen, 1, 10}});
        ids.push_back(saveDocument(order).id);
    }
    seedDocuments([&] { db().execute("UPDATE ORDERS SET CPERIODID = CPERIODID + 1 WHERE RECEIPTID = :ID", ids[2]); });
    const auto descriptions = [] { return rows("SELECT DESCRIPTION FROM ORDERS ORDER BY RECEIPTID"); };

    EXPECT_EQ(
        markDocumentsFrom("ORDERS",
                          "SELECT RECEIPTID, 'N' + CAST(ROW_NUMBER() OVER (ORDER BY RECEIPTID DESC) AS VARCHAR(9))"
                          " AS DESCRIPTION FROM ORDERS WHERE RECEIPTID <> :SKIP",
                          {ids[1]}, {"DESCRIPTION"}),
        1);
    EXPECT_EQ(descriptions(), (QStringList{"N2", "", ""})) << "another period's document keeps its own";
    EXPECT_EQ(markDocuments("ORDERS", "RECEIPTID >= :ID", {ids[1]}, {{"DESCRIPTION", "D"}}), 1);
    EXPECT_EQ(markCompanyDocuments("ORDERS", "RECEIPTID >= :ID", {ids[1]}, {{"STATUS", 3}}), 2);
    EXPECT_EQ(descriptions(), (QStringList{"N2", "D", ""}));
    EXPECT_EQ(rows("SELECT STATUS FROM ORDERS ORDER BY RECEIPTID").mid(1), (QStringList{"3", "3"}));
    EXPECT_THROW(markDocumentsFrom("ORDERS", "SELECT RECEIPTID, 1 AS STATUS FROM ORDERS", {}, {"STATUS = 0 --"}),
                 Error);
}

} // namespace
} // namespace kavrel
