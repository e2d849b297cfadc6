#pragma once

#include "tests/support/screens/screen_driver.h"
#include "tests/support/screens/screen_test.h"

namespace kavrel {

/// The text of each page of a PDF file.
QStringList pdfPages(const QString& path);

/// Exports an open report preview as a PDF, and answers the text of its pages. With a name, and
/// $KAVREL_SCREENSHOTS set, the file is kept there.
QStringList exportedPages(ScreenScript& user, Screen& preview, const QString& keepAs = {});

} // namespace kavrel
