// The carriers of e-dispatches, with their drivers, vehicle plates and trailer plates.
#include "tests/support/cards/card_driver.h"

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

class CarrierCard : public CompanyTest {
protected:
    CarrierCard() {
        insert("ACT", {{"ACTID", 7}, {"ACTNO", "320.007"}, {"ACTNAME", "Öztürk Nakliyat"}, {"STATUS", 2}});
        insert("ACT", {{"ACTID", 8}, {"ACTNO", "320.008"}, {"ACTNAME", "Çınar Lojistik"}, {"STATUS", 2}});
    }

    static CardDriver openCarriers() { return openCard("frmTasiyiciBilgisi", 1000); }
    static QStringList stored() {
        return rows("SELECT ITEMNO, ISNULL(KTIP, '-'), ISNULL(SURUCUADI, ''), ISNULL(PLATENUMBER, '') "
                    "FROM CARRIERITEM WHERE COMPANYID = 11 ORDER BY ITEMNO");
    }
};

TEST_F(CarrierCard, KeepsDriversAndPlatesUnderNumbersThatNeverChange) {
    CardDriver carriers = openCarriers();
    carriers.add().enter({{"ACTNO", "320.007"}});
    carriers.addRow("grdSurucu", {{"SURUCUTCNO", "12345678901"}, {"SURUCUADI", "Ayşe"}, {"SURUCUSOYADI", "Işık"}});
    carriers.addRow("grdArac", {{"PLATENUMBER", "34 ABC 123"}});
    carriers.addRow("grdDorse", {{"PLATENUMBER", "34 DR 77"}});
    carriers.addRow("grdArac", {{"PLATENUMBER", "06 ZK 4410"}});
    carriers.save();
    const int carrier = carriers["CARRIERID"].AsInteger();
    EXPECT_THAT(rows("SELECT CARRIERID, ACTID FROM CARRIER"), ElementsAre(QString("%1|7").arg(carrier)));
    // The lines are numbered as they are posted, across the three lists.
    const QStringList first = stored();
    QStringList numbers, contents;
    for (const QString& line : first) {
        numbers << line.section('|', 0, 0);
        contents << line.section('|', 1);
    }
    EXPECT_THAT(numbers, ElementsAre("1", "2", "3", "4"));
    EXPECT_THAT(contents, UnorderedElementsAre("-|Ayşe|", "A||34 ABC 123", "D||34 DR 77", "A||06 ZK 4410"));
    const auto numberOf = [&](const QString& ending) {
        return std::ranges::find_if(first, [&](const QString& line) { return line.endsWith(ending); })
            ->section('|', 0, 0);
    };

    // A line that is neither a whole driver nor a typed plate shows in no list, and keeps its number.
    insert("CARRIERITEM", {{"CARRIERID", carrier}, {"ITEMNO", 9}, {"SURUCUADI", "Yarım"}});
    carriers.toList();
    EXPECT_THAT(carriers.listed({"CARRIERID", "ACTNO", "ACTNAME"}),
                ElementsAre(QString("%1|320.007|Öztürk Nakliyat").arg(carrier)));
    carriers.goTo("CARRIERID", carrier).change();
    EXPECT_THAT(carriers.rows("grdSurucu", {"ITEMNO", "SURUCUSOYADI"}), ElementsAre(numberOf("Ayşe|") + "|Işık"));
    EXPECT_THAT(carriers.rows("grdArac", {"PLATENUMBER"}), ElementsAre("34 ABC 123", "06 ZK 4410"));
    EXPECT_THAT(carriers.rows("grdDorse", {"ITEMNO", "PLATENUMBER"}), ElementsAre(numberOf("77") + "|34 DR 77"));
    carriers.addRow("grdSurucu", {{"SURUCUTCNO", "10987654321"}, {"SURUCUADI", "Çağrı"}, {"SURUCUSOYADI", "Öz"}});
    carriers.save().screenshot("carrier_card");
    // The new driver follows the highest number of the carrier, the hidden line's.
    EXPECT_EQ(stored(), first + QStringList({"9|-|Yarım|", "10|-|Çağrı|"}));
}

TEST_F(CarrierCard, RefusesADriverOrPlateLeftIncompleteAndSavesNothing) {
    const struct {
        const char* grid;
        CardDriver::Entries cells;
        const char* message;
    } cases[] = {
        {"grdSurucu",
         {{"SURUCUTCNO", "12345678901"}, {"SURUCUADI", "   "}, {"SURUCUSOYADI", "Işık"}},
         "Sürücü TC No, Adı, Soyadı bilgisi girilmesi zorunludur."},
        {"grdArac", {{"PLATENUMBER", "  "}}, "Araç Plaka bilgisi girilmesi"},
        {"grdDorse", {{"PLATENUMBER", " "}}, "Dorse Plaka bilgisi girilmesi"},
    };
    CardDriver carriers = openCarriers();
    for (const auto& [grid, cells, message] : cases) {
        carriers.add().enter({{"ACTNO", "320.008"}});
        carriers.addRow(grid, cells);
        expectMessage(message);
        carriers.save();
        EXPECT_TRUE(carriers.editing()) << grid;
        EXPECT_EQ(count("CARRIER") + count("CARRIERITEM"), 0) << grid;
        answer(Yes).to("Vazgeçmek");
        carriers.cancel();
    }

    carriers.add();
    expectMessage("Taşıyıcının cari kartını seçiniz.");
    carriers.save();
    EXPECT_EQ(count("CARRIER"), 0);
}

} // namespace
} // namespace kavrel
