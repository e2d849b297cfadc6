#pragma once

#include "core/documents/record_status.h"

#include <QString>

namespace kavrel {

/// The `Tag` of a dataset. Only those with 0 are opened, loaded, saved and copied by the form. A query of the form
/// tagged `PrintedWithRecord` is offered to the record's print-outs under its name, read by its text at the print.
enum DataSetTag { ManagedByScreen = 1, PrintedWithRecord = 2, RequiredFieldsOnlyWarn = 605 };

/// "VE_STOCK" gives "STOCK".
QString GetOrgTblName(const QString& TableName);
/// "STOCKID" gives "STOCKNO".
QString numberFieldOf(const QString& keyField);

} // namespace kavrel
