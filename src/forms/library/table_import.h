#pragma once

#include <QString>

/// Writing rows that were read from outside into a table of the company.
namespace kavrel {

class DataSet;

/// Writes every row of `rows` into `table`, in order. A row that agrees with a stored row of the session's company in
/// all the required fields of `rows` updates the first such row; the others are appended, and an appended row draws
/// the next value of `uniqField` where the table has it. No required field: every row is appended. A `STATUS` or
/// `CURRCODE` that the row leaves empty gets 2 and the system currency; a filled one stays. Raises on the first row
/// that the table refuses; the caller's transaction decides what stays.
void ImportDataDorv(DataSet& rows, const QString& table, const QString& uniqField);

} // namespace kavrel
