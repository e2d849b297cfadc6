#include "tests/support/printing/printed_pdf.h"

#include <QPdfDocument>
#include <QTemporaryDir>

namespace kavrel {

QStringList pdfPages(const QString& path) {
    QPdfDocument pdf;
    pdf.load(path);
    QStringList pages;
    for (int page = 0; page < pdf.pageCount(); ++page)
        pages << pdf.getAllText(page).text().simplified();
    return pages;
}

QStringList exportedPages(ScreenScript& user, Screen& preview, const QString& keepAs) {
    const QTemporaryDir scratch;
    const QString kept = qEnvironmentVariable("KAVREL_SCREENSHOTS");
    const QString path =
        keepAs.isEmpty() || kept.isEmpty() ? scratch.filePath("report.pdf") : kept + '/' + keepAs + ".pdf";
    user.answerMenu("PDF");
    user.answerFile(path);
    preview.click("btnAktar");
    return pdfPages(path);
}

} // namespace kavrel
