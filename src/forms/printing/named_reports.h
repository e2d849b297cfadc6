#pragma once

#include "platform/data/port.h"
#include "platform/sql/value.h"

namespace kavrel {

class DataSet;

/// A run of a template of the report folder.
struct ReportRun {
    QString fileName;
    QString sql = {};        ///< gives the dataset "QRapor"; when empty, the template's own "frxRaporSql" does
    Values parameters = {};  ///< of that statement
    DataSet* data = nullptr; ///< gives "QRapor" in place of a statement
    Value id = {};           ///< for the template's "edtId", "edtCariID" and "CCARIID"
    std::vector<std::pair<QString, Value>> values = {}; ///< for its other named objects, such as "edtBitisTarih"
    bool preview = true;                                ///< otherwise it is printed at once
    bool askPrinter = true;
    QString printerName = {};
    bool design = false;
};

class NamedReports {
public:
    virtual ~NamedReports() = default;
    virtual void RunReportByName(const ReportRun& run) = 0;
    /// Whether this program can open a template in the report designer.
    virtual bool designs() const { return false; }
    /// Writes the report of the run to `target` as a PDF file, or raises.
    virtual void exportPdf(const ReportRun& run, const QString& target) {
        (void)run, (void)target;
        raiseMissingFeature("Raporun PDF dosyasına aktarılması");
    }
};
inline Port<NamedReports> namedReports{"Raporlar"};

} // namespace kavrel
