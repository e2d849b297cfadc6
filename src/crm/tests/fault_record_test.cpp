// Fault records: the serial gives the customer and its warranty, the customer its agreement, the save its numbers.
#include "forms/cards/card_form.h"
#include "tests/support/cards/card_driver.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

class FaultRecords : public CompanyTest {
protected:
    FaultRecords() {
        insertPencilInItsWarehouse();
        insert("ACT", {{"ACTID", 70}, {"ACTNO", "120.070"}, {"ACTNAME", "Deniz Gıda"}, {"CONTACTNAME", "Murat Aydın"}});
        insert("STOCKSERIES", {{"STOCKID", 1}, {"STOCKSERIESID", 5}, {"SERIESNO", "SN-5"}, {"STATUS", 1}});
        insert("STOCKSERIES", {{"STOCKID", 1}, {"STOCKSERIESID", 6}, {"SERIESNO", "SN-6"}, {"STATUS", 2}});
        const QDate ended = QDate::currentDate().addDays(-10);
        insert("STOCKSERIESTRANS", {{"STOCKID", 1},
                                    {"STOCKSERIESID", 5},
                                    {"ROOT", 101},
                                    {"ENTRYEXIT", 2},
                                    {"ACTID", 70},
                                    {"TRANSDATE", ended.addYears(-2)},
                                    {"WARRANTYSTART", ended.addYears(-2)},
                                    {"WARRANTYEND", ended}});
        insert("DORVACTCONT", {{"DORVACTCONTID", 1},
                               {"ACTID", 70},
                               {"DORVACTCONTTYPE", "Yıllık"},
                               {"STARTDATE", QDate(2026, 1, 1)},
                               {"STOPDATE", QDate(2026, 12, 31)},
                               {"SPECCODE1", "A-SINIFI"}});
    }
};

TEST_F(FaultRecords, TakeTheCustomerAndWarrantyOfTheSerial) {
    insert(
        "GLBSPECDEF",
        {{"ROOT", "VE_DORVACTCONT"}, {"ROOTFIELD", "DORVACTCONTTYPE"}, {"CODE", "Yıllık"}, {"DESCRIPTION", "Bakım"}});
    CardDriver faults = openCard("frmDorvServis", 7525);
    faults.add();
    EXPECT_EQ(faults["ROOT"].AsInteger(), 7525);
    expectMessage("10) Gün Geçmiş!");
    faults.enter({{"STOCKSERIESNO", "SN-5"}});
    EXPECT_EQ(faults["ACTID"].AsInteger(), 70);
    EXPECT_EQ(faults["STOCKID"].AsInteger(), 1);
    EXPECT_EQ(faults["CONTACT"].AsString(), "Murat Aydın");
    EXPECT_EQ(faults["DORVACTCONTTYPE"].AsString(), "Yıllık");
    EXPECT_EQ(faults["DORVACTSPECCODE1"].AsString(), "A-SINIFI");
    faults.enter({{"DEFECTDESC", "Açılmıyor"}}).save();
    faults.screenshot("fault_record");
    const QString id = faults["DORVSERVICEID"].AsString();
    EXPECT_THAT(rows("SELECT DORVSERVICENO, DORVREQID, ITEMNO, ROOT FROM DORVSERVICE"),
                ElementsAre(id + "|13000|" + id + "|7525"));
    // Read again, the record shows its customer's agreement, by the types of the agreements.
    faults = openCard("frmDorvServis", 7525);
    faults.click("btnDetayAc");
    EXPECT_EQ(faults.text("edtDORVACTCONTTYPE") + "|" + faults.text("edtDORVACTSPECCODE1"), "Yıllık-Bakım|A-SINIFI");

    // A serial without a sale leaves the customer; another active fault of the customer is told.
    db().execute("UPDATE DORVSERVICE SET STATUS = 2");
    faults.add();
    expectMessage("Bu cariye ait aktif arızalı ürün bulunmaktadır.");
    faults.enter({{"ACTNO", "120.070"}});
    faults.enter({{"STOCKSERIESNO", "SN-6"}});
    EXPECT_EQ(faults["ACTID"].AsInteger(), 70);
}

TEST_F(FaultRecords, ShowTheAddressesOfTheirCustomer) {
    insert("ACT", {{"ACTID", 71}, {"ACTNO", "120.071"}, {"ACTNAME", "Ege Yapı"}});
    insert("GLBADDRESS", {{"CARDTYPE", 1},
                          {"CARDID", 70},
                          {"GLBADDRESSID", 1},
                          {"GLBADDRESSNO", "MERKEZ"},
                          {"ADDRESS1", "Atatürk Cad. 12"},
                          {"CITY", "İzmir"}});
    insert("GLBADDRESS", {{"CARDTYPE", 1}, {"CARDID", 71}, {"GLBADDRESSID", 2}, {"GLBADDRESSNO", "DEPO"}});
    CardDriver faults = openCard("frmDorvServis", 7525);
    faults.add().enter({{"ACTNO", "120.070"}}).click("Adres");
    EXPECT_THAT(faults.rows("grdAddress", {"GLBADDRESSNO", "ADDRESS1", "CITY"}),
                ElementsAre("MERKEZ|Atatürk Cad. 12|İzmir"));
    faults.screenshot("fault_record_address");
    faults.enter({{"ACTNO", "120.071"}});
    EXPECT_THAT(faults.rows("grdAddress", {"GLBADDRESSNO"}), ElementsAre("DEPO"));
}

TEST_F(FaultRecords, AServiceVisitTakesTheContactAndTheTimeSpent) {
    CardDriver visits = openCard("frmHizmet", 0);
    visits.add();
    EXPECT_EQ(visits["SERVICEWHR"].AsString(), "2");
    EXPECT_EQ(visits["STARTTIME"].AsDateTime().date(), QDate::currentDate());
    visits.enter({{"ACTNO", "120.070"},
                  {"STARTTIME", QDate::currentDate().toString("dd.MM.yyyy") + " 09:10"},
                  {"FINISHTIME", QDate::currentDate().toString("dd.MM.yyyy") + " 11:55"},
                  {"DESCRIPTION", "Memnun"}});
    EXPECT_EQ(visits["CONTACT"].AsString(), "Murat Aydın");
    visits.save().screenshot("service_visit");
    EXPECT_THAT(rows("SELECT ACTID, HOUR, MIN, CONTACT, DESCRIPTION FROM DORVSERVICE"),
                ElementsAre("70|2|45|Murat Aydın|Memnun"));
}

} // namespace
} // namespace kavrel
