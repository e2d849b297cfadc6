#pragma once

#include <QString>

namespace kavrel {

class DataSet;

/// Notes in LOGFILE who did what ("Ekle", "Düzeltme", "Sil") to the current record. Never stops the save.
void WriteRecordLog(const QString& action, DataSet& record);

/// Shows the changes made through a form in the last seven days.
void ShowRecordHistory(int formCode);

} // namespace kavrel
