#include "core/data/select_text.h"

namespace kavrel {
namespace {

TEST(SelectText, CutsAtItsOwnClausesOnly) {
    const struct {
        QString sql, head, where, grouping, order;
    } cases[] = {
        {"SELECT * FROM STOCK", "SELECT * FROM STOCK", "", "", ""},
        {"select a from T where B = 1 group  by a order\nby 1", "select a from T", "B = 1", "GROUP BY a", "1"},
        {"SELECT (SELECT MAX(X) FROM U WHERE U.ID = T.ID ORDER BY 1) FROM T",
         "SELECT (SELECT MAX(X) FROM U WHERE U.ID = T.ID ORDER BY 1) FROM T", "", "", ""},
        {"SELECT 'where' AS [order by] FROM T WHERE A = ' ORDER BY '", "SELECT 'where' AS [order by] FROM T",
         "A = ' ORDER BY '", "", ""},
        {"SELECT ORDERNO, T.WHERE_ FROM T WHERE X = :WHERE", "SELECT ORDERNO, T.WHERE_ FROM T", "X = :WHERE", "", ""},
    };
    for (const auto& [sql, head, where, grouping, order] : cases) {
        const SelectText select(sql);
        EXPECT_EQ(select.head, head) << sql.toStdString();
        EXPECT_EQ(select.where, where) << sql.toStdString();
        EXPECT_EQ(select.grouping, grouping) << sql.toStdString();
        EXPECT_EQ(select.order, order) << sql.toStdString();
    }
}

TEST(SelectText, AConditionNarrowsAndMayBringItsOrder) {
    SelectText select("SELECT * FROM ACT WHERE STATUS = 1 OR STATUS = 2");
    select.addCondition(" AND COMPANYID = :CI ORDER BY ACTNO");
    EXPECT_EQ(select.text(),
              "SELECT * FROM ACT \nWHERE (STATUS = 1 OR STATUS = 2) AND COMPANYID = :CI \nORDER BY ACTNO");
    select.addCondition("WHERE ACTTYPE = 3 ORDER BY ACTNAME");
    EXPECT_EQ(select.order, "ACTNO");
}

TEST(SelectText, AllOfKeepsTheMeaningOfAnOr) {
    EXPECT_EQ(allOf({"WHERE A = 1", " ", "B = 2 OR C = 3", "AND ORDERNO = :NO"}),
              "A = 1 AND (B = 2 OR C = 3) AND ORDERNO = :NO");
    EXPECT_EQ(allOf({"A IN (1) or", "D = 'x OR y'", "(E = 1 OR F = 2)"}),
              "A IN (1) AND D = 'x OR y' AND (E = 1 OR F = 2)");
}

} // namespace
} // namespace kavrel
