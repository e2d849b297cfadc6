// Interviews with contacts, their numbers, persons and products, and the offer that follows one.
#include "forms/cards/card_form.h"
#include "forms/cards/user_fields.h"
#include "platform/data/memory_data.h"
#include "tests/support/cards/card_driver.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

class Interviews : public CompanyTest {
protected:
    Interviews() {
        insertPencilInItsWarehouse();
        insert("STOCK", {{"STOCKID", 2}, {"STOCKNO", "SILGI"}, {"STOCKNAME", "Silgi"}, {"UNITID", 1}});
        insert("STOCK", {{"STOCKID", 3}, {"STOCKNO", "DEFTER"}, {"STOCKNAME", "Defter"}, {"UNITID", 1}});
        insert("ACT", {{"ACTID", 70}, {"ACTNO", "CRM-5"}, {"ACTNAME", "Deniz Gıda"}, {"ACTTYPE", 500}});
        insert("CRMCONTACTS", {{"CRMCONTACTSID", 5}, {"FIRSTNAME", "Deniz Gıda"}, {"ACTID", 70}});
        insert("CRMCONTACTS", {{"CRMCONTACTSID", 6}, {"FIRSTNAME", "Ece Ak"}});
        insert("ACTCONTACTS",
               {{"ACTID", 5}, {"ACTCONTACTID", 1}, {"NAME", "Selin"}, {"SURNAME", "Aydın"}, {"TRANST", 1}});
        insert("ACTCONTACTS", {{"ACTID", 6}, {"ACTCONTACTID", 2}, {"NAME", "Kaan"}, {"SURNAME", "Er"}, {"TRANST", 1}});
        insert("ACTCONTACTS",
               {{"ACTID", 5}, {"ACTCONTACTID", 3}, {"NAME", "Cari"}, {"SURNAME", "Kişisi"}, {"TRANST", 0}});
    }

    static QStringList persons(CardDriver& card) {
        QStringList names;
        for (const ChoiceItem& item : card.edit("edtACTCONTACTID").Properties.Items())
            names << item.description;
        return names;
    }
};

TEST_F(Interviews, AreNumberedAndOfferTheContactsPersons) {
    CardDriver interviews = openCard("frmCRMINTERVIEW", 2502);
    interviews.add();
    EXPECT_EQ(interviews["ASTATUS"].AsInteger(), 2510210);
    EXPECT_EQ(interviews["CRMOFFERSTATUS"].AsInteger(), 2550201);
    interviews.enter({{"CRMCONTACTSFULLNAME", "Deniz Gıda"}});
    EXPECT_THAT(persons(interviews), ElementsAre("", "Selin Aydın"));
    interviews.enter({{"CRMCONTACTSFULLNAME", "Ece Ak"}});
    EXPECT_THAT(persons(interviews), ElementsAre("", "Kaan Er"));
    interviews
        .enter({{"ACTCONTACTID", "Kaan Er"},
                {"SUBJECT", "Fiyat listesi"},
                {"INTERVIEWTYPE", "Seminer"},
                {"RESFIELDC5", "Bayi adayı"}})
        .save();
    interviews.click("Ayrılmış Alanlar").screenshot("crm_interview_reserved");
    EXPECT_THAT(rows("SELECT CRMINTERVIEWNO, CRMCONTACTSID, ACTCONTACTID, INTERVIEWTYPE, RESFIELDC5 FROM CRMINTERVIEW"),
                ElementsAre("00001|6|2|2530180|Bayi adayı"));
    interviews.add().enter({{"CRMCONTACTSFULLNAME", "Deniz Gıda"}}).save();
    EXPECT_EQ(interviews["CRMINTERVIEWNO"].AsString(), "00002");
    interviews.change();
    interviews.chooseFromMenu("grdProducts", "Son No Getir");
    EXPECT_EQ(interviews["CRMINTERVIEWNO"].AsString(), "00003");
}

TEST_F(Interviews, OpenTheirOfferOrStartItWithTheProductsAskedFor) {
    CardDriver interviews = openCard("frmCRMINTERVIEW", 2502);
    interviews.add()
        .enter({{"CRMCONTACTSFULLNAME", "Deniz Gıda"}, {"SUBJECT", "Okul sezonu"}})
        .addRow("grdProducts", {{"STOCKNO", "KALEM"}, {"QUANTITY", "100"}})
        .addRow("grdProducts", {{"STOCKNO", "SILGI"}, {"QUANTITY", "50"}, {"DESCRIPTION", "Beyaz"}})
        .addRow("grdProducts", {{"STOCKNO", "DEFTER"}, {"QUANTITY", "20"}})
        .addRow("grdProperties", {{"DESCRIPTION", "Kurşunsuz boya"}})
        .save();
    interviews.screenshot("crm_interview");
    const int interview = interviews["CRMINTERVIEWID"].AsInteger();

    whenShown("TfrmTeklifler", [&](Screen shown) {
        CardDriver offer(shown);
        EXPECT_EQ(offer["ACTID"].AsInteger(), 70);
        EXPECT_EQ(offer["CRMCONTACTSID"].AsInteger(), 5);
        EXPECT_EQ(offer["CRMINTERVIEWID"].AsInteger(), interview);
        EXPECT_THAT(offer.lines({"CARDNO", "QUANTITY", "DESCRIPTION"}),
                    ElementsAre("KALEM|100|Kurşun kalem", "SILGI|50|Beyaz", "DEFTER|20|Defter"));
        offer.save().close();
    });
    interviews.toList().chooseFromMenu("dbgSorgula", "Teklif Oluştur");
    EXPECT_EQ(count("SALESOFFER", QString("CRMINTERVIEWID = %1").arg(interview)), 1);

    whenShown("TfrmTeklifler", [&](Screen shown) {
        CardDriver offer(shown);
        EXPECT_EQ(offer.lines({"CARDNO"}).size(), 3);
        offer.close();
    });
    interviews.chooseFromMenu("dbgSorgula", "Teklif Oluştur");
    EXPECT_EQ(count("SALESOFFER"), 1);
}

/// A company that added a region to its interviews and fault records.
class Region final : public CardCustomiser {
    struct Fields final : UserFields {
        explicit Fields(TfrmUpKartForm& form)
            : row(form.add<TupMemoryData>("tmpUsrMaster").with({{"REGION", ftString, 20}, {"NOTE", ftString, 20}})) {
            row.Open();
        }
        void startNew() override {
            row.EmptyTable();
            row.Append();
        }
        DataSet* values() override { return &row; }
        TupMemoryData& row;
    };
    std::unique_ptr<UserFields> attach(TfrmUpKartForm& form) override { return std::make_unique<Fields>(form); }
    void defineFields(TfrmUpKartForm&) override {}
    void defineTables(TfrmUpKartForm&) override {}
    void defineLineFields(TfrmUpKartForm&, const QString&) override {}
};

TEST_F(Interviews, GiveTheFaultRecordTheyStartTheirOwnFields) {
    const auto added = cardCustomiser.connectFor<Region>();
    CardDriver interviews = openCard("frmCRMINTERVIEW", 2502);
    interviews.add().enter({{"CRMCONTACTSFULLNAME", "Deniz Gıda"}});
    DataSet& region = *interviews.card().userFields().values();
    region["REGION"] = QString("Ege");
    interviews.save();

    whenShown("TfrmDorvServis", [this](Screen shown) {
        CardDriver fault(shown);
        EXPECT_EQ(fault["ACTID"].AsInteger(), 70);
        const DataSet& own = *fault.card().userFields().values();
        EXPECT_EQ(own["REGION"].AsString(), "Ege");
        EXPECT_TRUE(own["NOTE"].IsNull());
        answer(Yes).to("İptal edilecek");
        fault.close();
    });
    interviews.toList().chooseFromMenu("dbgSorgula", "Arıza Kaydı Oluştur");

    whenShown("TfrmTeklifler", [this](Screen shown) {
        CardDriver offer(shown);
        EXPECT_EQ(offer["ACTID"].AsInteger(), 70);
        EXPECT_EQ(offer.card().userFields().values()->operator[]("REGION").AsString(), "Ege") << "so does the offer";
        answer(Yes).to("İptal edilecek");
        offer.close();
    });
    interviews.chooseFromMenu("dbgSorgula", "Teklif Oluştur");
}

} // namespace
} // namespace kavrel
