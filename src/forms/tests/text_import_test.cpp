#include "core/session/connection.h"
#include "core/session/session.h"
#include "forms/base/form_ports.h"
#include "forms/library/slip_import.h"
#include "platform/data/memory_data.h"
#include "tests/support/company/company_test.h"

#include <gmock/gmock.h>

#include <QTemporaryDir>

namespace kavrel {
namespace {

using testing::ElementsAre;

/// Lines of stock and quantity read into a table of invoice lines, by a definition of the company.
class TextImport : public CompanyTest {
protected:
    TextImport() {
        insertPencilInItsWarehouse();
        insert("STOCKUNITS", {{"STOCKID", 1}, {"UNITID", 2}, {"ITEMNO", 1}, {"UNITMULT", 12}});
        insert("STOCKBARCODES", {{"STOCKID", 1}, {"UNITID", 2}, {"ITEMNO", 1}, {"BARCODE", "8690001"}});
        target.with({{"STOCKID", ftInteger},
                     {"STOCKNO", ftWideString, 30},
                     {"STOCKNAME", ftWideString, 100},
                     {"BARCODE", ftWideString, 20},
                     {"QUANTITY", ftFloat},
                     {"QUANTITY2", ftFloat},
                     {"DESCRIPTION", ftWideString, 150}});
        target.Open();
    }

    /// A definition of `fields` (name, start, length, merged), into invoice lines.
    void define(int breakForm, int skipped, const std::vector<std::tuple<QString, int, int, bool>>& fields) {
        insert("OUTINFO", {{"OUTINFOID", 1},
                           {"OUTINFONAME", "Satırlar"},
                           {"TABLENAME", "INVOICEITEM"},
                           {"BREAKFORM", breakForm},
                           {"NOREADROW", skipped},
                           {"BREAKCHAR", ";"}});
        int item = 0;
        for (const auto& [name, start, stop, merged] : fields)
            insert("OUTINFOITEM", {{"OUTINFOID", 1},
                                   {"ITEMNO", ++item},
                                   {"FIELDNAME", name},
                                   {"START", start},
                                   {"STOP", stop},
                                   {"MERGEDITEM", merged}});
    }

    QStringList import(const QString& text, bool merged = false) {
        QFile file(folder.filePath("lines.txt"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        file.close();
        textImporter->importFile(1, target, file.fileName(), merged);
        QStringList rows;
        target.forEach([&] {
            rows << QStringList{target["STOCKID"].AsString(), target["STOCKNO"].AsString(),
                                target["QUANTITY"].AsString(), target["QUANTITY2"].AsString(),
                                target["DESCRIPTION"].AsString()}
                        .join(u'|');
        });
        return rows;
    }

    QTemporaryDir folder;
    TupMemoryData target;
};

TEST_F(TextImport, DelimitedLinesSkipTheHeadingAndLeaveWhatTheyOmit) {
    define(0, 1, {{"STOCKNO", 0, 0, false}, {"DESCRIPTION", 0, 0, false}, {"QUANTITY", 0, 0, false}});
    // An empty second item leaves the description alone; a line short of delimiters ends with the field it reaches.
    EXPECT_THAT(import("Stok;Açıklama;Miktar\n\nKALEM;;3\nKALEM;ön taraf\nYOK;;1\n"),
                ElementsAre("1|KALEM|3||", "1|KALEM|||ön taraf", "|YOK|1||'YOK' Nolu Tanımsız Ürün"));
}

TEST_F(TextImport, FixedWidthFieldsAndABarcodeOfASecondUnit) {
    define(1, 0, {{"STOCKNO", 1, 5, false}, {"BARCODE", 7, 7, false}, {"QUANTITY", 15, 3, false}});
    // The barcode's unit is the stock's first further unit, so the quantity goes to the second unit's column.
    EXPECT_THAT(import("KALEM 8690001   4\nKALEM 0000000   6\n"), ElementsAre("1|KALEM||4|", "1|KALEM|6||"));
}

TEST_F(TextImport, ADelimitedStockNumberIsNoNameWhileAFixedWidthNameMayBeTheNumber) {
    define(0, 0, {{"STOCKNO", 0, 0, false}});
    EXPECT_THAT(import("Kurşun kalem\n"), ElementsAre("|Kurşun kalem|||'Kurşun kalem' Nolu Tanımsız Ürün"));
    db().execute("DELETE FROM OUTINFOITEM");
    db().execute("DELETE FROM OUTINFO");
    target.EmptyTable();
    define(1, 0, {{"STOCKNAME", 1, 5, false}});
    EXPECT_THAT(import("KALEM\n"), ElementsAre("1|KALEM|||"));
}

TEST_F(TextImport, MergedLinesOfOneStockBecomeOneRecordWithTheLastValues) {
    define(0, 0, {{"STOCKNO", 0, 0, true}, {"QUANTITY", 0, 0, false}});
    EXPECT_THAT(import("KALEM;2\nKALEM;5\n", true), ElementsAre("1|KALEM|5||"));
}

TEST_F(TextImport, AMissingFileIsAnErrorAndNeitherATableNameWithSqlNorADefinitionOfAnotherCompanyIsRead) {
    define(0, 0, {{"STOCKNO", 0, 0, false}});
    EXPECT_THROW(textImporter->importFile(1, target, folder.filePath("none.txt"), false), std::exception);
    db().execute("UPDATE OUTINFO SET TABLENAME = 'INVOICEITEM WHERE 1 = 1; DROP TABLE STOCK --'");
    EXPECT_THAT(import("KALEM\n"), testing::IsEmpty());
    EXPECT_EQ(count("STOCK"), 1);
    db().execute("UPDATE OUTINFO SET TABLENAME = 'INVOICEITEM', COMPANYID = COMPANYID + 1");
    EXPECT_THAT(import("KALEM\n"), testing::IsEmpty());
}

using SlipImport = CompanyTest;

TEST_F(SlipImport, AValueThatAConditionGivesHasItsDecimalsAfterAPoint) {
    insert("OUTINFO", {{"OUTINFOID", 1}, {"DETAYTABLENAME", "INVOICEITEM"}, {"BREAKFORM", 0}, {"BREAKCHAR", ";"}});
    insert("OUTINFOITEMII",
           {{"OUTINFOID", 1}, {"ITEMNO", 2}, {"FIELDNAME", "PRICE"}, {"CONDITION", "A=1.500;B=2.25;"}});
    QTemporaryDir folder;
    QFile file(folder.filePath("lines.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x;A\nx;B\nx;C\n");
    file.close();
    TupMemoryData lines;
    ImportDataScreenFis(1, lines, file.fileName(), true, true, "D");
    QStringList prices;
    lines.forEach([&] { prices << lines["PRICE"].AsString(); });
    EXPECT_THAT(prices, ElementsAre("1.5", "2.25", ""));
}

} // namespace
} // namespace kavrel
