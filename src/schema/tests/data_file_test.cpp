#include "schema/tests/schema_test.h"

#include "platform/os/files.h"
#include "schema/system_data/rowset_file.h"
#include "schema/upgrade/upgrade.h"

#include <QTemporaryDir>

namespace kavrel::schema {
namespace {

class DataFiles : public SchemaTest {
protected:
    void ship(const QString& name, const QString& select) {
        writeFile(folder.filePath(name + ".xml"), writeRowset(db.select(select)));
    }

    QStringList load(bool everyFile) {
        UpgradeProgress unwatched;
        SchemaUpgrade upgrade(db, unwatched);
        upgrade.XmlGuncelle({.updateFolder = folder.path(), .builtIn = false, .everyFile = everyFile});
        return upgrade.report().errors;
    }

    QTemporaryDir folder;
};

TEST_F(DataFiles, ReplaceOnlyTheSharedChequeRulesUnlessAnExpertAsks) {
    db.execute(
        "DELETE FROM CSENT  INSERT INTO CSENT (COMPANYID, TRANSTYPE, DESCRIPTION) VALUES (0, 1, 'eski'), (1, 1, 'şirketin')");
    ship("update", "SELECT 'GLBERRORS' AS DOSYAADI UNION ALL SELECT 'CSENT'");
    ship("CSENT", "SELECT 0 AS COMPANYID, 1 AS TRANSTYPE, 'yeni' AS DESCRIPTION, 0x00FF AS DETAY, 5 AS UNKNOWN");
    ship("GLBERRORS", "SELECT -7 AS ERRORNUMBER, 'a<\"b' AS USERMESSAGE");

    EXPECT_THAT(load(false), IsEmpty());
    EXPECT_THAT(rows("SELECT DESCRIPTION FROM CSENT ORDER BY COMPANYID"), ElementsAre("yeni", "şirketin"));
    EXPECT_EQ(db.scalar("SELECT DETAY FROM CSENT WHERE COMPANYID = 0").toBytes().left(2).toHex(), "00ff");
    EXPECT_THAT(rows("SELECT * FROM GLBERRORS WHERE ERRORNUMBER = -7"), IsEmpty());

    EXPECT_THAT(load(true), IsEmpty());
    EXPECT_THAT(rows("SELECT ERRORNUMBER, USERMESSAGE FROM GLBERRORS"), ElementsAre("-7|a<\"b"));

    writeFile(folder.filePath("CSENT.xml"), "<xml><bozuk");
    EXPECT_THAT(load(false), testing::SizeIs(1));
    EXPECT_THAT(rows("SELECT COUNT(*) FROM CSENT"), ElementsAre("2"));
}

TEST_F(DataFiles, KeepWhatUsersChoseOrAdded) {
    db.execute(R"(
        DELETE FROM UPSYSPARAM  DELETE FROM REPORTS
        INSERT INTO UPSYSPARAM (COMPANYID, CPERIODID, GROUPID, UPSYSPARAMID, PARAMVALUE, PARAMDESCRIPTION)
        VALUES (1, 2, 100, 1, 'seçilen', 'eski'), (1, 2, 100, 2, 'x', 'kalkan'), (0, 0, 121, 1, 'x', 'özel')
        INSERT INTO REPORTS (COMPANYID, CPERIODID, REPORTID, REPORTNAME, USRDEF) VALUES (0, 0, 1, 'eski', 0), (0, 0, 2, 'benim', 1))");
    ship("update", "SELECT 'UPSYSPARAM' AS DOSYAADI UNION ALL SELECT 'REPORTS'");
    ship(
        "UPSYSPARAM",
        "SELECT 0 AS COMPANYID, 0 AS CPERIODID, 100 AS GROUPID, 1 AS UPSYSPARAMID, 'standart' AS PARAMVALUE, 'yeni' AS PARAMDESCRIPTION");
    ship("REPORTS", "SELECT COMPANYID, CPERIODID, REPORTID, 'gelen' AS REPORTNAME, USRDEF FROM REPORTS");

    EXPECT_THAT(load(true), IsEmpty());
    EXPECT_THAT(rows("SELECT CPERIODID, PARAMVALUE, PARAMDESCRIPTION FROM UPSYSPARAM ORDER BY CPERIODID, GROUPID"),
                ElementsAre("0|standart|yeni", "0|x|özel", "2|seçilen|yeni", "3|standart|yeni"));
    EXPECT_THAT(rows("SELECT REPORTID, REPORTNAME FROM REPORTS ORDER BY 1"), ElementsAre("2|benim", "4|gelen"));
}

} // namespace
} // namespace kavrel::schema
