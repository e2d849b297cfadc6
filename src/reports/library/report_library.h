#pragma once

#include "forms/printing/named_reports.h"
#include "platform/report/report.h"

namespace kavrel {

using report::Report;

/// Under the report folder.
inline constexpr auto UserReportFolder = "KullaniciRapor/";

/// The file of a template: the one in the report folder, or else the built-in one of that name; empty without
/// either. A name may lead into a sub-folder, but not out of the report folder.
QString findTemplate(const QString& fileName);

/// Loads a template, and gives it the report functions and the session's values.
/// Raises for one that is missing or broken.
void LoadReportByName(Report& report, const QString& fileName);
/// Gives a report the program's own functions, which a designer lists under `ReportFunctionCategory`.
void AddReportFunctions(Report& report);
inline constexpr auto ReportFunctionCategory = "k a v r e l Yardımcı Fonksiyonları";

/// A template loaded with the run's values, reading the run's statement as "QRapor".
std::unique_ptr<Report> loadWithData(const ReportRun& run);

/// Runs the statement of the template's "edtView", which prepares what its queries read. A failure is only logged.
void runViewStatement(const Report& report);

/// Previews, prints or designs a template with data of its own. A preview stays open while the user works on.
void RunReportByName(const ReportRun& run);

/// `type`: 0 HTML, 1 Excel, 2 XML, 3 text, 4 PDF, 5 and 6 RTF, 7 JPEG, 8 TIFF, 9 BMP. Any other exports nothing.
void ExportReportToFile(const QString& fileName, const QString& sql, const QString& target, int type);

/// Lays the pages out; a long report shows its progress and can be stopped.
void prepareWithProgress(Report& report);

/// Prints the prepared pages. Where there is no printer, the pages go into a PDF named `pdfName` (else by the
/// report) in the user's documents folder: asked for when `askPrinter`, at once otherwise. False when the user cancels.
bool printReport(Report& report, bool askPrinter, const QString& printerName = {}, const QString& pdfName = {});

/// Asks for a template's password, if it has one.
bool CheckPassWord(const QString& stored);

/// The codes of the installed modules as an SQL list that begins with 0.
QString GetModulList();

enum class PrintedFrom { DocumentScreen = 1, ReportScreen = 2 };
void AddReportHistory(const QString& reportName, int keyValue, PrintedFrom from, int filterId = 0);

} // namespace kavrel
