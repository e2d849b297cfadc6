#include "core/screens/dispatcher.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "shell/general/company_position.h"
#include "tests/support/company/company_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;

QStringList described(const std::vector<PositionRow>& rows) {
    QStringList lines;
    for (const PositionRow& row : rows)
        lines << QString("%1 %2 %3 %4 %5%6")
                     .arg(row.currency)
                     .arg(row.debit)
                     .arg(row.credit)
                     .arg(row.balance)
                     .arg(row.localBalance)
                     .arg(row.letter);
    return lines;
}

TEST(FinalPosition, AddsTheSourcesPerCurrencyAndNamesTheSideOfTheWhole) {
    // The accounts owe 100 and are owed 40 in TL; in USD they hold a credit of 10 worth 300.
    const std::vector<PositionAmounts> accounts{{"TL", 100, 40, 100, 40}, {"USD", 0, 10, 0, 300}};
    // A cash box that no later source touches keeps its side; a customer's USD cheque of 5 turns part of the credit.
    const std::vector<PositionAmounts> cash{{"EUR", 0, 20, 0, 700}}, cheques{{"USD", 5, 0, 150, 0}};
    EXPECT_THAT(described(finalPosition({accounts, cash, {}, cheques, {}}, "B", "A")),
                ElementsAre("TL 100 40 60 60B", "USD 5 10 -5 150A", "EUR 0 20 -20 700A"));
    EXPECT_THAT(described(finalPosition({{{"TL", 50, 50, 50, 50}}}, "D", "C")), ElementsAre("TL 50 50 0 0"));
}

class CompanyGeneralStatus : public CompanyTest {};

TEST_F(CompanyGeneralStatus, ShowsTheRangeAndThePositionAtItsEnd) {
    const QDate today = ServerDate();
    insert("GLBCURRTRANS", {{"CURRCODE", "USD"}, {"CURRDATE", today.addDays(-5).startOfDay()}, {"CURRBUY", 30}});
    for (const auto& [id, number, name] : {std::tuple(61, "120.061", "Akın Kırtasiye"), {62, "320.062", "Cem Kağıt"}})
        insert("ACT", {{"ACTID", id}, {"ACTNO", number}, {"ACTNAME", name}, {"STATUS", 2}});
    const auto move = [&](int account, int item, const char* currency, double debit, double credit) {
        const double rate = QString(currency) == "USD" ? 30 : 1;
        insert("ACTTRANS", {{"ACTID", account},
                            {"TRANSDATE", today.startOfDay()},
                            {"ITEMNO", item},
                            {"CURRCODE", currency},
                            {"CURRDEBIT", debit},
                            {"CURRCREDIT", credit},
                            {"DEBIT", debit * rate},
                            {"CREDIT", credit * rate},
                            {"DUEDATE", today.startOfDay()}});
    };
    move(61, 1, "TL", 100, 0);
    move(61, 2, "TL", 0, 40);
    move(62, 1, "USD", 0, 10);
    insert("INVOICE", {{"RECEIPTID", 1},
                       {"TRANSTYPE", 101},
                       {"ACTID", 61},
                       {"STATUS", 2},
                       {"TOTAL", 118},
                       {"TRANSDATE", today.startOfDay()}});
    insert("INVOICE", {{"RECEIPTID", 2},
                       {"TRANSTYPE", 201},
                       {"ACTID", 62},
                       {"STATUS", 2},
                       {"TOTAL", 59},
                       {"TRANSDATE", today.startOfDay()}});

    // A customer's cheque of 250 taken into the portfolio today.
    insert("CS", {{"CSID", 1},
                  {"CSTYPE", 502},
                  {"CSNO", "MC1"},
                  {"ACTID", 61},
                  {"STATUS", 2},
                  {"CURRCODE", "TL"},
                  {"TOTAL", 250},
                  {"CURRTOTAL", 250},
                  {"LASTPOSITION", 1500},
                  {"TRANSDATE", today.startOfDay()}});
    insert("CSTRANS", {{"CSID", 1},
                       {"TRANSDATE", today.startOfDay()},
                       {"ITEMNO", 1},
                       {"LASTPOSITION", 1500},
                       {"CURRCODE", "TL"},
                       {"TOTAL", 250},
                       {"CURRTOTAL", 250},
                       {"ACTID", 61}});

    ExecuteForm(nullptr, "frmGenelDurum", 853);
    Screen status = *dispatcher().lastOpened.get();
    EXPECT_EQ(status.text("SFADET"), "1");
    EXPECT_EQ(status.text("SFTOPLAM"), "118,00");
    EXPECT_EQ(status.text("AFTOPLAM"), "59,00");
    EXPECT_EQ(status.text("TOPLAMALACAK"), "60,00");
    EXPECT_EQ(status.text("GUNUGELENBORC"), "10,00");
    EXPECT_EQ(status.text("CEKGIRISTOPLAM"), "250,00");
    EXPECT_EQ(status.text("KASAADET"), "1");
    status.screenshot("company_general_status");

    status.click("Detay").click("btnGuncelle");
    EXPECT_THAT(status.rows("grdSonDurum", {"CURRCODE", "BAKIYE", "YTLBAKIYE", "YTLBAKIYEADI"}),
                ElementsAre("TL|310,00|310,00|B", "USD|-10,00|300,00|A"));
    EXPECT_THAT(status.rows("grdMusteriCek", {"CSTYPENAME", "LASTPOSITIONNAME", "TOTAL"}),
                ElementsAre("Müşteri Çekleri|Portföy|250,00"));
    status.screenshot("company_general_status_detail");

    // One account at a time: the other's movements leave the position.
    status.click("cbCariDetayli");
    status.clickCell("dbgSorgula", 0, "ACTNO");
    EXPECT_THAT(status.rows("dbgSorgula", {"ACTNO"}), ElementsAre("120.061", "320.062"));
    status.click("btnGuncelle");
    EXPECT_THAT(status.rows("grdSonDurum", {"CURRCODE", "YTLBAKIYE", "YTLBAKIYEADI"}), ElementsAre("TL|310,00|B"));
    EXPECT_EQ(status.text("AFTOPLAM"), "0,00");
}

} // namespace
} // namespace kavrel
