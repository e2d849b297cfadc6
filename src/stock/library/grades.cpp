#include "stock/library/grades.h"

#include "core/data/keys.h"
#include "core/data/transactions.h"
#include "core/lookups/lookup_ports.h"
#include "core/session/session.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

constexpr auto gradeOfName = "SELECT * FROM STOCKGRADEDEF WHERE COMPANYID = :COMPANYID AND GRADENAME = :GRADENAME";

int findOrDefineGrade(const QString& name) {
    TupQuery grade(gradeOfName, session().CompanyId, name);
    if (grade.IsEmpty())
        grade.append({{"COMPANYID", session().CompanyId},
                      {"GRADEID", GetMaxId("STOCKGRADEDEF", "GRADEID")},
                      {"GRADENAME", name}});
    return grade["GRADEID"].AsInteger();
}

void giveGrade(int stockId, int gradeId) {
    TupQuery link("SELECT * FROM STOCKGRADE WHERE COMPANYID = :COMPANYID AND STOCKID = :STOCKID AND GRADEID = :GRADEID",
                  session().CompanyId, stockId, gradeId);
    if (link.IsEmpty())
        link.append({{"COMPANYID", session().CompanyId},
                     {"STOCKID", stockId},
                     {"GRADEID", gradeId},
                     {"STOCKGRADEID", GetMaxId("STOCKGRADE", "STOCKGRADEID")}});
}

class TypedGrades final : public StockGrades {
    void InsertStokGradeId(int stockId, const QString& grade) override { kavrel::InsertStokGradeId(stockId, grade); }
};
[[maybe_unused]] const auto& connected = stockGrades.connect<TypedGrades>();

} // namespace

int InsertStokGradeId(int StokId, const QString& GradeName) {
    if (GradeName.isEmpty())
        return 0;
    int gradeId = 0;
    inTransaction([&] {
        lockUntilCommit("STOCKGRADEDEF");
        gradeId = findOrDefineGrade(GradeName);
        giveGrade(StokId, gradeId);
    });
    return gradeId;
}

int NitelikEkle(int AStockId, const QString& ANitelikAdi) {
    return AStockId == 0 || ANitelikAdi.trimmed().isEmpty() ? 0 : InsertStokGradeId(AStockId, ANitelikAdi);
}

QString GetGradenameCombo(const QString& GradeName) {
    return TupQuery(gradeOfName, session().CompanyId, GradeName)["GRADENAME"].AsString();
}

} // namespace kavrel
