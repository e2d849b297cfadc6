#include "core/session/clock.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "stock/textile/dye_house.h"
#include "tests/support/company/company_test.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

class DyeHouse : public CompanyTest {
protected:
    static constexpr int OtherPeriod = 13;

    static QDateTime at(int hour, int minute = 0, int second = 0) {
        return QDateTime(QDate(2026, 3, 5), QTime(hour, minute, second));
    }

    /// A memory dataset with one record of these values, typed by them.
    static std::unique_ptr<TupMemoryData> record(const CompanyTest::Row& values) {
        std::vector<FieldDef> fields;
        for (const auto& [name, value] : values)
            fields.push_back({name,
                              value.kind() == Value::Kind::Text       ? ftWideString
                              : value.kind() == Value::Kind::DateTime ? ftDateTime
                              : value.kind() == Value::Kind::Float    ? ftFloat
                                                                      : ftInteger,
                              value.kind() == Value::Kind::Text ? 30 : 0});
        auto data = std::make_unique<TupMemoryData>(fields);
        data->append(values);
        return data;
    }
};

TEST_F(DyeHouse, InvoiceStateIsSetOnTheReceiptOfTheLineInTheSessionsPeriod) {
    for (const char* table : {"TDSTOCKRECEIPTIN", "TDSTOCKRECEIPTOUT"}) {
        insert(table, {{"RECEIPTID", 7}, {"FATURAST", 0}});
        insert(table, {{"RECEIPTID", 8}, {"FATURAST", 0}});
        insert(table, {{"RECEIPTID", 7}, {"CPERIODID", OtherPeriod}, {"FATURAST", 0}});
    }
    const auto header = record({{"RECEIPTID", 7}});
    const auto line = record({{"RECEIPTID", 7}, {"ITEMNO", 1}});
    const auto states = [] {
        return rows("SELECT 'G', CPERIODID, RECEIPTID, FATURAST FROM TDSTOCKRECEIPTIN UNION ALL "
                    "SELECT 'C', CPERIODID, RECEIPTID, FATURAST FROM TDSTOCKRECEIPTOUT ORDER BY 1 DESC, 2, 3");
    };

    EXPECT_TRUE(IplikFaturaOK(dyehouse::ReceiptIn, *header, *line));
    EXPECT_THAT(states(), ElementsAre("G|12|7|1", "G|12|8|0", "G|13|7|0", "C|12|7|0", "C|12|8|0", "C|13|7|0"));
    EXPECT_TRUE(IplikFaturaOK(dyehouse::ReceiptOut, *header, *line));
    EXPECT_TRUE(IplikFaturaBos(dyehouse::ReceiptIn, *header, *line));
    EXPECT_THAT(states(), ElementsAre("G|12|7|0", "G|12|8|0", "G|13|7|0", "C|12|7|1", "C|12|8|0", "C|13|7|0"));

    // Other kinds of document have no invoice state, and a receipt that is not there is not marked.
    EXPECT_FALSE(IplikFaturaOK(4001, *header, *line));
    (*line).Edit();
    (*line)["RECEIPTID"] = 99;
    (*line).Post();
    EXPECT_FALSE(IplikFaturaOK(dyehouse::ReceiptIn, *header, *line));
    EXPECT_THAT(states(), ElementsAre("G|12|7|0", "G|12|8|0", "G|13|7|0", "C|12|7|1", "C|12|8|0", "C|13|7|0"));
}

TEST_F(DyeHouse, QualityMovementsOfARollAreWrittenTestedAndDeleted) {
    constexpr int Roll = 5;
    TupQuery movements("SELECT * FROM TDQUALITYTRANS WHERE COMPANYID = :CI AND ROLLID = :ROLL ORDER BY ITEMNO",
                       CompanyId, Roll);
    KHareketYaz(dyehouse::ReceiptIn, Roll, 70, 3, movements, WriteQualityMovement, at(9));
    KHareketYaz(dyehouse::ReceiptOut, Roll, 71, 1, movements, WriteQualityMovement, at(10, 30));
    KHareketYaz(dyehouse::ReceiptOut, Roll, 72, 1, movements, 2, at(11));
    insert("TDQUALITYTRANS", {{"ROLLID", Roll}, {"ITEMNO", 1}, {"CPERIODID", OtherPeriod}, {"EDITDATE", at(23)}});
    insert("TDQUALITYTRANS", {{"ROLLID", 6}, {"ITEMNO", 1}, {"EDITDATE", at(23)}});
    const QString ofRoll =
        "SELECT CPERIODID, ITEMNO, ROOT, ROOTRECEIPTID, ROOTRECEIPTITEM, EDITDATE FROM TDQUALITYTRANS "
        "WHERE ROLLID = 5 ORDER BY 1, 2";
    EXPECT_THAT(rows(ofRoll), ElementsAre("12|1|4506|70|3|2026-03-05 09:00:00.000",
                                          "12|2|4507|71|1|2026-03-05 10:30:00.000", "13|1||||2026-03-05 23:00:00.000"));

    // Changed after the moment, not at it; other periods and rolls do not count.
    for (const auto& [roll, moment, changed] :
         {std::tuple{Roll, at(10, 29, 59), true}, {Roll, at(10, 30), false}, {Roll, at(12), false}, {7, at(1), false}})
        EXPECT_EQ(KHareketKontrol(roll, moment), changed) << roll << ' ' << moment.toString().toStdString();

    movements.Requery();
    movements.Last();
    KHareketYaz(dyehouse::ReceiptOut, Roll, 71, 1, movements, DeleteQualityMovement, at(11));
    EXPECT_THAT(rows(ofRoll), ElementsAre("12|1|4506|70|3|2026-03-05 09:00:00.000", "13|1||||2026-03-05 23:00:00.000"));
    EXPECT_FALSE(KHareketKontrol(Roll, at(9, 30)));
}

/// A yarn line as the dye-house screens hold it: the warehouses and stocks of both sides by their ids, or by the
/// older names of the yarn documents.
class TextileMovement : public DyeHouse {
protected:
    std::unique_ptr<TupMemoryData> header = record({{"RECEIPTID", 70},
                                                    {"TARIH", at(8)},
                                                    {"PERSONEL", 3},
                                                    {"ACTID", 400},
                                                    {"INACTID", 401},
                                                    {"OUTACTID", 402},
                                                    {"INSERTUSERID", UserId},
                                                    {"INSERTDATE", at(8, 15)}});

    static Row yarnLine(const Row& sides) {
        Row line{{"RECEIPTID", 70},      {"ITEMNO", 4},         {"QUANTITY", 12.5},      {"SLOTNO", "S-12"},
                 {"LOTNO", "L-3"},       {"ITEMTYPE", 1},       {"INITEMTYPE", 2},       {"OUTITEMTYPE", 3},
                 {"PRICE", 7.25},        {"KNUMBER", 6},        {"BNUMBER", 2},          {"KDARAQ", 0.75},
                 {"BDARAQ", 0.5},        {"IRSQUANTITY", 12.0}, {"BRUTQUANTITY", 13.75}, {"INSERTDATE", at(8, 20)},
                 {"DESCRIPTION", "ham"}, {"QUANTITY2", 40.0}};
        line.insert(line.end(), sides.begin(), sides.end());
        return line;
    }

    /// A new stock movement, as a screen opens it to be filled.
    TupQuery target{"SELECT * FROM STOCKTRANS WHERE COMPANYID = :CI AND ROOTID = 70", CompanyId};

    QString fill(const Row& sides, const QString& GC, int depot, int item, int act, int stock) {
        const auto line = record(yarnLine(sides));
        target.Append();
        target["DEPOTID"] = -1;
        SHareketYaz(dyehouse::ReceiptIn, *header, *line, target, GC, "BOYA", depot, item, act, stock);
        QStringList values;
        for (const char* name : {"QENTRY", "QEXIT", "DEPOTID", "STOCKID", "DTRANSTYPE", "ACTID"})
            values << target[name].value().toString();
        target.Cancel();
        return values.join('|');
    }
};

TEST_F(TextileMovement, SwitchesChooseTheSideOfTheLine) {
    const Row byIds{{"DEPOTID", 10}, {"INDEPOTID", 11}, {"OUTDEPOTID", 12}, {"STOCKID", 20}, {"OUTSTOCKID", 22}};
    const Row byOldNames{{"DEPONO", 30}, {"GDEPONO", 31}, {"CDEPONO", 32},
                         {"IPKOD", 40},  {"GIPKOD", 41},  {"CIPKOD", 42}};
    struct Case {
        const Row& line;
        QString GC;
        int depot, item, act, stock;
        QString expected;
    };
    for (const Case& c : {
             Case{byIds, "G", 0, 0, 0, 0, "12.5|0|10|20|1|400"},
             Case{byIds, "C", 1, 1, 1, 1, "0|12.5|11|20|2|401"},
             Case{byIds, "x", 2, 2, 2, 2, "0|12.5|12|22|3|402"},
             Case{byOldNames, "G", 0, 0, 0, 0, "12.5|0|30|40|1|400"},
             Case{byOldNames, "C", 1, 1, 1, 1, "0|12.5|31|41|2|401"},
             Case{byOldNames, "C", 2, 2, 2, 2, "0|12.5|32|42|3|402"},
             // A switch outside 0 to 2 leaves what the same-named column of the line, if any, gave.
             Case{byIds, "G", 3, 0, 0, 0, "12.5|0|10|20|1|400"},
             Case{byOldNames, "G", 3, 0, 3, 0, "12.5|0|-1|40|1|"},
         })
        EXPECT_EQ(fill(c.line, c.GC, c.depot, c.item, c.act, c.stock), c.expected)
            << c.GC.toStdString() << c.depot << c.item << c.act << c.stock;
}

TEST_F(TextileMovement, TheFilledRowIsAStockMovementThatCanBeStored) {
    const auto line = record(yarnLine({{"INDEPOTID", 11}, {"STOCKID", 20}}));
    target.Append();
    SHareketYaz(dyehouse::ReceiptIn, *header, *line, target, "G", "BOYA", 1, 1, 1, 1);
    target["COMPANYID"] = CompanyId;
    target["CPERIODID"] = PeriodId;
    target.Post();

    EXPECT_THAT(
        rows("SELECT ITEMNO, ROOT, ROOTID, ROOTRECEIPTITEMNO, TRANSDATE, QENTRY, QEXIT, QUANTITY2, "
             "SPECCODE1, SPECCODE2, DESCRIPTION, GROUPCODE, EMPLOYEEID, UNITID, PRICE, KNUMBER, BNUMBER, TOTAL, "
             "CURREXC, CURRTOTAL, GRADEID, STOCKLOTSID, COSTPRICE FROM STOCKTRANS"),
        ElementsAre("4|4506|70|4|2026-03-05 08:00:00.000|12.5|0|40|S-12|L-3| |BOYA|3|0|7.25|6|2|0.00|0|0|0|0|0"));
    EXPECT_THAT(rows("SELECT EXPENSETOTAL, DISCOUNTTOTAL, VAT, VATTOTAL, TAXPRIVATE, TAXPRIVATETOTAL, INSERTUSERID, "
                     "INSERTDATE, EDITUSERID, EDITDATE, GLBALERTID FROM STOCKTRANS"),
                ElementsAre("0.75|0.50|12.00|13.75|0.00|0.00|21|2026-03-05 08:20:00.000|0|2026-03-05 08:15:00.000|0"));
    EXPECT_THAT(rows("SELECT CURRDATE FROM STOCKTRANS"), ElementsAre(ServerDate().toString("yyyy-MM-dd 00:00:00.000")));
}

} // namespace
} // namespace kavrel
