#pragma once

#include <QString>

/// Rows of the change log (LOGS) for what does not pass through a form's query.
namespace kavrel {

class Component;
class DataSet;

/// Logs, after `VTrans`, how each record of `Kaynak` differs from the record of `Hedef` that has the same values in
/// all their integer fields. A record with nothing to tell gets no row.
void AddLog(int VReceiptId, DataSet& Kaynak, DataSet& Hedef, const QString& VTrans = {});

enum class ReportChange { New = 1, Name = 2, Design = 3, NameAndDesign = 4 };
void AddReportLog(const Component& senderForm, int reportID, const QString& reportName, ReportChange change,
                  const QString& description);

} // namespace kavrel
