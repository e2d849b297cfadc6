#include "documents/plans/payment_plan.h"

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

} // namespace
} // namespace kavrel
