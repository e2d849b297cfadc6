#pragma once

#include "platform/data/query.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

/// The OEE and stop analyses that users save as definitions (POEEANLREPT and its rows): the statement of a
/// definition over the prepared OEE and stop rows, its period, and the result written as a workbook.
namespace kavrel::service {

enum class AnalysisType { Oee = 1, Stops = 2, OwnSql = 3 };

struct AnalysisField {
    QString name;
    bool isValue = false; ///< summed; otherwise grouped by
    QString formula;      ///< a period of TRANSDATE, or the time unit of a value
    QString caption;
};

struct AnalysisDefinition {
    int id = 0;
    int type = 0; ///< AnalysisType, or anything else for none
    QString querySql;
    std::vector<AnalysisField> fields;
    std::vector<std::pair<QString, QString>> filters;    ///< FIELDNAME, FILTERTEXT
    std::vector<std::pair<QString, QString>> parameters; ///< PARAMNAME, PARAMVALUE
};

/// The definition with its rows, in the order read.
AnalysisDefinition loadAnalysis(int id);

struct AnalysisPeriod {
    QDateTime start, end;
};
/// The period that the TRANSDATE filter chooses, counted from `today`. Raises for a count that is no whole number.
AnalysisPeriod analysisPeriod(const AnalysisDefinition& definition, const QDate& today);

/// The statements of the two built-in kinds, for a company and a period id (for the job order numbers).
QString stopAnalysisSql(const AnalysisDefinition& definition, int companyId, int periodId);
QString oeeAnalysisSql(const AnalysisDefinition& definition, int companyId, int periodId);

/// The caption of a known result column of the stop or OEE analysis; empty for one that is not known.
QString stopColumnCaption(const QString& column);
QString oeeColumnCaption(const QString& column);

/// One analysis run: prepared, then written to a file.
class POEEStopAnalizResult {
public:
    POEEStopAnalizResult();
    ~POEEStopAnalizResult();

    /// Opens the result of the definition over its period, with its captions and formats.
    void PreparedData(int definitionId);
    /// Writes the result as a workbook, laid out as the user saved the analysis's grid.
    void POEEStopAnalizResultExportExcel(const QString& fileName);

    QDateTime GetBaslangicTarihi() const { return period.start; }
    QDateTime GetBitisTarih() const { return period.end; }
    TupQuery& result() { return qryRapor; }
    const AnalysisDefinition& definition() const { return loadedDefinition; }

private:
    TupQuery qryRapor;
    AnalysisDefinition loadedDefinition;
    AnalysisPeriod period;
};

} // namespace kavrel::service
