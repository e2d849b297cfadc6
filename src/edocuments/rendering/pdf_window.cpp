#include "edocuments/rendering/pdf_window.h"

#include "core/components/mail_properties.h"
#include "core/data/conditions.h"
#include "edocuments/providers/kinds.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/ui/screen.h"

#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kavrel {
namespace {

constexpr int ShownPageSize = 1120, PrintedDotsPerInch = 300;

class TfrmShowPDF final : public Form {
public:
    TfrmShowPDF(const QString& file, int receiptId, TDocumentType kind)
        : file(file), receiptId(receiptId), kind(kind), pdf(file) {}

private:
    const QString file;
    const int receiptId;
    const TDocumentType kind;
    PdfPages pdf;
    WidgetHost& sheets = add<WidgetHost>("sheets");
    TupLabel& lbGosterge = add<TupLabel>("lbGosterge");

    void define() override {
        Caption = "PDF  Görüntüle";
        WindowSize = {900, 700};
        sheets.make = [this] { return pdf.makeSheets(); };
        sheets.Weight = 1;
        layout({
            sheets,
            Toolbar{
                Label{lbGosterge, "e-Belge çevrimdışı oluşturulmuştur."}.style(TextStyle::Warning),
                Stretch{},
                Button{"SendMail", " Eposta ile Gönder", [this] { mail(); }}.icon("mail"),
                Button{"bitBtnPrint", "Yazdır", [this] { pdf.print(sheets.widget()); }}.icon("print").shortcut(
                    "Ctrl+P"),
                Button{"BTNKapat", "Kapat"}.icon("close").cancels().result(mrOk),
            },
        });
        lbGosterge.Visible = file.contains("OffLine");
    }

    void mail() {
        reportMailer->ShowSendMailForm(
            file, {.TableName = kindOf(kind).view,
                   .SelectFields = "ACTID,RECEIPTNO",
                   .WhereCondition = CompanyPeriodCond() + " AND RECEIPTID = " + QString::number(receiptId)});
    }
};

} // namespace

PdfPages::PdfPages(const QString& file) : pdf(std::make_unique<QPdfDocument>()) { pdf->load(nativePath(file)); }

PdfPages::~PdfPages() = default;

QImage PdfPages::pageImage(int page, QSize within) const {
    QImage image(pdf->pagePointSize(page).scaled(within, Qt::KeepAspectRatio).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).drawImage(0, 0, pdf->render(page, image.size()));
    return image;
}

QWidget* PdfPages::makeSheets() const {
    auto* area = new QScrollArea;
    auto* pile = new QWidget;
    auto* column = new QVBoxLayout(pile);
    const double density = area->devicePixelRatioF();
    for (int page = 0; page < pdf->pageCount(); ++page) {
        QImage image = pageImage(page, QSize(ShownPageSize, ShownPageSize) * density);
        image.setDevicePixelRatio(density);
        auto* sheet = new QLabel;
        sheet->setPixmap(QPixmap::fromImage(image));
        column->addWidget(sheet);
    }
    if (pdf->pageCount() == 0)
        column->addWidget(new QLabel("PDF dosyası okunamadı."));
    area->setAlignment(Qt::AlignHCenter);
    area->setWidget(pile);
    return area;
}

void PdfPages::print(QWidget* parent) const {
    QPrinter printer;
    printer.setResolution(PrintedDotsPerInch);
    QPrintDialog choice(&printer, parent);
    choice.setOption(QPrintDialog::PrintPageRange, false);
    if (choice.exec() != QDialog::Accepted)
        return;
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error("Yazıcıya ulaşılamadı.");
    for (int page = 0; page < pdf->pageCount(); ++page) {
        if (page > 0)
            printer.newPage();
        painter.drawImage(0, 0, pageImage(page, painter.viewport().size()));
    }
}

void ShowPdfForm(const QString& file, int receiptId, TDocumentType kind) {
    if (fileExists(file))
        makeForm<TfrmShowPDF>(nullptr, file, receiptId, kind)->ShowModal();
}

} // namespace kavrel
