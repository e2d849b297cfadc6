#include "stock/lots/lot_blockage.h"
#include "tests/support/cards/card_driver.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;

/// Three lots of cloth; the first two came out of production order "PS-1", the first of them twice.
class LotBlockage : public CompanyTest {
protected:
    static constexpr int Cloth = 60;

    LotBlockage() {
        insert("STOCK", {{"STOCKID", Cloth}, {"STOCKNO", "KUMAS"}, {"STOCKNAME", "Kumaş"}, {"FOLLOWLOT", 1}});
        for (int lot : {1, 2, 3})
            insert("STOCKLOTS", {{"STOCKLOTSID", lot}, {"STOCKID", Cloth}, {"LOTNO", "L" + QString::number(lot)}});
        insert("PORDERS", {{"PORDERSID", 5}, {"PORDERSNO", "PS-1"}});
        for (const auto& [receipt, lot] : {std::pair{1, 1}, {2, 1}, {3, 2}})
            insert(
                "PRECEIPTOT",
                {{"RECEIPTID", receipt}, {"STOCKID", Cloth}, {"STOCKLOTSID", lot}, {"GRADEID", 0}, {"PORDERSID", 5}});
    }

    static CardDriver openSlips() { return openCard("frmStockLotsBlock", LotBlockageCode); }
    static QStringList blocked() { return rows("SELECT STOCKLOTSID FROM STOCKLOTS WHERE LOTBLOCKED = 1 ORDER BY 1"); }
    static QStringList slips() {
        return rows("SELECT STOCKLOTSID, STATUS, ROOT, ROOTRECEIPTNO, DESCRIPTION FROM STOCKLOTSBLOCK ORDER BY "
                    "STOCKLOTSBLOCKID");
    }
};

TEST_F(LotBlockage, ASlipBlocksItsLotUntilItIsCancelledOrDeleted) {
    auto slips = openSlips();
    slips.add().enter({{"LOTNO", "L3"}, {"DESCRIPTION", "Nemli"}}).save();
    EXPECT_THAT(blocked(), ElementsAre("3"));
    EXPECT_EQ(slips["TRANSDATE"].AsDate(), QDate::currentDate());
    slips.screenshot("lot_blockage_slip");

    slips.change().enter({{"STATUS", "İptal"}}).save();
    EXPECT_EQ(slips["CANCELDATE"].AsDate(), QDate::currentDate());
    EXPECT_THAT(blocked(), ElementsAre());

    slips.change().enter({{"STATUS", "Aktif"}}).save();
    EXPECT_THAT(blocked(), ElementsAre("3"));
    answer(Yes).to("Sil");
    slips.remove();
    EXPECT_THAT(blocked(), ElementsAre());
}

TEST_F(LotBlockage, TheLotsOfAProductionOrderAreBlockedOnceEach) {
    auto slips = openSlips();
    whenShown("TfrmStockLotsBlockKaynak", [](Screen source) {
        source.fill("cbKaynak", "Üretim  Siparişleri").fill("edtKaynakNo", "PS-1").fill("edtACIKLAMA", "Kalite");
        source.screenshot("lot_blockage_source");
        source.click("btnOk");
    });
    expectMessage("L1 Lot Blokajlı Seçemezsiniz.");
    slips.click("btnKaynak");
    EXPECT_THAT(this->slips(), ElementsAre("1|2|8021|PS-1|Kalite", "2|2|8021|PS-1|Kalite"));
    EXPECT_THAT(blocked(), ElementsAre("1", "2"));

    whenShown("TfrmStockLotsBlockKaynak", [](Screen source) {
        source.fill("cbKaynak", "Üretim  Siparişleri").fill("edtKaynakNo", "PS-9").click("btnOk");
    });
    expectMessage("Üretim  Siparişleri / PS-9Fiş Bulunamadı");
    slips.click("btnKaynak");
}

TEST_F(LotBlockage, TheLotsOnHandOfAStockAreBlockedByGradeOrAll) {
    auto receive = [n = 0](int lot, int grade) mutable {
        insert("STOCKTRANS", {{"STOCKID", Cloth},
                              {"STOCKLOTSID", lot},
                              {"GRADEID", grade},
                              {"ITEMNO", ++n},
                              {"ROOT", 302},
                              {"QENTRY", 5}});
    };
    receive(2, 0);
    receive(3, 7);
    for (const auto& [allGrades, expected] : {std::pair{false, QStringList{"2"}}, {true, QStringList{"2", "3"}}}) {
        db().execute("DELETE FROM STOCKLOTSBLOCK");
        auto slips = openSlips();
        whenShown("TfrmStockLotsBlockKaynak", [allGrades](Screen source) {
            source.fill("cbKaynak", "Stok").fill("edtSTOCKNO", "KUMAS");
            if (allGrades)
                source.click("edtGRADEALL");
            source.click("btnOk");
        });
        slips.click("btnKaynak");
        EXPECT_EQ(rows("SELECT STOCKLOTSID FROM STOCKLOTSBLOCK WHERE ROOT = 100 ORDER BY 1"), expected);
        slips.close();
    }
}

TEST_F(LotBlockage, FromTheStatusWindowALotIsBlockedOrItsCancelledSlipsMadeActive) {
    insert("STOCKLOTSBLOCK", {{"STOCKLOTSBLOCKID", 9}, {"STOCKLOTSID", 2}, {"STATUS", 3}, {"DESCRIPTION", "Nemli"}});
    Form& owner = openCard("frmStockLotsBlock", LotBlockageCode).form();
    expectMessage("Pasif olan bloke durumu Aktife çevrildi");
    blockLot(owner, 2);
    EXPECT_THAT(blocked(), ElementsAre("2"));
    EXPECT_THAT(slips(), ElementsAre("2|2|||Nemli"));

    expectMessage("Seçtiğiniz Lot: 9 ref nolu Blokaj Fişi ile\r\"Nemli\" nedeniyle Bloke edilmiştir.");
    blockLot(owner, 2);

    whenShown("TfrmStockLotsBlock",
              [](Screen card) { card.fill("edtDESCRIPTION", "Numune").click("BTNKaydet").close(); });
    blockLot(owner, 1);
    EXPECT_THAT(blocked(), ElementsAre("1", "2"));
}

} // namespace
} // namespace kavrel
