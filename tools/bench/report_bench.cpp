#include "platform/data/memory_data.h"
#include "platform/report/report.h"
#include "tools/bench/bench.h"

namespace kavrel::bench {
namespace {

const Benchmark tenThousandRows{
    "report", [] {
        TupMemoryData rows(
            {{"TRANSDATE", ftDate}, {"NO", ftString}, {"NOTE", ftString}, {"DEBIT", ftBCD}, {"CREDIT", ftBCD}});
        for (int row = 0; row < 10'000; ++row) {
            rows.append({{"TRANSDATE", QDate(2026, 1, 1).addDays(row / 30)},
                         {"NO", QString("A%1").arg(row)},
                         {"NOTE", QString("Işık Kırtasiye satış faturası %1").arg(row)},
                         {"DEBIT", row * 1.37},
                         {"CREDIT", row}});
        }
        report::Report statement;
        statement.bind("QRapor", rows);
        statement.loadFromText(R"(<Report><Page><Data dataset="QRapor">
        <Column caption="Tarih" width="20">[TRANSDATE]</Column>
        <Column caption="No" width="20">[NO]</Column>
        <Column caption="Açıklama">[NOTE]</Column>
        <Column caption="Borç" width="26" align="right" total="sum">[DEBIT]</Column>
        <Column caption="Alacak" width="26" align="right" total="sum">[CREDIT]</Column>
        <Column caption="Bakiye" width="26" align="right">[RUNNING(DEBIT - CREDIT)]</Column>
        </Data><PageFooter><Text>[Page] / [TotalPages]</Text></PageFooter></Page></Report>)");
        report("report.pdf.10000", medianMilliseconds(3, [&] { report::pagesAsPdf(*statement.PrepareReport()); }),
               "ms");
    }};

} // namespace
} // namespace kavrel::bench
