// The vehicle usage slips, entered on their form or kept by the documents whose lines name a vehicle.
#include "core/session/session.h"
#include "documents/items/item_ports.h"
#include "documents/saving/document_withdraw.h"
#include "platform/data/memory_data.h"
#include "tests/support/cards/card_driver.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

class VehicleSlip : public CompanyTest {
protected:
    VehicleSlip() {
        insert("VEHICLE", {{"VEHICLEID", 4},
                           {"VEHICLENO", "34 ABC 123"},
                           {"VEHICLENAME", "Dağıtım Kamyoneti"},
                           {"VEHICLETYPE", 1},
                           {"STATUS", 2}});
    }
    static CardDriver openSlips() { return openCard("frmVehicleTr", 892); }
    static QStringList slips() {
        return rows(
            "SELECT T.RECEIPTNO, T.DOCUMENTNO, T.ROOT, I.VEHICLEID, I.COUNTERSTART, I.COUNTEREND, I.COUNTERTOTAL "
            "FROM VEHICLETR T JOIN VEHICLETRITEM I ON I.RECEIPTID = T.RECEIPTID ORDER BY T.RECEIPTNO, I.ITEMNO");
    }
};

TEST_F(VehicleSlip, TotalsTheMeterAndNumbersItselfWhenLeftWithoutANumber) {
    CardDriver slip = openSlips();
    slip.add().enter({{"RECEIPTNO", "AR-7"}});
    slip.addLine({{"VEHICLENO", "34 ABC 123"}, {"COUNTERSTART", "12500"}, {"COUNTEREND", "12730"}});
    slip.addLine({{"VEHICLENO", "34 ABC 123"}, {"COUNTERSTART", "12730"}, {"COUNTEREND", "12730"}});
    slip.save().screenshot("vehicle_slip");
    slip.add().addLine({{"VEHICLENO", "34 ABC 123"}, {"COUNTERSTART", "12730"}, {"COUNTEREND", "12800"}});
    slip.save();
    const QString drawn = slip["RECEIPTNO"].AsString();
    EXPECT_FALSE(drawn.isEmpty());
    EXPECT_THAT(slips(), ElementsAre("AR-7||892|4|12500|12730|230", "AR-7||892|4|12730|12730|0",
                                     drawn + "|" + drawn + "|892|4|12730|12800|70"));

    slip.add().addLine({{"VEHICLENO", "34 ABC 123"}, {"COUNTERSTART", "12730"}, {"COUNTEREND", "12500"}});
    expectMessage("Bitiş Sayacı Başlangıç Sayacından Küçük Olamaz");
    slip.save();
    EXPECT_EQ(count("VEHICLETR"), 2);
}

/// Deleted from the screen or by the withdraw of documents, a slip takes its lines along and leaves the others.
TEST_F(VehicleSlip, GoesWithItsLinesFromTheScreenAndByCodeAlike) {
    CardDriver slip = openSlips();
    for (const char* end : {"110", "120"}) {
        slip.add().addLine({{"VEHICLENO", "34 ABC 123"}, {"COUNTERSTART", "100"}, {"COUNTEREND", end}});
        slip.save();
    }
    const int last = slip["RECEIPTID"].AsInteger();
    answer(Yes).to("Silmek");
    slip.remove();
    EXPECT_THAT(slips(), ElementsAre("1|1|892|4|100|110|10"));
    withdrawDocument({.kind = 892, .id = last - 1, .table = "VEHICLETR"});
    EXPECT_EQ(count("VEHICLETR") + count("VEHICLETRITEM"), 0);
}

TEST_F(VehicleSlip, TheFirstSlipLeftWithoutANumberStartsTheSeries) {
    CardDriver slip = openSlips();
    for (const char* end : {"110", "120"}) {
        slip.add().addLine({{"VEHICLENO", "34 ABC 123"}, {"COUNTERSTART", "100"}, {"COUNTEREND", end}});
        slip.save();
    }
    EXPECT_THAT(rows("SELECT RECEIPTNO, DOCUMENTNO FROM VEHICLETR ORDER BY RECEIPTID"), ElementsAre("1|1", "2|2"));
}

TEST_F(VehicleSlip, ADocumentsSlipFollowsTheDocumentAndIsOnlyShownHere) {
    TupMemoryData header({{"RECEIPTID", ftInteger},
                          {"CPERIODID", ftInteger},
                          {"RECEIPTNO", ftWideString, 30},
                          {"EMPLOYEEID", ftInteger}});
    TupMemoryData lines({{"ITEMNO", ftInteger},
                         {"VEHICLEID", ftInteger},
                         {"VEHICLECOUNTSTART", ftFloat},
                         {"VEHICLECOUNTEND", ftFloat}});
    header.Open();
    header.Append();
    header["RECEIPTID"] = 55;
    header["CPERIODID"] = session().CPeriodId;
    header["RECEIPTNO"] = "IRS-55";
    header.Post();
    lines.Open();
    for (const auto& [item, vehicle, start, end] :
         {std::tuple{1, 4, 100.0, 160.0}, {2, 0, 0.0, 0.0}, {3, 4, 160.0, 175.5}}) {
        lines.Append();
        lines["ITEMNO"] = item;
        lines["VEHICLEID"] = vehicle;
        lines["VEHICLECOUNTSTART"] = start;
        lines["VEHICLECOUNTEND"] = end;
        lines.Post();
    }
    vehicleTracking->AracTakipKayit(header, lines, 102);
    vehicleTracking->AracTakipKayit(header, lines, 102); // saved again: the same one slip
    EXPECT_THAT(rows("SELECT T.ROOT, T.ROOTID, T.ROOTRECEIPTNO, I.ROOTRECEIPTITEMNO, I.COUNTERTOTAL FROM VEHICLETR T "
                     "JOIN VEHICLETRITEM I ON I.RECEIPTID = T.RECEIPTID ORDER BY I.ITEMNO"),
                ElementsAre("102|55|IRS-55|1|60", "102|55|IRS-55|3|15.5"));

    CardDriver slip = openSlips();
    expectMessage("Bu Fişin Kaynağı Satış İrsaliyesi Değiştiremezsiniz.");
    slip.toList().screenshot("vehicle_slip_list");
    slip.change();
    EXPECT_FALSE(slip.editing());
    expectMessage("Bu Fişin Kaynağı Satış İrsaliyesi Silemezsiniz.");
    slip.remove();
    EXPECT_EQ(count("VEHICLETR"), 1);

    vehicleTracking->AracTakipKayitSil(header, 102);
    EXPECT_EQ(count("VEHICLETR") + count("VEHICLETRITEM"), 0);
}

} // namespace
} // namespace kavrel
