#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class QPrinter;

/// The worker's report library: a template printed on a named printer with data of its own, or run with a statement
/// and written to a file. It asks nothing; what goes wrong is logged and answered.
namespace kavrel {
class DataSet;
}
namespace kavrel::report {
class Report;
}

namespace kavrel::service {

/// The printers that the worker knows, and how one of them is made the target of a print. By default the queues of
/// the machine; a test puts files in their place.
struct WorkerPrinters {
    std::function<QStringList()> names;
    std::function<void(QPrinter& printer, const QString& name)> select;
};
WorkerPrinters& workerPrinters();

/// Gives a template the amounts in words of the service's and the worker's build, in place of the desktop's.
void replaceWordFunctions(report::Report& report);

/// Prints the template (a name in the report folder) with `data` as "QRapor" on that printer; true when printed.
/// With `preview` the pages are only laid out; `design` is refused, since the worker has no designer.
bool PrintReportWithDataset(DataSet& data, const QString& templateName, const QString& printerName, bool design,
                            bool preview);

/// What RaporExport answers besides the export type of a written file.
enum ExportResult { ExportTimedOut = -2, ExportNoTemplate = -3, ExportFailed = -4 };

/// Runs the template with `sql` (or the statement of its "frxRaporSql" when that is empty) and writes it to `target`
/// as `type` (0 HTML, 1 Excel, 2 XML spreadsheet, 3 text, 4 PDF, 5 and 6 RTF, 7 JPEG, 8 TIFF, 9 BMP). Answers the type,
/// or an ExportResult.
int RaporExport(const QString& templateName, const QString& sql, const QString& target, bool optimized, bool compressed,
                int quality, int langId, int type);

/// The clock by which an export waits for its first page; tests set it.
std::function<QDateTime()>& exportClock();

} // namespace kavrel::service
