#include "documents/saving/document_save.h"
#include "documents/saving/tests/draft_fixture.h"
#include "finance/closing/balance_closing.h"
#include "finance/closing/closing_records.h"
#include "forms/base/record_names.h"
#include "platform/ui/screen.h"

#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

class BalanceClosing : public TradingTest {
protected:
    struct Amount {
        double inCurrency;
        const char* currency = "TL";
        double rate = 1;
    };

    /// One note of the customer, with these debits (positive) and credits as its lines.
    static CardDriver note(const std::vector<Amount>& amounts) {
        CardDriver slip = openCard("frmCariDevir", 415).add();
        for (const Amount& amount : amounts)
            slip.form()
                .get<TupMemoryData>("tmpDetail")
                .append({{"ACTID", firm::Customer},
                         {"CURRCODE", amount.currency},
                         {"CURREXC", amount.rate},
                         {amount.inCurrency > 0 ? "CURRDEBIT" : "CURRCREDIT", std::abs(amount.inCurrency)}});
        return slip.save();
    }

    static CardDriver collect(const QString& amount) {
        CardDriver receipt = openCard("frmFISPARACLASS_406", 406);
        return receipt.add().enter({{"ACTNO", "120.001"}}).addLine({{"CASHNO", "100.001"}, {"TOTAL", amount}}).save();
    }

    void inWindow(const std::function<void(Screen)>& work) {
        whenShown("TfrmBakiyeKapama", [&](Screen window) {
            work(window);
            window.close();
        });
        BakiyeKapat(301, 0, firm::Customer, false);
    }

    static QStringList paid() {
        return rows("SELECT PAYMENTTOTAL FROM ACTTRANS ORDER BY ROOT, ROOTID, ROOTRECEIPTITEMNO");
    }
    static QStringList open(const Screen& window, const char* grid) {
        return window.rows(grid, {"TOTAL", "CURRTOTAL"});
    }
};

TEST_F(BalanceClosing, MatchesInTheCommonCurrencyElseByLocalValue) {
    const struct {
        std::vector<Amount> movements;
        QStringList closings; ///< TOTAL, CURRTOTAL, TTOTAL, TCURRTOTAL
    } cases[] = {
        {{{100, "USD", 30}, {-60, "USD", 32}}, {"1800.00|60.00|1920.00|60.00"}},
        // The second closing takes exactly the 500 that are left, not 14.29 at 35.
        {{{3000}, {600}, {-100, "USD", 35}}, {"3000.00|3000.00|3000.00|85.71", "500.00|500.00|500.00|14.29"}},
        {{{0.1}, {-5}}, {}},
        {{{5}}, {}},
    };
    for (const auto& [movements, closings] : cases) {
        db().execute("DELETE FROM ACTREMTRANS DELETE FROM ACTTRANS");
        note(movements).close();
        BakiyeKapat(415, 0, firm::Customer, true);
        EXPECT_EQ(rows("SELECT TOTAL, CURRTOTAL, TTOTAL, TCURRTOTAL FROM ACTREMTRANS ORDER BY TRANSITEMNO"), closings);
    }
}

TEST_F(BalanceClosing, PaymentsCloseTheOldestInvoicesAndHoldThem) {
    setSwitch("YESNO_OTOBAKIYEKAPA");
    CardDriver first = sell("120.001", {{"KALEM", 10}});
    sell("120.001", {{"KALEM", 5}});
    collect("100");
    CardDriver remittance = openCard("frmBankaHavale_602", 602);
    remittance.add().enter({{"BANKNO", "102.001"}}).addLine({{"ACTNO", "120.001"}, {"TOTAL", "50"}}).save();
    EXPECT_THAT(paid(), ElementsAre("120.00", "30.00", "100.00", "50.00"));
    EXPECT_EQ(count("ACTREMTRANS", "OTOCLOSE = 1"), 3);

    expectMessage("Bakiye Kapama Yapılmış");
    EXPECT_FALSE(first.change().editing());

    // Posted again, the closed line gets another number; its closings must follow, or it would be spent twice.
    collect("1");
    remittance.form().Show();
    remittance.change().addLine({{"ACTNO", "120.001"}, {"TOTAL", "4"}}).save();
    EXPECT_THAT(paid(), ElementsAre("120.00", "35.00", "100.00", "1.00", "50.00", "4.00"));

    answer(Yes).to("Eminmisiniz");
    remittance.toList().chooseFromMenu("pnlNav", "opluHareketOlutur1");
    EXPECT_THAT(paid(), ElementsAre("120.00", "35.00", "100.00", "1.00", "50.00", "4.00"));

    remittance.change();
    expectMessage("Bakiye Kapama Yapılmış");
    EXPECT_THROW(remittance.form().get<DataSet>("tmpDetail").Delete(), Abort);
    expectMessage("Bakiye Kapama Yapılmış");
    remittance.enter({{"STATUS", "İptal"}}).save();
    remittance["STATUS"] = StatusOpen;
    remittance.save();
    answer(Yes).to("Silmek");
    remittance.remove();
    EXPECT_THAT(paid(), ElementsAre("100.00", "1.00", "100.00", "1.00"));
}

TEST_F(BalanceClosing, InstalmentsGetTheirOwnShareAndOnlyOnceSaved) {
    const int id = note({{200}})["RECEIPTID"].AsInteger();
    for (const int row : {1, 2})
        insert(
            "DCPLAN",
            {{"DCPLANID", row}, {"ROOT", 415}, {"ROOTID", id}, {"TOTAL", 100}, {"PAYMENTTOTAL", 0}, {"STATUS", false}});
    collect("40");
    collect("110");
    const auto plan = [] { return rows("SELECT PAYMENTTOTAL, STATUS FROM DCPLAN ORDER BY DCPLANID"); };

    inWindow([&](Screen window) {
        window.click("btnEslestir");
        EXPECT_THAT(open(window, "grdKapanacak"), ElementsAre("160,00|160,00"));
        window.screenshot("balance_closing");
        insert("INVOICEPAYMENTCS", {{"RECEIPTID", id}, {"ITEMNO", 1}, {"TOTAL", 100}});
        window.chooseFromMenu("grdKapanacak", "miTaksitDetayi").screenshot("balance_closing_instalments");
        EXPECT_THAT(window.rows("grdTaksit", {"TOTAL"}), ElementsAre("100,00"));
    });
    EXPECT_THAT(plan(), ElementsAre("0.00|0", "0.00|0"));
    EXPECT_EQ(count("ACTREMTRANS"), 0);

    inWindow([](Screen window) { window.click("btnTumunuKapat").click("btnKaydet").click("btnKaydet"); });
    EXPECT_THAT(plan(), ElementsAre("100.00|1", "50.00|0"));
    EXPECT_THAT(rows("SELECT PAYMENTTOTAL, PAYMENTCURRTOTAL FROM DCPLANITEM ORDER BY DCPLANID, ITEMNO"),
                ElementsAre("40.00|40.00", "60.00|60.00", "50.00|50.00"));

    inWindow([&](Screen window) {
        expectMessage("Kapatacak Evrak Seçimi");
        window.click("btnEslestir").click("btnTumunuGetir").click("btnSil");
        EXPECT_THAT(open(window, "grdKapanacak"), ElementsAre("90,00|90,00"));
        EXPECT_THAT(open(window, "grdKapatacak"), ElementsAre("40,00|40,00"));
        EXPECT_THAT(plan(), ElementsAre("60.00|0", "50.00|0"));
        window.click("btnTumunuSil");
    });
    EXPECT_THAT(plan(), ElementsAre("0.00|0", "0.00|0"));
    EXPECT_THAT(paid(), testing::Each(QString("0.00")));
}

// A sale on account whose first instalment a collection has paid keeps that instalment at its amount, whoever changes
// it, as its screen refuses to edit it while the closing stands: the rest of the plan may change its dates. Once the
// closing is taken back, the instalment changes too.
TEST_F(BalanceClosing, APaidInstalmentStaysWithItsPaymentsUntilItsClosingIsTakenBack) {
    DocumentDraft sale = drafts::draftOf(101, firm::Customer, {{firm::Pen, 10, 10}});
    for (const int days : {30, 60})
        sale.plan.push_back({{"TRANSDATE", ServerDate().addDays(days)}, {"TOTAL", 60}});
    const int id = saveDocument(sale).id;
    collect("60").close();
    BakiyeKapat(101, id, firm::Customer, true);
    const auto stored = [] {
        return rows("SELECT P.TOTAL, P.PAYMENTTOTAL, P.STATUS, ISNULL(SUM(I.PAYMENTTOTAL), 0) FROM DCPLAN P LEFT JOIN "
                    "DCPLANITEM I ON I.DCPLANID = P.DCPLANID GROUP BY P.DCPLANID, P.TRANSDATE, P.TOTAL, "
                    "P.PAYMENTTOTAL, P.STATUS ORDER BY P.TRANSDATE") +
               paid();
    };
    const QStringList before = stored();
    ASSERT_THAT(before, ElementsAre("60.00|60.00|1|60.00", "60.00|0.00|0|0.00", "60.00", "60.00"));
    const auto changePlan = [&](const std::function<void(std::vector<Record>&)>& change) {
        DocumentDraft changed = loadDraft(101, id);
        change(changed.plan);
        saveDocument(changed);
    };
    const auto toFiftyAndSeventy = [](std::vector<Record>& plan) {
        plan[0].set("TOTAL", 50);
        plan[1].set("TOTAL", 70);
    };

    const std::function<void(std::vector<Record>&)> refused[] = {
        toFiftyAndSeventy,
        [](std::vector<Record>& plan) {
            plan.erase(plan.begin());
            plan[0].set("TOTAL", 120);
        },
        [](std::vector<Record>& plan) {
            plan[0].set("TOTAL", 80);
            plan[1].set("TOTAL", 40);
        },
    };
    for (const auto& change : refused) {
        try {
            changePlan(change);
            ADD_FAILURE() << "the paid instalment was changed";
        } catch (const SaveRefused& refusal) {
            EXPECT_EQ(refusal.message(), "Bakiye Kapama Yapılmış.\rLütfen Bakiye Kapama İşlemini Geri Alın.");
        }
        EXPECT_EQ(stored(), before);
    }

    changePlan([](std::vector<Record>& plan) { plan[1].set("TRANSDATE", ServerDate().addDays(90)); });
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(db().scalar("SELECT MAX(TRANSDATE) FROM DCPLAN").toDate(), ServerDate().addDays(90));

    DeleteActRemTrans(101, id);
    DeleteDcPlan(101, id);
    changePlan(toFiftyAndSeventy);
    EXPECT_THAT(stored(), ElementsAre("50.00|0.00|0|0.00", "70.00|0.00|0|0.00", "0.00", "0.00"));
}

TEST_F(BalanceClosing, TheWindowOfADocumentClosesTheSelectedRowsAndCancelsThem) {
    note({{10}, {20}, {30}});
    CardDriver receipt = collect("100");
    whenShown("TfrmBakiyeKapama", [&](Screen window) {
        window.clickCell("grdKapanacak", 0, "TOTAL").clickCell("grdKapanacak", 2, "TOTAL", Qt::ControlModifier);
        window.click("btnTumunuKapat");
        EXPECT_THAT(open(window, "grdKapanacak"), ElementsAre("20,00|20,00"));
        window.clickCell("grdKapanan", 0, "TOTAL").chooseFromMenu("grdKapanan", "miIslemiIptalEt");
        EXPECT_THAT(open(window, "grdKapanacak"), ElementsAre("10,00|10,00", "20,00|20,00"));
        window.click("btnKaydet").close();
    });
    receipt.focus("DBGDetail").chooseFromMenu("DBGDetail", "miBakiyeKapama");
    EXPECT_THAT(paid(), ElementsAre("30.00", "0.00", "0.00", "30.00"));

    whenShown("TfrmBakiyeKapama", [&](Screen window) {
        EXPECT_THAT(window.rows("grdKapanan", {"ISLEMADI", "TTOTAL"}), ElementsAre("Cari Devir|30,00"));
        window.close();
    });
    receipt.chooseFromMenu("DBGDetail", "miBakiyeKapama");
    expectMessage("Bakiye Kapama Yapılmış");
    openCard("frmCariDevir", 415).remove();
}

TEST_F(BalanceClosing, WhatSomebodyElseHasClosedMeanwhileIsRefusedWithAMessage) {
    note({{10}, {-10}});
    inWindow([&](Screen window) {
        window.click("btnEslestir");
        BakiyeKapat(415, 0, firm::Customer, true);
        expectMessage("bu arada değişmiş");
        window.click("btnKaydet");
    });
    EXPECT_EQ(count("ACTREMTRANS"), 1);
}

} // namespace
} // namespace kavrel
