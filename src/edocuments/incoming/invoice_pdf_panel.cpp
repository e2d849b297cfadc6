// Beside a purchase invoice made from an incoming e-invoice: the e-invoice's PDF, in a panel that the user can drag
// narrower or wider. The PDF is drawn inside the program; no outside viewer is started.

#include "core/data/conditions.h"
#include "core/files/files.h"
#include "documents/invoices/invoice_ports.h"
#include "edocuments/rendering/pdf_window.h"
#include "platform/data/dataset.h"
#include "platform/data/query.h"
#include "platform/os/paths.h"
#include "platform/ui/screen.h"

#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace kavrel {
namespace {

constexpr auto NoPdf = "Yüklü Herhangi bir PDF dosyası mevcut değil.";

/// The PDF that the invoice of this id was made from, as stored with it; empty without one.
QString attachedPdfOf(int invoiceId) {
    if (invoiceId <= 0)
        return {};
    TupQuery document("SELECT D.DOCUMENTPATH FROM INVOICE I JOIN DOCUMENTS D ON D.ROOTID = I.RECEIPTID"
                      " AND D.COMPANYID = I.COMPANYID AND D.CPERIODID = I.CPERIODID AND D.DESCRIPTION = I.EINVGUID"
                      " WHERE " +
                          AliasCompanyPeriodCond("I") + " AND I.RECEIPTID = :ID",
                      invoiceId);
    return document.IsEmpty() ? QString() : nativePath(document["DOCUMENTPATH"].AsString());
}

/// The panel of one invoice form, and what it shows.
class PdfPanel {
public:
    explicit PdfPanel(WidgetHost& host) : host_(host) {
        host_.make = [this] {
            frame_ = new QWidget;
            auto* layout = new QVBoxLayout(frame_);
            layout->setContentsMargins(0, 0, 0, 0);
            show(shown_);
            return frame_.data();
        };
    }

    /// The PDF of this invoice, or the note that it has none; the panel shows only with a PDF.
    void DokumanPaneliGoster(int invoiceId) {
        const QString file = attachedPdfOf(invoiceId);
        const bool found = !file.isEmpty() && QFileInfo::exists(file);
        shown_ = found ? file : QString();
        host_.Visible = found;
        show(shown_);
    }

private:
    void show(const QString& file) {
        if (!frame_)
            return;
        QLayout* layout = frame_->layout();
        while (QLayoutItem* item = layout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        pages_.reset();
        if (file.isEmpty()) {
            auto* note = new QLabel(NoPdf);
            note->setAlignment(Qt::AlignCenter);
            layout->addWidget(note);
            return;
        }
        pages_ = std::make_unique<PdfPages>(file);
        layout->addWidget(pages_->makeSheets());
    }

    WidgetHost& host_;
    QPointer<QWidget> frame_;
    std::unique_ptr<PdfPages> pages_;
    QString shown_;
};

class Viewer final : public IncomingInvoiceViewer {
public:
    void attach(Container& place, DataSet& header) override {
        Component& form = place.scope();
        // Room for the PDF beside the invoice, within the smallest screen.
        if (auto* window = dynamic_cast<Form*>(&form))
            window->WindowSize = {1360, 720};
        auto& host = form.add<WidgetHost>("ViewDocsPanel");
        // Laid out at a third of the width, then shown only with a PDF.
        host.Visible = true;
        auto& pages = place.get<Control>("pcMain");
        Control& split = Container::insertAfter(pages, Split{}.named("SpviewDocs"));
        auto& splitter = static_cast<Container&>(split);
        splitter.place(pages);
        splitter.append(Item(host));
        pages.Weight = 2;
        host.Weight = 1;
        auto panel = std::make_shared<PdfPanel>(host);
        const auto follow = [panel](DataSet& invoice) {
            panel->DokumanPaneliGoster(invoice.Active() && invoice.has("RECEIPTID") && !invoice.IsEmpty()
                                           ? invoice["RECEIPTID"].AsInteger()
                                           : 0);
        };
        header.AfterOpen += follow;
        header.AfterScroll += follow;
    }
};

[[maybe_unused]] const auto& connected = incomingInvoiceViewer.connect<Viewer>();

} // namespace
} // namespace kavrel
