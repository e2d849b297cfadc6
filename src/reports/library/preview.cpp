#include "reports/library/preview.h"

#include "core/files/files.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/screen.h"
#include "reports/library/page_view.h"
#include "reports/library/report_library.h"
#include "reports/library/report_ports.h"
#include "reports/mailing/reconciliation_mail.h"

#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>

namespace kavrel {
namespace {

using report::ExportFormat;

struct ExportChoice {
    ExportFormat format;
    const char* name;
    const char* extension;
};

constexpr ExportChoice ExportChoices[] = {
    {ExportFormat::Pdf, "PDF", "pdf"},        {ExportFormat::Xlsx, "Excel", "xlsx"},
    {ExportFormat::Csv, "CSV", "csv"},        {ExportFormat::Html, "HTML", "html"},
    {ExportFormat::Rtf, "Word (RTF)", "rtf"}, {ExportFormat::SpreadsheetXml, "XML", "xml"},
    {ExportFormat::Text, "Metin", "txt"},     {ExportFormat::Jpeg, "JPEG", "jpg"},
    {ExportFormat::Tiff, "TIFF", "tif"},      {ExportFormat::Bmp, "BMP", "bmp"},
};

class TfrmReportPreview final : public Form {
public:
    TfrmReportPreview(Report& report, TMailProperties mail) : report(report), mail(std::move(mail)) {}

    void FormKeyDown(KeyEvent& key) override {
        static const QHash<QString, QAbstractSlider::SliderAction> moves = {
            {"PgDown", QAbstractSlider::SliderPageStepAdd}, {"PgUp", QAbstractSlider::SliderPageStepSub},
            {"Down", QAbstractSlider::SliderSingleStepAdd}, {"Up", QAbstractSlider::SliderSingleStepSub},
            {"Home", QAbstractSlider::SliderToMinimum},     {"End", QAbstractSlider::SliderToMaximum},
        };
        for (const auto& [keys, move] : moves.asKeyValueRange()) {
            if (key.is(keys) && !outline.Focused()) {
                view().verticalScrollBar()->triggerAction(move);
                return key.swallow();
            }
        }
    }

private:
    Report& report;
    TMailProperties mail;
    WidgetHost& sheets = add<WidgetHost>("sheets");
    ListBox& outline = add<ListBox>("outline");
    TupLabel& lblPage = add<TupLabel>("lblPage");
    PopupMenu& exports = add<PopupMenu>("exports");
    QPointer<PageView> pageView;

    void define() override {
        Caption = report.title().isEmpty() ? "Baskı Önizleme" : report.title();
        Icon = "preview";
        WindowSize = {1180, 700};
        sheets.make = [this] { return makeView(); };
        for (const ExportChoice& choice : ExportChoices)
            exports.item(QString("miExport") + choice.extension, choice.name, [this, &choice] { exportAs(choice); });
        fillOutline();
        layout({
            Toolbar{
                Button{"btnYazdir", "Yazdır", [this] { printReport(report, true); }}.icon("print").shortcut("Ctrl+P"),
                Button{"btnAktar", "Dışarı Aktar"}.icon("export").dropDown(exports),
                Button{"btnEposta", "E-posta", [this] { MailPreviewAsPdf(); }}.icon("mail"),
                Separator{},
                Button{"btnOnceki", "", [this] { view().goTo(view().currentPage() - 1); }}.icon("prior").hint(
                    "Önceki sayfa"),
                Label{lblPage, pageText(0)},
                Button{"btnSonraki", "", [this] { view().goTo(view().currentPage() + 1); }}.icon("next").hint(
                    "Sonraki sayfa"),
                Separator{},
                Button{"btnKucult", "", [this] { view().zoomBy(0.8); }}.icon("zoom_out").hint("Uzaklaştır"),
                Button{"btnBuyut", "", [this] { view().zoomBy(1.25); }}.icon("zoom_in").hint("Yakınlaştır"),
                Stretch{},
                Label{QFileInfo(report.FileName()).fileName()}.style(TextStyle::Muted),
                Button{"BTNKapat", "Kapat", [this] { Close(); }}.icon("close").cancels(),
            },
            Split{outline, sheets},
        });
    }

    void fillOutline() {
        for (const report::OutlineEntry& entry : report.pages()->outline)
            outline.Add(entry.text);
        outline.Visible = outline.Count() > 1;
        outline.Weight = 1;
        sheets.Weight = 4;
        outline.OnClick += [this] {
            if (outline.ItemIndex() < 0)
                return;
            const report::OutlineEntry& entry = report.pages()->outline[outline.ItemIndex()];
            view().goTo(entry.page, entry.top);
        };
    }

    QString pageText(int page) const {
        return QString("Sayfa %1 / %2").arg(page + 1).arg(report.pages()->pages.size());
    }

    PageView* makeView() {
        pageView = new PageView(report.pages());
        pageView->OnScroll += [this] { lblPage.Caption = pageText(pageView->currentPage()); };
        pageView->OnLink += [this](const QString& link) { report.follow(link); };
        return pageView;
    }

    PageView& view() {
        sheets.widget();
        return *pageView;
    }

    void exportAs(const ExportChoice& choice) {
        const QString file = dialogs().chooseFile({FileRequest::Save, "Dışarı Aktar",
                                                   QString("%1 (*.%2)").arg(choice.name, choice.extension),
                                                   suggestedFileName(report) + '.' + choice.extension});
        if (file.isEmpty())
            return;
        report.Export(choice.format, file);
        notify(QFileInfo(file).fileName() + " kaydedildi.");
    }

    /// The file has a folder of its own, so that no earlier report can go out in its place.
    void MailPreviewAsPdf() {
        if (mail.MailEach)
            return mail.MailEach();
        if (const auto kind = reconciliationKind(report.FileName())) {
            const auto close = qScopeGuard([this] { Close(); });
            mailReconciliations(report, *kind);
            return;
        }
        const QTemporaryDir folder;
        TMailProperties properties = mail;
        properties.SQLText = firstRowOnly(mail.SQLText.trimmed());
        properties.FileDisPlayName = suggestedFileName(report) + ".pdf";
        if (properties.Subject.isEmpty())
            properties.Subject = suggestedFileName(report);
        properties.MailBody = "Sayın İlgili;\n\nEposta ekinde '" + properties.Subject +
                              "' ile ilgili dosyaya ulaşabilirsiniz.\n\nSaygılarımızla;";
        report.Export(ExportFormat::Pdf, folder.filePath(properties.FileDisPlayName));
        reportMailer->ShowSendMailForm(folder.filePath(properties.FileDisPlayName), properties);
    }
};

} // namespace

QString firstRowOnly(const QString& sql) {
    static const QRegularExpression plainSelect(R"(^SELECT\s(?!\s*TOP\s))", QRegularExpression::CaseInsensitiveOption);
    if (sql.contains("distinct", Qt::CaseInsensitive) || !plainSelect.match(sql).hasMatch())
        return sql;
    return QString(sql).insert(6, " TOP 1 ");
}

void previewReport(Report& report, const TMailProperties& mail) {
    prepareWithProgress(report);
    makeForm<TfrmReportPreview>(nullptr, report, mail)->ShowModal();
}

void ShowReportWithCaption(std::unique_ptr<Report> report, const TMailProperties& mail) {
    // Behind a modal window nobody could reach it.
    if (activeForm() && activeForm()->isModal())
        return previewReport(*report, mail);
    prepareWithProgress(*report);
    Form& preview = keepUntilClosed(makeForm<TfrmReportPreview>(nullptr, *report, mail));
    preview.adopt(std::move(report), "frxRapor");
    preview.showAsChild();
}

QString suggestedFileName(const Report& report) {
    return RemoveInvalidFileNameChars(report.title().isEmpty() ? QFileInfo(report.FileName()).completeBaseName()
                                                               : report.title());
}

} // namespace kavrel
