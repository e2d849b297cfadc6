#pragma once

#include "core/components/mail_properties.h"
#include "platform/report/report.h"

namespace kavrel {

/// Prepares the report and shows its pages until the user closes them; from there they are printed, exported or mailed.
/// `mail` may bring the subject, and the query whose accounts receive it.
void previewReport(report::Report& report, const TMailProperties& mail = {});

/// The same in a window that keeps the report, and stays open while the user works on.
void ShowReportWithCaption(std::unique_ptr<report::Report> report, const TMailProperties& mail = {});

/// The query of a mailed report reads only the first row, whose accounts receive it; one of distinct rows stays whole.
QString firstRowOnly(const QString& sql);

/// The report's title, or else its file's name, fit to name a file.
QString suggestedFileName(const report::Report& report);

} // namespace kavrel
