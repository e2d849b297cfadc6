// The service desk's dispatches: a product under warranty goes to its supplier and comes back, and each save moves the
// warranty record on, as the stock and the link rows say.
#include "forms/slips/slip_form.h"
#include "tests/support/cards/card_driver.h"

namespace kavrel {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

constexpr int Supplier = 40000, Customer = 71;

class ServiceOperations : public CompanyTest {
protected:
    ServiceOperations() {
        insertPencilInItsWarehouse();
        // The customer's device, as the desk took it in.
        insert("STOCKTRANS", {{"STOCKID", 1},
                              {"TRANSDATE", QDate::currentDate()},
                              {"ITEMNO", 1},
                              {"DEPOTID", 1},
                              {"GRADEID", 0},
                              {"ROOT", 201},
                              {"ROOTID", 1},
                              {"ROOTRECEIPTITEMNO", 1},
                              {"QENTRY", 1},
                              {"QEXIT", 0}});
        insert("ACT", {{"ACTID", Supplier}, {"ACTNO", "320.001"}, {"ACTNAME", "Tedarik A.Ş."}});
        insert("ACT", {{"ACTID", Customer}, {"ACTNO", "120.071"}, {"ACTNAME", "Deniz Gıda"}});
        insert("DORVGUARANT", {{"DORVGUARANTID", 5},
                               {"ACTID", Supplier},
                               {"ACTIDSELLER", Customer},
                               {"STOCKID", 1},
                               {"SERIESNO", "SN-1"},
                               {"STATE", 1}});
        insert("DORVGUARANT",
               {{"DORVGUARANTID", 6}, {"ACTID", Supplier}, {"STOCKID", 1}, {"SERIESNO", "SN-2"}, {"STATE", 2}});
    }

    /// Takes the warranty records of the picker by their serials.
    void pick(CardDriver& slip, const QString& item, const QStringList& serials, const QStringList& offered) {
        whenShown("TfrmGarantiSelect", [=](Screen picker) {
            EXPECT_EQ(picker.rows("dbgSecilen", {"SERIESNO"}), offered);
            for (const QString& serial : serials)
                picker.focus("edtFisNo").type(serial + "\n");
            picker.screenshot("warranty_picker");
            picker.click("BtnTamam");
        });
        slip.chooseFromMenu("DBGDetail", item);
    }

    /// The captions that the lines' menu "İşlemler" shows, as it last opened.
    static QStringList offeredSources(CardDriver& slip) {
        QStringList captions;
        for (const MenuItem* item : slip.card().get<MenuItem>("miIslemler").Items()) {
            if (item->Visible())
                captions << item->Caption();
        }
        return captions;
    }

    static QStringList state() { return rows("SELECT DORVGUARANTID, STATE FROM DORVGUARANT ORDER BY 1"); }
    static QStringList links() {
        return rows("SELECT ROOT, ROOTID, TROOT, TROOTITEMNO FROM ROOTTRANS ORDER BY TROOT, ROOTID");
    }
    static QStringList moves() {
        return rows("SELECT ROOT, QENTRY - QEXIT FROM STOCKTRANS WHERE ROOT IN (102, 202) ORDER BY ROOT");
    }
};

TEST_F(ServiceOperations, AProductGoesToItsSupplierAndComesBack) {
    CardDriver out = openCard("frmDorvServisIslem_102_", 7527);
    EXPECT_TRUE(out.card().Caption().startsWith("Garantiye Giden"));
    out.add().enter({{"ACTNO", "320.001"}});
    out["DEPOTID"] = 1;
    pick(out, "Garantiye Gidecek Ürünler", {"SN-1"}, {"SN-1"});
    // A dispatch also takes lines from transfers and purchase requests; the service's slip hides those sources.
    EXPECT_THAT(offeredSources(out),
                AllOf(Contains("Garantiye Gidecek Ürünler"), Not(Contains("Stok Transfer Fişleri")),
                      Not(Contains("Satınalma Talebi Seç"))));
    EXPECT_THAT(out.lines({"CARDNO", "DESCRIPTION", "TOTAL"}), ElementsAre("KALEM|Kurşun kalem - SN-1|0,00"));
    out.save().screenshot("warranty_dispatch");
    EXPECT_THAT(state(), ElementsAre("5|2", "6|2"));
    EXPECT_THAT(links(), ElementsAre("7526|5|102|1"));
    EXPECT_THAT(moves(), ElementsAre("102|-1"));

    CardDriver back = openCard("frmDorvServisIslem_202__", 7528);
    EXPECT_TRUE(back.card().Caption().startsWith("Garantiden Gelen"));
    back.add().enter({{"ACTNO", "320.001"}});
    back["DEPOTID"] = 1;
    pick(back, "Garantiye Gitmiş Ürünler", {"SN-1"}, {"SN-1", "SN-2"});
    back.save();
    EXPECT_THAT(state(), ElementsAre("5|3", "6|2"));
    EXPECT_THAT(links(), ElementsAre("7526|5|102|1", "7526|5|202|1"));
    EXPECT_THAT(moves(), ElementsAre("102|-1", "202|1"));

    // What came back keeps its send dispatch.
    out = openCard("frmDorvServisIslem_102_", 7527);
    expectMessage("Bu evrak kullanılmış. Silemezsiniz.");
    out.remove();
    EXPECT_THAT(moves(), ElementsAre("102|-1", "202|1"));

    // Taking the return back sends the record to the supplier again, and then its dispatch may go.
    back = openCard("frmDorvServisIslem_202__", 7528);
    answer(Yes).to("sil");
    back.remove();
    EXPECT_THAT(state(), ElementsAre("5|2", "6|2"));
    out = openCard("frmDorvServisIslem_102_", 7527);
    answer(Yes).to("sil");
    out.remove();
    EXPECT_THAT(state(), ElementsAre("5|1", "6|2"));
    EXPECT_THAT(links(), ElementsAre());
    EXPECT_THAT(moves(), ElementsAre());
}

class ServiceDesk : public ServiceOperations {
protected:
    ServiceDesk() {
        for (int id : {8, 9})
            insert("DORVSERVICE", {{"DORVSERVICEID", id},
                                   {"DORVSERVICENO", QString("A-%1").arg(id)},
                                   {"ROOT", 7525},
                                   {"ACTID", Customer},
                                   {"STATUS", 2},
                                   {"DEFECTPRICE", 100 * id}});
        insert("DORVSERVICE",
               {{"DORVSERVICEID", 10}, {"DORVSERVICENO", "A-10"}, {"ROOT", 7525}, {"ACTID", Customer}, {"STATUS", 3}});
        insert("DORVACTCONT", {{"DORVACTCONTID", 1},
                               {"ACTID", Customer},
                               {"STARTDATE", QDate(2026, 1, 1)},
                               {"STOPDATE", QDate(2026, 12, 31)}});
    }

    void pickFaults(CardDriver& slip, const QStringList& numbers, const QStringList& offered,
                    const QStringList& priced = {}) {
        whenShown("TfrmRootSelect", [=](Screen picker) {
            EXPECT_EQ(picker.rows("dbgSecilen", {"DORVSERVICENO"}), offered);
            if (!priced.isEmpty())
                EXPECT_EQ(picker.rows("dbgSecilen", {"DORVSERVICEID", "DEFECTPRICE"}), priced);
            for (int row = 0; row < offered.size(); ++row)
                if (numbers.contains(offered[row]) != picked(picker, row))
                    picker.clickCell("dbgSecilen", row, "DORVSERVICENO").press("Space");
            picker.click("BtnTamam");
        });
        slip.chooseFromMenu("DBGDetail", "Arıza Seçimi");
    }
    static bool picked(Screen& picker, int row) { return picker.rows("dbgSecilen", {"SEC"}).at(row) == "Evet"; }

    static QStringList faults() { return rows("SELECT DORVSERVICEID, STATUS FROM DORVSERVICE ORDER BY 1"); }
};

TEST_F(ServiceDesk, AServiceSlipClosesItsFaultsAndTakesThemBack) {
    // The codes of the service rows, as the window of special codes keeps those of a detail table.
    insert("GLBSPECDEF", {{"ROOT", " VE_INVOICESERVICE"}, {"ROOTFIELD", "SERVICEWHERE"}, {"CODE", "Yerinde"}});
    CardDriver slip = openCard("frmDorvServisIslem_102", 7524);
    EXPECT_TRUE(slip.card().Caption().startsWith("Dorv Servis İşlemleri"));
    slip.add().enter({{"ACTNO", "120.071"}});
    pickFaults(slip, {"A-8", "A-9"}, {"A-8", "A-9"}, {"8|800,00", "9|900,00"});
    EXPECT_THAT(slip.lines({"DESCRIPTION", "TOTAL"}), ElementsAre("Servis Hizmeti|800,00", "Servis Hizmeti|900,00"));
    // Choosing again shows what the slip holds, and replaces it by the new choice.
    pickFaults(slip, {"A-9"}, {"A-8", "A-9"});
    EXPECT_THAT(slip.lines({"DESCRIPTION", "TOTAL"}), ElementsAre("Servis Hizmeti|900,00"));
    QStringList ways;
    for (const ChoiceItem& way : slip.card().get<TupTextEdit>("edtSERVICEWHERE").Properties.Items())
        ways << way.value.toString();
    EXPECT_THAT(ways, Contains("Yerinde"));
    slip.enter(
        {{"STARTTIME", "09:30"}, {"FINISHTIME", "11:45"}, {"CONTACT", "Murat Aydın"}, {"SERVICEWHERE", "Yerinde"}});
    slip.screenshot("service_slip");
    slip.save();
    EXPECT_THAT(faults(), ElementsAre("8|2", "9|3", "10|3"));
    EXPECT_THAT(links(), ElementsAre("7525|9|102|1"));
    const QString day = rows("SELECT TRANSDATE FROM DELIVERY").at(0).left(10);
    EXPECT_THAT(rows("SELECT STARTTIME, FINISHTIME, HOUR, MIN, CONTACT, SERVICEWHERE FROM INVOICESERVICE"),
                ElementsAre(day + " 09:30:00.000|" + day + " 11:45:00.000|2|15|Murat Aydın|Yerinde"));
    EXPECT_THAT(rows("SELECT TRANSCODE FROM DELIVERY"), ElementsAre("7524"));
    EXPECT_THAT(rows("SELECT TOTAL, NETPRICE, NETTOTAL FROM DELIVERYITEM"), ElementsAre("900.00|900|900.00"))
        << "a line taken from a fault has its net amounts, as a typed one";

    // A line that waits keeps its fault open on the desk.
    slip.change();
    slip.slip().tmpDetail.Edit();
    slip.slip().tmpDetail["WIDTH"] = 1;
    slip.slip().tmpDetail.Post();
    slip.save();
    EXPECT_THAT(faults(), ElementsAre("8|2", "9|4", "10|3"));

    // Removing the line gives the fault back to the picker.
    slip.change();
    answer(Yes).to("Arıza Girişlerinden");
    slip.slip().tmpDetail.Delete();
    slip.save();
    EXPECT_THAT(faults(), ElementsAre("8|2", "9|2", "10|3"));
    EXPECT_THAT(links(), ElementsAre());
}

TEST_F(ServiceDesk, AContactWithoutAnAccountBringsItsOwnFaults) {
    insert("CRMCONTACTS", {{"CRMCONTACTSID", 6}, {"FIRSTNAME", "Ece Ak"}});
    insert("DORVSERVICE", {{"DORVSERVICEID", 11},
                           {"DORVSERVICENO", "A-11"},
                           {"ROOT", 7525},
                           {"ACTID", 0},
                           {"CRMCONTACTSID", 6},
                           {"STATUS", 2},
                           {"DEFECTPRICE", 250}});
    CardDriver slip = openCard("frmDorvServisIslem_102", 7524);
    slip.add().enter({{"CRMCONTACTSFULLNAME", "Ece Ak"}});
    pickFaults(slip, {"A-11"}, {"A-11"});
    EXPECT_THAT(slip.lines({"DESCRIPTION", "TOTAL"}), ElementsAre("Servis Hizmeti|250,00"));
}

TEST_F(ServiceDesk, AServicePastMidnightTakesTheTimeUpToItsEnd) {
    CardDriver slip = openCard("frmDorvServisIslem_102", 7524);
    slip.add().enter({{"ACTNO", "120.071"}, {"STARTTIME", "23:30"}, {"FINISHTIME", "00:15"}});
    EXPECT_EQ(slip.text("edtHOUR") + "|" + slip.text("edtMIN"), "0|45");
}

TEST_F(ServiceDesk, TheServicedSerialShowsItsSaleAndItsWarrantyCanBeCorrected) {
    insert("STOCKSERIES", {{"STOCKID", 1}, {"STOCKSERIESID", 5}, {"SERIESNO", "SN-5"}, {"STATUS", 2}});
    insert("STOCKSERIESTRANS", {{"STOCKID", 1},
                                {"STOCKSERIESID", 5},
                                {"ROOT", 102},
                                {"ENTRYEXIT", 2},
                                {"ACTID", Customer},
                                {"TRANSDATE", QDate(2025, 3, 1)},
                                {"WARRANTYSTART", QDate(2025, 3, 1)},
                                {"WARRANTYEND", QDate(2026, 3, 1)}});
    insert("STOCKSERIESTRANS",
           {{"STOCKID", 1}, {"STOCKSERIESID", 5}, {"ROOT", 8120}, {"ENTRYEXIT", 1}, {"TRANSDATE", QDate(2025, 2, 10)}});
    CardDriver slip = openCard("frmDorvServisIslem_102", 7524);
    slip.add().enter({{"ACTNO", "120.071"}, {"STOCKSERIESNO", "SN-5"}});
    EXPECT_EQ(slip.text("edtSTOCKNAME"), "Kurşun kalem");
    EXPECT_EQ(slip.text("edtURETIMTARIH"), "10.02.2025");
    EXPECT_EQ(slip.text("edtWARRANTYEND"), "01.03.2026");
    slip.click("Servis Bilgileri");
    slip.screenshot("service_serial");
    slip.fill("edtWARRANTYEND", "01.03.2027");
    expectMessage("İşlem Başarı ile tamamlandı");
    slip.click("btnGarantiGuncelle");
    EXPECT_THAT(rows("SELECT ROOT, WARRANTYEND FROM STOCKSERIESTRANS ORDER BY ROOT"),
                ElementsAre("102|2027-03-01 00:00:00.000", "8120|"));
    EXPECT_FALSE(slip.card().get<Control>("btnGarantiGuncelle").Enabled());
}

} // namespace
} // namespace kavrel
