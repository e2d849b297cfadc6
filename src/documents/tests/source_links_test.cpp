#include "documents/links/source_links.h"

#include "documents/tests/support/loose_document.h"
#include "platform/data/document_writes.h"
#include "platform/data/query.h"
#include "tests/support/database/document_seeding.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;

constexpr int Source = 30;

class SourceLinks : public CompanyTest {
protected:
    /// The routines are steps of the save and the withdraw of the documents that take the lines, which write their
    /// sources' quantities and states inside their writing: the tests work them as those do.
    const DocumentWriting inTheSave;

    static void source(const QString& table, std::initializer_list<double> quantities) {
        insert(table, {{"RECEIPTID", Source}, {"STATUS", 2}});
        int itemNo = 0;
        for (const double quantity : quantities)
            insert(table + "ITEM",
                   {{"RECEIPTID", Source}, {"ITEMNO", ++itemNo}, {"QUANTITY", quantity}, {"STATUS", 2}});
    }

    /// Writes a link row as a save does.
    static void link(const QString& table, int root, int rootId, int itemNo, double quantity, const Row& more = {}) {
        LooseDocument taker({{"RECEIPTID", rootId}, {"RECEIPTNO", "F1"}});
        TupQuery row("SELECT * FROM " + table + " WHERE 1 = 0");
        row.BeforePost += [&] { FillLinkRowBeforePost(taker.header, row, table, root); };
        row.Append();
        LooseDocument::set(row, {{"RECEIPTID", Source}, {"ITEMNO", itemNo}, {"QUANTITY", quantity}});
        LooseDocument::set(row, more);
        row.Post();
    }

    static void withLinks(void (*routine)(TupQuery&, const QString&), const QString& table, int rootId) {
        TupQuery links("SELECT * FROM " + table + " WHERE ROOTID = :ID", rootId);
        routine(links, table);
    }

    /// The header's status, then delivered quantity and status of each line.
    static QString stateOf(const QString& table) {
        const QString ofSource = QString(" WHERE COMPANYID = %1 AND RECEIPTID = %2").arg(CompanyId).arg(Source);
        return (rows("SELECT STATUS FROM " + table + ofSource) +
                rows("SELECT ROUND(ISNULL(DQUANTITY, 0), 5), STATUS FROM " + table + "ITEM" + ofSource +
                     " ORDER BY ITEMNO"))
            .join(' ');
    }
};

TEST_F(SourceLinks, AnOrderClosesWithItsLastDeliveryAndOpensWhenThatGoes) {
    source("ORDERS", {0.8, 5});
    insert("ORDERS", {{"COMPANYID", 99}, {"RECEIPTID", Source}, {"STATUS", 4}});
    link("ORDERSTRANS", 102, 1, 1, 0.1);
    link("ORDERSTRANS", 102, 1, 2, 3, {{"MANUELCLOSE", true}});
    withLinks(SetTransTableKeys, "ORDERSTRANS", 1);
    EXPECT_EQ(stateOf("ORDERS"), "2 0.1|2 3|3");

    link("ORDERSTRANS", 101, 2, 1, 0.7); // the sum is stored as 0.8, without the noise of 0.1 + 0.7 in binary
    withLinks(SetTransTableKeys, "ORDERSTRANS", 2);
    EXPECT_EQ(stateOf("ORDERS"), "3 0.8|3 3|3");
    link("ORDERSTRANS", 101, 3, 1, 0.00001);
    withLinks(SetTransTableKeys, "ORDERSTRANS", 3);
    EXPECT_EQ(stateOf("ORDERS"), "3 0.80001|3 3|3");
    EXPECT_EQ(count("ORDERS", "COMPANYID = 99 AND STATUS = 4"), 1);

    withLinks(DeleteTransLinks, "ORDERSTRANS", 1);
    EXPECT_EQ(stateOf("ORDERS"), "2 0.70001|2 0|2");
    EXPECT_EQ(count("ORDERSITEM", "ITEMNO = 2 AND DQUANTITY IS NULL"), 1) << "a line that no link took has none";
    EXPECT_EQ(count("ORDERSTRANS"), 2);
}

TEST_F(SourceLinks, AMaterialRequestLineClosesWithTheNoiseOfItsSum) {
    source("STOCKREQ", {0.8});
    link("STOCKREQTRANS", 303, 1, 1, 0.1);
    link("STOCKREQTRANS", 303, 1, 1, 0.7);
    KaynakSatirGuncelle("STOCKREQTRANS", 303, 1, nullptr, "+");
    EXPECT_EQ(stateOf("STOCKREQ"), "3 0.8|3");
}

/// Only the binary noise of a sum counts as delivered: a quantity short in any decimal keeps its line open, whether the
/// line is recomputed from all its links or from those of the document that was saved.
TEST_F(SourceLinks, ALineShortInItsLastDecimalStaysOpen) {
    struct Case {
        double ordered;
        std::vector<double> taken;
        int status;
    };
    const Case cases[] = {
        {10, {9.999996}, 2},
        {10, {9.99999}, 2},
        {100000, {99999.99999}, 2},
        {0.8, {0.1, 0.7}, 3},
        {1, std::vector<double>(10, 0.1), 3},
        {10, {10}, 3},
        {10, {10.000001}, 3},
        {0.000001, {0}, 2},
    };
    for (const auto& [ordered, taken, status] : cases) {
        for (const bool everyLink : {true, false}) {
            SCOPED_TRACE(
                QString("%1 of %2, %3").arg(taken.front(), 0, 'g', 12).arg(ordered).arg(everyLink).toStdString());
            {
                const DocumentSeeding seeding;
                db().execute("DELETE FROM ORDERS; DELETE FROM ORDERSITEM; DELETE FROM ORDERSTRANS");
            }
            source("ORDERS", {ordered});
            for (const double quantity : taken)
                link("ORDERSTRANS", 102, 1, 1, quantity);
            if (everyLink)
                withLinks(SetTransTableKeys, "ORDERSTRANS", 1);
            else
                KaynakSatirGuncelle("ORDERSTRANS", 102, 1, nullptr, "+");
            EXPECT_EQ(count("ORDERSITEM", QString("STATUS = %1").arg(status)), 1);
            EXPECT_EQ(count("ORDERS", QString("STATUS = %1").arg(status)), 1);
        }
    }
}

TEST_F(SourceLinks, AFailedUpdateRaisesAndKeepsTheLinks) {
    source("ORDERS", {1});
    link("ORDERSTRANS", 102, 1, 1, 1);
    db().execute("CREATE TRIGGER REFUSE ON ORDERSITEM AFTER UPDATE AS RAISERROR('kilitli', 16, 1)");
    EXPECT_THROW(withLinks(DeleteTransLinks, "ORDERSTRANS", 1), Error);
    EXPECT_EQ(count("ORDERSTRANS"), 1);
}

TEST_F(SourceLinks, DispatchesAndTransfersCloseAsAWhole) {
    for (const QString table : {"DELIVERY", "STOCKTRANSREC"}) {
        source(table, {});
        link(table + "TRANS", 101, 1, 1, 2);
        KaynakSatirGuncelle(table + "TRANS", 101, 1, nullptr, "+");
        EXPECT_EQ(count(table, "STATUS = 3"), 1);
        DeleteDocLinkRows(table + "TRANS", 101, 1);
        EXPECT_EQ(count(table, "STATUS = 2"), 1);
    }
    link("DELIVERYTRANS", 101, 1, 1, 2);
    withLinks(SetTransTableKeys, "DELIVERYTRANS", 1);
    EXPECT_EQ(count("DELIVERY", "STATUS = 3"), 1);
    withLinks(DeleteTransLinks, "DELIVERYTRANS", 1);
    EXPECT_EQ(count("DELIVERY", "STATUS = 2"), 1);
}

TEST_F(SourceLinks, DeletingADocumentTakesBackAllItsLinksToALine) {
    source("STOCKREQ", {10});
    link("STOCKREQTRANS", 303, 1, 1, 3);
    link("STOCKREQTRANS", 303, 2, 1, 5);
    link("STOCKREQTRANS", 303, 2, 1, 2);
    KaynakSatirGuncelle("STOCKREQTRANS", 303, 2, nullptr, "+");
    EXPECT_EQ(stateOf("STOCKREQ"), "3 10|3");
    DeleteDocLinkRows("STOCKREQTRANS", 303, 2);
    EXPECT_EQ(stateOf("STOCKREQ"), "2 3|2");
}

TEST_F(SourceLinks, ARequestFollowsTheOfferThatItWentInto) {
    source("REQUEST", {10});
    source("PURCHOFFER", {1, 10});
    LooseDocument offer;
    link("REQUESTTRANS", 213, Source, 1, 10, {{"ROOTRECEIPTITEMNO", 2}});
    KaynakSatirGuncelle("REQUESTTRANS", 213, Source, &offer.lines, "+");
    EXPECT_EQ(stateOf("REQUEST"), "2 0|2");

    link("PURCHTRANS", 203, 1, 2, 10);
    withLinks(SetTransTableKeys, "PURCHTRANS", 1);
    EXPECT_EQ(stateOf("REQUEST"), "3 10|3");
    withLinks(DeleteTransLinks, "PURCHTRANS", 1);
    EXPECT_EQ(stateOf("REQUEST"), "2 0|2");
}

TEST_F(SourceLinks, ASerialNumberReturnsToStockWithItsExit) {
    for (const int serial : {1, 2})
        insert("STOCKSERIES", {{"STOCKID", 1}, {"STOCKSERIESID", serial}, {"STATUS", 4 - serial}});
    for (const auto& [serial, root] : {std::pair{1, 201}, {1, 101}, {2, 101}})
        insert("STOCKSERIESTRANS", {{"STOCKSERIESID", serial}, {"ROOT", root}, {"ROOTID", 1}});
    DeleteDocLinkRows("STOCKSERIESTRANS", 101, 1);
    EXPECT_THAT(rows("SELECT STATUS FROM STOCKSERIES ORDER BY STOCKSERIESID"), ElementsAre("2", "3"));
    EXPECT_EQ(count("STOCKSERIESTRANS"), 1);
}

TEST_F(SourceLinks, ARootLinkStopsCountingBeforeItIsDeleted) {
    source("PARTYSALES", {4});
    insert("ROOTTRANS", {{"ROOT", 112},
                         {"ROOTID", Source},
                         {"ROOTITEMNO", 1},
                         {"TROOT", 101},
                         {"TROOTID", 70000},
                         {"TROOTITEMNO", 1},
                         {"QUANTITY", 4}});
    const TupQuery row("SELECT * FROM ROOTTRANS");
    UpdateRootItemStatus(row, false);
    EXPECT_EQ(stateOf("PARTYSALES"), "3 4|3");
    UpdateRootItemStatus(row, true);
    EXPECT_EQ(stateOf("PARTYSALES"), "2 0|2");
    UpdateRootStatus(row, false);
    EXPECT_EQ(stateOf("PARTYSALES"), "3 0|2");
}

TEST_F(SourceLinks, AMouldLineFollowsItsLinks) {
    source("PURCHOFFER", {1});
    insert("PMOULDSITEM", {{"PMOULDSID", 8}, {"ITEMNO", 3}});
    insert("PMOULDSTRANS",
           {{"PMOULDSID", 8}, {"ITEMNO", 3}, {"ROOT", 213}, {"TRANSITEMNO", 1}, {"MOULDPROCSTATUS", 15926}});
    link("PURCHTRANS", 203, 1, 1, 1, {{"TOPROOT", 8034}, {"TOPROOTID", 8}, {"TOPROOTITEMNO", 3}});
    EXPECT_EQ(count("PMOULDSITEM", "MOULDPROCSTATUS = 15927"), 1);
    withLinks(DeleteTransLinks, "PURCHTRANS", 1);
    EXPECT_EQ(count("PMOULDSITEM", "MOULDPROCSTATUS = 15926"), 1);
    EXPECT_EQ(count("PMOULDSTRANS"), 1);
}

/// An unsaved invoice: its first line has one link to a dispatch, its second has two.
class LinkedLines : public CompanyTest {
protected:
    LinkedLines() {
        TupQuery stored("SELECT * FROM DELIVERYTRANS");
        links.LoadFromDataSet(stored);
        for (const int itemNo : {1, 2, 2})
            links.append({{"RECEIPTID", Source}, {"ROOT", 101}, {"ROOTRECEIPTITEMNO", itemNo}, {"QUANTITY", 1}});
        invoice.addLine({{"QUANTITY", 1}, {"STATUS", 2}});
        invoice.addLine({{"QUANTITY", 2}, {"STATUS", 2}});
    }

    void changeQuantity(int row, const QString& source) {
        invoice.lines.moveTo(row);
        invoice.lines.Edit();
        invoice.lines["QUANTITY"] = 7;
        CheckSourceLinkedEdit(invoice.header, invoice.lines, links, 101, source);
    }

    void unlink(const QString& question) {
        DeleteSourceLinksOfLine(invoice.header, invoice.lines, links, 101, question);
    }

    LooseDocument invoice;
    TupMemoryData& links = invoice.add<TupMemoryData>("tmpDeliveryTrans");
};

TEST_F(LinkedLines, OnlyTheQuantityOfASingleLinkMayChange) {
    expectMessage("Bu satır İrsaliye'den geliyor.");
    EXPECT_THROW(changeQuantity(0, "İrsaliye"), Abort);
    expectMessage("Bu Satıra 1 den fazla İrsaliye bağlanmış Miktarı Değiştiremezsiniz.\rSatırı Silip İşlemleri Tekrar "
                  "Yapınız");
    EXPECT_THROW(changeQuantity(1, "-İrsaliye"), Abort);
    EXPECT_THAT(rowsOf(invoice.lines, "QUANTITY"), ElementsAre("1", "2"));

    changeQuantity(0, "-İrsaliye");
    EXPECT_THAT(rowsOf(links, "QUANTITY"), ElementsAre("7", "1", "1"));
}

TEST_F(LinkedLines, ADeletedLineLeavesTheOtherLinesOfItsDispatchLinked) {
    expectMessage("Bu kaydı silemezsiniz.");
    EXPECT_THROW(unlink("-İrsaliyeden"), Abort);
    answer(No).to("Eminmisiniz");
    EXPECT_THROW(unlink("İrsaliyeden"), Abort);
    EXPECT_EQ(links.RecordCount(), 3);

    answer(Yes).to("Eminmisiniz");
    unlink("İrsaliyeden");
    EXPECT_THAT(rowsOf(links, "ROOTRECEIPTITEMNO"), ElementsAre("1"));
}

TEST_F(LinkedLines, TheLinesFollowTheHeadersStatusWhenTheUserAgrees) {
    invoice.header.declare("REJECTREASON", ftWideString).DisplayLabel = "Red Nedeni";
    invoice.lines.declare("REFUSECAUSE", ftWideString);
    invoice.lines.BeforePost += [] { ADD_FAILURE() << "the lines are not checked again"; };
    invoice.header.Post();
    invoice.header.Edit();
    int previous = 2;
    const auto changeTo = [&](int status) {
        invoice.header["STATUS"] = status;
        ApplyStatusToLines(invoice.header, invoice.lines, previous, "Siparişler");
        return rowsOf(invoice.lines, "STATUS;REFUSECAUSE");
    };

    answer(No).to("Satırlardaki Siparişler Kapatılsın mı?");
    EXPECT_THAT(changeTo(3), ElementsAre("2|", "2|"));
    EXPECT_THAT(changeTo(3), ElementsAre("2|", "2|"));
    answerInput("Red Nedeni", "Pahalı");
    answer(Yes).to("Kapatılsın");
    EXPECT_THAT(changeTo(15111), ElementsAre("15111|Pahalı", "15111|Pahalı"));
    answer(Yes).to("Açılsın");
    EXPECT_THAT(changeTo(2), ElementsAre("2|", "2|"));
}

} // namespace
} // namespace kavrel
