#pragma once

#include "platform/sql/connection.h"

/// Data files: the rows of one table as an ADO recordset saves them in XML.
namespace kavrel::schema {

/// Columns with their values. A value that the file leaves out is null.
struct Rowset {
    QStringList columns;
    std::vector<Values> rows;
};

/// Raises when the text is no rowset.
Rowset readRowset(const QByteArray& xml);

QByteArray writeRowset(const sql::Result& result);

} // namespace kavrel::schema
