// The vehicle cards.
#include "tests/support/cards/card_driver.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

class VehicleCard : public CompanyTest {};

TEST_F(VehicleCard, StartsAsACompanyVehicleAndKeepsItsMeterAndDates) {
    CardDriver vehicles = openCard("frmVehicle", 891);
    vehicles.add();
    EXPECT_EQ(vehicles["VEHICLETYPE"].AsInteger(), 1);
    vehicles.enter({{"VEHICLENO", "34 ABC 123"},
                    {"VEHICLENAME", "Dağıtım Kamyoneti"},
                    {"VEHICLETYPE", "Kiralık Araç"},
                    {"WHICLEMARK", "Işıklı Otomotiv"},
                    {"PRODUCTYEAR", "2024"},
                    {"PURCHASEKM", "12500"},
                    {"FUELTYPE", "Dizel"},
                    {"COUNTERTYPE", "Km"},
                    {"EXAMINTATIONENDDATE", "31.12.2026"}});
    vehicles.save().screenshot("vehicle_card");
    EXPECT_THAT(rows("SELECT VEHICLENO, VEHICLENAME, VEHICLETYPE, PRODUCTYEAR, PURCHASEKM, FUELTYPE, COUNTERTYPE, "
                     "CONVERT(VARCHAR(10), EXAMINTATIONENDDATE, 104) FROM VEHICLE WHERE COMPANYID = 11"),
                ElementsAre("34 ABC 123|Dağıtım Kamyoneti|2|2024|12500|1|1|31.12.2026"));
    EXPECT_THAT(vehicles.listed({"VEHICLENO", "FUELTYPE"}), ElementsAre("34 ABC 123|Dizel"));
    vehicles.screenshot("vehicle_list");

    vehicles.add().enter({{"VEHICLENO", "06 ZK 4410"}});
    expectMessage("Araç Adı");
    vehicles.save();
    EXPECT_EQ(count("VEHICLE"), 1);
}

} // namespace
} // namespace kavrel
