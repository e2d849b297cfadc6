#include "forms/cards/card_form.h"
#include "tests/support/cards/card_driver.h"

namespace kavrel {
namespace {

constexpr int DefaultsCode = 9003;

class TfrmDefaultsCard final : public TfrmUpKartForm {
    void define() override {
        master({.table = "INVOICE", .key = "RECEIPTID"});
        header(Fields{Edit{"RECEIPTNO", "Fatura No"}, Edit{"DESCRIPTION", "Açıklama"}});
    }
};
const RegisterForm<TfrmDefaultsCard> registration{"TfrmDefaultsCard"};

using SavedDefaults = CompanyTest;

/// A new record takes the defaults that the user saved with the list's layout. They are asked of the server once,
/// and again only after the layouts changed.
TEST_F(SavedDefaults, ANewRecordTakesTheDefaultsAsTheyStandAndAsksAgainOnlyAfterAChange) {
    CardDriver card = openCard("frmDefaultsCard", DefaultsCode);
    TfrmUpKartForm& form = card.card();
    const QString grid = form.viewOf(form.recordList())->Name;
    insert("FIELDDISPLAY", {{"USERID", session().UserId},
                            {"TABLENAME", QString::number(DefaultsCode)},
                            {"QRYNAME", grid},
                            {"FIELDNAME", "DESCRIPTION"},
                            {"DEFAULTVALUE", "Peşin"}});
    // What a new record asks of the server, and the description it starts with.
    const auto added = [&] {
        const qint64 before = db().statementCount();
        card.add();
        const std::pair asked(db().statementCount() - before, card["DESCRIPTION"].AsString());
        answer(Yes).to("Vazgeçmek");
        card.cancel();
        return asked;
    };
    const auto [first, firstDefault] = added();
    EXPECT_EQ(firstDefault, "Peşin");
    const auto [second, secondDefault] = added();
    EXPECT_EQ(secondDefault, "Peşin");
    EXPECT_EQ(second, first - 1);

    db().execute("UPDATE FIELDDISPLAY SET DEFAULTVALUE = 'Vadeli' WHERE QRYNAME = :GRID", grid);
    const auto [third, thirdDefault] = added();
    EXPECT_EQ(thirdDefault, "Vadeli");
    EXPECT_EQ(third, first);
    db().execute("DELETE FROM FIELDDISPLAY WHERE QRYNAME = :GRID", grid);
    EXPECT_EQ(added().second, "");
}

} // namespace
} // namespace kavrel
