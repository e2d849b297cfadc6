// The records of the TOSHIBA, NCR-TERA and IBM files, as their registers read them.
#include "platform/os/code_pages.h"
#include "platform/os/error.h"
#include "pos/makes/make_files.h"
#include "pos/terminals/stock_count_records.h"

#include <gtest/gtest.h>

namespace kavrel::pos {
namespace {

ProductRow tea() {
    return {.stockId = 901,
            .barcode = "96385074",
            .weighed = "E",
            .status = 2,
            .barcodeType = 1,
            .itemNo = 1,
            .price = 12.5,
            .stockNo = "S901",
            .stockName = "Çay",
            .unitName = "KG",
            .department = 4,
            .plu = 901};
}

CustomerCard customer() {
    return {.actNo = "120.01",
            .actName = "Öz Gıda",
            .phone2 = "5551234",
            .taxOffice = "Kadıköy",
            .taxNo = "123",
            .actPoint = 120,
            .discount = 5,
            .insertDate = "29.12.2026 10:15:00"};
}

struct RecordCase {
    const char* file;
    QString record;
    QByteArray bytes;
};

void PrintTo(const RecordCase& c, std::ostream* out) { *out << c.file; }

class MakeRecords : public testing::TestWithParam<RecordCase> {};

TEST_P(MakeRecords, AreWrittenAsTheRegisterReadsThem) { EXPECT_EQ(toCodePage(GetParam().record), GetParam().bytes); }

INSTANTIATE_TEST_SUITE_P(
    Files, MakeRecords,
    testing::Values(RecordCase{"CONDTIMP.DAT, cashier", ncrCashierRecord("7", "Ayşe", "12", "A"),
                               QByteArray("97       Ay\xFE"
                                          "e") +
                                   QByteArray(16, ' ') + "12      A   " + QByteArray(11, ' ')},
                    RecordCase{"CONDTIMP.DAT, product 2", ncrProductRecord2(tea()),
                               "2Cay" + QByteArray(47, ' ') + "000000001250000000001250000000001250000000001250" +
                                   "00000000"
                                   "1111"
                                   "000000000000"
                                   "04"
                                   "1" +
                                   QByteArray(22, '0')},
                    RecordCase{"CONDTIMP.DAT, customer B", ncrCustomerRecordB(customer()),
                               "B             5551234"
                               "00000000000000000120"
                               "00000000"
                               "Kad\xFDk\xF6y" +
                                   QByteArray(13, ' ') + "123" + QByteArray(17, ' ') +
                                   "000"
                                   "05"
                                   "000000000000" +
                                   QByteArray(42, ' ')},
                    RecordCase{"GNCPLUF.GTF, barcode", toshibaBarcodeRecord(tea(), false),
                               "02  0901" + QByteArray(21, ' ') + "96385074" + QByteArray(16, ' ') + "96385074" +
                                   QByteArray(16, ' ') +
                                   "1     2001"
                                   "12,5           "},
                    RecordCase{"customer file, name", toshibaCustomerNameRecord(customer()),
                               "02  1" + QByteArray("120.01").leftJustified(24).repeated(3) +
                                   "\x99z G\x8D"
                                   "da" +
                                   QByteArray(23, ' ') + "0" + QByteArray(14, ' ') +
                                   "29.12.2026 10:"
                                   "2"},
                    RecordCase{"STOK.DAT", stockCountRecord("8690000000012345", "Kurşun Kalem Siyah", 12.359),
                               "8690000000012 Kur\xFEun Kalem      12.35"},
                    RecordCase{"STOK.DAT, short", stockCountRecord("96385074", "Kek", 3),
                               "96385074      Kek                3.00"},
                    RecordCase{"IBMSTOCK.GTF, barcode", ibmBarcodeRecord(tea()),
                               "02  1" + QByteArray("96385074").leftJustified(24).repeated(3) +
                                   "1     0001"
                                   "12,50          "}));

TEST(MakeRecords, NcrTeraPriceCodesAreThePriceInKurus) {
    for (const auto& [price, code] :
         {std::pair{1.15, "000000000115"}, {0.29, "000000000029"}, {12.5, "000000001250"}}) {
        ProductRow row = tea();
        row.price = price;
        EXPECT_EQ(ncrProductRecord2(row).mid(51, 12), code) << price;
    }
}

TEST(MakeRecords, HaveTheirFixedWidths) {
    EXPECT_EQ(toshibaProductRecord(tea(), false, "R1").size(), 848);
    EXPECT_EQ(toshibaBarcodeRecord(tea(), true).size(), 102);
    EXPECT_EQ(toshibaCustomerRecord(customer()).size(), 520);
    EXPECT_EQ(toshibaCustomerNameRecord(customer()).size(), 137);
    EXPECT_EQ(ncrCustomerRecordA(customer()).size(), 148);
    EXPECT_EQ(ncrCustomerRecordB(customer()).size(), 148);
    EXPECT_EQ(ncrProductRecord10(tea()).size(), 148);
    EXPECT_EQ(ncrProductRecord2(tea()).size(), 148);
    EXPECT_EQ(ncrCashierRecord("1", "A", "", "").size(), 52);
    EXPECT_EQ(ibmProductRecord(tea()).size(), 848);
    EXPECT_EQ(ibmBarcodeRecord(tea()).size(), 102);
}

TEST(MakeRecords, PlaceTheWeighedFlagsPriceAndStatusWhereTheGeniusFileHasThem) {
    const QString weighed = toshibaProductRecord(tea(), true, "");
    EXPECT_EQ(weighed.left(5), "01  1");
    EXPECT_EQ(weighed.mid(189, 8), "4       ") << "the department";
    EXPECT_EQ(weighed.mid(197, 8), "        ") << "no storehouse";
    EXPECT_EQ(weighed.mid(282, 16), "11000           ");
    EXPECT_EQ(weighed.mid(355, 15), "12,5           ");
    EXPECT_EQ(weighed.mid(531, 3), "004");
    EXPECT_EQ(weighed.mid(586, 8), "02000021");
    ProductRow counted = tea();
    counted.weighed = "H";
    counted.barcodeType = 3;
    counted.status = 3;
    const QString record = toshibaProductRecord(counted, false, "R12");
    EXPECT_EQ(record.mid(197, 8), "R12     ");
    EXPECT_EQ(record.mid(282, 16), "00              ");
    EXPECT_EQ(record.mid(586, 8), "10200021");

    const QString limit = toshibaCustomerRecord(customer());
    EXPECT_EQ(limit.mid(5 + 24 + 24, 30), "Oz Gida" + QString(23, u' ')) << "plain letters in the 01 record";
    EXPECT_EQ(limit.right(6 + 45 + 3 + 6 + 15).left(15), "100000000000000") << "a limit of 0 is sent as 1";
}

TEST(MakeRecords, OfTheWorkstationsRegistersKeepTheirPlacesForShortAndOddValues) {
    ProductRow cheap = tea();
    cheap.price = 0.5;
    cheap.barcode = "2700012345678";
    cheap.barcodeType = 4;
    EXPECT_EQ(olivettiProductRecord(cheap, QDate(2026, 12, 30)).split(u'\t').value(4), ",50")
        << "no digit before the comma, as the register software writes it";
    EXPECT_EQ(sharpEanRecord(cheap).mid(0, 15), "02700012345678 ") << "a type-4 barcode keeps its own digits";
    EXPECT_EQ(sharpEanRecord(cheap).size(), 81);
    EXPECT_EQ(sharpPluRecord(cheap).left(7), "000123 ") << "the PLU is the third to eighth characters";
    EXPECT_EQ(sharpPluRecord(cheap).size(), 71);
    ProductRow named = tea();
    named.barcode = "ÇAY-1";
    named.barcodeType = 1;
    EXPECT_THROW(sharpEanRecord(named), Error) << "a barcode that is no number cannot be written as one";
}

TEST(SharpCommunicator, GetsEachWordOfItsCommandLineAsAnArgument) {
    const QDate day(2026, 12, 30);
    EXPECT_EQ(
        sharpArguments(SharpAction::ReadEan, "3", 3, 1, day),
        QStringList({"3", "000003", "20", "2", "31", "1", "TxEan301226.Txt", "TxEan301226.Err", "////010000000000"}));
    EXPECT_EQ(sharpArguments(SharpAction::ClearPlu, "3", 12, 2, day),
              QStringList({"3", "000012", "32", "-", "01", "2", "*", "Hata.Err", "0120/000001-999999"}));
    EXPECT_EQ(sharpArguments(SharpAction::ClearEan, "3", 12, 2, day).mid(6), QStringList({"*", "Hata.Err", "0109/"}));
}

} // namespace
} // namespace kavrel::pos
