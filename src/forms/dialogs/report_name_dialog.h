#pragma once

#include <QString>

#include <optional>

namespace kavrel {

struct ReportNames {
    QString fileName;
    QString title;
};

/// Asks for a report's names. The file name comes back without folders and ending in ".fr3"; nothing when the user
/// cancels.
std::optional<ReportNames> askReportNames(const ReportNames& proposed = {});

} // namespace kavrel
