#include "schema/tests/schema_test.h"

namespace kavrel::schema {
namespace {

/// A press (station 5) makes 40 of the 100 pieces of job order 40 on plan job 7, in period 3. Its recipe needs 2 of
/// steel 200 a piece, with 10 scrap for the 100, and 0,5 of paint 300. The operator consumed 50 of steel lot 11,
/// bought last at 4, and 25 of lot 12, bought at 10; 2 pieces were refused. Worked by hand:
///   product: 38 into warehouse 1, 2 into the refuse warehouse 9; the job order has made 38 (38 %), as has its
///     production order;
///   steel: need 2 x 40 = 80, taken from lots 75 at (50 x 4 + 25 x 10) / 75 = 6, the other 5 without lot; scrap
///     10 x 40 / 100 = 4 into warehouse 9; its reservation of 200 holds 200 - 80 = 120;
///   paint: need 0,5 x 40 = 20, without lot and priced 1; its reservation of 15 is used up;
///   the receipt is flagged, since not all was taken from lots; 60 pieces go on in a new plan job.
class TerminalPosting : public SchemaTest {
protected:
    TerminalPosting() {
        db.execute(R"(
            INSERT INTO UPSYSPARAM (COMPANYID, CPERIODID, GROUPID, UPSYSPARAMID, PARAMNAME, PARAMVALUE)
            VALUES (1, 3, 1, 1, 'YESNO_URETIMFISMALIYETLOTFIYAT', '20'), (1, 3, 1, 2, 'DEPOTID_RED', '9')
            INSERT INTO PWORKSTATION (COMPANYID, PWORKSTATIONID, PWORKSTATIONNO, PWORKCENTERID) VALUES (1, 5, 'P1', 2)
            INSERT INTO KVAMCEWS (COMPANYID, DEVICEID, PWORKSTATIONID, COPYPID) VALUES (1, 1, 5, 0)
            INSERT INTO STOCK (COMPANYID, STOCKID, STOCKNO, FOLLOWLOT, STOCKTYPE)
            VALUES (1, 100, 'KAPAK', 1, 900), (1, 200, 'SAC', 1, 0), (1, 300, 'BOYA', 0, 0)
            INSERT INTO STOCKLOTS (COMPANYID, STOCKLOTSID, STOCKID, LOTNO, OPPLOTNO)
            VALUES (1, 11, 200, 'S-11', '0'), (1, 12, 200, 'S-12', 'K-77')
            INSERT INTO STOCKTRANS (COMPANYID, CPERIODID, STOCKID, TRANSDATE, ITEMNO, ROOT, DEPOTID, GRADEID, STOCKLOTSID,
                                    QENTRY, QEXIT, PRICE)
            VALUES (1, 3, 200, '20260101', 1, 201, 1, 0, 11, 100, 0, 3), (1, 3, 200, '20260201', 1, 201, 1, 0, 11, 100, 0, 4),
                   (1, 3, 200, '20260110', 1, 201, 1, 0, 12, 100, 0, 10), (1, 3, 300, '20260110', 1, 201, 1, 0, 0, 100, 0, 0)
            INSERT INTO PORDERS (COMPANYID, CPERIODID, PORDERSID, PORDERSNO, STOCKID, QUANTITY, STATUS)
            VALUES (1, 3, 30, 'UE30', 100, 100, 2)
            INSERT INTO PJOBORDERPROT (COMPANYID, CPERIODID, RECEIPTID, RECEIPTNO, STOCKID, GRADEID, QUANTITY, DEPOTID,
                                       PORDERSID, STATUS, TRANSDATE)
            VALUES (1, 3, 40, 'IE40', 100, 0, 100, 1, 30, 2, '20260301')
            INSERT INTO PJOBORDERPROM (COMPANYID, CPERIODID, RECEIPTID, ITEMNO, STOCKID, GRADEID, QUANTITYSUM, LOSSQUANTITY, DEPOTID)
            VALUES (1, 3, 40, 1, 200, 0, 200, 10, 1), (1, 3, 40, 2, 300, 0, 50, 0, 1)
            INSERT INTO STOCKRESERVE (COMPANYID, STOCKRESERVEID, STOCKID, ROOT, ROOTID, ROOTRECEIPTITEMNO, QENTRY, QEXIT, STATUS)
            VALUES (1, 1, 200, 8022, 40, 1, 200, 0, 2), (1, 2, 300, 8022, 40, 2, 15, 0, 2)
            INSERT INTO PPRODUCTPLANWS (COMPANYID, PID, PWORKSTATIONID, PJOBORDERID, STOCKID, QUANTITY, CYCLEPERIOD,
                                        CYCLEOFCOE, COFSOCKET, PIDSTATUS, WORKING)
            VALUES (1, 7, 5, 40, 100, 100, 36, 1, 1, 1, 1)
            INSERT INTO PPRODUCTPLANITEM (COMPANYID, PID, STOCKID, ITEMNO, PJOBORDERID, QUANTITY) VALUES (1, 7, 100, 1, 40, 100)
            INSERT INTO PEQUIPMENT (COMPANYID, PEQUIPMENTID, PEQUIPMENTNO, CURRENTCOUNT) VALUES (1, 8, 'KALIP', 0)
            INSERT INTO MUNIT (COMPANYID, MUNITID, PEQUIPMENTID, PWORKSTATIONID, CURRENTCOUNT)
            VALUES (1, 1, 8, 0, 1000), (1, 2, 0, 5, 0)
            INSERT INTO PRECEIPTOT (COMPANYID, CPERIODID, RECEIPTID, RECEIPTNO, PJOBORDERID, PWORKSTATIONID, QUANTITY)
            VALUES (1, 3, 1, 'UG-0000099', 41, 6, 10)

            INSERT INTO PPROCYCLE (COMPANYID, PWORKSTATIONID, INSERTDATE, STOCKID, PID, PERIOD, QTY, PEQUIPMENTID,
                                   PEQUIPMENTCOE, STOPSTARTTIME, STOPDURATION, PSTOPCAUSEID, EMPLOYEEID)
            VALUES (1, 5, '20260315 10:00', 100, 7, 3600, 15, 8, 1, NULL, 0, NULL, 3),
                   (1, 5, '20260315 11:00', 100, 7, 600, 0, 8, 1, '20260315 10:50', 600, 3, 3),
                   (1, 5, '20260315 13:00', 100, 7, 3600, 25, 8, 1, NULL, 0, NULL, 3)
            INSERT INTO PIDJOBWORKTIMEO (COMPANYID, CPERIODID, ITEMTYPE, RECEIPTID, ITEMNO, EMPLOYEEID, STARTDATE, ENDDATE)
            VALUES (1, 3, 0, 5, 1, 70, '20260315 06:00', '20260315 12:00'), (1, 3, 0, 5, 2, 71, '20260315 12:00', NULL)

            INSERT INTO PIDRECEIPT (COMPANYID, CPERIODID, RECEIPTID, PID, PJOBORDERID, PWORKSTATIONID, QUANTITY, TRANSDATE,
                                    INSERTDATE, JOBSTARTTIME, PIDCONTINUE)
            VALUES (1, 3, 60, 7, 40, 5, 40, '20260315 14:30', '20260315 14:30', '20260315 08:00', 1)
            INSERT INTO PIDERRORS (COMPANYID, PWORKSTATIONID, RECEIPTID, PERRORSID, STOCKID, GRADEID, QREFUSE, QUANTITY)
            VALUES (1, 5, 60, 4, 100, 0, 2, 2)
            INSERT INTO PIDLOTS (COMPANYID, CPERIODID, RECEIPTID, PJOBORDERID, STOCKID, STOCKLOTSID, GRADEID, QUANTITY)
            VALUES (1, 3, 60, 40, 200, 11, 0, 50), (1, 3, 60, 40, 200, 12, 0, 25))");
    }

    void post(int entry = 60) { db.execute("EXEC KVAMPRECEIPTSAVE 1, :ENTRY", entry); }
};

TEST_F(TerminalPosting, AnEntryBecomesItsReceiptWithTheFiguresWorkedByHand) {
    post();
    EXPECT_THAT(
        rows("SELECT RECEIPTID, RECEIPTNO, STOCKID, QUANTITY, QREFUSE, DEPOTID, PEQUIPMENTID, SPECCODE1, STATUS,"
             " GLBALERTID FROM PRECEIPTOT WHERE RECEIPTID > 1"),
        ElementsAre("2|UG-0000100|100|40|2|1|8|KVAM|2|1"));
    EXPECT_THAT(rows("SELECT PRORECEIPTID FROM PIDRECEIPT"), ElementsAre("2"));
    const QString lot = rows("SELECT STOCKLOTSID FROM PRECEIPTOT WHERE RECEIPTID = 2").value(0);
    EXPECT_THAT(rows("SELECT STOCKID, OPPLOTNO FROM STOCKLOTS WHERE STOCKLOTSID = " + lot), ElementsAre("100|K-77"))
        << "the product's new lot has the opposite number of the last material lot";
    EXPECT_THAT(rows("SELECT STOCKID, DEPOTID, TRANSTYPE, QENTRY - QEXIT, PRICE, STOCKLOTSID FROM STOCKTRANS"
                     " WHERE ROOT = 8023 ORDER BY STOCKID, TRANSTYPE, DEPOTID, STOCKLOTSID"),
                ElementsAre("100|1|3546|38|0|" + lot, "100|9|3546|2|0|" + lot, "200|1|3540|-5|6|0",
                            "200|1|3540|-50|6|11", "200|1|3540|-25|6|12", "200|9|3541|4|0|0", "300|1|3540|-20|1|0"));
    EXPECT_THAT(rows("SELECT STOCKLOTSID, QUANTITY, ENTRYEXIT FROM STOCKLOTSTRANS ORDER BY STOCKLOTSID"),
                ElementsAre("11|50|2", "12|25|2"));
    EXPECT_THAT(rows("SELECT ITEMNO, STOCKID, QUANTITYSUM, PRICE, TOTAL, LOSSQUANTITY, GLBALERTID FROM PRECEIPTOM"
                     " ORDER BY ITEMNO"),
                ElementsAre("1|200|80|6|480.00|4|0", "2|300|20|1|20.00|0|1"));
    EXPECT_THAT(rows("SELECT STOCKID, QREM, QRESERVE FROM STOCK ORDER BY STOCKID"),
                ElementsAre("100|40|NULL", "200|224|120", "300|80|0"));
    EXPECT_THAT(rows("SELECT STOCKRESERVEID, QEXIT, STATUS FROM STOCKRESERVE ORDER BY 1"),
                ElementsAre("1|80|2", "2|15|3"));
    EXPECT_THAT(rows("SELECT QUANTITYPRO, QUANTITYPROPERCENT, STATUS FROM PJOBORDERPROT"), ElementsAre("38|38|2"));
    EXPECT_THAT(rows("SELECT PQUANTITY, STATUS FROM PORDERS"), ElementsAre("38|2"));

    // Operator 70 worked from the job's start to noon and made 15, with a stop of 10 minutes; 71 made the other 25.
    EXPECT_THAT(rows("SELECT ITEMNO, EMPLOYEEID, QUANTITY, DURATION, STOPDURATION FROM PJOBWORKTIMEO ORDER BY ITEMNO"),
                ElementsAre("1|70|15|240|10", "2|71|25|150|0"));
    EXPECT_THAT(rows("SELECT PSTOPCAUSEID, CONVERT(NVARCHAR(20), STARTDATE, 108), CONVERT(NVARCHAR(20), ENDDATE, 108)"
                     " FROM PRECEIPTSTOPS"),
                ElementsAre("3|10:50:00|11:00:00"));
    EXPECT_THAT(rows("SELECT MUNITID, CURRENTCOUNT FROM MUNIT ORDER BY 1"), ElementsAre("1|1040", "2|40"));
    EXPECT_THAT(rows("SELECT CURRENTCOUNT FROM PEQUIPMENT"), ElementsAre("1040"));
    // 60 x 36 s = 2160 s, 0,025 of a day.
    EXPECT_THAT(rows("SELECT QUANTITY, PQUANTITY, PIDSTATUS, WORKING, INHERITEDPID, DURATION FROM PPRODUCTPLANWS"
                     " WHERE PID <> 7"),
                ElementsAre("60|0|2|0|7|0.025"));
    EXPECT_THAT(rows("SELECT STOCKID, QUANTITY FROM PPRODUCTPLANITEM WHERE PID <> 7"), ElementsAre("100|60"));

    EXPECT_THROW(post(), sql::SqlError) << "an entry is posted once";
    EXPECT_THAT(rows("SELECT COUNT(*) FROM PRECEIPTOT"), ElementsAre("2"));
}

TEST_F(TerminalPosting, TheTerminalsUserFieldsGoWithTheReceipt) {
    const QString colour = "Koyu kırmızı 'RAL 3005' " + QString(150, 'x');
    db.execute(R"(CREATE TABLE USRVE_PRECEIPTOT_8023_1 (RECEIPTID INT, RENK NVARCHAR(200), VARDIYA NVARCHAR(10))
                  INSERT INTO KVAMCESAVEHISTORY (COMPANYID, RECEIPTID, ITEMNO, FIELDNAME, FIELDVALUE)
                  VALUES (1, 60, 1, 'RENK', :COLOUR), (1, 60, 2, 'YOK', 'x'), (1, 60, 3, 'VARDIYA', 'A'))",
               colour);
    post();
    EXPECT_THAT(rows("SELECT RECEIPTID, VARDIYA FROM USRVE_PRECEIPTOT_8023_1"), ElementsAre("2|A"));
    EXPECT_EQ(db.scalar("SELECT RENK FROM USRVE_PRECEIPTOT_8023_1").toString(), colour);
}

TEST_F(TerminalPosting, AFailureHalfwayLeavesNothing) {
    // The product's lot is to be numbered after a material lot that the entry does not have.
    db.execute(
        R"(INSERT INTO UPSYSPARAM (COMPANYID, CPERIODID, GROUPID, UPSYSPARAMID, PARAMNAME, PARAMVALUE, TABSHEETNAME)
                  VALUES (1, 2, 1, 9, 'YESNO_LOTNOMATLOTNO', '20', N'Üretim Girişleri'))");
    EXPECT_THROW(post(), sql::SqlError);
    EXPECT_EQ(db.transactionCount(), 0);
    EXPECT_THAT(rows("SELECT COUNT(*) FROM PRECEIPTOT"), ElementsAre("1"));
    EXPECT_THAT(rows("SELECT COUNT(*) FROM STOCKTRANS WHERE ROOT = 8023"), ElementsAre("0"));
    EXPECT_THAT(rows("SELECT COUNT(*) FROM PPRODUCTPLANWS"), ElementsAre("1")) << "nor the job that goes on";
    EXPECT_THAT(rows("SELECT CURRENTCOUNT FROM MUNIT WHERE MUNITID = 1"), ElementsAre("1000"));
    EXPECT_THAT(rows("SELECT PRORECEIPTID FROM PIDRECEIPT"), ElementsAre("NULL"));

    db.execute("DELETE FROM UPSYSPARAM WHERE PARAMNAME = 'YESNO_LOTNOMATLOTNO'");
    post();
    EXPECT_THAT(rows("SELECT RECEIPTNO FROM PRECEIPTOT WHERE RECEIPTID > 1"), ElementsAre("UG-0000100"));
}

TEST_F(TerminalPosting, AnEmptyEntryMakesNoReceiptButTheJobGoesOn) {
    db.execute("UPDATE PIDRECEIPT SET QUANTITY = 0");
    post();
    EXPECT_THAT(rows("SELECT PRORECEIPTID FROM PIDRECEIPT"), ElementsAre("-1"));
    EXPECT_THAT(rows("SELECT COUNT(*) FROM PRECEIPTOT"), ElementsAre("1"));
    EXPECT_THAT(rows("SELECT QUANTITY FROM PPRODUCTPLANWS WHERE PID <> 7"), ElementsAre("100"));
}

TEST_F(TerminalPosting, ReceiptNumbersCountUpAndKeepTheirLength) {
    EXPECT_EQ(db.scalar("SELECT dbo.GETKVAMPRECEIPTNO(1, 2)").toString(), "UG-0000001");
    const std::pair<const char*, const char*> cases[] = {
        {"UG-0000099", "UG-0000100"},
        {"UG-0000100", "UG-0000101"},
        {"A1-B9", "A-B20"},
        {"UG9999", "UG10000"},
        {"DENEME", "DENEME1"}}; // a number typed on the card without digits counts from 0
    for (const auto& [last, next] : cases) {
        db.execute("UPDATE PRECEIPTOT SET RECEIPTNO = :NO", last);
        EXPECT_EQ(db.scalar("SELECT dbo.GETKVAMPRECEIPTNO(1, 3)").toString(), next) << last;
    }
}

TEST_F(TerminalPosting, ALineStationOtherThanTheMasterLeavesTheJobOrderAlone) {
    db.execute("INSERT INTO PLINEDET (COMPANYID, PLINEID, PWORKSTATIONID, MASTERSTATION) VALUES (1, 1, 5, 0)");
    post();
    EXPECT_THAT(rows("SELECT ISNULL(QUANTITYPRO, 0), STATUS FROM PJOBORDERPROT"), ElementsAre("0|2"));
}

/// Two by-products come with the entry: 12 of shavings 400, tracked by lot, of which 3 were refused, into the
/// warehouse 6 that the job order names for them rather than the entry's 2; and 5 of dust 450 into the entry's 2.
TEST_F(TerminalPosting, ByProductsEnterTheirWarehousesLessWhatWasRefused) {
    db.execute(R"(
        INSERT INTO STOCK (COMPANYID, STOCKID, STOCKNO, FOLLOWLOT) VALUES (1, 400, 'TALAS', 1), (1, 450, 'TOZ', 0)
        INSERT INTO PJOBORDEROTHERPRO (COMPANYID, CPERIODID, RECEIPTID, ITEMNO, STOCKID, DEPOTID)
        VALUES (1, 3, 40, 1, 400, 6)
        INSERT INTO PIDRECEIPTOTHERPRO (COMPANYID, CPERIODID, RECEIPTID, ITEMNO, STOCKID, GRADEID, QUANTITY, DEPOTID,
                                        MATCALC)
        VALUES (1, 3, 60, 1, 400, 0, 12, 2, 1), (1, 3, 60, 2, 450, 0, 5, 2, 0)
        INSERT INTO PIDERRORS (COMPANYID, PWORKSTATIONID, RECEIPTID, PERRORSID, STOCKID, GRADEID, QREFUSE, QUANTITY,
                               OTHERPRODUCT)
        VALUES (1, 5, 60, 5, 400, 0, 3, 3, 1))");
    post();
    EXPECT_THAT(rows("SELECT ITEMNO, STOCKID, SIGN(STOCKLOTSID), QUANTITY, DEPOTID, MATCALC, PORDERSSELECTED, LOSSSTOCK"
                     " FROM PRECEIPTOTHERPRO WHERE RECEIPTID = 2 ORDER BY ITEMNO"),
                ElementsAre("1|400|1|12|6|1|0|0", "2|450|0|5|2|0|0|0"));
    EXPECT_THAT(rows("SELECT L.STOCKID FROM PRECEIPTOTHERPRO P JOIN STOCKLOTS L ON L.COMPANYID = P.COMPANYID"
                     " AND L.STOCKLOTSID = P.STOCKLOTSID WHERE P.ITEMNO = 1"),
                ElementsAre("400"))
        << "the shavings have a lot of their own";
    EXPECT_THAT(rows("SELECT STOCKID, DEPOTID, TRANSTYPE, QENTRY, DESCRIPTION FROM STOCKTRANS"
                     " WHERE ROOT = 8023 AND STOCKID IN (400, 450) ORDER BY STOCKID, DEPOTID"),
                ElementsAre("400|6|3546|9|UG-0000100 Nolu üretim fisi ile üretilmistir",
                            "400|9|3546|3|UG-0000100 Nolu üretim fisi ile üretilmistir",
                            "450|2|3546|5|UG-0000100 Nolu üretim fisi ile üretilmistir"));
    EXPECT_THAT(rows("SELECT DEPOTID, QENTRY FROM STOCKTRANS WHERE ROOT = 8023 AND STOCKID = 100 ORDER BY DEPOTID"),
                ElementsAre("1|38", "9|2"))
        << "the product loses only its own refused pieces";
}

/// At the master station of a line the serial numbers read for the job enter with the product, after the stock's
/// last series 4, dated from the job order with two years of warranty; and a receipt makes a package of itself.
TEST_F(TerminalPosting, TheMasterStationEntersTheSerialNumbersAndTheReceiptItsPackage) {
    db.execute(R"(
        INSERT INTO PLINEDET (COMPANYID, PLINEID, PWORKSTATIONID, MASTERSTATION) VALUES (1, 1, 5, 1)
        INSERT INTO STOCKSERIES (COMPANYID, STOCKID, STOCKSERIESID, SERIESNO, STATUS) VALUES (1, 100, 4, 'SN-0', 2)
        INSERT INTO PJOBORDERSERIES (COMPANYID, CPERIODID, RECEIPTID, ITEMNO, NEWSERIESNO, READSERIES)
        VALUES (1, 3, -5, 1, 'SN-1', 1), (1, 3, -5, 2, 'SN-2', 0), (1, 3, -6, 1, 'BASKA', 1)
        INSERT INTO UPSYSPARAM (COMPANYID, CPERIODID, GROUPID, UPSYSPARAMID, PARAMNAME, PARAMVALUE)
        VALUES (1, 3, 1, 3, 'YESNO_PRECEIPTPACKAGE', '20'))");
    post();
    EXPECT_THAT(rows("SELECT STOCKSERIESID, SERIESNO, STATUS FROM STOCKSERIES WHERE STOCKID = 100 ORDER BY 1"),
                ElementsAre("4|SN-0|2", "5|SN-1|2", "6|SN-2|2"));
    EXPECT_THAT(
        rows("SELECT STOCKSERIESID, CONVERT(NVARCHAR(10), TRANSDATE, 104), CONVERT(NVARCHAR(10), WARRANTYEND, 104),"
             " DEPOTID, ENTRYEXIT, ROOT, ROOTID, ROOTRECEIPTNO, ROOTRECEIPTITEMNO, RESERVBIT1"
             " FROM STOCKSERIESTRANS ORDER BY 1"),
        ElementsAre("5|01.03.2026|01.03.2028|1|1|8023|2|UG-0000100|1|1",
                    "6|01.03.2026|01.03.2028|1|1|8023|2|UG-0000100|1|0"));
    EXPECT_THAT(rows("SELECT QUANTITYPRO FROM PJOBORDERPROT"), ElementsAre("38")) << "the master reports the progress";

    const QString lot = rows("SELECT STOCKLOTSID FROM PRECEIPTOT WHERE RECEIPTID = 2").value(0);
    EXPECT_THAT(rows("SELECT PPACKAGENO, CONVERT(NVARCHAR(10), TRANSDATE, 104), DEPOTIDENTRY, STATUS, PRECEIPTOTID"
                     " FROM PPACKAGE"),
                ElementsAre("UG-0000100|15.03.2026|1|2|2"));
    EXPECT_THAT(rows("SELECT I.ITEMNO, I.STOCKID, I.GRADEID, I.QUANTITY, I.PJOBORDERID, I.STOCKLOTSID, I.PJOBENTRYID,"
                     " I.STATUS FROM PPACKAGEITEM I JOIN PPACKAGE P ON P.COMPANYID = I.COMPANYID"
                     " AND P.PPACKAGEID = I.PPACKAGEID"),
                ElementsAre("1|100|0|40|40|" + lot + "|2|2"));
}

/// Where the product goes: the job order's warehouse 1, or the final-control warehouse 7 when one is set and the
/// product has an active final control, or is a product (900) or semi-finished product (901) of grade 0 that its
/// switch sends there.
struct Destination {
    std::string name, setup;
    int warehouse;
};

class ProductWarehouse : public TerminalPosting, public testing::WithParamInterface<Destination> {};

TEST_P(ProductWarehouse, IsTheJobOrdersUnlessTheFinalControlTakesIt) {
    if (!GetParam().setup.empty())
        db.execute(QString::fromStdString(GetParam().setup));
    post();
    const QString into = QString::number(GetParam().warehouse);
    EXPECT_THAT(rows("SELECT DEPOTID FROM PRECEIPTOT WHERE RECEIPTID = 2"), ElementsAre(into));
    EXPECT_THAT(rows("SELECT DEPOTID, QENTRY FROM STOCKTRANS WHERE ROOT = 8023 AND STOCKID = 100 ORDER BY QENTRY DESC"),
                ElementsAre(into + "|38", "9|2"));
}

std::string parameter(int id, const std::string& name, const std::string& value) {
    return "INSERT INTO UPSYSPARAM (COMPANYID, CPERIODID, GROUPID, UPSYSPARAMID, PARAMNAME, PARAMVALUE) VALUES (1, 3, 1, " +
           std::to_string(id) + ", '" + name + "', '" + value + "') ";
}
/// A final control of the product whose check of the final stage has the status given.
std::string finalControl(int status) {
    return "INSERT INTO PCONTDEF (COMPANYID, PCONTDEFID, PPROTREEID, STOCKID, GRADEID, STATUS) VALUES (1, 1, 0, 100, 0, 2) "
           "INSERT INTO PCONTDEFITEM (COMPANYID, PCONTDEFID, PPROTREEID, CONTPROCTYPE, ITEMNO, STATUS) "
           "VALUES (1, 1, 0, 15103, 1, " +
           std::to_string(status) + ") ";
}
const std::string finalWarehouse = parameter(4, "DEPOTID_FINAL", "7");
const std::string products = parameter(5, "YESNO_PRODUCTINQUALITYDEPOT", "20");
const std::string semiFinished = parameter(5, "YESNO_YARIMAMULQUALITYDEPOT", "20");

INSTANTIATE_TEST_SUITE_P(
    Cases, ProductWarehouse,
    testing::Values(
        Destination{"NothingSet", "", 1}, Destination{"FinalWarehouseAlone", finalWarehouse, 1},
        Destination{"ActiveFinalControl", finalWarehouse + finalControl(2), 7},
        Destination{"PassiveFinalControl", finalWarehouse + finalControl(3), 1},
        Destination{"FinalControlWithoutWarehouse", finalControl(2), 1},
        Destination{"ProductSwitch", finalWarehouse + products, 7},
        Destination{"ProductSwitchWithoutWarehouse", products, 1},
        Destination{"SemiFinishedSwitchForAProduct", finalWarehouse + semiFinished, 1},
        Destination{"SemiFinishedSwitch",
                    finalWarehouse + semiFinished + "UPDATE STOCK SET STOCKTYPE = 901 WHERE STOCKID = 100", 7},
        Destination{"ProductSwitchForGrade2",
                    finalWarehouse + products + "UPDATE PJOBORDERPROT SET GRADEID = 2 UPDATE PIDERRORS SET GRADEID = 2",
                    1}),
    [](const testing::TestParamInfo<Destination>& info) { return info.param.name; });

/// Two ERP kinds of their own. At 5912 a material taken from lots writes no rest without lot and is not flagged, and
/// the lines after it go on from its total: paint needs 0,5 x 200 = 100. At 5913 a chemical without lot is booked on
/// its receipt line with the job order's own total of 50 and consumes nothing, and the product and the lots behind
/// the new lot's opposite number carry the production order's account 77.
TEST_F(TerminalPosting, Erp5912TakesWhatTheLotsGaveAndGoesOnFromTheLinesTotal) {
    db.execute("INSERT INTO UPSYSPARAM (COMPANYID, CPERIODID, GROUPID, UPSYSPARAMID, PARAMNAME, PARAMVALUE)"
               " VALUES (1, 3, 1, 6, 'ERPTYPE', '5912')");
    post();
    EXPECT_THAT(rows("SELECT STOCKID, DEPOTID, TRANSTYPE, QENTRY - QEXIT, STOCKLOTSID FROM STOCKTRANS"
                     " WHERE ROOT = 8023 AND STOCKID <> 100 ORDER BY STOCKID, TRANSTYPE, STOCKLOTSID"),
                ElementsAre("200|1|3540|-50|11", "200|1|3540|-25|12", "200|9|3541|4|0", "300|1|3540|-100|0"));
    EXPECT_THAT(rows("SELECT ITEMNO, QUANTITYSUM, GLBALERTID FROM PRECEIPTOM ORDER BY ITEMNO"),
                ElementsAre("1|80|0", "2|100|1"));
    EXPECT_THAT(rows("SELECT GLBALERTID FROM PRECEIPTOT WHERE RECEIPTID = 2"), ElementsAre("1"))
        << "the paint was taken from no lot";
}

TEST_F(TerminalPosting, Erp5913BooksChemicalsOnTheLineAndTheProductOnTheOrdersAccount) {
    db.execute(R"(INSERT INTO UPSYSPARAM (COMPANYID, CPERIODID, GROUPID, UPSYSPARAMID, PARAMNAME, PARAMVALUE)
                  VALUES (1, 3, 1, 6, 'ERPTYPE', '5913')
                  UPDATE STOCK SET GROUPCODE = 'Kimyasal' WHERE STOCKID = 300
                  UPDATE PORDERS SET ACTID = 77)");
    post();
    EXPECT_THAT(rows("SELECT COUNT(*) FROM STOCKTRANS WHERE ROOT = 8023 AND STOCKID = 300"), ElementsAre("0"));
    EXPECT_THAT(rows("SELECT ITEMNO, QUANTITY, QUANTITYSUM, PRICE, TOTAL, GLBALERTID FROM PRECEIPTOM ORDER BY ITEMNO"),
                ElementsAre("1|2|80|6|480.00|0", "2|0.5|50|1|50.00|1"));
    const QString lot = rows("SELECT STOCKLOTSID FROM PRECEIPTOT WHERE RECEIPTID = 2").value(0);
    EXPECT_THAT(rows("SELECT STOCKID, DEPOTID, STOCKLOTSID, ISNULL(ACTID, 0) FROM STOCKTRANS WHERE ROOT = 8023"
                     " AND TRANSTYPE IN (3540, 3546) ORDER BY STOCKID, DEPOTID, STOCKLOTSID"),
                ElementsAre("100|1|" + lot + "|77", "100|9|" + lot + "|77", "200|1|0|0", "200|1|11|0", "200|1|12|77"));
    EXPECT_THAT(rows("SELECT L.OPPLOTNO, L.ACTID FROM PRECEIPTOT R JOIN STOCKLOTS L ON L.COMPANYID = R.COMPANYID"
                     " AND L.STOCKLOTSID = R.STOCKLOTSID WHERE R.RECEIPTID = 2"),
                ElementsAre("K-77|77"));
}

/// Job 7 made 40 good pieces of stock 100 at station 5 between 10:00 and 13:00; they were really job 9's, a double
/// job of stocks 500 and 600, and 30 pairs were made.
class JobCorrection : public TerminalPosting {
protected:
    JobCorrection() {
        db.execute(R"(
            INSERT INTO PPRODUCTPLANWS (COMPANYID, PID, PWORKSTATIONID, PQUANTITY) VALUES (1, 9, 5, 0)
            UPDATE PPRODUCTPLANWS SET PQUANTITY = 40 WHERE PID = 7
            UPDATE PPRODUCTPLANITEM SET PQUANTITY = 40 WHERE PID = 7
            INSERT INTO PPRODUCTPLANITEM (COMPANYID, PID, STOCKID, ITEMNO, PJOBORDERID, QUANTITY, QUANTITY2)
            VALUES (1, 9, 500, 1, 45, 100, 50), (1, 9, 600, 2, 45, 100, 200)
            INSERT INTO PIDERRORS (COMPANYID, PWORKSTATIONID, RECEIPTID, PERRORSID, STOCKID, PID, QUANTITY, TRANSDATE)
            VALUES (1, 5, -5, 4, 100, 7, 1, '20260315 12:00'))");
    }
};

TEST_F(JobCorrection, APastSpanMovesToTheOtherJobScaledToItsQuantity) {
    db.execute("EXEC KVAMCHANGEPIDHISTORY 1, 5, 7, 9, '20260315 10:00', '20260315 13:00', 60");
    // 40 pieces become 20 of each stock, scaled by 60 / 40 to 30; the second unit follows each item's proportion.
    EXPECT_THAT(rows("SELECT STOCKID, SUM(QTY), SUM(QTY2), MAX(PSTOPSECTION) FROM PPROCYCLE WHERE PID = 9"
                     " GROUP BY STOCKID ORDER BY STOCKID"),
                ElementsAre("500|30|15|250", "600|30|60|250"));
    EXPECT_THAT(rows("SELECT COUNT(*) FROM PPROCYCLE WHERE PID = 7"), ElementsAre("0"));
    EXPECT_THAT(rows("SELECT PID, PQUANTITY FROM PPRODUCTPLANWS WHERE PID IN (7, 9) ORDER BY PID"),
                ElementsAre("7|0", "9|60"));
    EXPECT_THAT(rows("SELECT STOCKID, PQUANTITY FROM PPRODUCTPLANITEM WHERE PID = 9 ORDER BY STOCKID"),
                ElementsAre("500|30", "600|30"));
    EXPECT_THAT(rows("SELECT PID, STOCKID, PJRECEIPTID FROM PIDERRORS WHERE RECEIPTID = -5"), ElementsAre("9|500|45"));
}

TEST_F(JobCorrection, TheRunningJobMovesToADoubleJobWithItsHalves) {
    db.execute("DELETE FROM PIDRECEIPT EXEC KVAMCHANGEPID 1, 7, 9");
    EXPECT_THAT(rows("SELECT STOCKID, SUM(QTY), SUM(PERIOD) FROM PPROCYCLE WHERE PID = 9 GROUP BY STOCKID ORDER BY 1"),
                ElementsAre("500|20|7800", "600|20|0"));
    EXPECT_THAT(rows("SELECT COUNT(*) FROM PPROCYCLE_CHANGE_DATA WHERE PID = 7"), ElementsAre("3"));
    EXPECT_THAT(rows("SELECT PID, STOCKID FROM PIDERRORS WHERE RECEIPTID = -5"), ElementsAre("9|500"));
}

} // namespace
} // namespace kavrel::schema
