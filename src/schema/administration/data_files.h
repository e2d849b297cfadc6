#pragma once

#include "schema/upgrade/upgrade.h"

/// The data files of the tables that the system ships, as the publisher prepares them on the reference database.
namespace kavrel::schema {

/// The program's folder, with its first "/Program/" turned into "/Update/".
QString publishingFolder();

/// TABLE.xml in the folder: all of the table's rows, or of UPSYSPARAM only the system's own.
void writeDataFile(const QString& table, const QString& folder);

/// Writes the tables' files and update.xml into the update folder, and lists them in GUNCELLE. Answers the files.
QStringList exportDataFiles(const Tables& tables);

/// One INSERT INTO TMP_TABLE a row, without the audit columns; empty without rows.
QStringList insertScript(const QString& table);

/// YeniNeVar.txt in the publishing folder: the newest 100 closed requests marked as news, a line each.
void writeNewsFile();

} // namespace kavrel::schema
