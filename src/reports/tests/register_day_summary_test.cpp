// The day-end summary of the store registers: each register's day with its takings, under its date.
#include "core/session/clock.h"
#include "reports/library/report_library.h"
#include "tests/support/company/company_test.h"
#include "tests/support/printing/printed_pdf.h"

namespace kavrel {
namespace {

using RegisterDaySummary = CompanyTest;

TEST_F(RegisterDaySummary, EachRegistersDayShowsItsTakingsInTheRange) {
    insert("SUBE", {{"SUBEID", 3}, {"SUBENO", "S3"}, {"SUBEADI", "Kadıköy"}});
    const QDate day = ServerDate();
    for (const auto& [id, registerNo, daysAgo, total] :
         {std::tuple{1, "1", 0, 87.5}, {2, "2", 0, 40.25}, {3, "1", 9, 999.0}})
        insert("YAZARKASASATISOZET", {{"YAZARKASASATISOZETID", id},
                                      {"SUBEID", 3},
                                      {"YAZARKASANO", registerNo},
                                      {"TARIH", QDateTime(day.addDays(-daysAgo), QTime(0, 0))},
                                      {"TOPLAM", total},
                                      {"NAKIT", total},
                                      {"ENTEGRE", id == 1}});
    RunReportByName({.fileName = "YazarKasaIcmal.fr3",
                     .id = 0,
                     .values = {{"edtBaslangicTarih", QDateTime(day, QTime(0, 0))},
                                {"edtBitisTarih", QDateTime(day, QTime(0, 0))}}});
    Screen preview(*allForms().back());
    const std::string pages = exportedPages(*this, preview, "register_day_summary").join(' ').toStdString();
    EXPECT_THAT(pages, testing::AllOf(testing::HasSubstr("Kadıköy"), testing::HasSubstr("87,50"),
                                      testing::HasSubstr("127,75"), testing::Not(testing::HasSubstr("999"))));
}

} // namespace
} // namespace kavrel
