#include "core/lists/temp_tables.h"

#include "core/screens/record_log.h"
#include "platform/data/memory_data.h"
#include "tests/support/company/company_test.h"

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

class TempTables : public CompanyTest {
protected:
    TempTables() {
        db().execute("CREATE TABLE LINES (COMPANYID INT, HEADID INT, ITEMNO INT, AMOUNT FLOAT, "
                     "PRIMARY KEY (COMPANYID, HEADID, ITEMNO))");
        qryLines.sql("SELECT * FROM LINES WHERE HEADID = :HEADID").open(1);
        tmpLines.with({{"HEADID", ftInteger}, {"ITEMNO", ftInteger}, {"AMOUNT", ftFloat}}).Open();
    }

    void addLine(int itemNo, double amount) {
        tmpLines.append({{"HEADID", 1}, {"ITEMNO", itemNo}, {"AMOUNT", amount}});
    }

    Component form;
    TupQuery& qryLines = form.add<TupQuery>("qryLines");
    TupMemoryData& tmpLines = form.add<TupMemoryData>("tmpLines");
    TupMemoryData header{{{"COMPANYID", ftInteger}, {"HEADID", ftInteger}, {"TOTAL", ftFloat}}};
};

TEST_F(TempTables, LinesWithoutANumberFollowTheHighestAndLoadingReplaces) {
    addLine(0, 1.5);
    addLine(7, 2);
    addLine(0, 3);
    SaveTempTable(tmpLines, qryLines);
    EXPECT_THAT(rows("SELECT COMPANYID, ITEMNO, AMOUNT FROM LINES ORDER BY 2"),
                ElementsAre("11|7|2", "11|8|1.5", "11|9|3"));

    LoadTempTable(qryLines, tmpLines, true);
    header.Append();
    HizliToplamDataSet(header, tmpLines, "TOTAL", "AMOUNT");
    EXPECT_EQ(header["TOTAL"].AsFloat(), 6.5);
    EXPECT_EQ(tmpLines.Tag, 0);
}

TEST_F(TempTables, AFailedLineNamesItsTableAndLeavesNoEditOpen) {
    addLine(1, 1);
    addLine(1, 2);
    EXPECT_THAT([&] { SaveTempTable(tmpLines, qryLines); },
                ThrowsMessage<SqlError>(HasSubstr("Kaydedilemedi. \rqryLines")));
    EXPECT_FALSE(qryLines.editing() || qryLines.ControlsDisabled() || tmpLines.ControlsDisabled());
}

TEST_F(TempTables, OnlyTheLinesOfTheHeaderAreDeleted) {
    db().execute("INSERT INTO LINES VALUES (11, 1, 1, 0), (11, 1, 2, 0), (99, 1, 1, 0), (11, 2, 1, 0)");
    header.append({{"COMPANYID", CompanyId}, {"HEADID", 2}});
    DetaySil(qryLines, header);
    EXPECT_EQ(count("LINES"), 4) << "the query still reads the lines of another header";

    header.append({{"COMPANYID", CompanyId}, {"HEADID", 1}});
    DetaySil(qryLines, header);
    EXPECT_THAT(rows("SELECT COMPANYID, HEADID FROM LINES ORDER BY 1"), ElementsAre("11|2", "99|1"));
}

TEST_F(TempTables, ADatasetThatFailsToOpenDoesNotStopTheOthers) {
    auto& broken = form.add<TupQuery>("qryBroken").sql("SELECT * FROM NOSUCH");
    auto& own = form.add<TupQuery>("qryOwn").sql("SELECT 1 A");
    own.Tag = 1;
    qryLines.Close();
    expectLogged("Dataset Açılamadı");
    OpenAllTable({&broken, &own, &qryLines});
    EXPECT_TRUE(qryLines.Active());
    EXPECT_FALSE(own.Active());
}

using RecordLog = CompanyTest;

TEST_F(RecordLog, TheCardOfADocumentIsReadWhenItHasOnlyTheId) {
    insert("ACT", {{"ACTID", 5}, {"ACTNO", "120.1"}, {"ACTNAME", "Öz Gıda"}});
    TupMemoryData invoice({{"RECEIPTID", ftInteger}, {"RECEIPTNO", ftWideString}, {"ACTID", ftInteger}});
    invoice.append({{"RECEIPTID", 3}, {"RECEIPTNO", "ABC2026000000001"}, {"ACTID", 5}});
    WriteRecordLog("Ekle", invoice);
    EXPECT_THAT(rows("SELECT TRANS, USERID, RECEIPTID, RECEIPTNO, CARDID, CARDNO, CARDNAME FROM LOGFILE"),
                ElementsAre("Ekle|21|3|ABC2026000|5|120.1|Öz Gıda"));
}

} // namespace
} // namespace kavrel
