#include "forms/slips/slip_form.h"
#include "posting/vouchers/stored_documents.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/trading/trading_test.h"

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Cheques : public TradingTest {
protected:
    using Entries = CardDriver::Entries;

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
        const std::map<int, Row> holders{{1502, {{"ACTID", Supplier}}}, {3302, {{"ACTID", Supplier}}},
                                         {1503, {{"BANKID", PosBank}}}, {1504, {{"BANKID", PosBank}}},
                                         {3303, {{"BANKID", PosBank}}}, {3304, {{"BANKID", PosBank}}},
                                         {1506, {{"ACTID", Customer}}}, {3306, {{"ACTID", Customer}}}};
        history(2, entry + 1, 9002, 5, position, holders.contains(position) ? holders.at(position) : Row{});
        return 7001;
    }
};

TEST_F(Cheques, ACustomerChequeIsReceivedAndEndorsedToASupplier) {
    CardDriver entry = receive("frmCekMusGiris", 503, {{"ACTNO", "120.001"}, {"CASHNO", "100.001"}},
                               {{{"CSNO", "MC-1"}, {"DUEDAY", "30"}, {"TOTAL", "1000"}},
                                {{"CSNO", "MC-2"}, {"DUEDAY", "90"}, {"TOTAL", "3000"}}});
    ASSERT_FALSE(entry.editing());
    entry.screenshot("customer_cheque_entry");
    EXPECT_EQ(entry.text("TOTAL"), "4.000,00");
    EXPECT_THAT(movements(entry), ElementsAre("ACT 120.001 A 1000 3514", "ACT 120.001 A 3000 3514",
                                              "CASH 100.001 B 1000 3514", "CASH 100.001 B 3000 3514"));
    EXPECT_EQ(historyOf("MC-1"), "1500 | 1500");
    EXPECT_EQ(balanceOf("120.001"), -4000);

    CardDriver endorsement = move("frmCekMusHar", 504, {{"TRANSTYPE", "Ciro Etme"}, {"ACTNO", "320.001"}}, {"MC-1"});
    ASSERT_FALSE(endorsement.editing());
    endorsement.screenshot("customer_cheque_endorsement");
    EXPECT_THAT(movements(endorsement), ElementsAre("ACT 320.001 B 1000 3513", "CASH 100.001 A 1000 3513"));
    EXPECT_EQ(historyOf("MC-1"), "1500 1502 | 1502");
}

TEST_F(Cheques, EachRuleMovesItsPaperAndPostsItsRowsAndVoucher) {
    insert("ACC", {{"ACCID", 9128}, {"ACCNO", "128.001"}, {"ACCNAME", "Karşılıksız Çekler"}, {"ACCTYPE", 1002},
                   {"CURRCODE", "TL"}, {"STATUS", 2}});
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
        {2301, 1500, toBank, "CASH 100.001 A 100 3513; BANK 102.001 B 100 3513", "102.001 B 100; 100.001 A 100", 1503},
        {2302, 1500, toBank, "CASH 100.001 A 100 3513; BANK 102.001 B 100 3513", "102.001 B 100; 100.001 A 100", 1504},
        {2303, 1500, toOtherCash, "CASH 100.001 A 100 3516; CASH 100.002 B 100 3516", "100.002 B 100; 100.001 A 100", 1501},
        {2304, 1503, toBank, "BANK 102.001 B 100 3516; BANK 108.001 A 100 3516", "102.001 B 100; 108.001 A 100", 1501},
        {2306, 1500, none, "ACT 120.001 B 100 3515; CASH 100.001 A 100 3515", "128.001 B 100; 100.001 A 100", 1506},
        {2307, 1506, none, "", "", 1507},
        {2309, 1500, none, "ACT 120.001 B 100 3567; CASH 100.001 A 100 3567", "120.001 B 100; 100.001 A 100", 1505},
        {2310, 1502, toCash, "ACT 320.001 A 100 3514; CASH 100.001 B 100 3514", "100.001 B 100; 320.001 A 100", 1500},
        {2310, 1503, toCash, "CASH 100.001 B 100 3514; BANK 108.001 A 100 3514", "100.001 B 100; 108.001 A 100", 1500},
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
        {2501, 3300, toBank, "CASH 100.001 A 100 3532; BANK 102.001 B 100 3532", "102.001 B 100; 100.001 A 100", 3303},
        {2502, 3300, toBank, "CASH 100.001 A 100 3532; BANK 102.001 B 100 3532", "102.001 B 100; 100.001 A 100", 3304},
        {2503, 3300, toOtherCash, "CASH 100.001 A 100 3535; CASH 100.002 B 100 3535", "100.002 B 100; 100.001 A 100", 3301},
        {2504, 3303, toBank, "BANK 102.001 B 100 3535; BANK 108.001 A 100 3535", "102.001 B 100; 108.001 A 100", 3301},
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
        db().execute("DELETE FROM ACCRECEIPTITEM; DELETE FROM ACCRECEIPT");
        for (const char* table : {"ACTTRANS", "CASHTRANS", "BANKTRANS", "CSTRANS", "CS", "CSRECEIPTTRANS",
                                  "CSRECEIPTTRANSITEM", "DCPLAN", "DCPLANITEM"})
            db().execute(QString("DELETE FROM ") + table);
    }
}

} // namespace
} // namespace kavrel
