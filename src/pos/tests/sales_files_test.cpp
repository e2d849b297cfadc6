// The sales files of INTER, TOSHIBA and NCR-TERA registers, written by hand from their layouts, as they are staged.
#include "pos/sales/sales_files.h"

#include <gmock/gmock.h>

namespace kavrel::pos {
namespace {

using testing::ElementsAre;

SalesContext context(const QString& registerNo) {
    auto receipts = std::make_shared<int>(100), cards = std::make_shared<int>(0);
    return {.registerNo = registerNo,
            .day = QDate(2026, 12, 29),
            .nextReceiptId = [receipts] { return ++*receipts; },
            .nextCardItem = [cards] { return ++*cards; }};
}

/// Texts at positions counted from 1, blanks between them.
QString placed(std::initializer_list<std::pair<int, QString>> fields) {
    QString record;
    for (const auto& [from, text] : fields) {
        record = record.leftJustified(from - 1, u' ');
        record.replace(from - 1, text.size(), text);
    }
    return record;
}

QStringList receipts(const StagedDay& day) {
    QStringList rows;
    for (const StagedReceipt& r : day.receipts)
        rows << QString("%1 %2 %3 %4 total %5 cancelled %6 discount %7 net %8 cash %9 card %10 pay %11")
                    .arg(r.id)
                    .arg(r.type, r.receiptNo, r.cashier)
                    .arg(r.total)
                    .arg(r.cancelled)
                    .arg(r.discount)
                    .arg(r.netTotal)
                    .arg(r.cash)
                    .arg(r.card)
                    .arg(r.paymentType);
    return rows;
}

QStringList lines(const StagedDay& day) {
    QStringList rows;
    for (const StagedLine& l : day.lines)
        rows << QString("%1/%2 %3 %4 %5 x %6 = %7 disc %8 vat %9")
                    .arg(l.receiptId)
                    .arg(l.itemNo)
                    .arg(l.barcode.isEmpty() ? "-" : l.barcode, l.department)
                    .arg(l.quantity)
                    .arg(l.price)
                    .arg(l.amount)
                    .arg(l.discount)
                    .arg(l.vat);
    return rows;
}

TEST(SalesFiles, InterReceiptsWithCancelledLinesDiscountsAndTotals) {
    std::vector<QString> stamped;
    SalesContext inter = context("7");
    inter.stampZReport = [&](const QString& time) { stamped.push_back(time); };
    const StagedDay day = readInterSales(
        {"1,1,1,LIN,K006,08:00", "1,1,1,ZRP,28/12/2026 ,23:59:00", "1,1,1,FIS,00000000K007,000123",
         "1,1,1,LIN,K007,09:15", "1,1,1,LIN,K007,09:15", "1,1,1,SAT,000002,03000010.00", "1,1,1,BKD,869000,0000012",
         "1,1,1,IPT,000001,03000005.00", "1,1,1,IND,HEPSI,00000001.00", "1,1,1,TOP,0,00000004.00",
         "1,1,1,NAK,0,00000004.00", "1,1,1,SON,,       A", "1,1,1,GPS,00000000K008,000124",
         "1,1,1,SAT,000000,05000003.00", "1,1,1,KRD,0012,00000003.00", "1,1,1,FIS,00000000K008,000125"},
        inter);
    EXPECT_THAT(receipts(day),
                ElementsAre("101 FIS 000123 K007 total 5 cancelled 5 discount 1 net 4 cash 4 card 0 pay 5000",
                            "102 GPS 000124 K008 total 0 cancelled 0 discount 0 net 0 cash 0 card 3 pay 0"))
        << "the last line of the file is never read";
    EXPECT_THAT(lines(day), ElementsAre("101/1 8690000000012 03 2 x 5 = 10 disc 20 vat 0",
                                        "101/2 - 03 1 x -5 = -5 disc 20 vat 0", "102/3 - 05 0 x 0 = 3 disc 0 vat 0"));
    ASSERT_EQ(day.cards.size(), 1u);
    EXPECT_EQ(day.cards[0].key, 12);
    EXPECT_EQ(day.cards[0].amount, 3);
    EXPECT_EQ(stamped, std::vector<QString>{"28/12/2026 23:59:00"}) << "a Z report stamps earlier readings";
    ASSERT_EQ(day.cashierEvents.size(), 1u) << "once, and not before a receipt opens";
    EXPECT_EQ(day.cashierEvents[0].cashier, "K007");
    EXPECT_EQ(day.cashierEvents[0].kind, "Giriş");
}

TEST(SalesFiles, ToshibaReceiptsTakeTheirNetTotalAndDiscountsAsPercentages) {
    const QString header = placed({{1, "01"},
                                   {4, "23"},
                                   {10, "29.12.2026"},
                                   {24, "101"},
                                   {36, "101500"},
                                   {48, "2"},
                                   {54, "7"},
                                   {63, "0"},
                                   {64, "E1"},
                                   {86, "1"},
                                   {92, "30.00"},
                                   {107, "5.00"},
                                   {122, "3.00"},
                                   {212, "120.01"}});
    const StagedDay day = readToshibaSales(
        {"<SIGNATURE=GNDSALES.GDF>", header,
         placed({{1, "02"},
                 {34, "0"},
                 {43, "20"},
                 {46, "1250"},
                 {61, "1"},
                 {62, "24.00"},
                 {77, "30.00"},
                 {107, "3.00"},
                 {183, "0000002800001"}}),
         placed({{1, "02"}, {34, "1"}, {43, "20"}, {46, "1"}, {61, "0"}, {62, "5.00"}, {77, "5.00"}}),
         placed({{1, "03"}, {10, " 0"}, {12, "0"}, {14, "30.00"}}),
         placed({{1, "03"}, {10, " 0"}, {12, "1"}, {14, "3.00"}}),
         placed({{1, "03"}, {10, "18"}, {12, "0"}, {14, "10.00"}}),
         placed({{1, "01"}, {4, "24"}, {10, "29.12.2026"}, {36, "101500"}, {63, "0"}, {86, "1"}}), "END"},
        context("23"));
    EXPECT_THAT(receipts(day),
                ElementsAre("101 FIS 101 7 total 30 cancelled 5 discount 3 net 27 cash 27 card 10 pay 5000"))
        << "the receipt of another register is not taken";
    EXPECT_THAT(lines(day),
                ElementsAre("101/1 2800001 2 1.25 x 24 = 30 disc 10 vat 20", "101/2 - 2 1 x -5 = -5 disc 0 vat 20"));
    ASSERT_EQ(day.cards.size(), 1u);
    EXPECT_EQ(day.cards[0].key, 18);
    EXPECT_EQ(day.cards[0].instalments, 1);
}

TEST(SalesFiles, NcrTeraReceiptsArePaidAndTheirCancelledReceiptsLeftOut) {
    const QString header = placed({{1, "H"},
                                   {2, "00003"},
                                   {7, " 21"},
                                   {10, "000045"},
                                   {16, "00000007"},
                                   {24, "01"},
                                   {26, "0"},
                                   {27, "261229"},
                                   {39, "0001"},
                                   {43, "0000000002500"},
                                   {56, "0"}});
    QString cancelledHeader = header;
    cancelledHeader[55] = u'1';
    const StagedDay day = readNcrTeraSales(
        {header, placed({{1, "B"}, {15, "0000000000250"}, {48, "120.01"}, {64, "A-1"}}),
         placed({{1, "S"}, {2, "00000000000096385074"}, {24, "2000"}, {40, "0000000002500"}}),
         placed({{1, "E"}, {2, "0000000001250"}, {15, "0"}, {16, "000002"}}), placed({{1, "D"}, {2, "1000"}}),
         placed({{1, "P"}, {2, "00"}, {4, "0000000002250"}, {17, "000"}, {60, "0"}}),
         placed({{1, "P"}, {2, "05"}, {4, "0000000000100"}, {17, "300"}, {60, "1"}}), cancelledHeader,
         placed({{1, "S"}, {2, "00000000000096385074"}, {24, "2000"}, {40, "0000000002500"}}), "END"},
        context("21"));
    EXPECT_THAT(
        receipts(day),
        ElementsAre("101 FIS 000045 00000007 total 25 cancelled 0 discount 2.5 net 22.5 cash 22.5 card -1 pay 5001"));
    EXPECT_THAT(lines(day), ElementsAre("101/1 96385074 00003 2 x 12.5 = 25 disc 10 vat 20"));
    ASSERT_EQ(day.cards.size(), 1u);
    EXPECT_EQ(day.cards[0].amount, -1);
    EXPECT_EQ(day.cards[0].instalments, 3);
}

TEST(SalesFiles, AreNamedByTheirMakeAndDay) {
    const QDate day(2026, 3, 7);
    EXPECT_EQ(salesFileName("INTER", "12", day), "HR070326.12");
    EXPECT_EQ(salesFileName("TOSHIBA", "12", day), "HR60307.GTF");
    EXPECT_EQ(salesFileName("IBM", "12", day), "20260307.GTF");
    EXPECT_EQ(salesFileName("NCR-TERA", "12", day), "Con60307.LOG");
}

} // namespace
} // namespace kavrel::pos
