// CRM contacts and competitors, the lists they are classified by, and a contact that becomes a current account.
#include "core/screens/dispatcher.h"
#include "crm/contacts/web_addresses.h"
#include "platform/data/query.h"
#include "tests/support/cards/card_driver.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

TEST(WebAddresses, AreHandedToTheDesktopAsItOpensThem) {
    EXPECT_EQ(mailTarget(" ali@ornek.com.tr "), "mailto:ali@ornek.com.tr");
    EXPECT_EQ(mailTarget("  "), "");
    EXPECT_EQ(webTarget("www.ornek.com.tr"), "http://www.ornek.com.tr");
    EXPECT_EQ(webTarget("https://ornek.com.tr"), "https://ornek.com.tr");
    EXPECT_EQ(webTarget("ftp.ornek.com.tr"), "ftp.ornek.com.tr");
    EXPECT_EQ(webTarget(""), "");
}

class Contacts : public CompanyTest {
protected:
    static CardDriver openContacts() { return openCard("frmCRMCONTACTS", 2501); }
};

TEST_F(Contacts, KeepTheirPeopleAndVisitsApartFromThoseOfAccounts) {
    insert("CRMPIMPDATE", {{"REFID", 1}, {"DESCRIPTION", "Kuruluş Yıldönümü"}});
    CardDriver contacts = openContacts();
    contacts.add();
    EXPECT_EQ(contacts["ASTATUS"].AsInteger(), 2510210);
    contacts
        .enter({{"FIRSTNAME", "Deniz Gıda"},
                {"LASTNAME", "Murat Aydın"},
                {"CRMCONTACTSTYPE", "Alıcı+Satıcı"},
                {"CITY", "Bursa"},
                {"COUNTRY2", "Türkiye"},
                {"RESFIELDC1", "Toptancı"}})
        .addRow("grdImpDates", {{"CRMIMPDATEID", "Kuruluş Yıldönümü"}, {"IMPDATE", "12.05.2026"}})
        .addRow("grdActContacts", {{"NAME", "Selin"}, {"SURNAME", "Aydın"}})
        .addRow("grdActVisit", {{"DAY", "Salı"}, {"ORDBY", "1"}})
        .save();
    contacts.screenshot("crm_contact");
    const int id = contacts["CRMCONTACTSID"].AsInteger();
    // A current account of the same id has people and visits of its own.
    insert("ACTCONTACTS", {{"ACTID", id}, {"ACTCONTACTID", 900}, {"NAME", "Cari kişisi"}, {"TRANST", 0}});
    db().execute("DELETE FROM ACTVISIT");
    for (int itemNo = 1; itemNo <= 5; ++itemNo)
        insert("ACTVISIT", {{"ACTID", id}, {"ITEMNO", itemNo}, {"DAY", "Pazartesi"}, {"TRANST", 0}});
    EXPECT_THAT(rows("SELECT ITEMNO, CRMIMPDATEID FROM CRMCONTACTSIMPDATE"), ElementsAre("1|1"));
    EXPECT_THAT(rows("SELECT NAME, STATUS FROM ACTCONTACTS WHERE TRANST = 1 AND ACTID = :ID", {id}),
                ElementsAre("Selin|2"));

    contacts = openContacts();
    contacts.goTo("CRMCONTACTSID", id).change();
    EXPECT_THAT(contacts.rows("grdActContacts", {"NAME"}), ElementsAre("Selin"));
    EXPECT_THAT(contacts.rows("grdActVisit", {"DAY"}), ElementsAre());
    contacts.addRow("grdActVisit", {{"DAY", "Salı"}});
    contacts.addRow("grdActVisit", {{"DAY", "Cuma"}}).save();
    // The visits are numbered after those of the account of the same id.
    EXPECT_THAT(rows("SELECT DAY FROM ACTVISIT WHERE ACTID = :ID AND TRANST = 1 AND ITEMNO > 5 ORDER BY ITEMNO", {id}),
                ElementsAre("Salı", "Cuma"));
    EXPECT_EQ(count("ACTVISIT", "TRANST = 0"), 5);
    EXPECT_EQ(count("ACTCONTACTS", "NAME = 'Cari kişisi' AND TRANST = 0"), 1);
}

TEST_F(Contacts, OpenANewSalesOfferToThemselves) {
    insert("CRMCONTACTS", {{"CRMCONTACTSID", 1236}, {"FIRSTNAME", "Ece Ak"}, {"CRMCONTACTSTYPE", 2510140}});
    whenShown("TfrmTeklifler", [this](Screen shown) {
        CardDriver offer(shown);
        EXPECT_TRUE(offer.editing());
        EXPECT_EQ(offer["TRANSTYPE"].AsInteger(), 111);
        EXPECT_EQ(offer["CRMCONTACTSID"].AsInteger(), 1236);
        EXPECT_EQ(offer["ACTID"].AsInteger(), 0) << "the contact has no account";
        answer(Yes).to("Vazgeçmek");
        offer.cancel().close();
    });
    openContacts().goTo("CRMCONTACTSID", 1236).chooseFromMenu("dbgSorgula", "Satış Teklifi Oluştur");
    EXPECT_EQ(count("SALESOFFER"), 0);
}

TEST_F(Contacts, BecomeCurrentAccountsOnce) {
    insert("CRMCONTACTS", {{"CRMCONTACTSID", 1234},
                           {"FIRSTNAME", "Deniz Gıda"},
                           {"LASTNAME", "Murat Aydın"},
                           {"CRMCONTACTSTYPE", 2510130},
                           {"CITY", "Bursa"},
                           {"COUNTRY2", "Türkiye"}});
    insert("CRMCONTACTS", {{"CRMCONTACTSID", 1235}, {"FIRSTNAME", "Ece Ak"}, {"CRMCONTACTSTYPE", 2510140}});
    CardDriver contacts = openContacts();
    contacts.goTo("CRMCONTACTSID", 1234);
    expectMessage("İşlem Başarıyla Tamamlandı");
    contacts.chooseFromMenu("dbgSorgula", "Cariye Gönder");
    EXPECT_THAT(
        rows("SELECT ACTNO, ACTNAME, CONTACTNAME, ACTTYPE, CITY, COUNTRY, CURRCODE FROM ACT "
             "WHERE ACTNO LIKE 'CRM-%'"),
        ElementsAre("CRM-1234|Deniz Gıda|Deniz Gıda Murat Aydın|502|Bursa|Türkiye|" + session().CompanyCurrCode));
    EXPECT_THAT(rows("SELECT C.ACTID - A.ACTID FROM CRMCONTACTS C JOIN ACT A ON A.ACTNO = 'CRM-1234' "
                     "WHERE C.CRMCONTACTSID = 1234"),
                ElementsAre("0"));
    expectMessage("Bu Cariye ait Kart açılmış.");
    contacts.toList().goTo("CRMCONTACTSID", 1234).chooseFromMenu("dbgSorgula", "Cariye Gönder");
    EXPECT_EQ(count("ACT", "ACTNO LIKE 'CRM-%'"), 1);

    expectMessage("İşlem Başarıyla Tamamlandı");
    contacts.toList().goTo("CRMCONTACTSID", 1235).chooseFromMenu("dbgSorgula", "Cariye Gönder");
    EXPECT_THAT(rows("SELECT ACTTYPE FROM ACT WHERE ACTNO = 'CRM-1235'"), ElementsAre("500"));
}

TEST_F(Contacts, CompetitorsAndTheListsOfTheirClassification) {
    ExecuteForm(nullptr, "frmCRMTanimlar", 2510);
    CardDriver lists = Screen(*AktifForm());
    lists.clickCell("trlModul", 1, "ACIKLAMA");
    lists.add().type("Gıda");
    lists.save().add().type("Tekstil");
    lists.save();
    lists.screenshot("crm_definitions");
    EXPECT_THAT(rows("SELECT DESCRIPTION FROM CRMPSECTOR WHERE REFID > 0 ORDER BY REFID"),
                ElementsAre("Gıda", "Tekstil"));
    lists.close();

    CardDriver competitors = openCard("frmCRMopponent", 2560);
    competitors.add();
    EXPECT_EQ(competitors.text("edtASTATUS"), "Aktif");
    competitors.enter({{"FIRSTNAME", "Rakip Gıda A.Ş."}, {"SECTORID", "Gıda"}, {"BIRTHDATE", "01.01.1999"}})
        .addRow("grdImpDates", {{"IMPDATE", "01.06.2026"}, {"DESCRIPTION", "Fuar"}})
        .addRow("grdRelatedPersons", {{"NAME", "Kaan"}, {"SURNAME", "Er"}})
        .save();
    competitors.screenshot("crm_competitor");
    EXPECT_THAT(rows("SELECT O.FIRSTNAME, S.DESCRIPTION FROM CRMOPPONENT O JOIN CRMPSECTOR S ON S.REFID = O.SECTORID"),
                ElementsAre("Rakip Gıda A.Ş.|Gıda"));
    EXPECT_THAT(rows("SELECT ITEMNO, DESCRIPTION FROM CRMOPPONENTIMPDATE"), ElementsAre("1|Fuar"));
    EXPECT_THAT(rows("SELECT ITEMNO, NAME FROM CRMOPPONENTPERSON"), ElementsAre("1|Kaan"));
}

} // namespace
} // namespace kavrel

namespace kavrel {
namespace {

TEST_F(Contacts, ShowTheDocumentsOfTheirAccount) {
    insert("ACT", {{"ACTID", 70}, {"ACTNO", "CRM-5"}, {"ACTNAME", "Deniz Gıda"}});
    insert("CRMCONTACTS", {{"CRMCONTACTSID", 5}, {"FIRSTNAME", "Deniz Gıda"}, {"ACTID", 70}});
    insert("INVOICE", {{"RECEIPTID", 1}, {"RECEIPTNO", "SF-1"}, {"TRANSTYPE", 101}, {"ACTID", 70}, {"TOTAL", 118}});
    insert("INVOICEITEM", {{"RECEIPTID", 1}, {"ITEMNO", 1}, {"QUANTITY", 2}, {"TOTAL", 100}});
    insert("INVOICE",
           {{"CPERIODID", PeriodId + 100}, {"RECEIPTID", 2}, {"RECEIPTNO", "SF-0"}, {"TRANSTYPE", 101}, {"ACTID", 70}});
    insert("INVOICEITEM", {{"CPERIODID", PeriodId + 100}, {"RECEIPTID", 2}, {"ITEMNO", 1}, {"QUANTITY", 5}});
    insert("PURCHOFFER", {{"RECEIPTID", 3}, {"RECEIPTNO", "AT-1"}, {"ACTID", 70}});
    CardDriver contacts = openContacts();
    contacts.goTo("CRMCONTACTSID", 5);
    whenShown("TfrmCRMContactsIslem", [](Screen overview) {
        EXPECT_EQ(overview.text("lblAccount"), "CRM-5 Deniz Gıda");
        EXPECT_THAT(overview.rows("grdFaturaSatis", {"RECEIPTNO", "TOTAL"}), ElementsAre("SF-1|118,00"));
        EXPECT_THAT(overview.rows("grdFaturaSatisDetay", {"ITEMNO", "QUANTITY", "UNITNAME", "DEPOTNAME"}),
                    ElementsAre("1|2||"));
        overview.click("Satış Fatura Detaylar");
        EXPECT_THAT(overview.rows("grdFaturaSatisTum", {"RECEIPTID", "QUANTITY"}), ElementsAre("1|2", "2|5"));
        overview.screenshot("crm_operations");
        overview.click("Teklifler").click("Satınalma Teklifleri");
        EXPECT_THAT(overview.rows("grdTeklifAlis", {"RECEIPTNO"}), ElementsAre("AT-1"));
        overview.click("Faturalar").click("Teklifler");
        EXPECT_EQ(overview.form().get<TupPageControl>("pcTeklif").ActivePageIndex(), 0);
        overview.click("btnKapat");
    });
    contacts.chooseFromMenu("dbgSorgula", "Müşteri İşlemleri");
}

} // namespace
} // namespace kavrel
