#include "tests/support/printing/printed_pdf.h"

#include <QDir>
#include <QFile>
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

PrintedHome::PrintedHome() : formerHome_(qgetenv("HOME")) { qputenv("HOME", folder_.path().toUtf8()); }

PrintedHome::~PrintedHome() { qputenv("HOME", formerHome_); }

QString PrintedHome::path() const { return folder_.path(); }

QStringList PrintedHome::pagesOf(ScreenScript& user, const std::function<void()>& print, const QString& keepAs) {
    const QDir home(folder_.path());
    for (const QString& earlier : home.entryList({"*.pdf"}, QDir::Files))
        QFile::remove(home.filePath(earlier));
    user.expectMessage("PDF olarak kaydedildi");
    print();
    const QStringList written = home.entryList({"*.pdf"}, QDir::Files);
    if (written.size() != 1) {
        ADD_FAILURE() << "The print wrote " << written.size() << " PDF files at home";
        return {};
    }
    const QString file = home.filePath(written.front());
    if (const QString kept = qEnvironmentVariable("KAVREL_SCREENSHOTS"); !keepAs.isEmpty() && !kept.isEmpty()) {
        QFile::remove(kept + '/' + keepAs + ".pdf");
        QFile::copy(file, kept + '/' + keepAs + ".pdf");
    }
    return pdfPages(file);
}

} // namespace kavrel
