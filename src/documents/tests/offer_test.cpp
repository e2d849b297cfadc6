// Offers saved from their screen: read back as they were stored, and left as typed when the save refuses them.
#include "core/session/clock.h"
#include "core/session/session.h"
#include "forms/slips/slip_form.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;

class Offers : public TradingTest {};

TEST_F(Offers, ARefusedSaveLeavesTheOfferAsTypedAndTheStoredOneIsShownAsStored) {
    CardDriver offer = openCard("frmTeklifler", 111);
    offer.add().enter({{"ACTNO", "120.001"}, {"TRANSDATE", "01.01.2020"}});
    enterLine(offer, {"KALEM", 3, 10});
    expectMessage("İşlem Tarihi Dönem Aralığında Değil!");
    offer.save();
    EXPECT_TRUE(offer.editing());
    EXPECT_EQ(offer["RECEIPTID"].AsInteger(), 0) << "nothing of the refused save stays on the screen";
    EXPECT_EQ(offer["RECEIPTNO"].AsString(), "");
    EXPECT_EQ(count("SALESOFFER", "1 = 1"), 0);

    answer(No).to("Detaylardaki Teslim Tarihleri Güncellensin mi?");
    offer.enter({{"TRANSDATE", ServerDate().toString("dd.MM.yyyy")}});
    EXPECT_FALSE(offer.save().editing());
    const int id = offer["RECEIPTID"].AsInteger();
    EXPECT_GT(id, 0);
    EXPECT_EQ(offer["RECEIPTNO"].AsString(), "111-00001");
    EXPECT_EQ(offer["DOCUMENTNO"].AsString(), "111-00001") << "its document number is not typed";
    EXPECT_DOUBLE_EQ(offer["TOTAL"].AsFloat(), 36);
    EXPECT_THAT(offer.lines({"ITEMNO", "CARDNO", "QUANTITY"}), ElementsAre("1|KALEM|3"));
    offer.screenshot("sales_offer");

    offer.change();
    enterLine(offer, {"KALEM", 2, 10});
    EXPECT_FALSE(offer.save().editing());
    EXPECT_EQ(offer["RECEIPTID"].AsInteger(), id);
    EXPECT_THAT(rows("SELECT RECEIPTNO, TOTAL FROM SALESOFFER"), ElementsAre("111-00001|60.00"));
    EXPECT_THAT(rows("SELECT ITEMNO, QUANTITY FROM SALESOFFERITEM ORDER BY ITEMNO"), ElementsAre("1|3", "2|2"));
}

/// The delivery date follows a new date of the offer, not a change of account.
TEST_F(Offers, TheDeliveryDateFollowsTheOffersDateAndStaysWhenTheAccountChanges) {
    // An earlier day of the period where there is one: on its first day, that day.
    const QString delivery = ServerDate().addDays(10).toString("dd.MM.yyyy");
    const QString earlier = std::max(ServerDate().addDays(-1), session().glbPeriodStart.date()).toString("dd.MM.yyyy");
    CardDriver offer = openCard("frmTeklifler", 111);
    offer.add().enter({{"DELIVERYDATE", delivery}, {"ACTNO", "120.001"}});
    enterLine(offer, {"KALEM", 3, 10});
    offer.enter({{"ACTNO", "120.002"}});
    EXPECT_FALSE(offer.save().editing());
    EXPECT_THAT(rows("SELECT CONVERT(VARCHAR(10), DELIVERYDATE, 104) FROM SALESOFFER"), ElementsAre(delivery));

    answer(Yes).to("Detaylardaki Teslim Tarihleri Güncellensin mi?");
    offer.change().enter({{"TRANSDATE", earlier}});
    EXPECT_FALSE(offer.save().editing());
    EXPECT_THAT(rows("SELECT CONVERT(VARCHAR(10), DELIVERYDATE, 104) FROM SALESOFFERITEM"), ElementsAre(earlier));
}

/// A purchase offer may be rejected as a whole from its header and shows so in its list.
TEST_F(Offers, APurchaseOfferIsRejectedFromItsHeader) {
    CardDriver offer = openCard("frmTeklifler", 213);
    offer.add().enter({{"ACTNO", "320.001"}});
    enterLine(offer, {"KALEM", 3, 10});
    EXPECT_FALSE(offer.save().editing());

    offer.change();
    answerInput("Red Gerekçe", QString("Bütçe yok"));
    answer(No).to("Satırlardaki Teklifler Kapatılsın mı?");
    offer.enter({{"STATUS", "Red"}});
    EXPECT_FALSE(offer.save().editing());
    EXPECT_THAT(rows("SELECT STATUS, REJECTREASON FROM PURCHOFFER"), ElementsAre("15111|Bütçe yok"));
    EXPECT_THAT(offer.toList().listed({"STATUS"}), ElementsAre("Red"));
}

/// A rejected line's new reason joins the special codes of the offers' lines, after the highest of them.
TEST_F(Offers, ALinesReasonForRejectionBecomesACodeOfTheOfferLines) {
    insert("GLBSPECDEF", {{"ROOT", "PURCHOFFERITEM"}, {"ROOTFIELD", "REFUSECAUSE"}, {"ITEMNO", 7}, {"CODE", "Pahalı"}});
    insert("GLBSPECDEF", {{"ROOT", "ORDERSITEM"}, {"ROOTFIELD", "REFUSECAUSE"}, {"ITEMNO", 40}, {"CODE", "Başka"}});
    CardDriver offer = openCard("frmTeklifler", 213);
    offer.add().enter({{"ACTNO", "320.001"}});
    enterLine(offer, {"KALEM", 3, 10});
    answerInput("Red Sebebi", QString("Geç teslim"));
    offer.clickCell("DBGDetail", 0, "STATUS").type("Red\t");
    EXPECT_FALSE(offer.save().editing());
    EXPECT_THAT(rows("SELECT ROOT, ITEMNO, CODE FROM GLBSPECDEF WHERE ROOTFIELD = 'REFUSECAUSE' ORDER BY ROOT, ITEMNO"),
                ElementsAre("ORDERSITEM|40|Başka", "PURCHOFFERITEM|7|Pahalı", "PURCHOFFERITEM|8|Geç teslim"));
    EXPECT_THAT(offer.lines({"STATUS", "REFUSECAUSE"}), ElementsAre("Red|Geç teslim"));
    QStringList offered;
    for (const ChoiceItem& reason : offer.slip().DBGDetailBand.column("REFUSECAUSE").choices())
        offered << reason.description;
    EXPECT_THAT(offered, testing::IsSupersetOf({QString("Pahalı"), QString("Geç teslim")}))
        << "the lines offer the reasons of their table";
    offer.screenshot("purchase_offer_rejected_line");
}

TEST_F(Offers, FollowTheInterviewTheyAnswerWhenRelinkedAndWhenDeleted) {
    for (const int interview : {7, 9})
        insert("CRMINTERVIEW", {{"CRMINTERVIEWID", interview}, {"CRMOFFERSTATUS", 2550201}});
    const auto states = [] { return rows("SELECT CRMINTERVIEWID, CRMOFFERSTATUS FROM CRMINTERVIEW ORDER BY 1"); };
    insert("CRMCONTACTS", {{"CRMCONTACTSID", 6}, {"FIRSTNAME", "Ece Ak"}});
    CardDriver offer = openCard("frmTeklifler", 111);
    offer.add();
    offer["CRMINTERVIEWID"] = 7;
    enterLine(offer, {"KALEM", 1, 10});
    expectMessage("Müşteri No");
    offer.save();
    EXPECT_TRUE(offer.editing()) << "an offer goes to an account or to a contact";
    offer.click("Başlık Bilgileri").fill("edtCRMCONTACTSFULLNAME", "Ece Ak");
    offer.screenshot("sales_offer_to_a_contact");
    EXPECT_FALSE(offer.save().editing());
    EXPECT_THAT(rows("SELECT ACTID, CRMCONTACTSID FROM SALESOFFER"), ElementsAre("0|6"));
    EXPECT_THAT(states(), ElementsAre("7|2550202", "9|2550201"));

    offer.change();
    offer["CRMINTERVIEWID"] = 9;
    offer.save();
    EXPECT_THAT(states(), ElementsAre("7|2550201", "9|2550202"));

    answer(Yes).to("Kaydı Silmek");
    offer.remove();
    EXPECT_EQ(count("SALESOFFER", "1 = 1"), 0);
    EXPECT_THAT(states(), ElementsAre("7|2550201", "9|2550201"))
        << "the interview it answered when deleted waits again";
}

} // namespace
} // namespace kavrel
