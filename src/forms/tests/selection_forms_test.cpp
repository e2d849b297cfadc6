#include "forms/selections/tick_list_form.h"
#include "forms/selections/two_list_form.h"
#include "tests/support/company/company_test.h"

namespace kavrel {
namespace {

using testing::ElementsAre;
constexpr int Account = 7, SalesDispatch = 102;

class TfrmDispatchMover final : public TfrmupSecimTmpClass {
    void define() override {
        candidates("SELECT RECEIPTID, RECEIPTNO FROM DELIVERY WHERE COMPANYID = :QCID AND STATUS = 2 ORDER BY 1");
        sourceList({{"RECEIPTNO", "İrsaliye No"}});
        chosenList({{"RECEIPTNO", "İrsaliye No"}});
    }
};

struct Selection : CompanyTest {
    Selection() {
        int id = 0;
        for (const QString number : {"A1", "A12", "B7", "B8", "KAPALI"})
            insert("DELIVERY", {{"RECEIPTID", ++id},
                                {"RECEIPTNO", number},
                                {"ACTID", Account},
                                {"TRANSTYPE", SalesDispatch},
                                {"TRANSDATE", session().glbPeriodStart},
                                {"STATUS", number == "KAPALI" ? 3 : 2}});
    }

    static QStringList numbersIn(DataSet& rows) {
        QStringList numbers;
        for (const DataSet& row : rows)
            numbers << row["RECEIPTNO"].AsString();
        return numbers;
    }
};

TEST_F(Selection, TicksByKeyAndByNumber) {
    const std::pair<const char*, QStringList> cases[] = {
        {"A1", {"A1", "A12"}},
        {"b*", {"B7", "B8"}},
        {"a1", {}},
        {"*8*", {}},
    };
    for (const auto& [typed, ticked] : cases) {
        const auto picker = makeForm<TfrmUpSecimClass>();
        picker->DosyaHazirla(Account, SalesDispatch);
        whenShown("TfrmUpSecimClass",
                  [text = QString(typed)](Screen list) { list.focus("edtFisNo").type(text + "\n").click("BtnTamam"); });
        ASSERT_EQ(picker->ShowModal(), mrOk);
        EXPECT_EQ(numbersIn(picker->tmpSecilen), ticked) << typed;
    }
}

TEST_F(Selection, WhatTheCallerHasTakenComesTickedEvenWhenClosed) {
    TupMemoryData taken({{"RECEIPTID", ftInteger}});
    for (int id : {5, 1, 999})
        taken.append({{"RECEIPTID", id}});
    const auto picker = makeForm<TfrmUpSecimClass>();
    picker->tmpTrans = &taken;
    picker->DosyaHazirla(Account, SalesDispatch);
    whenShown("TfrmUpSecimClass", [](Screen list) {
        list.press("Space Down Space").screenshot("tick_list");
        list.click("BtnTamam");
    });
    picker->ShowModal();
    EXPECT_THAT(numbersIn(picker->tmpSecilen), ElementsAre("A12", "KAPALI"));
    EXPECT_THAT(picker->lstFisId, ElementsAre(5, 2));
}

TEST_F(Selection, OffersTheOpenServiceRecords) {
    for (int status : {2, 3})
        insert("DORVSERVICE", {{"DORVSERVICEID", status},
                               {"DORVSERVICENO", QString("A%1").arg(status)},
                               {"ACTID", Account},
                               {"STATUS", status}});
    const Owned<> picker = makeForm("TfrmRootSelect");
    auto& list = dynamic_cast<TfrmUpSecimClass&>(*picker);
    list.DosyaHazirla(Account, 0);
    EXPECT_THAT(Screen(list).rows("dbgSecilen", {"DORVSERVICENO"}), ElementsAre("A2"));
}

TEST_F(Selection, MovesRowsBetweenTwoLists) {
    const auto picker = makeForm<TfrmDispatchMover>();
    picker->DosyaHazirla(Account, SalesDispatch);
    whenShown("TfrmDispatchMover", [](Screen lists) {
        lists.focus("edtFisNo").type("B7\n").screenshot("two_lists");
        EXPECT_THAT(lists.rows("dbgHedef"), ElementsAre("B7"));
        lists.click("btnSecAktarAll").clickCell("dbgHedef", 1, "RECEIPTNO").click("BtnSecSil").click("BtnTamam");
    });
    picker->ShowModal();
    EXPECT_THAT(numbersIn(picker->tblSecilen), ElementsAre("B7", "A12", "B8"));
}

} // namespace
} // namespace kavrel
