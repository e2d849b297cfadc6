#pragma once

#include <QString>

namespace kavrel {

class DataSet;

/// Notes in LOGFILE who did what ("Ekle", "Düzeltme", "Sil") to the current record, under the code of the form that
/// it was done in: `formCode`, or with 0 that of the form that owns the record. Never stops the save.
void WriteRecordLog(const QString& action, DataSet& record, int formCode = 0);

/// Shows the changes made through a form in the last seven days, to the record of that key or, with 0, to any.
void ShowRecordHistory(int formCode, int key = 0);

} // namespace kavrel
