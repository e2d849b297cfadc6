#pragma once

#include "core/edocuments/document_kinds.h"

#include <QSize>
#include <QString>

#include <memory>

class QImage;
class QPdfDocument;
class QWidget;

namespace kavrel {

/// The pages of a PDF file, shown one under the other, or printed.
class PdfPages {
public:
    explicit PdfPages(const QString& file);
    ~PdfPages();

    /// A scrolling column of the pages; a note when the file holds none.
    QWidget* makeSheets() const;
    /// After the print dialog; nothing when the user cancels it.
    void print(QWidget* parent) const;

private:
    QImage pageImage(int page, QSize within) const;

    std::unique_ptr<QPdfDocument> pdf;
};

/// Shows the PDF of a stored document, to be printed or mailed to its account. Does nothing when the file is missing.
void ShowPdfForm(const QString& file, int receiptId, TDocumentType kind);

} // namespace kavrel
