#include "core/data/transactions.h"
#include "core/screens/dispatcher.h"
#include "finance/cheques/sequential_entry.h"
#include "forms/slips/slip_form.h"
#include "posting/vouchers/stored_documents.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/invoices/calendar_entries.h"
#include "tests/support/trading/trading_test.h"

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Cheques : public TradingTest {
protected:
    using Entries = CardDriver::Entries;

    static constexpr int CollectionBank = firm::CollectionAccount;

    Cheques() { firm::addCollectionAccount(); }

    static int idOf(const CardDriver& slip) { return slip["RECEIPTID"].AsInteger(); }
    static QStringList movements(const CardDriver& slip) { return movementsOf(slip.card().ARoot, idOf(slip)); }

    /// The positions that a paper has taken, in order, with the card's own at the end: "1500 1502 | 1502".
    static QString historyOf(const QString& number) {
        const int cheque = db().scalar("SELECT CSID FROM CS WHERE CSNO = :NO", number).toInt();
        QStringList positions;
        for (const QString& row : rows("SELECT LASTPOSITION FROM CSTRANS WHERE CSID = " + QString::number(cheque) +
                                       " ORDER BY TRANSDATE, ROOT, ROOTID"))
            positions << row;
        return positions.join(' ') + " | " +
               db().scalar("SELECT LASTPOSITION FROM CS WHERE CSID = :ID", cheque).toString();
    }

    static CardDriver receive(const char* form, int root, const Entries& header, const std::vector<Entries>& papers) {
        CardDriver slip = openCard(form, root).add().enter(header);
        for (const Entries& paper : papers)
            slip.addLine(paper);
        return slip.save();
    }

    static CardDriver move(const char* form, int root, const Entries& header, const QStringList& numbers) {
        CardDriver slip = openCard(form, root).add().enter(header);
        for (const QString& number : numbers)
            slip.addLine({{"CSNO", number}});
        return slip.save();
    }

    /// A paper of `cardKind`, TL 100, standing at `position` after its entry and, unless that is its first position, a
    /// movement that put it there.
    static int placePaper(int cardKind, int position) {
        using namespace firm;
        const bool received = cardKind == 502 || cardKind == 510;
        const int entry = cardKind + 1,
                  initial = std::map<int, int>{{502, 1500}, {506, 3100}, {510, 3300}, {514, 3400}}[cardKind];
        const int account = received ? Customer : Supplier, bank = cardKind == 506 ? Bank : 0,
                  cash = bank ? 0 : CashBox;
        const QDate today = QDate::currentDate();
        insert("CS", {{"CSID", 7001},
                      {"CSTYPE", cardKind},
                      {"CSNO", "P1"},
                      {"TOTAL", 100},
                      {"CURRCODE", "TL"},
                      {"CURREXC", 1},
                      {"CURRTOTAL", 100},
                      {"ACTID", account},
                      {"CASHID", cash},
                      {"BANKID", bank},
                      {"LASTPOSITION", position},
                      {"STATUS", 2},
                      {"DUEDATE", QDateTime(today.addDays(-1), QTime())},
                      {"TRANSDATE", QDateTime(today.addDays(-10), QTime())},
                      {"ROOT", entry},
                      {"ROOTID", 9001},
                      {"ROOTRECEIPTITEMNO", 1}});
        const auto history = [&](int itemNo, int root, int rootId, int daysAgo, int at, const Row& holders) {
            Row row{{"CSID", 7001},           {"ITEMNO", itemNo},
                    {"ROOT", root},           {"ROOTID", rootId},
                    {"ROOTRECEIPTITEMNO", 1}, {"TRANSDATE", QDateTime(today.addDays(-daysAgo), QTime())},
                    {"LASTPOSITION", at},     {"TOTAL", 100},
                    {"CURRCODE", "TL"},       {"CURREXC", 1},
                    {"CURRTOTAL", 100}};
            row.insert(row.end(), holders.begin(), holders.end());
            insert("CSTRANS", row);
        };
        history(1, entry, 9001, 10, initial, {{"ACTID", account}, {"CASHID", cash}, {"BANKID", bank}});
        if (position == initial)
            return 7001;
        const std::map<int, Row> holders{{1502, {{"ACTID", Supplier}}},        {3302, {{"ACTID", Supplier}}},
                                         {1503, {{"BANKID", CollectionBank}}}, {1504, {{"BANKID", PosBank}}},
                                         {3303, {{"BANKID", CollectionBank}}}, {3304, {{"BANKID", PosBank}}},
                                         {1506, {{"ACTID", Customer}}},        {3306, {{"ACTID", Customer}}}};
        history(2, entry + 1, 9002, 5, position, holders.contains(position) ? holders.at(position) : Row{});
        return 7001;
    }
};

/// The story of a customer's cheques, from their entry to the last of their positions.
TEST_F(Cheques, CustomerChequesGoThroughTheirPositionsAndTheBooksFollow) {
    const QString portfolio = "100.001";
    CardDriver entry = receive("frmCekMusGiris", 503, {{"ACTNO", "120.001"}, {"CASHNO", portfolio}},
                               {{{"CSNO", "MC-1"}, {"DUEDAY", "30"}, {"TOTAL", "1000"}},
                                {{"CSNO", "MC-2"}, {"DUEDAY", "90"}, {"TOTAL", "3000"}},
                                {{"CSNO", "MC-3"}, {"DUEDAY", "60"}, {"TOTAL", "500"}},
                                {{"CSNO", "MC-4"}, {"DUEDAY", "60"}, {"TOTAL", "700"}}});
    ASSERT_FALSE(entry.editing());
    entry.screenshot("customer_cheque_entry");
    EXPECT_EQ(entry.card().get<Control>("EDTTRANSDATE").Caption(), "Tarih/Evk.No");
    EXPECT_EQ(entry.grid("DBGDetail").column("ACTIDENDORSE").caption(), "Cirocu Ref");
    // 30 x 1000 + 90 x 3000 + 60 x 500 + 60 x 700 = 372000 lira-days over 5200: 71.5 days, of which 71 are whole.
    EXPECT_EQ(entry["DUEAVG"].AsDateTime().date(), entry["TRANSDATE"].AsDateTime().date().addDays(71));
    EXPECT_EQ(balanceOf("120.001"), -5200);
    EXPECT_EQ(balanceOf(portfolio), 5200);
    EXPECT_THAT(rows("SELECT DCTYPE, TOTAL FROM DCPLAN ORDER BY TOTAL"),
                ElementsAre("A|500.00", "A|700.00", "A|1000.00", "A|3000.00"));

    // Typed again, a paper keeps its card and its history row; the ledgers are written anew.
    entry.change().clickCell("DBGDetail", 2, "TOTAL").type("600\n");
    entry.save();
    EXPECT_EQ(balanceOf("120.001"), -5300);
    EXPECT_EQ(count("CS") + count("CSTRANS"), 8);
    EXPECT_EQ(historyOf("MC-3"), "1500 | 1500");

    CardDriver endorsed = move("frmCekMusHar", 504, {{"TRANSTYPE", "Ciro Etme"}, {"ACTNO", "320.001"}}, {"MC-1"});
    endorsed.screenshot("customer_cheque_endorsement");
    EXPECT_THAT(movements(endorsed), ElementsAre("ACT 320.001 B 1000 3513", "CASH 100.001 A 1000 3513"));
    EXPECT_EQ(historyOf("MC-1"), "1500 1502 | 1502");
    EXPECT_EQ(balanceOf("320.001"), 1000);
    EXPECT_EQ(balanceOf(portfolio), 4300);

    CardDriver sent = move("frmCekMusHar", 504, {{"TRANSTYPE", "Tahsile Gönderme"}, {"BANKNO", "102.001"}}, {"MC-2"});
    CardDriver collateral =
        move("frmCekMusHar", 504, {{"TRANSTYPE", "Teminata Gönderme"}, {"BANKNO", "108.001"}}, {"MC-4"});
    // Sent for collection, the paper waits at the bank's account of papers in collection; the deposit account has
    // nothing of it until the bank has collected it.
    EXPECT_EQ(sent["BANKNO"].AsString(), "101.002");
    EXPECT_EQ(balanceOf("101.002"), 3000);
    EXPECT_EQ(balanceOf("102.001"), 0);
    EXPECT_EQ(balanceOf("108.001"), 700);
    EXPECT_EQ(balanceOf(portfolio), 600);

    answer(Yes).to("Vadesi Gelmemiş");
    CardDriver collected = move("frmCekMusHar", 504, {{"TRANSTYPE", "Tahsil Banka"}, {"BANKNO", "102.001"}}, {"MC-2"});
    EXPECT_EQ(historyOf("MC-2"), "1500 1503 1501 | 1501");
    EXPECT_EQ(balanceOf("102.001"), 3000);
    EXPECT_EQ(balanceOf("101.002"), 0);
    // A paper that is collected has paid its instalment of the plan.
    EXPECT_THAT(rows("SELECT PAYMENTTOTAL FROM DCPLAN WHERE TOTAL = 3000"), ElementsAre("3000.00"));

    // The bank sent back what it held as collateral.
    CardDriver back = move("frmCekMusHar", 504, {{"TRANSTYPE", "Portföye İade"}, {"CASHNO", portfolio}}, {"MC-4"});
    EXPECT_EQ(historyOf("MC-4"), "1500 1504 1500 | 1500");
    EXPECT_EQ(balanceOf("108.001"), 0);
    EXPECT_EQ(balanceOf(portfolio), 1300);

    CardDriver bounced = move("frmCekMusHar", 504, {{"TRANSTYPE", "Karşılıksız"}}, {"MC-3"});
    EXPECT_EQ(balanceOf("120.001"), -5300 + 600);
    CardDriver enforced = move("frmCekMusHar", 504, {{"TRANSTYPE", "İcraya Verme"}}, {"MC-3"});
    EXPECT_EQ(historyOf("MC-3"), "1500 1506 1507 | 1507");
    CardDriver returned = move("frmCekMusHar", 504, {{"TRANSTYPE", "Müşteriye İade"}}, {"MC-4"});
    EXPECT_EQ(historyOf("MC-4"), "1500 1504 1500 1508 | 1508");
    EXPECT_EQ(balanceOf("120.001"), -5300 + 600 + 700);
    EXPECT_EQ(balanceOf(portfolio), 0);
    returned.screenshot("customer_cheque_movements");

    // A paper that has moved on keeps its line and its slip.
    expectMessage("MC-1 Nolu ÇEK Hareket Görmüş Değiştiremezsiniz!");
    entry.change().clickCell("DBGDetail", 0, "TOTAL").type("5\n");
    answer(Yes).to("Vazgeçmek");
    entry.cancel();
    expectMessage("MC-2 Nolu ÇEK Hareket Görmüş Bordroyu Silemezsiniz!");
    sent.remove();
    EXPECT_EQ(count("CSRECEIPTTRANS"), 8);

    // The endorsement changed to another account replaces its movements; deleted, it puts the paper back where the
    // movement before it left it.
    endorsed.change().enter({{"ACTNO", "120.002"}}).save();
    EXPECT_THAT(movements(endorsed), ElementsAre("ACT 120.002 B 1000 3513", "CASH 100.001 A 1000 3513"));
    EXPECT_EQ(historyOf("MC-1"), "1500 1502 | 1502");
    answer(Yes).to("Silmek");
    endorsed.remove();
    EXPECT_EQ(historyOf("MC-1"), "1500 | 1500");
    EXPECT_EQ(balanceOf("120.002"), 0);
    EXPECT_EQ(count("ACTTRANS", "ROOT = 504 AND ACTID = 62"), 0);

    // The vouchers say what the ledgers say.
    insert("ACC", {{"ACCID", 9128},
                   {"ACCNO", "128.001"},
                   {"ACCNAME", "Karşılıksız Çekler"},
                   {"ACCTYPE", 1002},
                   {"CURRCODE", "TL"},
                   {"STATUS", 2}});
    setParameter("ACCID_KARSILIKSIZCEK", "9128");
    for (CardDriver* slip : {&entry, &sent, &collateral, &collected, &back, &bounced, &returned})
        EXPECT_TRUE(PostableDocument(slip->card().ARoot, idOf(*slip)).makeVoucher(true));
    for (const QString& card :
         {QString("101.002"), QString("102.001"), QString("108.001"), QString("320.001"), portfolio})
        EXPECT_EQ(ledgerBalanceOf(card), balanceOf(card)) << card.toStdString();
    EXPECT_EQ(ledgerBalanceOf("128.001"), 600);
}

/// The company's own cheques and notes, in lira and in dollars, from their issue to their payment.
TEST_F(Cheques, OwnChequesAndNotesAreIssuedAndPaid) {
    CardDriver cheques = receive("frmCekFirCik", 507, {{"ACTNO", "320.001"}, {"BANKNO", "102.001"}},
                                 {{{"CSNO", "FC-1"}, {"DUEDAY", "0"}, {"TOTAL", "2000"}}});
    EXPECT_THAT(movements(cheques), ElementsAre("ACT 320.001 B 2000 3506", "BANK 102.001 A 2000 3506"));
    CardDriver notes = receive("frmSenFirCik", 515,
                               {{"ACTNO", "320.001"}, {"CASHNO", "100.001"}, {"CURRCODE", "USD"}, {"CURREXC", "40"}},
                               {{{"CSNO", "FS-1"}, {"DUEDAY", "0"}, {"CURRTOTAL", "50"}}});
    notes.screenshot("own_note_issue");
    EXPECT_THAT(movements(notes), ElementsAre("ACT 320.001 B 2000 3527", "CASH 100.001 A 2000 3527"));
    EXPECT_THAT(rows("SELECT CURRCODE, CURRDEBIT FROM ACTTRANS WHERE ROOT = 515"), ElementsAre("USD|50.00"));
    EXPECT_EQ(historyOf("FS-1"), "3400 | 3400");

    CardDriver paidCheque =
        move("frmCekFirHar", 508, {{"TRANSTYPE", "Bankadan Ödeme"}, {"BANKNO", "102.001"}}, {"FC-1"});
    CardDriver paidNote =
        move("frmSenFirmaHar", 516, {{"TRANSTYPE", "Kasadan Ödeme"}, {"CASHNO", "100.002"}}, {"FS-1"});
    EXPECT_EQ(historyOf("FC-1"), "3100 3101 | 3101");
    EXPECT_EQ(historyOf("FS-1"), "3400 3401 | 3401");
    EXPECT_EQ(balanceOf("102.001"), -2000);
    EXPECT_EQ(balanceOf("100.001"), 0);
    EXPECT_EQ(balanceOf("100.002"), -2000);
    EXPECT_THAT(rows("SELECT CURRCODE, CURRCREDIT FROM CASHTRANS WHERE ROOT = 516 AND CREDIT > 0"),
                ElementsAre("USD|50.00"));
    // Paid papers have paid their plans.
    EXPECT_THAT(rows("SELECT DCTYPE, PAYMENTTOTAL FROM DCPLAN ORDER BY TOTAL"), ElementsAre("B|2000.00", "B|2000.00"));
    for (CardDriver* slip : {&cheques, &notes, &paidCheque, &paidNote})
        EXPECT_TRUE(PostableDocument(slip->card().ARoot, idOf(*slip)).makeVoucher(true));
    for (const char* card : {"102.001", "100.001", "100.002", "320.001"})
        EXPECT_EQ(ledgerBalanceOf(card), balanceOf(card)) << QString(card).toStdString();
}

/// A dollar slip's papers: the cash box holds each in its own currency, and the account owes it in dollars, at the
/// paper's own rate when it is in dollars too, rounded half up.
TEST_F(Cheques, EachPaperIsHeldInItsOwnCurrencyAndOwedInTheSlips) {
    CardDriver slip = openCard("frmCekMusGiris", 503)
                          .add()
                          .enter({{"ACTNO", "120.002"}, {"CASHNO", "100.001"}, {"CURRCODE", "USD"}, {"CURREXC", "40"}});
    slip.addLine({{"CSNO", "OWN-RATE"}, {"DUEDAY", "0"}, {"CURRTOTAL", "100"}})
        .clickCell("DBGDetail", 0, "CURREXC")
        .type("45\n");
    slip.addLine({{"CSNO", "LIRA"}, {"DUEDAY", "0"}, {"CURRCODE", "TL"}, {"TOTAL", "3000"}});
    slip.addLine({{"CSNO", "HALF"}, {"DUEDAY", "0"}, {"TOTAL", "400,20"}});
    slip.save();
    ASSERT_FALSE(slip.editing());
    EXPECT_THAT(rows("SELECT CREDIT, CURRCODE, CURREXC, CURRCREDIT FROM ACTTRANS WHERE ROOT = 503 "
                     "ORDER BY ROOTRECEIPTITEMNO"),
                ElementsAre("4500.00|USD|45|100.00", "3000.00|USD|40|75.00", "400.20|USD|40|10.01"));
    EXPECT_THAT(rows("SELECT DEBIT, CURRCODE, CURREXC, CURRDEBIT FROM CASHTRANS WHERE ROOT = 503 "
                     "ORDER BY ROOTRECEIPTITEMNO"),
                ElementsAre("4500.00|USD|45|100.00", "3000.00|TL|1|3000.00", "400.20|USD|40|10.01"));
}

/// Exchange differences of papers are posted, to their gain and loss accounts.
void postExchangeDifferences() {
    for (const auto& [id, number, name] :
         {std::tuple{9646, "646.001", "Kambiyo Karları"}, {9656, "656.001", "Kambiyo Zararları"}})
        CompanyTest::insert("ACC", {{"ACCID", id},
                                    {"ACCNO", number},
                                    {"ACCNAME", name},
                                    {"ACCTYPE", 1002},
                                    {"CURRCODE", "TL"},
                                    {"STATUS", 2}});
    CompanyTest::setParameter("ACCID_KAMBIYOKAR", "9646");
    CompanyTest::setParameter("ACCID_KAMBIYOZARAR", "9656");
    CompanyTest::setParameter("YESNO_CEKKAMBIYO", "20");
}

TEST_F(Cheques, AChequeInDollarsCollectedAtAnotherRateLeavesEachCashBoxAgreeingWithItsLedgerAccount) {
    postExchangeDifferences();
    CardDriver entry = receive("frmCekMusGiris", 503,
                               {{"ACTNO", "120.002"}, {"CASHNO", "100.001"}, {"CURRCODE", "USD"}, {"CURREXC", "30"}},
                               {{{"CSNO", "USD-1"}, {"DUEDAY", "0"}, {"CURRTOTAL", "100"}}});
    EXPECT_EQ(balanceOf("120.002"), -3000);
    PostableDocument(503, idOf(entry)).makeVoucher(true);
    // Each cash box agrees with its ledger account in lira, and the portfolio holds what is left of the paper.
    const auto booksAgree = [](double portfolio, double collecting) {
        EXPECT_EQ(balanceOf("100.001"), portfolio);
        EXPECT_EQ(ledgerBalanceOf("100.001"), portfolio);
        EXPECT_EQ(balanceOf("100.002"), collecting);
        EXPECT_EQ(ledgerBalanceOf("100.002"), collecting);
    };
    booksAgree(3000, 0);
    // Collected into another cash box at the day's rate of 40: the portfolio gives the paper up at the 3,000 it took
    // it in at, and the 1,000 more that the box received is the exchange gain.
    CardDriver collected = move("frmCekMusHar", 504, {{"TRANSTYPE", "Tahsil Kasa"}, {"CASHNO", "100.002"}}, {"USD-1"});
    EXPECT_THAT(collected.lines({"CSCURRCODE", "CURREXC", "TOTAL"}), ElementsAre("USD|40|4.000,00"));
    EXPECT_THAT(rows("SELECT CURRCODE, DEBIT, CURRDEBIT, CREDIT, CURRCREDIT, CURREXC FROM CASHTRANS WHERE ROOT = 504 "
                     "ORDER BY DEBIT"),
                ElementsAre("USD|0.00|0.00|3000.00|100.00|30", "USD|4000.00|100.00|0.00|0.00|40"));
    whenShown("TfrmMuhFisTmp", [](Screen voucher) { voucher.click("BTNKaydet"); });
    collected.click("btnMuhKayitAt");
    EXPECT_THAT(voucherOf(504, idOf(collected)), ElementsAre("100.002 B 4000", "100.001 A 3000", "646.001 A 1000"));
    booksAgree(0, 4000);
    // Taken at 25 after all: the box received 500 less than the paper was booked at, a loss.
    answer(Yes).to("Muhasebe Fişi Silinsin mi");
    collected.click("btnMuhKayitSil");
    collected.change().clickCell("DBGDetail", 0, "CURREXC").type("25\n");
    collected.save();
    EXPECT_FALSE(collected.editing());
    EXPECT_THAT(collected.lines({"CURREXC", "TOTAL"}), ElementsAre("25|2.500,00"));
    whenShown("TfrmMuhFisTmp", [](Screen voucher) { voucher.click("BTNKaydet"); });
    collected.click("btnMuhKayitAt");
    EXPECT_THAT(voucherOf(504, idOf(collected)), ElementsAre("100.002 B 2500", "100.001 A 3000", "656.001 B 500"));
    booksAgree(0, 2500);
    answer(Yes).to("Muhasebe Fişi Silinsin mi");
    collected.click("btnMuhKayitSil");
    answer(Yes).to("Kaydı Silmek İstediğinize Eminmisiniz");
    collected.remove();
    EXPECT_THAT(rows("SELECT COUNT(*) FROM CASHTRANS WHERE ROOT = 504"), ElementsAre("0"));
    booksAgree(3000, 0);

    // Through a bank: sent for collection at the rate it came in at, collected at 40. The account of papers in
    // collection gives it up at 3,000, and each bank agrees with its ledger account.
    const auto byButton = [this](CardDriver& slip) {
        whenShown("TfrmMuhFisTmp", [](Screen voucher) { voucher.click("BTNKaydet"); });
        slip.click("btnMuhKayitAt");
    };
    CardDriver sent =
        openCard("frmCekMusHar", 504).add().enter({{"TRANSTYPE", "Tahsile Gönderme"}, {"BANKNO", "102.001"}});
    sent.addLine({{"CSNO", "USD-1"}}).clickCell("DBGDetail", 0, "CURREXC").type("30\n");
    sent.save();
    byButton(sent);
    EXPECT_EQ(balanceOf("101.002"), 3000);
    EXPECT_EQ(ledgerBalanceOf("101.002"), 3000);
    CardDriver atBank = move("frmCekMusHar", 504, {{"TRANSTYPE", "Tahsil Banka"}, {"BANKNO", "102.001"}}, {"USD-1"});
    byButton(atBank);
    EXPECT_THAT(voucherOf(504, idOf(atBank)), ElementsAre("102.001 B 4000", "101.002 A 3000", "646.001 A 1000"));
    for (const auto& [bank, balance] : {std::pair{"101.002", 0.0}, {"102.001", 4000.0}}) {
        EXPECT_EQ(balanceOf(bank), balance) << bank;
        EXPECT_EQ(ledgerBalanceOf(bank), balance) << bank;
    }
}

/// An own note in dollars paid at a higher rate than it was issued at: the cash box it was issued from takes it back
/// at its issue value, the paying box gives what the day asks, and the difference is a loss.
TEST_F(Cheques, AnOwnNoteInDollarsPaidAtAnotherRateLeavesEachCashBoxAgreeingWithItsLedgerAccount) {
    postExchangeDifferences();
    CardDriver issued = receive("frmSenFirCik", 515,
                                {{"ACTNO", "320.001"}, {"CASHNO", "100.001"}, {"CURRCODE", "USD"}, {"CURREXC", "40"}},
                                {{{"CSNO", "FS-1"}, {"DUEDAY", "0"}, {"CURRTOTAL", "50"}}});
    CardDriver paid =
        openCard("frmSenFirmaHar", 516).add().enter({{"TRANSTYPE", "Kasadan Ödeme"}, {"CASHNO", "100.002"}});
    paid.addLine({{"CSNO", "FS-1"}}).clickCell("DBGDetail", 0, "CURREXC").type("45\n");
    paid.save();
    EXPECT_THAT(rows("SELECT DEBIT, CREDIT, CURRDEBIT, CURRCREDIT FROM CASHTRANS WHERE ROOT = 516 ORDER BY DEBIT"),
                ElementsAre("0.00|2250.00|0.00|50.00", "2000.00|0.00|50.00|0.00"));
    for (CardDriver* slip : {&issued, &paid})
        EXPECT_TRUE(PostableDocument(slip->card().ARoot, idOf(*slip)).makeVoucher(true));
    EXPECT_THAT(voucherOf(516, idOf(paid)), ElementsAre("100.002 A 2250", "100.001 B 2000", "656.001 B 250"));
    for (const auto& [box, balance] : {std::pair{"100.001", 0.0}, {"100.002", -2250.0}}) {
        EXPECT_EQ(balanceOf(box), balance) << box;
        EXPECT_EQ(ledgerBalanceOf(box), balance) << box;
    }
}

/// An own cheque in dollars that bounced is paid from another bank later, each step at a rate of its own: the supplier
/// is owed the cheque again when it bounces and paid when it is paid, the money leaves the paying bank once, and each
/// account and bank agrees with its ledger account, also after the payment is edited and deleted.
TEST_F(Cheques, AnOwnChequeInDollarsPaidAfterItBouncedKeepsTheBooksAgreeing) {
    postExchangeDifferences();
    const auto booksAgree = [](const std::string& step, double supplier, double issuing, double paying) {
        SCOPED_TRACE(step);
        for (const auto& [card, balance] :
             {std::pair{"320.001", supplier}, {"102.001", issuing}, {"108.001", paying}}) {
            EXPECT_EQ(balanceOf(card), balance) << card;
            EXPECT_EQ(ledgerBalanceOf(card), balance) << card;
        }
    };
    const auto byButton = [this](CardDriver& slip) {
        whenShown("TfrmMuhFisTmp", [](Screen voucher) { voucher.click("BTNKaydet"); });
        slip.click("btnMuhKayitAt");
    };
    const auto moved = [&](const char* kind, const Entries& card, const char* rate) {
        Entries header{{"TRANSTYPE", kind}};
        header.insert(header.end(), card.begin(), card.end());
        CardDriver slip = openCard("frmCekFirHar", 508).add().enter(header);
        slip.addLine({{"CSNO", "FD-1"}}).clickCell("DBGDetail", 0, "CURREXC").type(QString(rate) + "\n");
        slip.save();
        EXPECT_FALSE(slip.editing()) << kind;
        byButton(slip);
        return slip;
    };
    CardDriver issued = receive("frmCekFirCik", 507,
                                {{"ACTNO", "320.001"}, {"BANKNO", "102.001"}, {"CURRCODE", "USD"}, {"CURREXC", "40"}},
                                {{{"CSNO", "FD-1"}, {"DUEDAY", "0"}, {"CURRTOTAL", "50"}}});
    EXPECT_TRUE(PostableDocument(507, idOf(issued)).makeVoucher(true));
    booksAgree("issued", 2000, -2000, 0);
    CardDriver bounced = moved("Karşılıksız", {}, "42");
    // The issuing bank takes the cheque back at the 2,000 it gave it at; the supplier is owed it at the day's 42.
    booksAgree("bounced", 2000 - 2100, 0, 0);
    CardDriver paid = moved("Bankadan Ödeme", {{"BANKNO", "108.001"}}, "45");
    EXPECT_EQ(historyOf("FD-1"), "3100 3103 3101 | 3101");
    booksAgree("paid", 2000 - 2100 + 2250, 0, -2250);

    answer(Yes).to("Muhasebe Fişi Silinsin mi");
    paid.click("btnMuhKayitSil");
    paid.change().clickCell("DBGDetail", 0, "CURREXC").type("44\n");
    paid.save();
    ASSERT_FALSE(paid.editing());
    byButton(paid);
    booksAgree("edited", 2000 - 2100 + 2200, 0, -2200);
    answer(Yes).to("Muhasebe Fişi Silinsin mi");
    paid.click("btnMuhKayitSil");
    answer(Yes).to("Silmek");
    paid.remove();
    booksAgree("deleted", 2000 - 2100, 0, 0);
    EXPECT_EQ(historyOf("FD-1"), "3100 3103 | 3103");
}

/// A customer's cheques and notes in dollars, taken in at 30 and moved on, each step at a rate of its own: after each
/// step, and after the bounce of a paper that went to a bank and came back is edited and deleted, the current accounts,
/// banks and cash boxes agree with their ledger accounts in lira.
TEST_F(Cheques, DollarPapersMovedAtRatesOfTheirOwnKeepTheBooksAgreeingAfterEachStep) {
    postExchangeDifferences();
    insert("ACC", {{"ACCID", 9128},
                   {"ACCNO", "128.001"},
                   {"ACCNAME", "Karşılıksız Çekler"},
                   {"ACCTYPE", 1002},
                   {"CURRCODE", "TL"},
                   {"STATUS", 2}});
    setParameter("ACCID_KARSILIKSIZCEK", "9128");
    const auto booksAgree = [](const std::string& step) {
        SCOPED_TRACE(step);
        for (const char* card : {"100.001", "101.002", "102.001", "108.001", "320.001"})
            EXPECT_EQ(ledgerBalanceOf(card), balanceOf(card)) << card;
        // A bounced cheque is kept in the ledger apart from the customer's account.
        EXPECT_EQ(ledgerBalanceOf("120.002") + ledgerBalanceOf("128.001"), balanceOf("120.002"));
    };
    const auto byButton = [this](CardDriver& slip) {
        whenShown("TfrmMuhFisTmp", [](Screen voucher) { voucher.click("BTNKaydet"); });
        slip.click("btnMuhKayitAt");
    };
    const auto withoutVoucher = [this](CardDriver& slip) {
        answer(Yes).to("Muhasebe Fişi Silinsin mi");
        slip.click("btnMuhKayitSil");
    };
    const struct {
        const char *entryForm, *form;
        int entryRoot, root;
    } papers[] = {{"frmCekMusGiris", "frmCekMusHar", 503, 504}, {"frmSenMusGir", "frmSenMusHar", 511, 512}};
    const Entries toSupplier{{"ACTNO", "320.001"}}, toBank{{"BANKNO", "102.001"}}, toPos{{"BANKNO", "108.001"}},
        toCash{{"CASHNO", "100.001"}}, none{};
    struct Step {
        int kind, noteKind;
        Entries header;
        const char* paper;
        const char* rate;
    };
    // Paper -3 goes to a bank as collateral, comes back, and bounces; -1 comes back from the supplier; -4 goes back to
    // the customer.
    const Step steps[] = {
        {2300, 2500, toSupplier, "-1", "35"}, {2301, 2501, toBank, "-2", "32"}, {2302, 2502, toPos, "-3", "33"},
        {2310, 2505, toCash, "-3", "34"},     {2310, 2505, toCash, "-1", "31"}, {2311, 2510, none, "-4", "38"},
        {2306, 2506, none, "-3", "36"},
    };
    for (const auto& paper : papers) {
        const bool cheque = paper.root == 504;
        const QString prefix = cheque ? "DC" : "DS";
        SCOPED_TRACE(prefix.toStdString());
        std::vector<Entries> lines;
        for (const char* n : {"-1", "-2", "-3", "-4"})
            lines.push_back({{"CSNO", prefix + n}, {"DUEDAY", "0"}, {"CURRTOTAL", "100"}});
        CardDriver entry =
            receive(paper.entryForm, paper.entryRoot,
                    {{"ACTNO", "120.002"}, {"CASHNO", "100.001"}, {"CURRCODE", "USD"}, {"CURREXC", "30"}}, lines);
        ASSERT_FALSE(entry.editing());
        EXPECT_TRUE(PostableDocument(paper.entryRoot, idOf(entry)).makeVoucher(true));
        booksAgree("entry");
        const double owed = balanceOf("120.002");
        const auto take = [&](const Step& step) {
            const int kind = cheque ? step.kind : step.noteKind;
            const std::string name = std::to_string(kind) + " at " + step.rate;
            Entries header{
                {"TRANSTYPE",
                 db().scalar("SELECT DESCRIPTION FROM UPSYSSPECTYPE WHERE UPSYSSPECTYPEID = :ID", kind).toString()}};
            header.insert(header.end(), step.header.begin(), step.header.end());
            CardDriver slip = openCard(paper.form, paper.root).add().enter(header);
            slip.addLine({{"CSNO", prefix + step.paper}})
                .clickCell("DBGDetail", 0, "CURREXC")
                .type(QString(step.rate) + "\n");
            slip.save();
            EXPECT_FALSE(slip.editing()) << name;
            if (!movements(slip).isEmpty())
                byButton(slip);
            booksAgree(name);
            return slip;
        };
        std::optional<CardDriver> bounced;
        for (const Step& step : steps)
            bounced.emplace(take(step));
        // Back from the bank, the paper charges its customer again when it bounces: 100 dollars at 36, after the
        // 100 at 38 that the customer took back.
        EXPECT_EQ(balanceOf("120.002"), owed + 3800 + 3600);
        EXPECT_EQ(historyOf(prefix + "-3"), cheque ? "1500 1504 1500 1506 | 1506" : "3300 3304 3300 3306 | 3306");

        // The bounce taken at another rate, then taken back.
        withoutVoucher(*bounced);
        bounced->change().clickCell("DBGDetail", 0, "CURREXC").type("28\n");
        bounced->save();
        ASSERT_FALSE(bounced->editing());
        byButton(*bounced);
        booksAgree("edited");
        EXPECT_EQ(balanceOf("120.002"), owed + 3800 + 2800);
        withoutVoucher(*bounced);
        answer(Yes).to("Silmek");
        bounced->remove();
        booksAgree("deleted");
        EXPECT_EQ(balanceOf("120.002"), owed + 3800);
        // Back in the portfolio at the 34 it came back from the bank at, beside the papers that the supplier gave
        // back at 31.
        EXPECT_EQ(balanceOf("100.001"), cheque ? 3400 + 3100 : 3400 + 3100 + 3100);
        EXPECT_EQ(historyOf(prefix + "-3"), cheque ? "1500 1504 1500 | 1500" : "3300 3304 3300 | 3300");

        // Bounced once more and taken back into the portfolio at 39: the customer is owed the 100 dollars again,
        // and the bank that held the paper before has nothing more to do with it. Bounced a third time, the paper
        // goes to enforcement.
        take({2306, 2506, none, "-3", "36"});
        take({2310, 2505, toCash, "-3", "39"});
        EXPECT_EQ(balanceOf("120.002"), owed + 3800 + 3600 - 3900);
        EXPECT_EQ(balanceOf("108.001"), 0);
        take({2306, 2506, none, "-3", "36"});
        take({2307, 2507, none, "-3", "37"});
        EXPECT_EQ(historyOf(prefix + "-3"),
                  cheque ? "1500 1504 1500 1506 1500 1506 1507 | 1507" : "3300 3304 3300 3306 3300 3306 3307 | 3307");
    }
}

/// Another workstation moves the paper out of the portfolio while this one has it on a slip.
TEST_F(Cheques, APaperCannotBeMovedFromAPositionThatAnotherWorkstationMovedItOutOf) {
    receive("frmCekMusGiris", 503, {{"ACTNO", "120.001"}, {"CASHNO", "100.001"}},
            {{{"CSNO", "MC-9"}, {"DUEDAY", "0"}, {"TOTAL", "250"}}});
    CardDriver here = openCard("frmCekMusHar", 504).add().enter({{"TRANSTYPE", "Ciro Etme"}, {"ACTNO", "320.001"}});
    here.addLine({{"CSNO", "MC-9"}});
    {
        sql::Connection other(db().address());
        sql::Transaction elsewhere(other);
        const int cheque = other.scalar("SELECT CSID FROM CS WHERE CSNO = 'MC-9'").toInt();
        other.execute("INSERT INTO CSTRANS (COMPANYID, CSID, TRANSDATE, ITEMNO, LASTPOSITION, ROOT, ROOTID, ACTID) "
                      "SELECT COMPANYID, CSID, TRANSDATE, 2, 1503, 504, 777, 0 FROM CS WHERE CSID = :ID",
                      cheque);
        other.execute("UPDATE CS SET LASTPOSITION = 1503 WHERE CSID = :ID", cheque);
        elsewhere.commit();
    }
    expectMessage("MC-9 Nolu ÇEK: Pozisyon uygun değil");
    here.save();
    EXPECT_TRUE(here.editing());
    EXPECT_THAT(here.lines({"CSNO"}), ElementsAre("MC-9"));
    EXPECT_EQ(count("CSRECEIPTTRANS") + count("ACTTRANS", "ROOT = 504"), 0);
    EXPECT_EQ(historyOf("MC-9"), "1500 1503 | 1503");
    answer(Yes).to("Vazgeçmek");
    here.cancel();
    db().execute("DELETE FROM CSTRANS WHERE ROOT = 504 AND ROOTID = 777");
}

TEST_F(Cheques, ASaveThatFailsWritesNothingAndKeepsTheSlipAsTyped) {
    receive("frmCekMusGiris", 503, {{"ACTNO", "120.001"}, {"CASHNO", "100.001"}},
            {{{"CSNO", "MC-5"}, {"DUEDAY", "0"}, {"TOTAL", "250"}}});
    db().execute("CREATE TRIGGER REFUSE ON CASHTRANS AFTER INSERT AS RAISERROR('olmaz', 16, 1)");
    expectMessage("olmaz");
    CardDriver endorsed = move("frmCekMusHar", 504, {{"TRANSTYPE", "Ciro Etme"}, {"ACTNO", "320.001"}}, {"MC-5"});
    EXPECT_TRUE(endorsed.editing());
    EXPECT_THAT(endorsed.lines({"CSNO", "TOTAL"}), ElementsAre("MC-5|250,00"));
    EXPECT_EQ(historyOf("MC-5"), "1500 | 1500");
    EXPECT_EQ(count("CSRECEIPTTRANS") + count("ACTTRANS", "ROOT = 504"), 0);
    db().execute("DROP TRIGGER REFUSE");
    endorsed.save();
    EXPECT_EQ(historyOf("MC-5"), "1500 1502 | 1502");

    // An account on the black list takes no endorsement.
    db().execute("UPDATE ACT SET BLACKLIST = 1 WHERE ACTID = :ID", firm::Supplier);
    setParameter("STOKMIKTARKONTROL_BLACKLIST", "921");
    receive("frmCekMusGiris", 503, {{"ACTNO", "120.001"}, {"CASHNO", "100.001"}},
            {{{"CSNO", "MC-6"}, {"DUEDAY", "0"}, {"TOTAL", "250"}}});
    // Told once when it is chosen, and again when the save refuses it.
    expectMessage("'Cem Kağıtçılık'");
    expectMessage("'Cem Kağıtçılık' Kara Liste. İşlem yapamazsınız!");
    EXPECT_TRUE(move("frmCekMusHar", 504, {{"TRANSTYPE", "Ciro Etme"}, {"ACTNO", "320.001"}}, {"MC-6"}).editing());
    EXPECT_EQ(historyOf("MC-6"), "1500 | 1500");
    setParameter("STOKMIKTARKONTROL_BLACKLIST", "");

    // A number that the kind has already.
    expectMessage("MC-5\r\nNolu Evrak(lar) Var. Tekrar Giriniz.");
    CardDriver again = receive("frmCekMusGiris", 503, {{"ACTNO", "120.001"}, {"CASHNO", "100.001"}},
                               {{{"CSNO", "MC-5"}, {"DUEDAY", "0"}, {"TOTAL", "10"}}});
    EXPECT_TRUE(again.editing());
    EXPECT_EQ(count("CS"), 2);
    // Nor twice on one slip.
    expectMessage("MC-7\r\nNolu Evrak(lar) Var. Tekrar Giriniz.");
    CardDriver twice = receive(
        "frmCekMusGiris", 503, {{"ACTNO", "120.001"}, {"CASHNO", "100.001"}},
        {{{"CSNO", "MC-7"}, {"DUEDAY", "0"}, {"TOTAL", "10"}}, {{"CSNO", "MC-7"}, {"DUEDAY", "0"}, {"TOTAL", "20"}}});
    EXPECT_TRUE(twice.editing());
    EXPECT_EQ(count("CS"), 2);
}

TEST_F(Cheques, TheVoucherFollowsTheSaveOrTheButton) {
    setDocumentType(503, {{"AUTOACC", true}});
    whenShown("TfrmMuhFisTmp", [this](Screen voucher) {
        // Committed with the slip: were the program to end now, its next start would tell that the voucher is due.
        EXPECT_EQ(sql::Connection(address()).scalar("SELECT COUNT(*) FROM PENDINGVOUCHER WHERE ROOT = 503").toInt(), 1);
        voucher.screenshot("cheque_entry_voucher");
        voucher.click("BTNKaydet");
    });
    CardDriver entry = receive("frmCekMusGiris", 503, {{"ACTNO", "120.001"}, {"CASHNO", "100.001"}},
                               {{{"CSNO", "MC-1"}, {"BANKCHEQUENO", "A-77"}, {"DUEDAY", "0"}, {"TOTAL", "1000"}}});
    EXPECT_THAT(voucherOf(503, idOf(entry)), ElementsAre("100.001 B 1000", "120.001 A 1000"));
    EXPECT_EQ(count("PENDINGVOUCHER"), 0) << "the voucher's transaction took the note away";
    EXPECT_THAT(rows("SELECT DESCRIPTION FROM ACCRECEIPTITEM"),
                ElementsAre("Akın Kırtasiye-A-77 Nolu Çek Girişi", "Akın Kırtasiye-A-77 Nolu Çek Girişi"));

    CardDriver endorsed = move("frmCekMusHar", 504, {{"TRANSTYPE", "Ciro Etme"}, {"ACTNO", "320.001"}}, {"MC-1"});
    whenShown("TfrmMuhFisTmp", [](Screen voucher) { voucher.click("BTNKaydet"); });
    endorsed.click("btnMuhKayitAt");
    EXPECT_THAT(voucherOf(504, idOf(endorsed)), ElementsAre("320.001 B 1000", "100.001 A 1000"));
    EXPECT_EQ(ledgerBalanceOf("100.001"), 0);
}

TEST_F(Cheques, APaperFallsDueInTheSchedulerWhenTheKindAsks) {
    const CalendarEntries calendar([](const DocumentCalendar::Entry& entry) { return entry.caption; });
    setParameter("YESNO_SCHEDULERENABLED", "20");
    setParameter("YESNO_SCHEDULER_503", "20");
    CardDriver entry = receive("frmCekMusGiris", 503, {{"ACTNO", "120.001"}, {"CASHNO", "100.001"}},
                               {{{"CSNO", "MC-1"}, {"DUEDAY", "30"}, {"TOTAL", "1000"}}});
    EXPECT_THAT(calendar.entries,
                ElementsAre("503|1|Müşteri Çek : " + entry["RECEIPTNO"].AsString() + " 1.000,00 TL Akın Kırtasiye"));
}

TEST_F(Cheques, ACarryOverBringsPapersInWithoutTheCurrentAccountOrAVoucher) {
    CardDriver slip = openCard("frmSenMusGir", 511).add().enter({{"ACTNO", "120.001"}, {"CASHNO", "100.001"}});
    slip.click("ERA");
    slip.addLine({{"DUEDAY", "10"}, {"TOTAL", "80"}}).save();
    EXPECT_THAT(movements(slip), ElementsAre("CASH 100.001 B 80 3533"));
    // Numbered by the kind's counter.
    EXPECT_THAT(rows("SELECT CSNO, LASTPOSITION FROM CS"), ElementsAre("MS000001|3300"));
    expectMessage("Devir İşlemi. Muhasebe Fişi Oluşturamazsınız");
    slip.click("btnMuhKayitAt");
    EXPECT_EQ(count("ACCRECEIPTITEM"), 0);

    answer(Yes).to("Silmek");
    slip.remove();
    EXPECT_EQ(count("CS") + count("CSTRANS") + count("CASHTRANS") + count("DCPLAN"), 0);
}

TEST_F(Cheques, ANoteIsCollectedInPartsAndStaysInThePortfolioUntilItIsPaid) {
    receive("frmSenMusGir", 511, {{"ACTNO", "120.001"}, {"CASHNO", "100.001"}},
            {{{"CSNO", "MS-1"}, {"DUEDAY", "0"}, {"TOTAL", "1000"}}});
    const auto collect = [](const QString& amount) {
        CardDriver slip =
            openCard("frmSenMusHar", 512).add().enter({{"TRANSTYPE", "Tahsil Kasa"}, {"CASHNO", "100.002"}});
        slip.addLine({{"CSNO", "MS-1"}, {"TOTAL", amount}});
        return slip.save();
    };
    collect("400");
    EXPECT_EQ(historyOf("MS-1"), "3300 3300 | 3300");
    EXPECT_THAT(rows("SELECT PAYMENTTOTAL FROM CS"), ElementsAre("400.00"));
    EXPECT_EQ(balanceOf("100.002"), 400);

    // More than is left is lowered to what is left, and the user posts again.
    expectMessage("Kalan Ödeme Tutarından Büyük Tutar Girdiniz\r\nTutar : 600,00 Olarak Değiştirildi.");
    CardDriver rest = collect("700");
    EXPECT_TRUE(rest.editing());
    EXPECT_THAT(rest.lines({"TOTAL"}), ElementsAre("600,00"));
    rest.save();
    EXPECT_EQ(historyOf("MS-1"), "3300 3300 3301 | 3301");
    EXPECT_THAT(rows("SELECT PAYMENTTOTAL FROM CS"), ElementsAre("1000.00"));
    EXPECT_EQ(balanceOf("100.002"), 1000);
    EXPECT_EQ(balanceOf("100.001"), 0);

    // Without its last payment the note is paid in part again.
    answer(Yes).to("Silmek");
    rest.remove();
    EXPECT_EQ(historyOf("MS-1"), "3300 3300 | 3300");
    EXPECT_THAT(rows("SELECT PAYMENTTOTAL FROM CS"), ElementsAre("400.00"));
}

TEST_F(Cheques, APaperEnteredOnItsCardHasItsOwnHistoryRow) {
    CardDriver card = openCard("frmCekMus", 502)
                          .add()
                          .enter({{"CSNO", "ESKI-1"},
                                  {"CSNAME", "Devreden çek"},
                                  {"ACTNO", "120.001"},
                                  {"CASHNO", "100.001"},
                                  {"TOTAL", "150"}});
    card.save();
    ASSERT_FALSE(card.editing());
    card.screenshot("customer_cheque_card");
    const int cheque = card["CSID"].AsInteger();
    EXPECT_THAT(rows("SELECT ITEMNO, ROOT, ROOTID, LASTPOSITION, TOTAL FROM CSTRANS"),
                ElementsAre(QString("1|502|%1|1500|150.00").arg(cheque)));
    card.change().enter({{"TOTAL", "175"}}).save();
    EXPECT_THAT(rows("SELECT ITEMNO, TOTAL FROM CSTRANS"), ElementsAre("1|175.00"));

    // Once moved, its amount and the card stay.
    move("frmCekMusHar", 504, {{"TRANSTYPE", "Ciro Etme"}, {"ACTNO", "320.001"}}, {"ESKI-1"});
    expectMessage("Çek Tutarını değiştiremezsiniz");
    card.change().enter({{"TOTAL", "200"}}).save();
    EXPECT_TRUE(card.editing());
    answer(Yes).to("Vazgeçmek");
    card.cancel();
    expectMessage("Çek Hareket Görmüş Silemezsiniz");
    card.remove();
    card.screenshot("customer_cheque_card_history");

    // A paper of a slip is removed with its slip's line.
    receive("frmCekMusGiris", 503, {{"ACTNO", "120.001"}, {"CASHNO", "100.001"}},
            {{{"CSNO", "MC-7"}, {"DUEDAY", "0"}, {"TOTAL", "90"}}});
    CardDriver cards = openCard("frmCekMus", 502);
    cards.goTo("CSNO", "MC-7");
    expectMessage("Kartın Kaynağı Burası Değil Kartı Kaynağından Geri Alınız ");
    cards.remove();
    EXPECT_EQ(count("CS"), 2);
}

/// An entry slip's average due date counts the whole days of its papers' weighted days; a movement slip rounds them,
/// a half to the even day.
TEST_F(Cheques, TheAverageDueDateOfAnEntryCutsTheDaysAndThatOfAMovementRoundsThem) {
    const struct {
        const char *first, *second;
        int entered, moved;
    } pairs[] = {{"71", "72", 71, 72}, {"72", "73", 72, 72}};
    int number = 0;
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.first);
        const QString one = QString("AV-%1").arg(++number), other = QString("AV-%1").arg(++number);
        const CardDriver entry = receive("frmCekMusGiris", 503, {{"ACTNO", "120.001"}, {"CASHNO", "100.001"}},
                                         {{{"CSNO", one}, {"DUEDAY", pair.first}, {"TOTAL", "100"}},
                                          {{"CSNO", other}, {"DUEDAY", pair.second}, {"TOTAL", "100"}}});
        EXPECT_EQ(entry["DUEAVG"].AsDateTime().date(), entry["TRANSDATE"].AsDateTime().date().addDays(pair.entered));
        const CardDriver moved =
            move("frmCekMusHar", 504, {{"TRANSTYPE", "Ciro Etme"}, {"ACTNO", "320.001"}}, {one, other});
        EXPECT_EQ(moved["DUEAVG"].AsDateTime().date(), moved["TRANSDATE"].AsDateTime().date().addDays(pair.moved));
    }
}

/// A paper of no amount, or of less, is refused once, by its number, and stays on the slip to be mended.
TEST_F(Cheques, APaperWithoutAnAmountIsRefusedAndKeptToBeMended) {
    for (const char* amount : {"0", "-0", "-50"}) {
        SCOPED_TRACE(amount);
        const QString number = QString("Z") + amount;
        CardDriver slip = openCard("frmCekMusGiris", 503).add().enter({{"ACTNO", "120.001"}, {"CASHNO", "100.001"}});
        slip.addLine({{"CSNO", number}, {"DUEDAY", "10"}, {"TOTAL", amount}});
        expectMessage(number + " Nolu ÇEK: Tutar sıfırdan büyük olmalıdır.");
        slip.save();
        ASSERT_TRUE(slip.editing());
        EXPECT_EQ(count("CS", "CSNO = '" + number + "'"), 0);
        slip.clickCell("DBGDetail", 0, "TOTAL").type("100\n");
        slip.save();
        EXPECT_FALSE(slip.editing());
        EXPECT_THAT(rows("SELECT TOTAL FROM CS WHERE CSNO = '" + number + "'"), ElementsAre("100.00"));
    }
}

/// A paper's amount in lira is rounded to the kuruş, a half up, also when the slip's rate changes.
TEST_F(Cheques, AnAmountRoundsItsHalfKurusUpWhenTheRateChanges) {
    CardDriver slip = openCard("frmCekMusGiris", 503)
                          .add()
                          .enter({{"ACTNO", "120.001"}, {"CASHNO", "100.001"}, {"CURRCODE", "USD"}, {"CURREXC", "40"}});
    slip.addLine({{"CSNO", "R-1"}, {"DUEDAY", "10"}, {"CURRTOTAL", "0,25"}});
    slip.enter({{"CURREXC", "40,5"}});
    EXPECT_EQ(slip.slip().tmpDetail["TOTAL"].AsFloat(), 10.13);
}

/// A slip copied and pasted brings papers of its own: its lines take new numbers and new cards.
TEST_F(Cheques, ACopiedSlipBringsPapersOfItsOwn) {
    CardDriver entry = receive("frmCekMusGiris", 503, {{"ACTNO", "120.001"}, {"CASHNO", "100.001"}},
                               {{{"CSNO", "K-1"}, {"DUEDAY", "10"}, {"TOTAL", "100"}}});
    entry.copy();
    entry.save();
    ASSERT_FALSE(entry.editing());
    EXPECT_EQ(count("CS"), 2);
    EXPECT_EQ(count("CS", "CSNO = 'K-1'"), 1);
}

/// The picker offers the papers that stand where the movement takes them from, and puts the ticked ones on the slip.
TEST_F(Cheques, ThePickerTicksPapersAndPutsThemOnTheSlip) {
    receive("frmCekMusGiris", 503, {{"ACTNO", "120.001"}, {"CASHNO", "100.001"}},
            {{{"CSNO", "MC-1"}, {"DUEDAY", "10"}, {"TOTAL", "1000"}},
             {{"CSNO", "MC-2"}, {"DUEDAY", "30"}, {"TOTAL", "3000"}},
             {{"CSNO", "MC-3"}, {"DUEDAY", "60"}, {"TOTAL", "500"}},
             {{"CSNO", "MC-4"}, {"DUEDAY", "0"}, {"TOTAL", "700"}}});
    move("frmCekMusHar", 504, {{"TRANSTYPE", "Tahsile Gönderme"}, {"BANKNO", "102.001"}}, {"MC-4"});
    const QString in25Days = QDate::currentDate().addDays(25).toString("dd.MM.yyyy");

    CardDriver endorsed = openCard("frmCekMusHar", 504).add().enter({{"TRANSTYPE", "Ciro Etme"}, {"ACTNO", "320.001"}});
    endorsed.addLine({{"CSNO", "MC-3"}}).press("Down");
    whenShown("TfrmCekSenetSecim", [&](Screen list) {
        // Neither the paper at the bank nor the one on the slip is offered.
        EXPECT_THAT(list.rows("dbgSecilen", {"CSNO"}), ElementsAre("MC-1", "MC-2"));
        list.press("Space Down Space");
        EXPECT_EQ(list.text("lblSecilenAdet"), "2");
        EXPECT_EQ(list.text("lblSecilenTutar"), "4.000");
        EXPECT_EQ(list.text("lblOrtalamaVade"), in25Days);
        list.screenshot("cheque_picker");
        list.clickCell("dbgSecilen", 0, "SEC").clickCell("dbgSecilen", 1, "SEC");
        EXPECT_EQ(list.text("lblSecilenAdet"), "0");
        EXPECT_EQ(list.text("lblOrtalamaVade"), "");
        list.clickCell("dbgSecilen", 0, "SEC").press("Enter");
    });
    endorsed.focus("DBGDetail").press("Ctrl+Enter");
    EXPECT_THAT(endorsed.lines({"CSNO", "TOTAL"}), ElementsAre("MC-3|500,00", "MC-1|1.000,00"));
    endorsed.save();
    EXPECT_EQ(historyOf("MC-1"), "1500 1502 | 1502");
    EXPECT_EQ(historyOf("MC-2"), "1500 | 1500");

    // A collection asks before it takes a paper that is not due; No leaves it unticked, and Escape takes nothing.
    CardDriver collected =
        openCard("frmCekMusHar", 504).add().enter({{"TRANSTYPE", "Tahsil Kasa"}, {"CASHNO", "100.001"}});
    whenShown("TfrmCekSenetSecim", [&](Screen list) {
        answer(No).to("MC-2 Nolu ÇEK in Vadesi Gelmemiş Eminmisiniz?");
        list.press("Space");
        EXPECT_EQ(list.text("lblSecilenAdet"), "0");
        list.press("Esc");
    });
    collected.focus("DBGDetail").press("Ctrl+Enter");
    EXPECT_THAT(collected.lines({"CSNO"}), IsEmpty());
    whenShown("TfrmCekSenetSecim", [&](Screen list) {
        answer(Yes).to("Vadesi Gelmemiş");
        list.press("Space Enter");
    });
    collected.focus("DBGDetail").press("Ctrl+Enter");
    EXPECT_THAT(collected.lines({"CSNO"}), ElementsAre("MC-2"));
    collected.save();
    EXPECT_EQ(historyOf("MC-2"), "1500 1501 | 1501");
}

/// A customer kept in dollars hands over cheques in lira; collected at 40, the account is owed the difference, or owes
/// it. A difference that rounds to no kuruş asks nothing and opens no invoice.
TEST_F(Cheques, ALiraChequeOfADollarAccountCollectedAtAnotherRateOffersItsExchangeDifferenceInvoiceOnce) {
    db().execute("UPDATE ACT SET CURRCODE = 'USD' WHERE ACTNO = '120.002'");
    const struct {
        const char *number, *total, *entryRate, *difference;
        int invoiceKind;
        double price;
    } cases[] = {
        // 40 x (3000 / 30 - 3000 / 40) = 1000, a sales invoice.
        {"TL-1", "3000", "30", "1.000,00", 101, 1000},
        // 40 x (3000 / 50 - 3000 / 40) = -600, a purchase invoice of 600.
        {"TL-2", "3000", "50", "-600,00", 201, 600},
        // 40 x (10 / 39,984 - 10 / 40) = 0,0040016: nothing.
        {"TL-3", "10", "39,984", nullptr, 0, 0},
        // 40 x (10 / 39,98 - 10 / 40) = 0,0050025, an invoice of a kuruş.
        {"TL-4", "10", "39,98", "0,01", 101, 0.01},
        // 40 x (10 / 39,96 - 10 / 40) = 0,01001.
        {"TL-5", "10", "39,96", "0,01", 101, 0.01},
    };
    for (const auto& paper : cases) {
        receive("frmCekMusGiris", 503,
                {{"ACTNO", "120.002"}, {"CASHNO", "100.001"}, {"CURRCODE", "USD"}, {"CURREXC", paper.entryRate}},
                {{{"CSNO", paper.number},
                  {"BANKCHEQUENO", "B-77"},
                  {"DUEDAY", "0"},
                  {"CURRCODE", "TL"},
                  {"TOTAL", paper.total}}});
        if (paper.difference)
            answer(Yes).to(QString(paper.difference) + " Kur Farkı Oluştu. \r\nKur Farkı Faturası Kesilsinmi");
        CardDriver collected =
            move("frmCekMusHar", 504, {{"TRANSTYPE", "Tahsil Kasa"}, {"CASHNO", "100.001"}}, {paper.number});
        ASSERT_FALSE(collected.editing());
        if (!paper.difference) {
            EXPECT_EQ(&collected.form(), dispatcher().lastOpened.get()) << paper.number << ": an invoice opened";
            collected.close();
            continue;
        }
        CardDriver invoice = Screen(*dispatcher().lastOpened);
        EXPECT_EQ(invoice.slip().Tag, paper.invoiceKind);
        EXPECT_EQ(invoice["ACTID"].AsInteger(), firm::OtherCustomer);
        EXPECT_EQ(invoice["DESCRIPTION"].AsString(), "B-77 - Banka Çek Nolu Kayıt");
        const DataSet& line = invoice.slip().tmpDetail;
        EXPECT_EQ(line["DESCRIPTION"].AsString(), "Kur Farkı Faturası");
        EXPECT_DOUBLE_EQ(line["PRICE"].AsFloat(), paper.price);
        EXPECT_DOUBLE_EQ(line["CURRPRICE"].AsFloat(), paper.price / 40);
        EXPECT_DOUBLE_EQ(line["CURREXC"].AsFloat(), 40);
        invoice.screenshot(QString("exchange_difference_invoice_%1").arg(paper.number));
        answer(Yes).to("Vazgeçmek");
        invoice.cancel();
        // Saved again, the slip offers no second invoice for the same collection.
        collected.change().save();
        EXPECT_FALSE(collected.editing());
        collected.close();
    }
}

TEST(ChequeNumbers, ARunFallsDueMonthByMonthOrDayByDay) {
    const QDate january10(2027, 1, 10), march1(2027, 3, 1);
    EXPECT_EQ(nextDueDate(january10, 5, 0), QDate(2027, 2, 5));
    EXPECT_EQ(nextDueDate(QDate(2027, 2, 5), 5, 0), QDate(2027, 3, 5));
    // The 31st of February runs into March.
    EXPECT_EQ(nextDueDate(january10, 31, 0), QDate(2027, 3, 3));
    EXPECT_EQ(nextDueDate(march1, 0, 30), QDate(2027, 3, 31));
    EXPECT_EQ(nextDueDate(march1, 0, 0), march1);

    const std::pair<const char*, const char*> serials[] = {{"A100", "A101"},  {"A109", "A110"}, {"0099", "0100"},
                                                           {"A999", "A1000"}, {"ABC", "ABC"},   {"", ""}};
    for (const auto& [serial, next] : serials)
        EXPECT_EQ(nextSerialNumber(serial), next) << serial;
}

TEST_F(Cheques, ARunOfNotesIsEnteredAtOnceAndOwnChequesComeFromTheirBook) {
    whenShown("TfrmCekSenetSiraliGiris", [](Screen dialog) {
        dialog.fill("EDTAYGUNU", "5").fill("EDTTUTAR", "250").fill("EDTADET", "3").fill("EDTBANKNAME", "Ziraat");
        dialog.screenshot("sequential_entry");
        dialog.click("btnOlustur");
    });
    CardDriver notes = openCard("frmSenMusGir", 511).add().enter({{"ACTNO", "120.001"}, {"CASHNO", "100.001"}});
    notes.slip().MainPopupMenuOnPopup();
    EXPECT_EQ(notes.card().get<MenuItem>("miSiraliGiris").Caption(), "Sıralı Senet Girişi");
    notes.card().get<MenuItem>("miSiraliGiris").Click();
    const QDate today = notes["TRANSDATE"].AsDateTime().date(),
                second(today.addMonths(1).year(), today.addMonths(1).month(), 5);
    EXPECT_THAT(notes.lines({"CSNO", "TOTAL", "BANKNAME", "DUEDATE"}),
                ElementsAre("MS000001|250,00|Ziraat|" + today.toString("dd.MM.yyyy"),
                            "MS000002|250,00|Ziraat|" + second.toString("dd.MM.yyyy"),
                            "MS000003|250,00|Ziraat|" + nextDueDate(second, 5, 0).toString("dd.MM.yyyy")));
    notes.save();
    EXPECT_EQ(balanceOf("100.001"), 750);

    insert("CSBOOK", {{"CSBOOKID", 5},
                      {"CSBOOKNO", "FC000100"},
                      {"CSBOOKNAME", "Defter"},
                      {"BANKID", firm::Bank},
                      {"BANKCHEQUENO", "0099"},
                      {"DESCRIPTION", "Defter"},
                      {"STATUS", 2}});
    CardDriver cheques = openCard("frmCekFirCik", 507).add().enter({{"ACTNO", "320.001"}, {"BANKNO", "102.001"}});
    cheques.addLine({{"CSBOOKID", "5"}, {"DUEDAY", "0"}, {"TOTAL", "300"}});
    cheques.addLine({{"CSBOOKID", "5"}, {"DUEDAY", "0"}, {"TOTAL", "400"}});
    EXPECT_THAT(cheques.lines({"CSNO", "BANKCHEQUENO", "BANKNAME"}),
                ElementsAre("FC000101|0100|Vadesiz Hesap", "FC000102|0101|Vadesiz Hesap"));
    cheques.save();
    EXPECT_THAT(rows("SELECT CSBOOKNO, BANKCHEQUENO FROM CSBOOK"), ElementsAre("FC000102|0101"));
    EXPECT_EQ(balanceOf("102.001"), -700);
}

TEST_F(Cheques, TheDefinitionsOfTheSlipsHaveTheirScreens) {
    CardDriver books = openCard("frmCekDefteri", 523)
                           .add()
                           .enter({{"CSBOOKNO", "FC000100"},
                                   {"CSBOOKNAME", "Vadesiz Hesap Defteri"},
                                   {"BANKNO", "102.001"},
                                   {"BANKCHEQUENO", "A-4410"},
                                   {"DESCRIPTION", "50 yaprak"}});
    books.save();
    books.screenshot("cheque_books");
    EXPECT_THAT(rows("SELECT CSBOOKNO, BANKID, BANKCHEQUENO FROM CSBOOK"), ElementsAre("FC000100|81|A-4410"));

    receive("frmCekMusGiris", 503, {{"ACTNO", "120.001"}, {"CASHNO", "100.001"}},
            {{{"CSNO", "MC-8"}, {"KESIDECI", "Ayşe Yılmaz"}, {"DUEDAY", "0"}, {"TOTAL", "90"}}});
    EXPECT_THAT(rows("SELECT KESIDECI, BLACKLIST FROM CSKESIDE"), ElementsAre("Ayşe Yılmaz|0"));
    db().execute("UPDATE CSKESIDE SET BLACKLIST = 1");
    setParameter("STOKMIKTARKONTROL_BLACKLIST", "921");
    expectMessage("Kara Listede Bulunan Keşideciye Ait Çek Girişi Yaptınız.\r\nKeşideci:Ayşe Yılmaz");
    EXPECT_TRUE(receive("frmCekMusGiris", 503, {{"ACTNO", "120.001"}, {"CASHNO", "100.001"}},
                        {{{"CSNO", "MC-9"}, {"KESIDECI", "Ayşe Yılmaz"}, {"DUEDAY", "0"}, {"TOTAL", "90"}}})
                    .editing());
    openCard("frmKesideci", 524).screenshot("drawers");
    openCard("frmCekSenetTanim", 530).screenshot("cheque_document_types");
}

/// A bank takes papers for collection into an account of papers of its own, and the collection brings their money
/// from there into the deposit account that the account of papers belongs to.
TEST_F(Cheques, APaperSentForCollectionWaitsAtTheBanksAccountOfPapersUntilItIsCollected) {
    placePaper(502, 1500);
    expectMessage("Bu banka hesabına bağlı bir Tahsildeki Çek/Senet Hesabı tanımlayınız.");
    CardDriver sent = move("frmCekMusHar", 504, {{"TRANSTYPE", "Tahsile Gönderme"}, {"BANKNO", "108.001"}}, {"P1"});
    ASSERT_TRUE(sent.editing());
    EXPECT_EQ(count("BANKTRANS"), 0);
    sent.enter({{"BANKNO", "102.001"}}).save();
    EXPECT_EQ(sent["BANKNO"].AsString(), "101.002");
    EXPECT_THAT(movements(sent), ElementsAre("CASH 100.001 A 100 3513", "BANK 101.002 B 100 3513"));

    db().execute("UPDATE BANK SET PARENTBILLID = 0 WHERE BANKID = :ID", CollectionBank);
    expectMessage("Tahsilatın gireceği banka hesabını seçiniz");
    CardDriver collected = move("frmCekMusHar", 504, {{"TRANSTYPE", "Tahsil Banka"}, {"BANKNO", "101.002"}}, {"P1"});
    ASSERT_TRUE(collected.editing());
    db().execute("UPDATE BANK SET PARENTBILLID = :PARENT WHERE BANKID = :ID", firm::Bank, CollectionBank);
    collected.save();
    EXPECT_EQ(collected["BANKNO"].AsString(), "102.001");
    EXPECT_THAT(movements(collected), ElementsAre("BANK 101.002 A 100 3516", "BANK 102.001 B 100 3516"));
    EXPECT_EQ(historyOf("P1"), "1500 1503 1501 | 1501");
}

TEST_F(Cheques, EachRuleMovesItsPaperAndPostsItsRowsAndVoucher) {
    insert("ACC", {{"ACCID", 9128},
                   {"ACCNO", "128.001"},
                   {"ACCNAME", "Karşılıksız Çekler"},
                   {"ACCTYPE", 1002},
                   {"CURRCODE", "TL"},
                   {"STATUS", 2}});
    setParameter("ACCID_KARSILIKSIZCEK", "9128");
    const Entries toSupplier{{"ACTNO", "320.001"}}, toBank{{"BANKNO", "102.001"}}, toPos{{"BANKNO", "108.001"}},
        toOtherCash{{"CASHNO", "100.002"}}, toCash{{"CASHNO", "100.001"}}, none{};
    const struct {
        int kind, from;
        Entries header;
        QString movements, voucher;
        int to;
    } rules[] = {
        // clang-format off
        {2300, 1500, toSupplier, "ACT 320.001 B 100 3513; CASH 100.001 A 100 3513", "320.001 B 100; 100.001 A 100", 1502},
        {2301, 1500, toBank, "CASH 100.001 A 100 3513; BANK 101.002 B 100 3513", "101.002 B 100; 100.001 A 100", 1503},
        {2302, 1500, toBank, "CASH 100.001 A 100 3513; BANK 102.001 B 100 3513", "102.001 B 100; 100.001 A 100", 1504},
        {2303, 1500, toOtherCash, "CASH 100.001 A 100 3516; CASH 100.002 B 100 3516", "100.002 B 100; 100.001 A 100", 1501},
        {2304, 1503, toBank, "BANK 101.002 A 100 3516; BANK 102.001 B 100 3516", "102.001 B 100; 101.002 A 100", 1501},
        {2306, 1500, none, "ACT 120.001 B 100 3515; CASH 100.001 A 100 3515", "128.001 B 100; 100.001 A 100", 1506},
        {2307, 1506, none, "", "", 1507},
        {2309, 1500, none, "ACT 120.001 B 100 3567; CASH 100.001 A 100 3567", "120.001 B 100; 100.001 A 100", 1505},
        {2310, 1502, toCash, "ACT 320.001 A 100 3514; CASH 100.001 B 100 3514", "100.001 B 100; 320.001 A 100", 1500},
        {2310, 1503, toCash, "CASH 100.001 B 100 3514; BANK 101.002 A 100 3514", "100.001 B 100; 101.002 A 100", 1500},
        {2311, 1500, none, "ACT 120.001 B 100 3515; CASH 100.001 A 100 3515", "120.001 B 100; 100.001 A 100", 1508},
        {2312, 1506, toPos, "ACT 120.001 A 100 3572; BANK 108.001 B 100 3572", "108.001 B 100; 120.001 A 100", 1501},
        {2313, 1502, none, "", "", 1509},
        {2400, 3100, toCash, "CASH 100.001 A 100 3510; BANK 102.001 B 100 3510", "100.001 A 100; 102.001 B 100", 3101},
        {2401, 3100, toPos, "BANK 102.001 B 100 3510; BANK 108.001 A 100 3510", "108.001 A 100; 102.001 B 100", 3101},
        {2402, 3100, none, "ACT 320.001 A 100 3507; BANK 102.001 B 100 3507", "320.001 A 100; 102.001 B 100", 3104},
        {2403, 3100, none, "", "", 3102},
        {2404, 3100, none, "ACT 320.001 A 100 3507; BANK 102.001 B 100 3507", "320.001 A 100; 102.001 B 100", 3103},
        {2405, 3104, none, "", "", 3105},
        {2500, 3300, toSupplier, "ACT 320.001 B 100 3532; CASH 100.001 A 100 3532", "320.001 B 100; 100.001 A 100", 3302},
        {2501, 3300, toBank, "CASH 100.001 A 100 3532; BANK 101.002 B 100 3532", "101.002 B 100; 100.001 A 100", 3303},
        {2502, 3300, toBank, "CASH 100.001 A 100 3532; BANK 102.001 B 100 3532", "102.001 B 100; 100.001 A 100", 3304},
        {2503, 3300, toOtherCash, "CASH 100.001 A 100 3535; CASH 100.002 B 100 3535", "100.002 B 100; 100.001 A 100", 3301},
        {2504, 3303, toBank, "BANK 101.002 A 100 3535; BANK 102.001 B 100 3535", "102.001 B 100; 101.002 A 100", 3301},
        {2505, 3302, toCash, "ACT 320.001 A 100 3533; CASH 100.001 B 100 3533", "100.001 B 100; 320.001 A 100", 3300},
        {2506, 3300, none, "ACT 120.001 B 100 3534; CASH 100.001 A 100 3534", "120.001 B 100; 100.001 A 100", 3306},
        {2507, 3306, none, "", "", 3307},
        {2508, 3300, none, "", "", 3309},
        {2509, 3300, none, "ACT 120.001 B 100 3567; CASH 100.001 A 100 3567", "120.001 B 100; 100.001 A 100", 3305},
        {2510, 3300, none, "ACT 120.001 B 100 3534; CASH 100.001 A 100 3534", "120.001 B 100; 100.001 A 100", 3308},
        {2511, 3306, toPos, "ACT 120.001 A 100 3572; BANK 108.001 B 100 3572", "108.001 B 100; 120.001 A 100", 3301},
        {2512, 3302, none, "", "", 3310},
        {2601, 3400, toOtherCash, "CASH 100.001 B 100 3531; CASH 100.002 A 100 3531", "100.002 A 100; 100.001 B 100", 3401},
        {2602, 3400, none, "", "", 3400},
        {2603, 3400, none, "ACT 320.001 A 100 3528; CASH 100.001 B 100 3528", "320.001 A 100; 100.001 B 100", 3403},
        {2604, 3400, none, "", "", 3402},
        {2605, 3400, toBank, "CASH 100.001 B 100 3531; BANK 102.001 A 100 3531", "102.001 A 100; 100.001 B 100", 3401},
        // clang-format on
    };
    const std::map<int, std::pair<const char*, int>> slips{{23, {"frmCekMusHar", 504}},
                                                           {24, {"frmCekFirHar", 508}},
                                                           {25, {"frmSenMusHar", 512}},
                                                           {26, {"frmSenFirmaHar", 516}}};
    for (const auto& rule : rules) {
        SCOPED_TRACE(QString("%1 from %2").arg(rule.kind).arg(rule.from).toStdString());
        const auto [form, root] = slips.at(rule.kind / 100);
        placePaper(root - 2, rule.from);
        const QString kindName =
            db().scalar("SELECT DESCRIPTION FROM UPSYSSPECTYPE WHERE UPSYSSPECTYPEID = :ID", rule.kind).toString();
        Entries header{{"TRANSTYPE", kindName}};
        header.insert(header.end(), rule.header.begin(), rule.header.end());
        CardDriver slip = move(form, root, header, {"P1"});
        EXPECT_FALSE(slip.editing());
        EXPECT_EQ(movements(slip).join("; "), rule.movements);
        EXPECT_EQ(historyOf("P1").section(" | ", 1), QString::number(rule.to));
        if (!rule.voucher.isEmpty()) {
            EXPECT_TRUE(PostableDocument(root, idOf(slip)).makeVoucher(true));
            EXPECT_EQ(voucherOf(root, idOf(slip)).join("; "), rule.voucher);
        }
        slip.close();
        seedDocuments([&] { db().execute("DELETE FROM ACCRECEIPTITEM; DELETE FROM ACCRECEIPT"); });
        for (const char* table : {"ACTTRANS", "CASHTRANS", "BANKTRANS", "CSTRANS", "CS", "CSRECEIPTTRANS",
                                  "CSRECEIPTTRANSITEM", "DCPLAN", "DCPLANITEM"})
            db().execute(QString("DELETE FROM ") + table);
    }
}

} // namespace
} // namespace kavrel
