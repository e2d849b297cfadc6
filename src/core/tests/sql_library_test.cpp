#include "core/data/sql_library.h"

#include "tests/support/company/company_test.h"

namespace kavrel {
namespace {

using SqlLibrary = CompanyTest;

TEST_F(SqlLibrary, AnswersForMissingRowsAndFailures) {
    const QString none = "SELECT USERID FROM AUTUSERS WHERE 0 = 1";
    EXPECT_EQ(SqlScalarInt(none), -1);
    EXPECT_EQ(SqlScalarStr(none), "");
    EXPECT_FALSE(SqlSelectBool(none));
    EXPECT_FALSE(SqlColumnList(none));
    EXPECT_EQ(SqlColumnList("SELECT USERCODE FROM AUTUSERS"), QStringList({"ADMIN", "AYSE"}));
    EXPECT_EQ(SqlOpen("SELECT * FROM AUTUSERS")->GetFieldCount(), 2);
    EXPECT_THROW(SqlOpen("")->GetFieldCount(), Error);

    EXPECT_EQ(SqlExec("UPDATE AUTUSERS SET WEBUSER = 1"), 2);
    expectLogged("ExExecSql0001 : ");
    EXPECT_EQ(SqlExec("UPDATE NOWHERE SET A = 1"), 0);
}

TEST_F(SqlLibrary, TheDatabaseReadsItsLiteralsBack) {
    const QDateTime moment({2024, 3, 5}, {14, 7, 59});
    EXPECT_EQ(db().scalar("SELECT " + SqlDateText(moment)).toDateTime(), moment.date().startOfDay());
    EXPECT_EQ(db().scalar("SELECT " + SqlDateTimeText(moment)).toDateTime(), moment.addSecs(-59));
    EXPECT_EQ(SqlDateText(Value(0.75).toDateTime()), "NULL");
    EXPECT_EQ(SqlFloatText(1234.5), "1234.5");
}

} // namespace
} // namespace kavrel
