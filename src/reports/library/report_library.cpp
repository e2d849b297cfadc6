#include "reports/library/report_library.h"

#include "core/data/keys.h"
#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/messages/dialogs.h"
#include "core/messages/status.h"
#include "core/screens/form_registry.h"
#include "core/session/clock.h"
#include "core/session/passwords.h"
#include "core/session/session.h"
#include "core/session/workstation.h"
#include "platform/data/change_log.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/ui/screen.h"
#include "reports/library/preview.h"
#include "reports/library/report_ports.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace kavrel {
namespace {

const QString BuiltInFolder = ":/reports/templates/";
constexpr int PagesWithoutProgress = 20;

} // namespace

std::unique_ptr<Report> loadWithData(const ReportRun& run) {
    auto report = std::make_unique<Report>();
    LoadReportByName(*report, run.fileName);
    for (const char* name : {"CCARIID", "edtCariID", "edtId"})
        report->setValue(name, run.id);
    for (const auto& [name, value] : run.values)
        report->setValue(name, value);
    if (!run.sql.isEmpty())
        report->setValue("frxRaporSql", run.sql);
    runViewStatement(*report);
    if (run.data) {
        report->bind("QRapor", *run.data);
        return report;
    }

    auto& query =
        report->add<TupQuery>("qrySorgu").sql(run.sql.isEmpty() ? report->value("frxRaporSql").toString() : run.sql);
    if (!run.parameters.empty())
        query.setParams(run.parameters);
    for (const QString& name : run.parameters.empty() ? query.ParamNames() : QStringList())
        query.ParamByName(name) = sameName(name, "COMPANYID") ? session().CompanyId
                                  : sameName(name, "STOCKID") ? run.id
                                                              : report->value(name);
    if (!query.SQL.isEmpty())
        report->bind("QRapor", query);
    return report;
}

namespace {

class Library final : public NamedReports {
    void RunReportByName(const ReportRun& run) override { kavrel::RunReportByName(run); }
    bool designs() const override { return bool(reportDesigner); }
    void exportPdf(const ReportRun& run, const QString& target) override {
        loadWithData(run)->Export(report::ExportFormat::Pdf, target);
    }
};
[[maybe_unused]] const auto& connected = namedReports.connect<Library>();

} // namespace

QString findTemplate(const QString& fileName) {
    if (fileName.contains("..") || fileName.trimmed().isEmpty())
        return {};
    if (fileExists(session().ReportPath + fileName))
        return nativePath(session().ReportPath + fileName);
    return QFile::exists(BuiltInFolder + fileName) ? BuiltInFolder + fileName : "";
}

void LoadReportByName(Report& report, const QString& fileName) {
    report.Clear();
    const QString path = findTemplate(fileName);
    if (path.isEmpty())
        throw Error(session().ReportPath + fileName + " Rapor Bulunamadı");
    report.LoadFromFile(path, {nativePath(session().ReportPath), BuiltInFolder});
    AddReportFunctions(report);
    report.setValue("edtSirketId", session().CompanyId);
    report.setValue("edtDonemId", session().CPeriodId);
    report.setValue("edtUserId", session().UserId);
    report.setValue("edtLangId", session().LangId);
    report.setValue("edtUserName", session().UserName);
}

void runViewStatement(const Report& report) {
    if (const QString statement = report.value("edtView").toString(); !statement.isEmpty())
        ExecuteTempSQL(statement);
}

void RunReportByName(const ReportRun& run) {
    auto report = loadWithData(run);
    if (run.design) {
        reportDesigner->design(*report, session().ReportPath + run.fileName);
        return;
    }
    if (run.preview)
        return ShowReportWithCaption(std::move(report));
    prepareWithProgress(*report);
    printReport(*report, run.askPrinter, run.printerName);
}

void ExportReportToFile(const QString& fileName, const QString& sql, const QString& target, int type) {
    using enum report::ExportFormat;
    static constexpr std::array formats = {Html, Xlsx, SpreadsheetXml, Text, Pdf, Rtf, Rtf, Jpeg, Tiff, Bmp};
    if (type >= 0 && type < std::ssize(formats))
        loadWithData({.fileName = fileName, .sql = sql})->Export(formats[type], target);
}

void prepareWithProgress(Report& report) {
    const BusyCursor busy;
    TupMemoryData stoppable({{"PAGE", ftInteger}});
    const auto watch = report.OnProgress += [&](int page) {
        if (page < PagesWithoutProgress || page % 10 != 0)
            return;
        if (page == PagesWithoutProgress)
            ProgressShow(
                {.caption = "Rapor hazırlanıyor...", .max = std::numeric_limits<int>::max(), .data = &stoppable});
        ProgressStep(QString("Rapor hazırlanıyor: sayfa %1").arg(page), page);
        if (ProgressStopRequested())
            throw Abort();
    };
    const auto finish = qScopeGuard([&] {
        report.OnProgress -= watch;
        ProgressClose();
    });
    report.PrepareReport();
}

namespace {

/// Never into the folder that the program was started from, where nobody would look for it.
bool printToPdf(Report& report, bool askPath, const QString& pdfName) {
    const QString name = safeFileName(pdfName.isEmpty() ? suggestedFileName(report) : pdfName) + ".pdf";
    const QString file = askPath ? dialogs().chooseFile({FileRequest::Save, "Yazıcı yok: PDF olarak kaydet",
                                                         "PDF (*.pdf)", startingPathOf(name)})
                                 : documentsFolder() + name;
    if (file.isEmpty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    report.Print(printer);
    if (!askPath)
        MsgUyar("Yazıcı tanımlı değil, PDF olarak kaydedildi:\n" + QDir::toNativeSeparators(file), mtInformation);
    return true;
}

} // namespace

bool printReport(Report& report, bool askPrinter, const QString& printerName, const QString& pdfName) {
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        return printToPdf(report, askPrinter, pdfName);
    QPrinter printer(QPrinter::HighResolution);
    if (const QString name = printerName.isEmpty() ? report.printerName() : printerName; !name.isEmpty())
        printer.setPrinterName(name);
    if (askPrinter && QPrintDialog(&printer, QApplication::activeWindow()).exec() != QDialog::Accepted)
        return false;
    report.Print(printer);
    return true;
}

bool CheckPassWord(const QString& stored) {
    if (stored.isEmpty())
        return true;
    const QString typed = ShowInputBox("Parola", "Rapor Şifresini Giriniz", {}, true).value_or("");
    if (passwordMatches(stored, typed))
        return true;
    if (!typed.isEmpty())
        MsgUyar("Hatalı Şifre! Lütfen tekrar deneyiniz.");
    return false;
}

QString GetModulList() {
    TupImageComboBox modules;
    LoadModulList(modules.Properties);
    QString codes = "(0";
    for (const ChoiceItem& module : modules.Properties.Items())
        codes += ',' + QString::number(module.value.toInt());
    return codes + ')';
}

void AddReportHistory(const QString& reportName, int keyValue, PrintedFrom from, int filterId) {
    inTransaction([&] {
        TupQuery history("SELECT * FROM REPORTHISTORY WHERE 0 = 1");
        history.Append();
        history["COMPANYID"] = session().CompanyId;
        history["REPORTNAME"] = reportName;
        history["REPORTWHR"] = from;
        history["FILTERID"] = filterId;
        history["MASTERKEYVALUE"] = keyValue;
        history["TRANSDATE"] = ServerNow();
        history["USERID"] = session().UserId;
        history["EMPLOYEEID"] = session().EmployeeId;
        history["MACHINENAME"] = GetComputerName();
        history["WINDOWSUSER"] = GetWindowsUserName();
        TableMaxValue(history, "REPORTHISTORY", "ITEMNO;REPORTNAME");
        history.Post();
    });
}

} // namespace kavrel
