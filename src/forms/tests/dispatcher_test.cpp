#include "core/screens/navigation.h"
#include "forms/tests/order_screens.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

using Dispatching = OrderScreens;

TEST_F(Dispatching, ANameGivesTheFormItsCodeAndItsParameter) {
    mnuMenu().item("actfrmServis_102", "Servis").tag(7524);
    const struct {
        const char* name;
        int tag;
        const char* outcome;
    } cases[] = {
        {"actfrmCARIKART", 0, "frmCARIKART 401 401"}, {"actfrmServis_102", 0, "frmServis 7524 102"},
        {"frmServis_7_x", 5, "frmServis 5 7"},        {"frmServis__x", 5, "frmServis 5 5"},
        {"frmYok_401", 0, "frmYok 401 401"},
    };
    for (const auto& given : cases) {
        QString name = given.name;
        SetOnExecuteFormTagFormParam(name, given.tag);
        EXPECT_EQ(QString("%1 %2 %3").arg(name).arg(dispatcher().OnExecuteFormTag).arg(dispatcher().OnExecuteFormParam),
                  given.outcome);
    }
}

TEST_F(Dispatching, EveryWayInTestsTheRight) {
    deny(AccountCode, RightRun);
    deny(301, 301001);
    const std::function<void()> ways[] = {
        [] { ExecuteForm(nullptr, "frmCariKart", 0); },
        [] { ExecuteFormModal(nullptr, "actfrmCARIKART", AccountCode); },
        [] { ExecuteFormNewRecord("frmCariKart", "ACTNO"); },
        [] { ExecuteModalFormParam({.FormName = "frmCariKart", .ResultField = "ACTID", .Tanim = true}); },
        [] { OpenCardFormByKey(nullptr, "frmCariKart", "ACTID", true, 1); },
        [] { CreateCardFormWithSql(nullptr, "frmCariKart", ""); },
        [] { ExtreCagir("frmStokDurum", "STOCK", 1); },
    };
    for (const auto& open : ways) {
        expectMessage("Erişim Yetkiniz Yok");
        EXPECT_THROW(open(), Abort);
        EXPECT_EQ(dispatcher().OnExecuteFormTag, 0);
    }
    EXPECT_TRUE(allForms().empty());
}

TEST_F(Dispatching, OnlyTheFastStockEntryHasOneInstanceAndAMissingFormSaysSo) {
    for (const int code : {355, 355, OrderCode, OrderCode})
        ExecuteForm(nullptr, "frmTrialOrder", code);
    EXPECT_EQ(allForms().size(), 3);
    EXPECT_THROW(ExecuteForm(nullptr, "frmYok", 5), Error);
}

TEST_F(Dispatching, ACardOpensOnItsKeyOrIsNotFound) {
    const Owned<> card = OpenCardFormByKey(nullptr, "frmCariKart", "ACTID", true, 2);
    EXPECT_EQ(Screen(*card).text("ACTNAME"), "Işık %100 Yapı");
    EXPECT_EQ(card->Tag, AccountCode);

    expectMessage("Kayıt Bulunamadı");
    EXPECT_THROW(OpenCardFormByKey(nullptr, "frmCariKart", "ACTID", true, 9), Abort);
}

TEST_F(Dispatching, ACardFormPicksFromTheRecordsThatMatch) {
    whenShown("TfrmTrialAccount", [](Screen card) {
        EXPECT_THAT(card.rows("dbgSorgula", {"ACTNO"}), ElementsAre("C1", "C2"));
        card.doubleClickCell("dbgSorgula", 1, "ACTNO");
    });
    EXPECT_EQ(ExecuteModalFormParam({.FormName = "frmCariKart",
                                     .SendValues = "C%",
                                     .SendField = "ACTNO",
                                     .ResultField = "ACTID",
                                     .Tanim = true}),
              "2");
}

} // namespace
} // namespace kavrel
