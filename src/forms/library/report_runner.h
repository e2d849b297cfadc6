#pragma once

#include "platform/data/port.h"

#include <QString>

namespace kavrel {

class ReportRunner {
public:
    virtual ~ReportRunner() = default;
    /// Previews a template of the report folder over the rows of a statement.
    virtual void RunReportDefault(const QString& fileName, const QString& select) = 0;
};
inline Port<ReportRunner> reportRunner{"Rapor çalıştırma"};

} // namespace kavrel
