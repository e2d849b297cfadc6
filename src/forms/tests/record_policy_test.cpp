#include "core/screens/dispatcher.h"
#include "forms/base/record_checks.h"
#include "forms/cards/card_form.h"
#include "forms/lists/list_form.h"
#include "tests/support/cards/card_driver.h"

namespace kavrel {
namespace {

constexpr int NeutralCode = 9002;

/// A list and a card of the same table, so that both meet the same cases.
class TfrmNumberList final : public TfrmUpListForm {
    void define() override {
        Caption = "Numaralar";
        master({.table = "INVOICE", .key = "RECEIPTID"});
        list({Column{"RECEIPTNO", "Fatura No"}, {"TRANSDATE", "Tarih"}});
    }
};
const RegisterForm<TfrmNumberList> listRegistration{"TfrmNumberList"};

class TfrmNumberCard final : public TfrmUpKartForm {
    void define() override {
        master({.table = "INVOICE", .key = "RECEIPTID"});
        header(Fields{Edit{"RECEIPTNO", "Fatura No"}, DateEdit{"TRANSDATE", "Tarih"}});
    }
};
const RegisterForm<TfrmNumberCard> cardRegistration{"TfrmNumberCard"};

struct RecordPolicy : CompanyTest {
    RecordPolicy() {
        const auto invoice = [](int id, const char* number, const Value& kind, QDate date, int status, Row other = {}) {
            other.insert(other.end(), {{"RECEIPTID", id},
                                       {"RECEIPTNO", number},
                                       {"TRANSTYPE", kind},
                                       {"TRANSDATE", date},
                                       {"STATUS", status}});
            insert("INVOICE", other);
        };
        invoice(1, "A1", 101, march5, StatusOpen);
        invoice(2, "B1", 101, march5.addYears(-1), StatusClosed);
        invoice(3, "C1", Null, march5, StatusOpen);
        invoice(4, "X1", 101, march5, StatusOpen, {{"COMPANYID", 99}});
        invoice(5, "P1", 101, march5, StatusOpen, {{"CPERIODID", PeriodId + 1}});
    }

    /// The record as the screen has it: a new one, or stored row `editing` being changed.
    struct Case {
        const char* what;
        int formCode;
        const char* number;
        Value kind;
        QDate date;
        int editing;
        bool taken;
    };

    static void fill(DataSet& record, const Case& row) {
        record["RECEIPTNO"] = row.number;
        record["TRANSTYPE"] = row.kind;
        record["TRANSDATE"] = row.date;
    }

    const QDate march5 = thisYear(3, 5);
};

/// Lists and cards refuse the same numbers: the number is one series per company, period, kind, and as the screen's
/// rules ask, per year, day or open record; a record keeps its own number, and an empty number is no number.
TEST_F(RecordPolicy, ListsAndCardsFindTheSameNumbersTaken) {
    const Case cases[] = {
        {"the same number", NeutralCode, "a1", 101, march5, 0, true},
        {"of another kind", NeutralCode, "A1", 102, march5, 0, false},
        {"of another company", NeutralCode, "X1", 101, march5, 0, false},
        {"of another period", NeutralCode, "P1", 101, march5, 0, false},
        {"its own number", NeutralCode, "A1", 101, march5, 1, false},
        {"another's number", NeutralCode, "A1", 101, march5, 3, true},
        {"no number", NeutralCode, "", 101, march5, 0, false},
        {"a kind that is null", NeutralCode, "C1", Null, march5, 0, true},
        {"last year's, on a sale", 101, "B1", 101, march5, 0, false},
        {"last year's, elsewhere", NeutralCode, "B1", 101, march5, 0, true},
        {"another day's, on a voucher", 901, "A1", 101, march5.addDays(1), 0, false},
        {"the same day's, on a voucher", 901, "A1", 101, march5, 0, true},
        {"a closed one's, in the chart", 902, "B1", 101, march5, 0, false},
        {"where numbers are not checked", 4500, "A1", 101, march5, 0, false},
    };

    ExecuteForm(nullptr, "frmNumberList", NeutralCode);
    auto& list = Screen(*AktifForm()).as<TfrmUpListForm>();
    for (const Case& row : cases) {
        list.Tag = row.formCode;
        if (row.editing > 0) {
            ASSERT_TRUE(list.qryMaster.Locate("RECEIPTID", row.editing)) << row.what;
            list.qryMaster.Edit();
        } else {
            list.qryMaster.Append();
        }
        fill(list.qryMaster, row);
        EXPECT_EQ(!list.MasterNoKontrol(), row.taken) << "list: " << row.what;
        list.qryMaster.Cancel();
    }

    CardDriver card = openCard("frmNumberCard", NeutralCode);
    for (const Case& row : cases) {
        card.card().Tag = row.formCode;
        if (row.editing > 0)
            card.goTo("RECEIPTID", row.editing).change();
        else
            card.add();
        fill(card.card().qryMaster, row);
        EXPECT_EQ(!card.card().MasterNoKontrol(), row.taken) << "card: " << row.what;
        answer(Yes).to("Vazgeç");
        card.cancel();
    }
}

/// A record of another period is closed to both; one of no period is open to both, and a posted one is closed.
TEST_F(RecordPolicy, ARowRepeatingAnotherIsRefusedAndItsEmptyValuesBecomeZero) {
    TupMemoryData lines({{"ITEMNO", ftInteger}, {"QUANTITY", ftFloat}});
    lines.append({{"ITEMNO", 1}, {"QUANTITY", 0}});
    lines.append({{"ITEMNO", 2}});
    lines.Append();
    lines["ITEMNO"] = 2;
    EXPECT_FALSE(IsUniqueGridRow("ITEMNO;QUANTITY", lines)) << "no quantity is 0, in line 2 as in this one";
    EXPECT_FALSE(lines["QUANTITY"].IsNull()) << "which this one keeps";
    EXPECT_EQ(lines["QUANTITY"].AsFloat(), 0);
    lines["ITEMNO"] = 3;
    EXPECT_TRUE(IsUniqueGridRow("ITEMNO;QUANTITY", lines));
    EXPECT_TRUE(IsUniqueGridRow("", lines));
}

TEST_F(RecordPolicy, ThePeriodAndThePostingAreCheckedAlike) {
    const struct {
        Value period, posted;
        bool ofThisPeriod, isPosted;
    } cases[] = {
        {session().CPeriodId, false, true, false},
        {0, Null, true, false},
        {session().CPeriodId + 1, false, false, false},
        {session().CPeriodId, true, true, true},
    };
    ExecuteForm(nullptr, "frmNumberList", NeutralCode);
    auto& list = Screen(*AktifForm()).as<TfrmUpListForm>();
    CardDriver card = openCard("frmNumberCard", NeutralCode);
    const auto check = [&](auto& form, const char* path) {
        for (const auto& row : cases) {
            form.qryMaster.Append();
            form.qryMaster["CPERIODID"] = row.period;
            form.qryMaster["ACCCHECK"] = row.posted;
            EXPECT_EQ(form.DonemIslemKontrol(), row.ofThisPeriod) << path << " " << row.period.toString();
            if (row.isPosted)
                expectMessage("Kayıt Muhasebeleşmiş!");
            EXPECT_EQ(form.AccControl(), !row.isPosted) << path << " " << row.posted.toString();
            form.qryMaster.Cancel();
        }
    };
    check(list, "list");
    check(card.card(), "card");
}

} // namespace
} // namespace kavrel
