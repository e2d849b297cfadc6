#include "platform/data/formats.h"
#include "platform/os/files.h"
#include "platform/ui/grid/column_widths.h"
#include "platform/ui/grid/grid_output.h"
#include "platform/ui/grid/grid_table.h"
#include "platform/ui/look/theme.h"
#include "platform/ui/screen.h"

#include <QApplication>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>

namespace kavrel {
namespace {

using LineKind = GridTable::LineKind;

/// The paper that the user has set up; nothing until they do, and wide lists then turn it by themselves.
std::optional<QPageLayout> chosenPaper;

QPageLayout usualPaper() {
    return {QPageSize(QPageSize::A4), QPageLayout::Portrait, {12, 12, 12, 12}, QPageLayout::Millimeter};
}

/// Lays a list out in screen pixels, as the grid does, and scales that to the paper.
class ListPrinter {
public:
    ListPrinter(const GridView& view, QPrinter& printer) : view_(view), table_(view), printer_(printer) {
        font_.setPixelSize(std::max(4, options_.fontSize * 96 / 72));
        font_.setHintingPreference(QFont::PreferNoHinting);
        const QFontMetrics metrics(font_);
        lineHeight_ = metrics.height() + 6;
        for (int index = 0; const GridTable::Cell& caption : table_.line(0).cells) {
            widths_.push_back(std::max(fittingWidth(*table_.columns()[index++], font_, measuredRows),
                                       metrics.horizontalAdvance(caption.text) + 2 * cellPadding));
        }
    }

    int totalWidth() const { return std::accumulate(widths_.begin(), widths_.end(), 0); }
    double paperWidth() const { return printer_.pageLayout().paintRect(QPageLayout::Inch).width() * 96; }

    void print() {
        const double shrink = options_.fitToPageWidth ? std::min(1.0, paperWidth() / std::max(1, totalWidth())) : 1;
        page_ = (printer_.pageLayout().paintRect(QPageLayout::Inch).size() * 96 / shrink).toSize();
        const int perPage = std::max(1, page_.height() / lineHeight_ - headLines - 2);
        const int pagesDown = std::max(1, (table_.lineCount() - 1 + perPage - 1) / perPage);
        const std::vector<int> breaks = columnBreaks();
        const int pagesAcross = int(breaks.size()) - 1;

        if (!painter_.begin(&printer_))
            throw Error("Yazdırma başlatılamadı.");
        const double scale = printer_.resolution() / 96.0 * shrink;
        painter_.scale(scale, scale);
        for (int page = 0; page < pagesDown * pagesAcross; ++page) {
            if (page > 0)
                printer_.newPage();
            const int firstLine = 1 + page / pagesAcross * perPage, from = breaks[page % pagesAcross],
                      to = breaks[page % pagesAcross + 1];
            paintFrame(page + 1, pagesDown * pagesAcross);
            paintLine(table_.line(0), headLines, from, to);
            for (int index = firstLine; index < std::min(firstLine + perPage, table_.lineCount()); ++index)
                paintLine(table_.line(index), headLines + 1 + index - firstLine, from, to);
        }
        if (!painter_.end())
            throw Error("Yazdırma tamamlanamadı.");
    }

private:
    static constexpr int measuredRows = 2000;
    static constexpr int headLines = 2;

    /// The first column of each page across, and the end.
    std::vector<int> columnBreaks() const {
        std::vector<int> breaks = {0};
        for (int index = 0, used = 0; index < int(widths_.size()) && !options_.fitToPageWidth;
             used += widths_[index++]) {
            if (used > 0 && used + widths_[index] > page_.width()) {
                breaks.push_back(index);
                used = 0;
            }
        }
        breaks.push_back(int(widths_.size()));
        return breaks;
    }

    void write(const QRect& rect, const QString& text, Qt::Alignment alignment, bool bold,
               const QColor& color = Qt::black) {
        QFont font = font_;
        font.setWeight(bold ? QFont::DemiBold : QFont::Normal);
        painter_.setFont(font);
        painter_.setPen(color);
        const QString line = QFontMetrics(font).elidedText(text.simplified(), Qt::ElideRight, rect.width());
        painter_.drawText(rect, int(alignment | Qt::AlignVCenter) | Qt::TextDontClip, line);
    }

    void paintFrame(int page, int pages) {
        const QString title = !options_.title.isEmpty() ? options_.title
                              : view_.form()            ? view_.form()->Caption()
                                                        : QString();
        const QRect top(0, 0, page_.width(), lineHeight_);
        write(top, title, Qt::AlignLeft, true);
        write(top, formatDate(QDateTime::currentDateTime(), "dd.mm.yyyy hh:nn"), Qt::AlignRight, false, theme::muted);
        write(top.translated(0, lineHeight_ - 3), view_.filterCaption(), Qt::AlignLeft, false, theme::muted);
        if (options_.pageNumbers)
            write(top.translated(0, page_.height() - lineHeight_), QString("Sayfa %1 / %2").arg(page).arg(pages),
                  Qt::AlignRight, false, theme::muted);
    }

    void paintLine(const GridTable::Line& line, int position, int from, int to) {
        const QRect whole(0, position * lineHeight_, std::accumulate(widths_.begin() + from, widths_.begin() + to, 0),
                          lineHeight_);
        if (line.kind != LineKind::Record)
            painter_.fillRect(whole, theme::hover);
        for (int index = from, x = 0; index < to; x += widths_[index++]) {
            const GridTable::Cell& cell = line.cells[index];
            QRect rect(x, whole.y(), widths_[index], lineHeight_);
            const bool isTitle = line.kind == LineKind::Group && index == 0;
            for (int next = 1; isTitle && next < to && line.cells[next].text.isEmpty(); ++next)
                rect.setWidth(rect.width() + widths_[next]);
            if (options_.colors && cell.background.isValid())
                painter_.fillRect(rect, cell.background);
            write(rect.adjusted(cellPadding / 2 + (index == 0 ? line.level * 10 : 0), 0, -cellPadding / 2, 0),
                  cell.text, isTitle ? Qt::AlignLeft : table_.columns()[index]->alignment(), cell.bold,
                  options_.colors && cell.color.isValid() ? cell.color : Qt::black);
        }
        if (options_.lines)
            painter_.fillRect(QRectF(0, whole.bottom() + 0.5, whole.width(), 0.5), theme::border);
    }

    const GridView& view_;
    const GridTable table_;
    const GridPrintOptions options_ = gridPrintOptions();
    QPrinter& printer_;
    QPainter painter_;
    QFont font_ = QApplication::font();
    std::vector<int> widths_;
    QSize page_;
    int lineHeight_ = 0;
};

void choosePaper(const GridView& view, QPrinter& printer) {
    printer.setPageLayout(chosenPaper.value_or(usualPaper()));
    if (const ListPrinter list(view, printer); !chosenPaper && list.totalWidth() > list.paperWidth())
        printer.setPageOrientation(QPageLayout::Landscape);
}

class TfrmListPreview final : public Form {
public:
    explicit TfrmListPreview(const GridView& view) : view_(view) {}
    ~TfrmListPreview() override { delete pages_; } // it uses the printer

private:
    void define() override {
        Caption = "Baskı Önizleme";
        WindowSize = {1100, 700};
        choosePaper(view_, printer_);
        auto& host = add<WidgetHost>("pages");
        host.make = [this] {
            pages_ = new QPrintPreviewWidget(&printer_);
            pages_->fitToWidth();
            QObject::connect(pages_, &QPrintPreviewWidget::paintRequested,
                             [this](QPrinter* printer) { guarded([&] { printGrid(view_, *printer); }); });
            return pages_.data();
        };
        layout({
            Toolbar{
                Button{"btnPrint", "Yazdır", [this] { print(); }}.icon("print").shortcut("Ctrl+P"),
                Button{"btnPdf", "PDF", [this] { savePdf(); }}.icon("export"),
                Separator{},
                Button{"btnPage", "Sayfa Yapısı", [this] { change(setUpGridPage); }}.icon("document"),
                Button{"btnDesign", "Tasarla", [this] { change(designGridPrint); }}.icon("settings"),
                Separator{},
                Button{"btnZoomIn", "", [this] { pages_->zoomIn(); }}.icon("zoom_in").hint("Büyüt"),
                Button{"btnZoomOut", "", [this] { pages_->zoomOut(); }}.icon("zoom_out").hint("Küçült"),
                Stretch{},
                CancelButton{"Kapat"}.icon("close"),
            },
            host,
        });
    }

    void change(void (*settings)()) {
        settings();
        choosePaper(view_, printer_);
        pages_->updatePreview();
    }

    void print() {
        if (QPrintDialog(&printer_, widget()).exec() == QDialog::Accepted)
            printGrid(view_, printer_);
    }

    void savePdf() {
        if (const QString path = dialogs().chooseFile({.kind = FileRequest::Save, .filter = "PDF (*.pdf)"});
            !path.isEmpty())
            ExportGridToPDF(path, view_);
    }

    const GridView& view_;
    QPrinter printer_{QPrinter::HighResolution};
    QPointer<QPrintPreviewWidget> pages_;
};

class TfrmListPrintDesign final : public Form {
    TupTextEdit& edtTitle = add<TupTextEdit>("edtTitle");
    TupCurrencyEdit& edtFontSize = add<TupCurrencyEdit>("edtFontSize");
    TupCheckBox& chkFit = add<TupCheckBox>("chkFit");
    TupCheckBox& chkLines = add<TupCheckBox>("chkLines");
    TupCheckBox& chkColors = add<TupCheckBox>("chkColors");
    TupCheckBox& chkPageNumbers = add<TupCheckBox>("chkPageNumbers");

    void define() override {
        const GridPrintOptions& options = gridPrintOptions();
        Caption = "Liste Baskı Tasarımı";
        layout({
            Edit{edtTitle, "Başlık"}.value(options.title).placeholder("Ekranın adı"),
            Number{edtFontSize, "Yazı boyutu"}.value(options.fontSize).width(4),
            Check{chkFit, "Sayfa genişliğine sığdır"}.value(options.fitToPageWidth),
            Check{chkLines, "Satır çizgileri"}.value(options.lines),
            Check{chkColors, "Renkler"}.value(options.colors),
            Check{chkPageNumbers, "Sayfa numaraları"}.value(options.pageNumbers),
            Buttons{OkButton{[this] { apply(); }}, CancelButton{}},
        });
    }

    void apply() {
        const int size = edtFontSize.EditValue().toInt();
        if (size < 5 || size > 24)
            throw Error("Yazı boyutu 5 ile 24 arasında olmalıdır.");
        gridPrintOptions() = {edtTitle.Text(),         size, chkFit.Checked(), chkLines.Checked(), chkColors.Checked(),
                              chkPageNumbers.Checked()};
    }
};

} // namespace

GridPrintOptions& gridPrintOptions() {
    static GridPrintOptions options;
    return options;
}

void printGrid(const GridView& view, QPrinter& printer) { ListPrinter(view, printer).print(); }

void ExportGridToPDF(const QString& path, const GridView& view) {
    const QTemporaryDir scratch;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFileName(scratch.filePath("list.pdf"));
    choosePaper(view, printer);
    printGrid(view, printer);
    writeFile(path, readFile(printer.outputFileName()));
}

void previewGrid(const GridView& view) { makeForm<TfrmListPreview>(nullptr, view)->ShowModal(); }

void designGridPrint() { makeForm<TfrmListPrintDesign>()->ShowModal(); }

void setUpGridPage() {
    QPrinter printer;
    printer.setPageLayout(chosenPaper.value_or(usualPaper()));
    if (QPageSetupDialog(&printer, QApplication::activeWindow()).exec() == QDialog::Accepted)
        chosenPaper = printer.pageLayout();
}

} // namespace kavrel
