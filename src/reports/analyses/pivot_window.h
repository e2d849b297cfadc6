#pragma once

#include <QString>

namespace kavrel {

class DataSet;

inline constexpr const char* PivotWindowName = "TfrmDorvOzetTablo";

/// The summary-table window, for callers that name the data themselves.
class PivotScreen {
public:
    virtual ~PivotScreen() = default;
    virtual void open(DataSet& data, const QString& tableName, const QString& queryName) = 0;
};

/// The summary table of a dataset, with the layouts saved under the caller's names for the data.
void showPivotWindow(DataSet& data, const QString& tableName, const QString& queryName, const QString& caption);

} // namespace kavrel
