#include "documents/plans/payment_plan.h"

#include "core/session/clock.h"
#include "documents/tests/support/loose_document.h"
#include "platform/data/query.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;

class PaymentPlan : public CompanyTest {
protected:
    PaymentPlan() {
        plan.LoadFromDataSet(stored);
        stored.BeforePost += [this] { PrepareDCPlanRecord(stored, invoice.header, 201); };
    }

    QStringList built(const Row& header = {}, const QString& shown = "TRANSDATE;TOTAL") {
        LooseDocument::set(invoice.header, header);
        EXPECT_TRUE(BuildPaymentPlan(invoice.header, plan));
        return rowsOf(plan, shown);
    }

    /// As a form saves a memory table.
    void save() {
        db().execute("DELETE FROM DCPLAN");
        stored.Requery();
        plan.forEach([this] {
            stored.Append();
            stored.copyRecordFrom(plan);
            stored.Post();
        });
        plan.LoadFromDataSet(stored);
    }

    LooseDocument invoice{{{"RECEIPTID", 8},
                           {"ACTID", 5},
                           {"DESCRIPTION", "Mart"},
                           {"PAYMENTTYPE", 5000},
                           {"TOTAL", 1180},
                           {"VATSUM", 180},
                           {"CURREXC", 40},
                           {"DUEDATE", QDate(2026, 4, 1)}}};
    TupQuery stored{"SELECT * FROM DCPLAN"};
    TupMemoryData plan;
};

TEST_F(PaymentPlan, ASingleRowFollowsTheTotalAndLeavesTheVatToItsOwnDate) {
    EXPECT_THAT(built(), ElementsAre("01.04|1180"));
    EXPECT_THAT(built({{"TOTAL", 1380}, {"DUEDATEVAT", QDate(2026, 3, 20)}}, "TRANSDATE;TOTAL;CURRTOTAL;DESCRIPTION"),
                ElementsAre("01.04|1200|30|Fatura : 8-Mart", "20.03|180|4.5|Fatura : 8- KDV Tutarı"));

    invoice.header["TOTAL"] = 1380.01;
    expectMessage("Fiş Toplamına Eşit Değil.");
    EXPECT_FALSE(BuildPaymentPlan(invoice.header, plan));
}

TEST_F(PaymentPlan, PaymentTermsAddUpToTheKurus) {
    for (const int days : {30, 60})
        insert("GLBPAYMENTITEM", {{"GLBPAYMENTID", 44}, {"ITEMNO", days}, {"DAY", days}, {"RATE", 50}});
    EXPECT_THAT(built({{"GLBPAYMENTID", 44}, {"TOTAL", 1000.01}}), ElementsAre("31.03|500.01", "30.04|500"));
}

TEST_F(PaymentPlan, PaymentsSurviveASaveUntilTheDocumentIsPaidAtOnce) {
    built();
    save();
    EXPECT_THAT(rows("SELECT DCTYPE, ACTID, ROOT, ROOTID FROM DCPLAN"), ElementsAre("B|5|201|8"));
    insert("DCPLANITEM", {{"DCPLANID", stored["DCPLANID"]}, {"PAYMENTTOTAL", 400}, {"PAYMENTCURRTOTAL", 10}});
    save();
    EXPECT_THAT(built({}, "PAYMENTTOTAL;PAYMENTCURRTOTAL"), ElementsAre("400|10"));

    EXPECT_THAT(built({{"PAYMENTTYPE", 5001}}, "TOTAL;PAYMENTTOTAL"), ElementsAre("1180|0"));
    EXPECT_EQ(count("DCPLANITEM"), 0);
}

/// A row without a due date, or with the day that counts as zero, falls due today, as the screen's rows do when they
/// are stored.
TEST_F(PaymentPlan, ARowWithoutADueDateFallsDueToday) {
    for (const Value& due : {Value(), Value(QDate(1899, 12, 30))}) {
        invoice.header["DUEDATE"] = due;
        const std::vector<Record> rows = paymentPlanFor(invoice.header, 201);
        ASSERT_EQ(rows.size(), 1U);
        EXPECT_EQ(rows[0]["TRANSDATE"].toDate(), ServerDate()) << due.toString();

        std::vector<Record> kept = {Record({{"TRANSDATE", due}, {"TOTAL", 1180}})};
        completePlanRows(Record::of(invoice.header), 201, kept);
        EXPECT_EQ(std::as_const(kept[0])["TRANSDATE"].toDate(), ServerDate()) << due.toString();
    }
}

/// Rows are stored to the kuruş, and so is the total that they are compared with.
TEST(PaymentPlanTotal, AddsUpToTheKurusAsStored) {
    const struct {
        std::vector<double> rows;
        double total;
        bool addsUp;
    } cases[] = {
        {{}, 0, true},                       // a document of nothing, without a plan
        {{0}, 0, true},                      // and with the row of its total
        {{100}, 100, true},                  // one row
        {{33.33, 33.33, 33.34}, 100, true},  // thirds
        {{99.99}, 100, false},               // a kuruş short
        {{100.01}, 100, false},              // a kuruş over
        {{99.996}, 100, true},               // stored as 100.00
        {{100}, 100.004, true},              // a total of 100.00
        {{100}, 99.995, true},               // rounded up to 100.00
        {{10.005, 10.005, 9.99}, 30, false}, // summing to 30, but stored as 30.01
        {{50, 50}, 100.01, false},
    };
    for (const auto& each : cases)
        EXPECT_EQ(planAddsUpTo(each.rows, each.total), each.addsUp)
            << testing::PrintToString(each.rows) << " against " << each.total;
}

/// An order's plan is compared as summed, to the float equality: a plan of nothing agrees with any total.
TEST(PaymentPlanTotal, OfAnOrderAgreesWithinTheFloatEquality) {
    EXPECT_TRUE(orderPlanAddsUpTo(0, 250));
    EXPECT_TRUE(orderPlanAddsUpTo(100, 100.00001));
    EXPECT_FALSE(orderPlanAddsUpTo(100, 100.01));
    EXPECT_FALSE(orderPlanAddsUpTo(100, 0));
}

} // namespace
} // namespace kavrel
