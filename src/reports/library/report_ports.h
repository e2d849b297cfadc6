#pragma once

#include "core/components/mail_properties.h"
#include "platform/data/port.h"

namespace kavrel {

namespace report {
class Report;
}

class ReportDesigner {
public:
    virtual ~ReportDesigner() = default;
    /// Lets the user change the loaded template, and saves it as `path`; a path that ends in a folder asks for the
    /// name of a new one. A query, when given, takes the place of the template's own. Answers the file saved, or
    /// nothing when the user saved none.
    virtual QString design(report::Report& report, const QString& path, const QString& query) = 0;
    QString design(report::Report& report, const QString& path) { return design(report, path, {}); }
};
inline Port<ReportDesigner> reportDesigner{"Rapor tasarımı"};

class DynamicAnalysis {
public:
    virtual ~DynamicAnalysis() = default;
    virtual void ShowFreeFrom(const QString& sql, const QString& title) = 0;
};
inline Port<DynamicAnalysis> dynamicAnalysis{"Dinamik analiz"};

} // namespace kavrel
