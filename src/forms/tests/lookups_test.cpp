#include "forms/lookups/card_cells.h"
#include "forms/tests/order_screens.h"

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using Lookups = OrderScreens;

TEST_F(Lookups, ATypedNumberOrNameFillsTheOtherFields) {
    Screen screen = newOrder();
    screen.fill("ACTNO", "c2");
    EXPECT_EQ(orderAccount(), "2 Işık %100 Yapı");
    EXPECT_EQ(screen.text("ACTNO"), "C2");
    EXPECT_EQ(order->accountSeenByHandler, "Işık %100 Yapı");

    screen.fill("ACTNAME", "Öz'lem Gıda").fill("STATUS", "Pasif");
    EXPECT_EQ(screen.text("ACTNO"), "C1");
    EXPECT_EQ(order->header["STATUS"].AsInteger(), 3);

    screen.focus("dbgDetail").type("KALEM\n");
    EXPECT_THAT(screen.rows("dbgDetail", {"CARDNO", "CARDNAME"}), ElementsAre("KALEM|Kurşun Kalem"));
    EXPECT_EQ(order->lines["CARDID"].AsInteger(), 1);
    screen.screenshot("lookups_order");

    screen.fill("ACTNO", "");
    EXPECT_EQ(orderAccount(), "0 ");
}

TEST_F(Lookups, AnUnknownCardCanBeCreatedByWhoeverMayAdd) {
    Screen screen = newOrder();
    answer(No).to("Yeni Kayıt Açılsın mı?");
    screen.fill("ACTNO", "C9");
    EXPECT_EQ(screen.text("ACTNO"), "");

    answer(Yes).to("Yeni Kayıt Açılsın mı?");
    whenShown("TfrmTrialAccount", [](Screen card) {
        EXPECT_EQ(card.text("ACTNO"), "E5");
        card.fill("ACTNAME", "Ege Tekstil").click("BTNKaydet");
        if (card.isOpen())
            card.click("BTNSec");
    });
    screen.fill("ACTNO", "E5");
    EXPECT_EQ(orderAccount(), rows("SELECT ACTID FROM ACT WHERE ACTNO = 'E5'").value(0) + " Ege Tekstil");

    deny(AccountCode, RightAdd);
    answer(Yes).to("Yeni Kayıt Açılsın mı?");
    expectMessage("Erişim Yetkiniz Yok");
    screen.fill("ACTNO", "E6");
    EXPECT_EQ(orderAccount(), "0 ");
}

TEST_F(Lookups, ALedgerAccountIsMadeForTheCardButAParentIsRefused) {
    Screen screen = newOrder();
    answer(Yes).to("Muhasebe Kodu Bulunamadı");
    screen.fill("ACTNO", "C1").fill("ACCNO", "120.01");
    EXPECT_THAT(rows("SELECT ACCNO, ACCNAME FROM ACC WHERE ACCID = :ID", {order->header["ACCID"].value()}),
                ElementsAre("120.01|Öz'lem Gıda"));

    expectMessage("Üst Hesap Seçemezsiniz");
    screen.fill("ACCNO", "120");
    EXPECT_EQ(order->header["ACCID"].AsInteger(), 0);
}

TEST_F(Lookups, TheListIsSearchedAndChosenFromByKeyboard) {
    Screen screen = newOrder();
    whenShown("TfrmListeForm", [](Screen list) {
        EXPECT_THAT(list.rows("dbgSorgula"), IsEmpty());
        list.type("C\n");
        EXPECT_THAT(list.rows("dbgSorgula", {"ACTNO"}), ElementsAre("C1", "C2"));
        list.screenshot("lookup_list");
        list.focus("edtCardName").type("çelik\n");
        EXPECT_THAT(list.rows("dbgSorgula", {"ACTNO"}), ElementsAre("D1"));
        list.focus("dbgSorgula").press("Enter");
    });
    screen.focus("ACTNO").press("F11");
    EXPECT_EQ(orderAccount(), "3 Demir Çelik");

    whenShown("TfrmListeForm", [](Screen list) {
        EXPECT_THAT(list.rows("dbgSorgula", {"ACTNO"}), ElementsAre("D1"));
        list.press("Esc");
    });
    screen.clickPicker("ACTNO");
    EXPECT_EQ(orderAccount(), "3 Demir Çelik") << "cancelling keeps the value";
}

TEST_F(Lookups, SeveralStocksWithQuantitiesBecomeLines) {
    const auto pickBoth = [](Screen list) {
        list.type("*\n");
        QStringList shown; // until the user saves a layout, the card's key comes first
        for (const GridColumn* column : list.grid("dbgSorgula").visibleColumns())
            if (column->field())
                shown << column->FieldName();
        EXPECT_THAT(shown, ElementsAre("STOCKID", "STOCKNO", "STOCKNAME", "DESCRIPTION", "GROUPCODE"));
        for (int times = 0; times < 3; ++times)
            list.clickCell("dbgSorgula", 0, "dbgSorgulaTvColumnEKLEBTN");
        list.clickCell("dbgSelectedTV", 0, "dbgSelectedTVMINUS");
        list.clickCell("dbgSorgula", 1, "dbgSorgulaTvColumnSECMIKTAR").type("2,5\n");
        list.screenshot("lookup_list_stocks");
        list.click("btnTamam");
    };
    Screen screen = newOrder();
    whenShown("TfrmListeForm", pickBoth);
    screen.focus("dbgDetail").press("F11");
    EXPECT_THAT(screen.rows("dbgDetail", {"CARDNO", "QUANTITY"}), ElementsAre("KAGIT|2", "KALEM|2,5"));

    order->lines.EmptyTable();
    order->lines.Append();
    whenShown("TfrmListeForm", pickBoth);
    DBGDetailBandCARDNOPropertiesButtonClick(screen.grid().column("CARDNO"), order->lines["ACTIONCODE"]);
    EXPECT_EQ(order->lines.RecordCount(), 2);
    EXPECT_EQ(order->lines["CARDID"].AsInteger(), 1);
}

TEST_F(Lookups, AStarDropsTheMatchingRecordsDown) {
    Screen screen = newOrder();
    screen.focus("ACTNO").type("c*");
    Screen search = *findForm("TfrmCRMQUICKSEARCH");
    EXPECT_THAT(search.rows({}, {"ACTNO", "ACTNAME"}), ElementsAre("C1|Öz'lem Gıda", "C2|Işık %100 Yapı"));
    search.screenshot("quick_search");

    search.fill("cbAranacak", "Cari Adı").focus("EDTSEARCHTEXT").type("*z'l\n");
    EXPECT_THAT(search.rows({}, {"ACTNO"}), ElementsAre("C1"));
    search.press("Enter");
    EXPECT_FALSE(search.isOpen());
    screen.press("Tab");
    EXPECT_EQ(orderAccount(), "1 Öz'lem Gıda");

    screen.focus("dbgDetail").type("KAL*");
    Screen(*findForm("TfrmCRMQUICKSEARCH")).press("Enter");
    EXPECT_THAT(screen.rows("dbgDetail", {"CARDNO", "CARDNAME"}), ElementsAre("KALEM|Kurşun Kalem"));
}

} // namespace
} // namespace kavrel
