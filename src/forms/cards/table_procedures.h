#pragma once

#include <QString>

namespace kavrel {

class DataSet;

/// Runs a customer's own stored procedure, if the database has one of that name. A parameter "@" + field + "SENDER"
/// gets that field of the record.
void runTableProcedure(const QString& name, const DataSet& record);

} // namespace kavrel
