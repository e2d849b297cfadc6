#pragma once

#include "platform/data/port.h"

#include <QString>

namespace kavrel {

/// A report of the report screen, to be run as an alert.
struct ReportAlert {
    int reportId = 0;
    QString title;
    QString fileName;
    bool userDefined = false; ///< its template lies in the user's report folder
    QString sql;              ///< the report's query with the screen's filter
};

/// Acts: the alert lists make the alert of a report and let the user define it.
class ReportAlerts {
public:
    virtual ~ReportAlerts() = default;
    virtual void createReportAlert(const ReportAlert& report) = 0;
};
inline Port<ReportAlerts> reportAlerts{"Rapor uyarıları"};

} // namespace kavrel
