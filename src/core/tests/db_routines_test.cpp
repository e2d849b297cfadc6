#include "core/components/db_routines.h"

#include "tests/support/company/company_test.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

class DbRoutines : public CompanyTest {
protected:
    DbRoutines() {
        db().execute(R"(
            CREATE TABLE SHELF (SHELFID INT IDENTITY (1, 1) NOT NULL, DEPOTID INT, NAME NVARCHAR(10), PRIMARY KEY (SHELFID))
            INSERT INTO SHELF (DEPOTID, NAME) VALUES (1, 'A'), (1, 'B'), (2, 'C'))");
        shelves.sql("SELECT * FROM SHELF WHERE DEPOTID = :DEPOTID ORDER BY NAME");
    }

    static QStringList names(DataSet& data) {
        QStringList found;
        for (DataSet& row : data)
            found << row["NAME"].AsString();
        return found;
    }

    TupQuery shelves;
};

TEST_F(DbRoutines, RequeryingOpensRefreshesAndSkipsWhatDidNotChange) {
    DBRequeryParams(shelves, {1});
    EXPECT_THAT(names(shelves), ElementsAre("A", "B"));

    db().execute("INSERT INTO SHELF (DEPOTID, NAME) VALUES (1, 'D')");
    RequeryIfParamsChanged(shelves, {1});
    EXPECT_EQ(shelves.RecordCount(), 2) << "the same depot is not read again";
    RequeryIfParamsChanged(shelves, {1}, false);
    EXPECT_EQ(shelves.RecordCount(), 3);
    RequeryIfParamsChanged(shelves, {2});
    EXPECT_THAT(names(shelves), ElementsAre("C"));

    shelves.Close();
    SetQueryParams(shelves, {});
    RequeryIfParamsChanged(shelves, {2});
    EXPECT_THAT(names(shelves), ElementsAre("C")) << "a closed query opens with the values that it has";

    TupQuery named("SELECT * FROM SHELF WHERE DEPOTID = :DEPOTID AND NAME = :NAME");
    EXPECT_THROW(SetQueryParams(named, {1}), Error);
}

TEST_F(DbRoutines, RequeryingWithoutAConnectionSaysSo) {
    sql::Connection down;
    shelves.Connection = &down;
    EXPECT_THAT([&] { DBRequeryParams(shelves, {1}); },
                testing::ThrowsMessage<Error>(testing::HasSubstr("Veritabanı sunucu bağlantısı kayboldu.")));
    EXPECT_FALSE(shelves.Active());
}

TEST_F(DbRoutines, LookUpsByKeyGiveNullsWhenNothingIsFound) {
    EXPECT_EQ(DBLookupValue("SHELF", "NAME", "DEPOTID; SHELFID", {1, 2}).toString(), "B");
    EXPECT_EQ(DBLookupInt("SHELF", "SHELFID", "NAME", {"C"}), 3);
    EXPECT_TRUE(DBLookupValue("SHELF", "NAME", "DEPOTID;SHELFID", {2, 1}).isNull());
    const Values none = DBLookupValues("SHELF", "NAME, DEPOTID", "SHELFID", {9});
    EXPECT_TRUE(none.size() == 2 && none[0].isNull() && none[1].isNull());
    EXPECT_TRUE(DBRecordExists("SHELF", "NAME", {"A"}));
    EXPECT_FALSE(DBRecordExists("SHELF", "NAME", {"'A' OR 1 = 1"}));
}

TEST_F(DbRoutines, TruncatingEmptiesTheTableAndNumbersAgainFromOne) {
    shelves.open(1);
    TruncateQueryTable(shelves);
    EXPECT_TRUE(shelves.Active() && shelves.IsEmpty());
    shelves.append({{"DEPOTID", 1}, {"NAME", "Yeni"}});
    EXPECT_EQ(rows("SELECT SHELFID, NAME FROM SHELF"), QStringList{"1|Yeni"});
}

TEST_F(DbRoutines, ATableInMemoryIsCopiedToTheServerAndLosesListedFields) {
    TupMemoryData lines{{{"ITEMNO", ftInteger}, {"NAME", ftString, 10}, {"PRICE", ftFloat}, {"NOTE", ftMemo}}};
    lines.Open();
    lines.append({{"ITEMNO", 1}, {"NAME", "Çivi"}, {"PRICE", 2.5}, {"NOTE", "uzun"}});
    lines.append({{"ITEMNO", 2}, {"NAME", "Vida"}});
    const QString table = CopyDataSetToTempTable(lines, "LINES");
    EXPECT_TRUE(table.startsWith("LINES_"));
    EXPECT_THAT(rows("SELECT ITEMNO, NAME, PRICE, NOTE FROM tempdb.." + table + " ORDER BY ITEMNO"),
                ElementsAre("1|Çivi|2.5|uzun", "2|Vida|0|"));

    ResetListedFields(lines, {"NOTE", "MISSING"}, FieldReset::RemoveField);
    EXPECT_TRUE(lines.Active() && !lines.FindField("NOTE") && lines.FindField("PRICE"));
}

TEST(PastingARecord, LeavesIdsBalancesAndStatesAlone) {
    const std::tuple<QString, QString, bool> cases[] = {
        {"VE_STOCK", "stockno", false}, {"VE_STOCK", "noteid", false}, {"VE_STOCK", "STOCKNAME", true},
        {"VE_OTHER", "NOTEID", false},  {"VE_OTHER", "noteid", true},  {"ve_invoice", "EINVGUID", false},
    };
    for (const auto& [view, field, pasted] : cases)
        EXPECT_EQ(CanPasteField(view, field), pasted) << (view + '=' + field).toStdString();
}

} // namespace
} // namespace kavrel
