#include "service/worker/worker_reports.h"

#include "core/log/log.h"
#include "core/session/session.h"
#include "platform/data/dataset.h"
#include "reports/library/report_library.h"
#include "service/worker/amounts_in_words.h"
#include "service/worker/pdf_options.h"
#include "service/worker/worker_module.h"

#include <QDateTime>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>

namespace kavrel::service {
namespace {

/// Stops a report that has laid out no page in its time.
struct NoPageInTime : std::runtime_error {
    NoPageInTime() : std::runtime_error("no page") {}
};

/// The worker answers the functions that would open a screen, or that it does not compute, with nothing.
void replaceScreenFunctions(Report& report) {
    const auto nothing = [](const Values&) -> Value { return ""; };
    const QString opensSource = "Üzerinde Bulunulan Hareketin Fişini Açar.";
    report.addFunction("KaynakAc", 2, nothing,
                       {.category = ReportFunctionCategory,
                        .declaration = "function KaynakAc(var Kaynak:Integer;var KaynakId : Integer) : String",
                        .help = opensSource});
    report.addFunction(
        "KaynakAc2", 3, nothing,
        {.category = ReportFunctionCategory,
         .declaration = "function KaynakAc2(var Kaynak:Integer;var KaynakId : Integer;KaynakField : String) : String",
         .help = opensSource});
    report.addFunction(
        "StokAgirlikliOrtalama", 3, [](const Values&) -> Value { return 0.0; },
        {.category = ReportFunctionCategory,
         .declaration =
             "function StokAgirlikliOrtalama(var STOKID:Integer; var TARIH: TDateTime; var SIRANO : Integer): Extended",
         .help = "Bir Stoğun Belli Tarihteki Tutar Ağırlıklı Maliyetini Verir\rEğer bir satırın maliyetini almak "
                 "İstiyorsanız Harekerin Sıra Numarasını veriniz. İstemiyorsanız -1 yollayınız."});
}

} // namespace

void replaceWordFunctions(Report& report) {
    const auto declared = [](const char* declaration, const QString& help) {
        return Report::FunctionDeclaration{
            .category = ReportFunctionCategory, .declaration = declaration, .help = help};
    };
    const QString currency = session().SystemDoviz;
    const QString inEnglish = "Rakamları İngilizce yazıya çevirir. Ör: 44 -> FORTYFOUR ";
    report.addFunction(
        "Rakam2Yazi", 1, [](const Values& a) -> Value { return TotalToStr(a[0].toDouble()); },
        declared("function Rakam2Yazi(var Deger:Extended): string",
                 "Rakamları yazıya çevirir. Ör: 12 -> ONİKİ " + currency));
    report.addFunction(
        "Rakam2YaziParaBirim", 2,
        [](const Values& a) -> Value { return TotalToStrParaBirim(a[1].toString(), a[0].toDouble()); },
        declared("function Rakam2YaziParaBirim(var Deger:Extended;Var ParaBirimi : String): string",
                 "Rakamları ParaBirimi Cinsinden yazıya çevirir. Ör: 12 -> ONİKİ " + currency));
    report.addFunction(
        "Rakam2YaziENG", 1, [](const Values& a) -> Value { return RakamToYaziEng({}, a[0].toDouble()); },
        declared("function Rakam2YaziENG(var Deger:Extended): string", inEnglish));
    report.addFunction(
        "Rakam2YaziENGParaBirim", 2,
        [](const Values& a) -> Value { return RakamToYaziEng(a[1].toString(), a[0].toDouble()); },
        declared("function Rakam2YaziENGParaBirim(var Deger:Extended; Var ParaBirimi : String): string", inEnglish));
}

namespace {

std::unique_ptr<Report> loaded(const ReportRun& run) {
    auto report = loadWithData(run);
    replaceScreenFunctions(*report);
    replaceWordFunctions(*report);
    report->setValue("edtzelvo", "1");
    report->OnUserFunction += [](const QString& name) { WriteDebugLog(".. frxReport.frxRaporUserFunction : " + name); };
    return report;
}

/// An export waits this many whole minutes for its first page.
constexpr int PageWaitMinutes = 22;

/// Lays the pages out, counting them for the status thread. An export gives up when more than `PageWaitMinutes`
/// whole minutes passed since `start` without a page; a print waits as long as the report takes.
void prepare(Report& report, const QDateTime& start, bool limited) {
    WorkerModule& module = workerModule();
    module.preparedPages = 0;
    QDateTime progressed = start;
    const auto watch = report.OnProgress += [&](int page) {
        module.preparedPages = page;
        const QDateTime moment = exportClock()();
        if (progressed.secsTo(moment) / 60 > 1) {
            WriteDebugLog("** TimePast Minute " + progressed.toString("yyyy-MM-dd HH:mm:ss") + " > " +
                          moment.toString("yyyy-MM-dd HH:mm:ss") + " PageCount = " + QString::number(page));
            progressed = moment;
        }
        // The page begun is the first: none is finished yet.
        if (limited && page <= 1 && start.secsTo(moment) / 60 > PageWaitMinutes)
            throw NoPageInTime();
    };
    const auto finish = qScopeGuard([&] { report.OnProgress -= watch; });
    WriteDebugLog("**** frxReport.frxRaporBeginDoc RENDERing başladı...");
    report.PrepareReport();
    module.preparedPages = report.pages() ? static_cast<int>(report.pages()->pages.size()) : 0;
    WriteDebugLog("**** frxReport.frxRaporEndDoc Rendering tamamlandı");
    WriteDebugLog("**** Toplam Sayfa sayısı = " + QString::number(module.preparedPages));
}

QString printerList() {
    QString list;
    const QStringList names = workerPrinters().names();
    for (int i = 0; i < names.size(); ++i)
        list += QString::number(i) + " [" + names[i] + "]\r\n";
    return names.isEmpty() ? QString("Bu makinede tanımlı yazıcı yok.\r\n") : list;
}

} // namespace

WorkerPrinters& workerPrinters() {
    static WorkerPrinters printers{[] { return QPrinterInfo::availablePrinterNames(); },
                                   [](QPrinter& printer, const QString& name) { printer.setPrinterName(name); }};
    return printers;
}

std::function<QDateTime()>& exportClock() {
    static std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    return clock;
}

bool PrintReportWithDataset(DataSet& data, const QString& templateName, const QString& printerName, bool design,
                            bool preview) {
    std::unique_ptr<Report> report;
    try {
        report = loaded({.fileName = templateName, .data = &data});
    } catch (const std::exception& error) {
        WriteRunLog(QString::fromUtf8(error.what()));
        return false;
    }
    if (!workerPrinters().names().contains(printerName)) {
        WriteLog("*******");
        WriteLog("Tanımsız YAZICI gönderildi [" + printerName +
                 "] Tanımlayabileceğiniz yazıcılar listesi aşağıdaki gibidir:");
        WriteLog(printerList());
        WriteLog("*******");
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    workerPrinters().select(printer, printerName);
    WriteLog("[RETURN] frxRapor.PrintOptions.Printer=" + printerName);
    if (design) {
        WriteLog("  [DEBUG] frmReportLib.frxRapor.DesignReport...");
        return false;
    }
    if (preview) {
        // The worker has no screen: the preview lays the pages out unseen.
        WriteLog("  [DEBUG] Preview >> " + GetReportsFolder() + templateName + "...");
        prepare(*report, exportClock()(), false);
        return true;
    }
    bool prepared = true;
    WriteLog("  [DEBUG] Try to PrepareReport...");
    try {
        prepare(*report, exportClock()(), false);
    } catch (const std::exception& error) {
        WriteLog("ExRapYazWtDtst001 : " + QString::fromUtf8(error.what()));
        prepared = false;
    }
    if (!prepared)
        WriteLog("frxRapor.PrepareReport = FALSE.");
    WriteLog("  [DEBUG] PrepareReport passed...");
    bool printed = prepared;
    if (prepared) {
        try {
            report->Print(printer);
        } catch (const std::exception& error) {
            WriteLog("ExRapYazWtDtst002 : " + QString::fromUtf8(error.what()));
            printed = false;
        }
    }
    if (!printed)
        WriteLog("frxRapor.Print = FALSE.");
    WriteLog("  [DEBUG] frxReport.Print passed...");
    return printed;
}

int RaporExport(const QString& templateName, const QString& sql, const QString& target, bool optimized, bool compressed,
                int quality, int langId, int type) {
    using enum report::ExportFormat;
    static constexpr std::array formats = {Html, Xlsx, SpreadsheetXml, Text, Pdf, Rtf, Rtf, Jpeg, Tiff, Bmp};
    WriteDebugLog("RaporExport Entry...");
    // The statement of the last export stays for a template that neither is given one nor holds its own.
    static QString lastStatement;
    std::unique_ptr<Report> report;
    try {
        report = loaded({.fileName = templateName, .sql = sql, .values = {{"edtLangId", langId}}});
        if (sql.isEmpty() && !report->FindObject("frxRaporSql") && !lastStatement.isEmpty())
            report = loaded({.fileName = templateName, .sql = lastStatement, .values = {{"edtLangId", langId}}});
        else
            lastStatement = sql.isEmpty() ? report->value("frxRaporSql").toString() : sql;
    } catch (const std::exception&) {
        WriteLog("** LoadFromFile(\"" + GetReportsFolder() + templateName + "\") yüklenemedi");
        return ExportNoTemplate;
    }
    const QDateTime start = exportClock()();
    WriteDebugLog("Zaman = Now() 1. = " + start.toString("yyyy-MM-dd HH:mm:ss"));
    try {
        prepare(*report, start, true);
    } catch (const NoPageInTime&) {
        WriteLog("! ! frmReportLib.frxRapor.PreviewPages.Count = 0; *** Break " + QString::number(PageWaitMinutes) +
                 " dakika beklendi");
        return ExportTimedOut;
    }
    const QDateTime now = exportClock()();
    WriteDebugLog("Zaman = Now() 2. = " + now.toString("yyyy-MM-dd HH:mm:ss"));
    WriteDebugLog("Zaman Diff = ((( " + QTime(0, 0).addSecs(int(start.secsTo(now))).toString("HH:mm:ss") + ")))");
    WriteDebugLog("RaporExport Try to Export..." + QString::number(type));
    const auto finish = qScopeGuard([] { WriteDebugLog("RaporExport Exit..."); });
    if (type < 0 || type >= std::ssize(formats)) {
        WriteLog("** Bilinmeyen \"Export Type\" format " + QString::number(type));
        return ExportFailed;
    }
    static const char* const filters[][2] = {{"HTML", "frxHTMLExport1"}, {"Excel", "frxXLS"},
                                             {"XML", "frxXMLExport1"},   {"Text", "frxSimpleTextExport1"},
                                             {"PDF", "frxPDFExport1"},   {"RTF", "frxRTFExport1"},
                                             {"RTF", "frxRTFExport1"},   {"JPEG", "frxJPEGExport1"},
                                             {"TIFF", "frxTIFFExport1"}, {"BMP", "frxBMPExport1"}};
    WriteDebugLog(QString("ExportFilter Class ") + filters[type][0] + "(" + filters[type][1] + ")");
    try {
        // Only the PDF takes the call's quality (that of the pictures it holds), its compression and its
        // optimisation; the other formats keep their own settings.
        const bool pdf = formats[type] == Pdf;
        report->Export(formats[type], target, pdf && quality > 0 ? std::min(quality, 100) : -1);
        if (pdf)
            applyPdfOptions(target, compressed, optimized);
    } catch (const std::exception& error) {
        WriteLog("RaporExport " + target + " : " + QString::fromUtf8(error.what()));
        return ExportFailed;
    }
    return type;
}

} // namespace kavrel::service
