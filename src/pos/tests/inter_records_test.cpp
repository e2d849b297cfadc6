// The records of the INTER files, byte for byte as the registers read them, and the notation they are built in.
#include "platform/os/code_pages.h"
#include "pos/files/record_fields.h"
#include "pos/inter/inter_files.h"
#include "pos/library/pos_library.h"
#include "pos/sending/send_options.h"

#include <gtest/gtest.h>

namespace kavrel::pos {
namespace {

struct RecordCase {
    const char* file;
    QString record;
    QByteArray bytes;
};

void PrintTo(const RecordCase& c, std::ostream* out) { *out << c.file; }

ProductRow product(double price, int barcodeType, const QString& weighed) {
    return {.stockId = 42,
            .barcode = "8690000000012",
            .weighed = weighed,
            .status = 2,
            .barcodeType = barcodeType,
            .price = price,
            .stockName = "çay bardağı",
            .unitName = "Şişe",
            .department = 3,
            .plu = 42};
}

class InterRecords : public testing::TestWithParam<RecordCase> {};

TEST_P(InterRecords, AreWrittenAsTheRegisterReadsThem) { EXPECT_EQ(toCodePage(GetParam().record), GetParam().bytes); }

INSTANTIATE_TEST_SUITE_P(
    Files, InterRecords,
    testing::Values(
        RecordCase{"URUN.DAT", interProductRecord(product(1234567.5, 2, "H")),
                   QByteArray("1000042"
                              "8690000000012       "
                              "cAY BARDAgi         "
                              "123456.50"
                              "03") +
                       "\x9Ei\x9F"
                       "e" +
                       "H"},
        RecordCase{"URUN.DAT, free price", interProductRecord(product(0, 3, "E")),
                   QByteArray("1000042"
                              "8690000000012       "
                              "cAY BARDAgi         "
                              "000000.00"
                              "03") +
                       "\x9Ei\x9F"
                       "e" +
                       "P"},
        RecordCase{"URUN.DAT, weighed", interProductRecord(product(12.5, 2, "E")),
                   QByteArray("1000042"
                              "8690000000012       "
                              "cAY BARDAgi         "
                              "000012.50"
                              "03") +
                       "\x9Ei\x9F"
                       "e" +
                       "E"},
        RecordCase{"CARI.DAT",
                   customerRecord({.status = 2,
                                   .actId = 15,
                                   .actNo = "120.01",
                                   .actName = "Öz Gıda",
                                   .address1 = "Çarşı Cad. 4",
                                   .taxOffice = "Kadıköy",
                                   .taxNo = "1234567890",
                                   .discount = 5}),
                   QByteArray("1000015120.01              \x99z G\x8D"
                              "da             \x80"
                              "ar\x9F\x8D"
                              " Cad. 4        ") +
                       QByteArray(40, ' ') + "Kad\x8Dk\x94y        1234567890     0502"},
        RecordCase{"PROVIZYO.DAT", provisionRecord("120.01", 1000, 250, 500),
                   "120.01              ,0000750.00,0000500.00,0001000.00"},
        RecordCase{"PROVIZYO.DAT, in credit", provisionRecord("120.02", 1000, -300, 0),
                   "120.02              ,0001000.00,0000000.00,0001000.00"},
        RecordCase{"KASIYER.DAT", cashierRecord(true, "7", "Ayşe", "1234", "A"),
                   "20007Ay\x9F"
                   "e                1234  A"},
        RecordCase{"KASIYER.DAT, no profile", cashierRecord(false, "12", "Veli", "", ""),
                   "10012Veli                       "},
        RecordCase{"DOVIZKUR.DAT", currencyRecord("USD", 38.5, QDate(2026, 12, 29)), "    USD,0000038,529122026"},
        RecordCase{"URUNPUAN.DAT", productPointLine(17, 2.5, "12-01-2026 00:00:00", "12-31-2026 23:59:00"),
                   "000017,00000002,5,00000002,5,00000002,5,00000002,5,00000002,5,12-01-2026 00:00:00,12-31-2026 "
                   "23:59:00"},
        RecordCase{"TAKSIT.DAT", instalmentKeyRecord(10, 6, "6 TAKSIT"), "%10,06,6 TAKSIT       "},
        RecordCase{"KARMA.DAT", mixedBoxRecord("8690000000029", 2, 17, 7.5),
                   "8690000000029       ,002.00,000017,0000007.50"},
        RecordCase{"PROMO.DAT, P2",
                   promotionRecord({.type = 2,
                                    .plu = 900,
                                    .quantity = 3,
                                    .quantityLimit = 0,
                                    .total = 45.5,
                                    .discount = 10,
                                    .mh = "E",
                                    .actCondition = "",
                                    .start = QDateTime({2026, 12, 1}, {9, 0}),
                                    .stop = QDateTime({2026, 12, 31}, {23, 59})}),
                   "P2,M,03,000900,10,0000045.50,--,,01-12-2026 09:00:00 31-12-2026 23:59:00"},
        RecordCase{"PROMO.DAT, P5",
                   promotionRecord({.type = 5,
                                    .quantityLimit = 3,
                                    .cashDiscount = 10,
                                    .cardDiscount = 5,
                                    .total = 100,
                                    .actCondition = "120",
                                    .start = QDateTime({2026, 1, 2}, {0, 0}),
                                    .stop = QDateTime({2026, 1, 3}, {0, 0})}),
                   "P5,H,0000100.00,N/10,K/5,120,02-01-2026 00:00:00 03-01-2026 00:00:00"},
        RecordCase{"PROMO.DAT, P3",
                   promotionRecord({.type = 3,
                                    .plu = 7,
                                    .promotionPlu = 8,
                                    .quantity = 2,
                                    .quantityLimit = 3,
                                    .start = QDateTime({2026, 1, 2}, {0, 0}),
                                    .stop = QDateTime({2026, 1, 3}, {0, 0}),
                                    .specialPrice = 1.5}),
                   "P3,H,000007,03,000008,02,0000001.50,,02-01-2026 00:00:00 03-01-2026 00:00:00"},
        RecordCase{"URUNTKST.DAT", instalmentPriceLine(17, "Bardak", 12.5, QDateTime({2026, 12, 28}, {14, 30}), 2),
                   "000017,Bardak              ,0000012.50,12-28-2026 14:30:00,02"}));

TEST(InterRecords, HaveTheirFixedWidths) {
    EXPECT_EQ(interProductRecord(product(1, 2, "H")).size(), 63);
    EXPECT_EQ(customerRecord({.actName = "Uzun bir cari adı ki yirmi karakteri aşar"}).size(), 141);
    EXPECT_EQ(provisionRecord("X", 1, 0, 0).size(), 53);
    EXPECT_EQ(cashierRecord(false, "12345", "Adı yirmi karakterden uzun olan kasiyer", "1234567", "AB").size(), 32);
    EXPECT_EQ(currencyRecord("EUR", 41.25, QDate(2026, 1, 2)).size(), 25);
    EXPECT_EQ(mixedBoxRecord("1", 1234.5, 1, 1).size(), 45);
}

TEST(RecordFields, CutPadAndKeepTwoDecimalsUnrounded) {
    EXPECT_EQ(Z(1234567, 6), "123456");
    EXPECT_EQ(Z(12, 6), "000012");
    EXPECT_EQ(A("ABCDEF", 4), "ABCD");
    EXPECT_EQ(R("AB", 4), "  AB");
    EXPECT_EQ(A0("12", 4), "1200");
    EXPECT_EQ(Z2(12.5, 10), "0000012.50");
    EXPECT_EQ(Z2(3, 10), "0000003.00");
    EXPECT_EQ(Z2(1.239, 10), "0000001.23");
    EXPECT_EQ(FormatPosPrice(12.5), "00001250 ");
    EXPECT_EQ(FormatPosPrice(1234567.891), "12345689 ");
    EXPECT_EQ(FormatPosPrice(0), "00000000 ");
    EXPECT_EQ(FormatScalePrice(12.5), "1250    ");
    EXPECT_EQ(FormatPriceDot(12.5), "12.50");
    EXPECT_EQ(CenterText("0123456789", 40), QString(12, u' ') + "0123456789");
    EXPECT_EQ(CenterText("0123456789", 20), "  0123456789");
    EXPECT_EQ(CenterText("0123456789", 16), "0123456789");
    EXPECT_EQ(DosCharsToTurkish(TurkishToDosChars("Çğİışöü ÖÜŞĞç")), "Çğİışöü ÖÜŞĞç");
}

struct MessageCase {
    const char* name;
    SendOptions options;
    QStringList filled; ///< files of the register that hold data
    QString line;
};

void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.name; }

class InterMessageLine : public testing::TestWithParam<MessageCase> {};

TEST_P(InterMessageLine, NamesTheFilesThatWait) {
    const QStringList& filled = GetParam().filled;
    EXPECT_EQ(interMessageLine(
                  GetParam().options, [&](const QString& stem) { return filled.contains(stem); },
                  [&](const QString& stem) { return !filled.contains(stem) && stem != "URUNTKST"; }),
              GetParam().line);
}

SendOptions with(const std::function<void(SendOptions&)>& change) {
    SendOptions options;
    change(options);
    return options;
}

INSTANTIATE_TEST_SUITE_P(
    Sends, InterMessageLine,
    testing::Values(MessageCase{"nothing", {}, {}, ""},
                    MessageCase{"products",
                                with([](SendOptions& o) { o.products = SendOptions::AllProducts; }),
                                {"URUN", "REYON", "GRUP"},
                                "114"
                                "01000000000000000010000000001000000"},
                    MessageCase{"changed products and cashiers",
                                with([](SendOptions& o) {
                                    o.products = SendOptions::ChangedProducts;
                                    o.cashiers = true;
                                }),
                                {"TEKURUN", "OZELKOD"},
                                "114"
                                "00010000000000010000000000000010000"},
                    MessageCase{"program, promotions and points",
                                with([](SendOptions& o) {
                                    o.programFile = SendOptions::Program;
                                    o.promotions = true;
                                    o.points = true;
                                }),
                                {},
                                "114"
                                "10000101000000001000000000010000001"},
                    MessageCase{"program 2 whatever else",
                                with([](SendOptions& o) {
                                    o.programFile = SendOptions::Program2;
                                    o.customers = true;
                                }),
                                {},
                                "106200000000000"},
                    MessageCase{"instalment prices",
                                with([](SendOptions& o) {
                                    o.products = SendOptions::InstalmentPrices;
                                    o.customers = true;
                                }),
                                {"URUNTKST"},
                                "1190000000000"},
                    MessageCase{"instalment prices, an empty file",
                                with([](SendOptions& o) { o.products = SendOptions::InstalmentPrices; }),
                                {},
                                ""},
                    MessageCase{"messages without text", with([](SendOptions& o) { o.messages = true; }), {}, ""}));

} // namespace
} // namespace kavrel::pos
