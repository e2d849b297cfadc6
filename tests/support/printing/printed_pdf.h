#pragma once

#include "tests/support/screens/screen_driver.h"
#include "tests/support/screens/screen_test.h"

#include <QTemporaryDir>

#include <functional>

namespace kavrel {

/// The text of each page of a PDF file.
QStringList pdfPages(const QString& path);

/// Exports an open report preview as a PDF, and answers the text of its pages. With a name, and
/// $KAVREL_SCREENSHOTS set, the file is kept there.
QStringList exportedPages(ScreenScript& user, Screen& preview, const QString& keepAs = {});

/// Stands for the user's home folder while it lives: a folder of its own without a documents folder, where a print
/// without a printer puts its PDF.
class PrintedHome {
public:
    PrintedHome();
    ~PrintedHome();

    /// Runs a print at once, which tells where it put the PDF, and answers the text of its pages. With a name, and
    /// $KAVREL_SCREENSHOTS set, a copy is kept there.
    QStringList pagesOf(ScreenScript& user, const std::function<void()>& print, const QString& keepAs = {});
    QString path() const;

private:
    QTemporaryDir folder_;
    QByteArray formerHome_;
};

} // namespace kavrel
