#include "core/screens/navigation.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/ui/screen.h"
#include "tests/support/books/stored_document.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/printing/printed_pdf.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ContainsRegex;
using testing::ElementsAre;
using testing::IsEmpty;

class Statement : public TradingTest {
protected:
    static QDate day(int month, int dayOfMonth) { return {session().glbPeriodStart.date().year(), month, dayOfMonth}; }

    /// A document's movement on the card, whose currency stands at 40.
    static void book(const QString& table, int card, QDate date, double amount, const QString& currency = "TL") {
        static int number = 0;
        const double rate = currency == "TL" ? 1 : firm::UsdRate;
        const QString side = amount > 0 ? "DEBIT" : "CREDIT";
        const StoredDocument source(406, {{"ACTID", firm::Customer}}, {});
        insert(table + "TRANS", {{table + "ID", card},
                                 {"TRANSDATE", date},
                                 {"ITEMNO", ++number},
                                 {"TRANSTYPE", amount > 0 ? 3500 : 3522},
                                 {"ROOT", 406},
                                 {"ROOTID", source.id()},
                                 {"ROOTRECEIPTNO", source.header["RECEIPTNO"].value()},
                                 {"DESCRIPTION", "Hareket"},
                                 {"CURRCODE", currency},
                                 {"CURREXC", rate},
                                 {side, std::abs(amount)},
                                 {"CURR" + side, std::abs(amount) / rate},
                                 {amount > 0 ? "CREDIT" : "DEBIT", 0},
                                 {amount > 0 ? "CURRCREDIT" : "CURRDEBIT", 0}});
    }

    void onStatement(const QString& form, const QString& table, int card, const std::function<void(Screen)>& script) {
        whenShown('T' + form, [script](Screen statement) {
            script(statement);
            statement.press("Esc");
        });
        ExtreCagir(form, table, card);
    }
    void onAccount(int card, const std::function<void(Screen)>& script) {
        onStatement("frmCariDurum", "ACT", card, script);
    }

    /// The text of a printout up to the end of the year, on one line.
    std::string printed(Screen statement, const QString& button, const QString& from = "01.02") {
        QString text;
        whenShown("TfrmRaporTarihKosul",
                  [&](Screen dates) { dates.fill("edtBaslangic", from).fill("edtBitis", "31.12").click("BtnTamam"); });
        whenShown("TfrmReportPreview", [&](Screen preview) {
            text = exportedPages(*this, preview, statement.form().Name + "_" + button).join(' ');
            preview.close();
        });
        statement.click(button);
        return text.simplified().toStdString();
    }
};

TEST_F(Statement, SumsByCurrencyAndTypeAndAveragesDueDates) {
    book("ACT", firm::Customer, day(1, 5), 100);
    book("ACT", firm::Customer, day(3, 11), 300);
    book("ACT", firm::Customer, day(4, 2), -800, "USD");
    book("ACT", firm::Supplier, day(4, 2), -55);
    db().execute("UPDATE ACTTRANS SET DUEDATE = :DUE WHERE DEBIT = 100", day(3, 1));

    onAccount(firm::Customer, [](Screen statement) {
        EXPECT_EQ(statement.text("edtBakiye") + statement.text("lblRemainder"), "400,00Alacak");
        EXPECT_THAT(statement.rows("grdGenel"),
                    ElementsAre("TL|400,00|0,00|400,00|0,00|400,00|Borç", "USD|0,00|800,00|0,00|20,00|20,00|Alacak"));
        statement.screenshot("statement_summary");
        EXPECT_THAT(statement.click("Hareket Tipleri").rows("grdTipler", {"REMTOTAL", "REMTYPE"}),
                    ElementsAre("400,00|Borç", "800,00|Alacak"));
        statement.screenshot("statement_types");

        statement.click("Hareketler").clickCell("grdHareket", 0, "DEBIT");
        EXPECT_FALSE(statement.control("pnlOrtalamaVade").Visible());
        statement.clickCell("grdHareket", 2, "DEBIT", Qt::ShiftModifier).screenshot("statement_movements");
        EXPECT_EQ(statement.text("lblOrtalamaVade"), day(3, 8).toString("dd.MM.yyyy"));
    });

    deny(401, 401001);
    expectMessage("Erişim Yetkiniz Yok");
    EXPECT_THROW(ExtreCagir("frmCariDurum", "ACT", firm::Customer), Abort);
}

/// The statement screens of the five card kinds, with their movement table and a card of each.
const std::tuple<const char*, const char*, int> statementCards[] = {{"frmCariDurum", "ACT", firm::Customer},
                                                                    {"frmKasaDurum", "CASH", firm::CashBox},
                                                                    {"frmBankaDurum", "BANK", firm::Bank},
                                                                    {"frmExprevDurum", "EXPREV", firm::Rent},
                                                                    {"frmPersonelDurum", "WORKER", firm::Worker}};

TEST_F(Statement, PrintsRunningBalancesFromWhatIsCarriedForward) {
    for (const auto& [form, table, card] : statementCards) {
        SCOPED_TRACE(form);
        book(table, card, day(1, 5), 1000);
        book(table, card, day(1, 6), 400, "USD");
        book(table, card, day(2, 1), 250.5);
        book(table, card, day(2, 2), -2000, "USD");
        book(table, card, day(2, 3), -100);
        onStatement(form, table, card, [this](Screen statement) {
            const auto local = ContainsRegex("1.400,00 B.*1.650,50 B.*349,50 A.*449,50 A.*250,50 2.100,00 449,50 A");
            EXPECT_THAT(printed(statement, "btnEkstreYaz"), local);
            if (!statement.control("btnEkstreDvzYaz").Visible)
                return;
            EXPECT_THAT(printed(statement, "btnEkstreDvzDinamikYaz"), local);
            EXPECT_THAT(printed(statement, "btnEkstreDvzYaz"),
                        ContainsRegex("TL.*1.000,00 B.*1.250,50 B.*1.150,50 B.*USD.* 10,00 B.* 40,00 A"));
            EXPECT_THAT(printed(statement, "btnEkstreDvzTlYaz"), ContainsRegex("USD.* 40,00 A.*2.000,00 1.600,00 A"));
        });
    }
}

// A movement may leave its other side empty; what is carried forward still counts it, as the card's balance does.
TEST_F(Statement, CarriesForwardAMovementWithAnEmptySide) {
    for (const auto& [form, table, card] : statementCards) {
        SCOPED_TRACE(form);
        book(table, card, day(1, 5), 1000);
        book(table, card, day(1, 6), -300);
        book(table, card, day(2, 3), -100);
        db().execute(QString("UPDATE %1TRANS SET CREDIT = NULL, CURRCREDIT = NULL WHERE DEBIT = 1000").arg(table));
        db().execute(QString("UPDATE %1TRANS SET DEBIT = NULL, CURRDEBIT = NULL WHERE CREDIT = 300").arg(table));
        onStatement(form, table, card, [this](Screen statement) {
            EXPECT_EQ(statement.text("edtBakiye"), "600,00");
            EXPECT_THAT(printed(statement, "btnEkstreYaz"), ContainsRegex("Devreden bakiye: 700,00 B.*600,00 B"));
        });
    }
}

TEST_F(Statement, PrintsTheGoodsOfInvoicesAndCardsWithoutMovements) {
    sell("120.001", {{"KALEM", 3}, {"DEFTER", 2}});
    book("ACT", firm::Supplier, day(1, 5), -70);
    onAccount(firm::Customer, [this](Screen statement) {
        for (const char* button : {"btnEkstreSt", "btnEkstreDvzSt"})
            EXPECT_THAT(printed(statement, button, "01.01"),
                        ContainsRegex("91,00 B.*KALEM.*3 x 10,00.*DEFTER.*2 x 25,00"));
        whenShown("TfrmRaporTarihKosul", [](Screen dates) { dates.click("btnKapat"); });
        statement.click("btnEkstreYaz");
    });
    onAccount(firm::Supplier, [this](Screen statement) {
        for (const char* button : {"btnEkstreYaz", "btnEkstreDvzYaz"})
            EXPECT_THAT(printed(statement, button), ContainsRegex("320.001.*Devreden bakiye: 70,00 A"));
    });
}

TEST_F(Statement, EachPageBeginsWithTheBalanceOfThePageBefore) {
    book("ACT", firm::Customer, day(1, 5), 1000);
    for (int count = 0; count < 70; ++count)
        book("ACT", firm::Customer, day(2, 1), 1);
    onAccount(firm::Customer, [this](Screen statement) {
        const QString text = QString::fromStdString(printed(statement, "btnEkstreYaz"));
        const QRegularExpression carried(R"((1\.0[1-6]\d,00) B (?:(?!,00).)*Devreden bakiye: \1 B.*70,00 1.070,00 B)");
        EXPECT_TRUE(text.contains(carried)) << text.toStdString();
    });
}

TEST_F(Statement, TheSavedAnalysisServesAllAccounts) {
    for (const int card : {firm::Customer, firm::OtherCustomer}) {
        book("ACT", card, day(1, 5), card);
        book("ACT", card, day(2, 5), 10);
        book("ACT", card, day(2, 6), -5);
    }
    onAccount(firm::Customer, [](Screen statement) {
        statement.click("Analizler").screenshot("statement_analysis");
        EXPECT_THAT(statement.rows("grdPivot", {"SUM2", "SUM3"}),
                    testing::UnorderedElementsAre("10,00|71,00", "5,00|5,00"));
        statement.click("Grafik").screenshot("statement_chart");
        statement.fill("cmbAlanTRANSTYPENAME", "Gizli").fill("cmbAlanTRANSDATEMONTH", "Satır").click("btnAnalizKaydet");
    });
    onAccount(firm::Supplier, [](Screen statement) {
        EXPECT_THAT(statement.click("Analizler").grid("grdPivot").columns(), IsEmpty());
    });
    onAccount(firm::OtherCustomer, [](Screen statement) {
        EXPECT_THAT(statement.click("Analizler").rows("grdPivot"), ElementsAre("1|62,00|62,00", "2|15,00|15,00"));
    });
}

// Debits and credits of a month and type add up in one cell.
TEST_F(Statement, AnalysesAnIncomeOrExpenseCardByMonthAndType) {
    book("EXPREV", firm::Rent, day(1, 5), 100);
    book("EXPREV", firm::Rent, day(1, 9), -30);
    book("EXPREV", firm::Rent, day(2, 5), 70);
    onStatement("frmExprevDurum", "EXPREV", firm::Rent, [](Screen statement) {
        statement.click("Analizler").screenshot("expense_statement_analysis");
        EXPECT_THAT(statement.rows("grdPivot"),
                    ElementsAre("Satınalma|100,00|70,00|170,00", "Satış Faturası|30,00| |30,00"));
    });
}

} // namespace
} // namespace kavrel
