#include "core/session/clock.h"
#include "documents/offers/offer_withdraw.h"
#include "documents/requests/request_status.h"
#include "documents/saving/document_save.h"
#include "documents/saving/document_withdraw.h"
#include "documents/saving/tests/draft_fixture.h"
#include "platform/data/memory_data.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;

/// What an item document's save writes beside its tables for what its lines were taken from, whoever saves it.
class ItemSaveRules : public TradingTest {
protected:
    /// A document of 3 pens whose line was taken from the source that the link row names.
    static DocumentDraft takenFrom(int kind, int account, const QString& table, Record link) {
        DocumentDraft document = drafts::draftOf(kind, account, {{firm::Pen, 3, 10}});
        document.links.push_back({table, {link.set("ROOTRECEIPTITEMNO", 1).set("QUANTITY", 3)}});
        return document;
    }

    static DocumentDraft changed(const DocumentDraft& saved, bool keepsLinks) {
        DocumentDraft change = loadDraft(saved.kind, saved.id);
        if (!keepsLinks)
            change.links.clear();
        change.lines[0]["QUANTITY"] = 2;
        return change;
    }
};

TEST_F(ItemSaveRules, ADispatchShipsItsProductionDeliveryUntilAChangeDropsItsLine) {
    insert("PDELIVERY",
           {{"PDELIVERYID", 5}, {"PDELIVERYNO", "SV-1"}, {"ACTID", firm::Customer}, {"DELIVERYSTATUS", 15076}});
    const auto status = [] { return rows("SELECT DELIVERYSTATUS FROM PDELIVERY"); };
    DocumentDraft dispatch = takenFrom(102, firm::Customer, "PDELIVERYTRANS", {{"RECEIPTID", 5}, {"ITEMNO", 1}});
    saveDocument(dispatch);
    EXPECT_THAT(status(), ElementsAre("15075")) << "shipped";

    DocumentDraft kept = changed(dispatch, true);
    saveDocument(kept);
    EXPECT_THAT(status(), ElementsAre("15075")) << "a change read from the stored dispatch still ships it";
    EXPECT_THAT(rows("SELECT ROOTID, QUANTITY FROM PDELIVERYTRANS"), ElementsAre(QString("%1|3").arg(dispatch.id)));

    DocumentDraft dropped = changed(dispatch, false);
    saveDocument(dropped);
    EXPECT_THAT(status(), ElementsAre("15076")) << "ready again";
    EXPECT_EQ(count("PDELIVERYTRANS"), 0);
}

TEST_F(ItemSaveRules, APurchaseDispatchMovesTheRequestBehindItsLineOnAndAChangeThatDropsTheLinkMovesItBack) {
    insert(
        "REQUEST",
        {{"RECEIPTID", 9}, {"RECEIPTNO", "322-00001"}, {"TRANSDATE", ServerDate()}, {"STATUS", 2}, {"APPROVE", true}});
    insert("REQUESTITEM", {{"RECEIPTID", 9}, {"ITEMNO", 1}, {"STOCKID", firm::Pen}, {"QUANTITY", 10}, {"STATUS", 2}});
    TupMemoryData noted({{"RECEIPTID", ftInteger}, {"ITEMNO", ftInteger}});
    noted.append({{"RECEIPTID", 9}, {"ITEMNO", 1}});
    seedDocuments([&] { dnSetTalepReqStatus(noted); });
    const auto states = [] {
        return rows("SELECT H.REQSTATUS, I.REQSTATUS, I.DQUANTITY FROM REQUEST H JOIN REQUESTITEM I ON "
                    "I.RECEIPTID = H.RECEIPTID");
    };
    ASSERT_THAT(states(), ElementsAre("9615|9615|")) << "in the pool";

    DocumentDraft dispatch = takenFrom(202, firm::Supplier, "REQUESTTRANS", {{"RECEIPTID", 9}, {"ITEMNO", 1}});
    saveDocument(dispatch);
    EXPECT_THAT(states(), ElementsAre("9630|9630|3")) << "dispatched";
    DocumentDraft another = takenFrom(202, firm::Supplier, "REQUESTTRANS", {{"RECEIPTID", 9}, {"ITEMNO", 1}});
    saveDocument(another);
    EXPECT_THAT(states(), ElementsAre("9630|9630|6")) << "what the first took counts once";
    withdrawDocument({.kind = 202, .id = another.id, .formCode = 202});

    DocumentDraft dropped = changed(dispatch, false);
    saveDocument(dropped);
    EXPECT_THAT(states(), ElementsAre("9615|9615|0")) << "back in the pool";
}

/// Where shortages block, a purchase whose goods have been sold is not deleted, by whoever deletes it: the balance is
/// read with the books held, so that no sale on another workstation slips in between.
TEST_F(ItemSaveRules, APurchaseWhoseGoodsAreSoldIsNotDeletedWhereShortagesBlock) {
    setParameter("STOKMIKTARKONTROL_SMK", "921");
    const auto onHand = [] {
        return db()
            .scalar("SELECT SUM(ISNULL(QENTRY, 0) - ISNULL(QEXIT, 0)) FROM STOCKTRANS WHERE STOCKID = :PEN", firm::Pen)
            .toDouble();
    };
    const double before = onHand();
    DocumentDraft purchase = drafts::draftOf(201, firm::Supplier, {{firm::Pen, 5, 10}});
    saveDocument(purchase);
    DocumentDraft sale = drafts::draftOf(101, firm::Customer, {{firm::Pen, before + 5, 12}});
    saveDocument(sale);
    ASSERT_EQ(onHand(), 0) << "a sale of the whole balance goes";

    EXPECT_THROW(withdrawDocument({.kind = 201, .id = purchase.id, .formCode = 201}), StockShortagesRefused);
    EXPECT_EQ(count("INVOICE"), 2);
    EXPECT_EQ(onHand(), 0) << "nothing taken back";

    setParameter("STOKMIKTARKONTROL_SMK", "920"); // the delete asks nothing: its screen has asked
    withdrawDocument({.kind = 201, .id = purchase.id, .formCode = 201});
    EXPECT_EQ(onHand(), -5);
}

/// An invoice that code saves as its screen would is refused where the account's credit limit refuses, as on the
/// screen: reaching the limit goes, a kuruş over it does not, and a change adds only what it adds.
TEST_F(ItemSaveRules, AnImportedSaleIsRefusedOverTheAccountsCreditLimit) {
    setParameter("STOKMIKTARKONTROL_RISKKONTROL", "921");
    const TupQuery card("SELECT REMTOTAL, REMTYPE FROM VE_ACT WHERE ACTID = :ID", firm::Customer);
    const double owed = card["REMTYPE"].AsInteger() == 551 ? -card["REMTOTAL"].AsFloat() : card["REMTOTAL"].AsFloat();
    db().execute("UPDATE ACT SET CREDITLIMIT = :LIMIT WHERE ACTID = :ID", owed + 36, firm::Customer);
    const auto imported = [](double quantity, double price) {
        DocumentDraft sale = drafts::draftOf(101, firm::Customer, {{firm::Pen, quantity, price}});
        sale.origin = DraftOrigin::Import;
        return sale;
    };
    DocumentDraft sale = imported(3, 10); // 36 with its VAT
    saveDocument(sale);
    DocumentDraft again = loadDraft(101, sale.id);
    again.origin = DraftOrigin::Import;
    saveDocument(again);

    DocumentDraft over = imported(1, 0.01);
    try {
        saveDocument(over);
        ADD_FAILURE() << "saved over the limit";
    } catch (const SaveRefused& refused) {
        EXPECT_THAT(refused.what(), testing::HasSubstr("Kredi Limiti aşıldı."));
    }
    EXPECT_EQ(count("INVOICE"), 1);
}

TEST_F(ItemSaveRules, ARequestLineShowsWhatWasDeliveredOfTheOffersThatItWentInto) {
    // Ten pens asked for, four offered by one supplier and six by another. The request of the same key in the next
    // period is another one.
    const int nextPeriod = session().CPeriodId + 1;
    for (const int period : {session().CPeriodId, nextPeriod}) {
        insert("REQUEST", {{"CPERIODID", period},
                           {"RECEIPTID", 9},
                           {"RECEIPTNO", QString("322-%1").arg(period)},
                           {"TRANSDATE", ServerDate()},
                           {"STATUS", 2},
                           {"APPROVE", true}});
        insert("REQUESTITEM", {{"CPERIODID", period},
                               {"RECEIPTID", 9},
                               {"ITEMNO", 1},
                               {"STOCKID", firm::Pen},
                               {"QUANTITY", 10},
                               {"STATUS", 2}});
    }
    for (const auto& [offer, quantity] : {std::pair{21, 4}, {22, 6}}) {
        insert("PURCHOFFER", {{"RECEIPTID", offer},
                              {"TRANSTYPE", 213},
                              {"RECEIPTNO", QString("213-%1").arg(offer)},
                              {"ACTID", firm::Supplier},
                              {"TRANSDATE", ServerDate()},
                              {"STATUS", 2}});
        insert("PURCHOFFERITEM",
               {{"RECEIPTID", offer}, {"ITEMNO", 1}, {"STOCKID", firm::Pen}, {"QUANTITY", quantity}, {"STATUS", 2}});
        insert("REQUESTTRANS", {{"RECEIPTID", 9},
                                {"ITEMNO", 1},
                                {"TRANSITEMNO", offer},
                                {"ROOT", 213},
                                {"ROOTID", offer},
                                {"ROOTRECEIPTITEMNO", 1},
                                {"QUANTITY", quantity}});
    }
    // The request's status, and its line's delivered quantity and status, in this period and the next.
    const auto request = [] {
        return rows("SELECT H.STATUS, I.DQUANTITY, I.STATUS FROM REQUEST H JOIN REQUESTITEM I ON I.COMPANYID = "
                    "H.COMPANYID AND I.CPERIODID = H.CPERIODID AND I.RECEIPTID = H.RECEIPTID ORDER BY H.CPERIODID");
    };
    const auto orderOf = [](int offer, double quantity) {
        DocumentDraft order = drafts::draftOf(203, firm::Supplier, {{firm::Pen, quantity, 10}});
        order.links.push_back(
            {"PURCHTRANS", {{{"RECEIPTID", offer}, {"ITEMNO", 1}, {"ROOTRECEIPTITEMNO", 1}, {"QUANTITY", quantity}}}});
        saveDocument(order);
        return order;
    };

    const DocumentDraft first = orderOf(21, 4);
    EXPECT_THAT(request(), ElementsAre("2|4|2", "2||2"));
    const DocumentDraft second = orderOf(22, 6);
    EXPECT_THAT(request(), ElementsAre("3|10|3", "2||2")) << "both offers are ordered whole";

    DocumentDraft smaller = loadDraft(203, second.id);
    smaller.lines[0]["QUANTITY"] = 5;
    smaller.links[0].rows[0]["QUANTITY"] = 5;
    saveDocument(smaller);
    EXPECT_THAT(request(), ElementsAre("2|9|2", "2||2"));

    withdrawDocument({.kind = 203, .id = second.id, .formCode = 203});
    EXPECT_THAT(request(), ElementsAre("2|4|2", "2||2"));
    withdrawDocument({.kind = 203, .id = first.id, .formCode = 203});
    EXPECT_THAT(request(), ElementsAre("2|0|2", "2||2"));

    // A change of the offer that an order took leaves the request with what was delivered of it; and the offer
    // cannot go while the order holds it, however it is deleted.
    orderOf(21, 4);
    DocumentDraft offer = loadDraft(213, 21);
    offer.header["DESCRIPTION"] = "Haziran fiyatı";
    saveDocument(offer);
    EXPECT_THAT(request(), ElementsAre("2|4|2", "2||2"));
    try {
        withdrawDocument({.kind = 213, .id = 21});
        ADD_FAILURE() << "the offer went";
    } catch (const SaveRefused& refused) {
        EXPECT_EQ(refused.message(), OrderedOfferStays);
    }
    EXPECT_EQ(count("PURCHOFFER"), 2);
}

} // namespace
} // namespace kavrel
