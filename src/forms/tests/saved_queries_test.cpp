#include "forms/search/saved_queries.h"

#include "forms/tests/order_screens.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

class SavedQuery : public OrderScreens {
protected:
    struct Criterion {
        const char *field, *test, *first, *second = "";
    };

    static QString accountsOf(const Criterion& given) {
        TupQuery accounts("SELECT * FROM ACT WHERE 0 = 1");
        TupMemoryData criteria({{"ALANADI", ftWideString},
                                {"ALANKRITER", ftWideString},
                                {"ALANDEGER", ftWideString},
                                {"ALANDEGER2", ftWideString},
                                {"DATATYPE", ftInteger}});
        criteria.append({{"ALANADI", given.field},
                         {"ALANKRITER", given.test},
                         {"ALANDEGER", given.first},
                         {"ALANDEGER2", given.second},
                         {"DATATYPE", criterionTypeOf(accounts[given.field])}});
        const QString condition = SorguHazirla(criteria, "ACT");
        return rows("SELECT ACTNO FROM ACT WHERE COMPANYID = 11" + (condition.isEmpty() ? "" : " AND " + condition) +
                    " ORDER BY 1")
            .join(' ');
    }

    static void searchFor(Screen& search, const QString& field, const QString& value) {
        GridView& criteria = search.grid("GridMasterQuery");
        ASSERT_TRUE(criteria.dataSet()->Locate("ALANADI", field));
        search.clickCell("GridMasterQuery", criteria.FocusedRowIndex(), "ALANDEGER").type(value + '\n');
    }
};

TEST_F(SavedQuery, CriteriaSelectTheirRows) {
    db().execute("UPDATE ACT SET INSERTDATE = DATEADD(DAY, -5 * (ACTID - 1), :NOW)",
                 QDateTime(QDate::currentDate(), {15, 30}));
    const std::pair<Criterion, const char*> cases[] = {
        {{"ACTNAME", "", "öz'"}, "C1"},
        {{"ACTNO", "IN", "C1, D1"}, "C1 D1"},
        {{"ACTNO", "NOT IN", "x') OR ('1'='1"}, "C1 C2 D1"},
        {{"ACTNO", "IN", "SELECT 'x') OR (1=1"}, ""},
        {{"ACTID", "IN", "SELECT STOCKID FROM STOCK WHERE STOCKNO = 'KAGIT'"}, "C2"},
        {{"CREDITLIMIT", "", "1.500,5"}, "C2 D1"},
        {{"CREDITLIMIT", "BETWEEN", "", "2000"}, "C1 C2"},
        {{"INSERTDATE", "=", "bugün"}, "C1"},
        {{"INSERTDATE", "BETWEEN", "BUGÜN-7", "BUGUN"}, "C1 C2"},
        {{"ACTNO", ">=", ""}, "C1 C2 D1"},
        {{"ACTNO", "IS NULL", ""}, ""},
    };
    for (const auto& [criterion, accounts] : cases)
        EXPECT_EQ(accountsOf(criterion), accounts) << criterion.field << ' ' << criterion.first;

    EXPECT_THROW(accountsOf({"ACTID", "IN", "1) OR (1=1"}), Error);
    EXPECT_THROW(accountsOf({"ACTID", ">=", "0 OR 1=1"}), Error);
    EXPECT_THROW(accountsOf({"ACTID", "= 1 OR 1 =", "1"}), Error);
}

TEST_F(SavedQuery, TheAdvancedSearchKeepsTheListsFixedCondition) {
    Screen card = fromMenu("frmCariKart");
    card.as<TfrmUpKartForm>().MasterWhere = "ACTID <> 1";
    whenShown("TfrmDbSearch", [](Screen search) {
        searchFor(search, "ACTNO", "C");
        search.click("BtnTamam");
    });
    card.click("btnSorgula");
    EXPECT_THAT(card.rows("dbgSorgula", {"ACTNO"}), ElementsAre("C2"));
}

TEST_F(SavedQuery, AnOpeningQueryNarrowsTheFormAndItsLookupsAndCanBeGivenToOthers) {
    insert("AUTUSERS", {{"USERID", 22}, {"USERCODE", "CAN"}, {"USERNAME", "Can Demir"}, {"ROLES", false}});
    whenShown("TfrmDbSearch", [this](Screen search) {
        searchFor(search, "ACTNO", "D");
        answerInput("Sorgu Adi", "D'liler");
        search.click("btnSorguKaydet").clickCell("grdSorgu", 0, "STARTRUN");
        search.screenshot("saved_queries");
        whenShown("TfrmUserList", [](Screen users) {
            users.screenshot("user_list");
            users.click("BtnTamam");
        });
        search.click("btnSorguKopyala").close();
    });
    fromMenu("frmCariKart").click("btnSorgula").close();
    EXPECT_THAT(rows("SELECT USERID, STARTRUN, DEGERI1 FROM MASTERQUERY Q JOIN MASTERQUERYITEM I "
                     "ON I.MASTERQUERYID = Q.MASTERQUERYID ORDER BY 1"),
                ElementsAre("1|1|D", "21|1|D", "22|1|D"));

    EXPECT_THAT(fromMenu("frmCariKart").rows("dbgSorgula", {"ACTNO"}), ElementsAre("D1"));
    answer(No).to("Tanımlı Kayıt Bulunamadı");
    newOrder().fill("ACTNO", "C1");
}

} // namespace
} // namespace kavrel
