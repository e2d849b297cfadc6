#include "core/session/clock.h"
#include "documents/requests/request_status.h"
#include "documents/saving/document_save.h"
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

    DocumentDraft dropped = changed(dispatch, false);
    saveDocument(dropped);
    EXPECT_THAT(states(), ElementsAre("9615|9615|0")) << "back in the pool";
}

} // namespace
} // namespace kavrel
