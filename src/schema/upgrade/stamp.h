#pragma once

#include "platform/sql/connection.h"

/// LASTRUNKAYDM tells the programs which schema manager last upgraded the database.
namespace kavrel::schema {

struct ProgramStamp {
    QString name; ///< of the program's file, in capitals
    QString version;
    QDate date; ///< of the program's file
};

ProgramStamp stampOfThisProgram();

/// Creates the stamp table, or adds the columns that an old one lacks.
void ensureStampTable(sql::Connection& db);

/// The date that the program of that name, or a nameless one, stamped; invalid without a stamp.
QDate GetLastSchemaUpdateDate(sql::Connection& db, const QString& programName);

/// Replaces the stamp, and records `schemaFingerprint` with it.
void WriteUpgradeStamp(sql::Connection& db, const ProgramStamp& stamp);

/// Changes whenever the schema or the SQL layer of this program does.
QString schemaFingerprint();

/// Whether the last complete upgrade was made with this fingerprint.
bool hasThisSchema(sql::Connection& db);

/// Whether a program of that date may work on the database as it is.
bool isUpToDate(sql::Connection& db, QDate programDate);

} // namespace kavrel::schema
