#pragma once

#include <QHash>
#include <QString>

/// The Turkish captions and short names of columns and tables. Read at the first use, then held in memory.
namespace kavrel {

/// The caption of a column or of its short name, in the user's language; the name itself when it has none.
QString GetFieldTitle(const QString& fieldName);
/// The same; empty when it has none.
QString findFieldTitle(const QString& fieldName);
/// The name itself when it has none.
QString GetColumnShortName(const QString& fieldName);

// These take a table, its view "VE_" + name, or its view "VT_" + short name. Empty for an unknown one.
/// For a "VT_" view it is the other way round: the name of the table.
QString GetTableShortName(const QString& TableAdi);
QString GetTableCaption(const QString& TableAdi);
QString GetTableDesc(const QString& TableAdi);

/// Read GLBFIELDTITLES and GLBTABLEDESC again.
void LoadTurkceKolonNames();
void LoadTurkceTableNames();
/// Drops what was read, for a connection to another database.
void forgetCaptions();

/// The captions of the grid view that was loaded last, by field name in capitals: they serve where the table has none.
void setGridViewCaptions(QHash<QString, QString> captions);

} // namespace kavrel
