#include "schema/system_data/system_data.h"

#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "schema/system_data/merge_rules.h"
#include "schema/upgrade/stored_schema.h"

namespace kavrel::schema {
namespace {

std::optional<Rowset> readDataFile(const QString& folder, const QString& name) {
    const QString path = withTrailingSlash(folder) + safeFileName(name) + ".xml";
    if (folder.isEmpty() || !fileExists(path))
        return {};
    return readRowset(readFile(path));
}

} // namespace

QStringList listedDataFiles(const QString& folder) {
    const auto list = readDataFile(folder, "update");
    if (!list)
        return {};
    const qsizetype name = list->columns.indexOf("DOSYAADI");
    if (name < 0)
        throw Error("update.xml dosyasında DOSYAADI alanı yok.");
    QStringList tables;
    for (const Values& row : list->rows)
        tables << row[name].toString().trimmed();
    return tables;
}

void loadDataFile(sql::Connection& db, const QString& folder, const QString& table) {
    const auto rows = readDataFile(folder, table);
    if (!rows)
        return;
    if (table == "UPSYSPARAM")
        MergeSystemParameters(db, *rows);
    else if (table == "REPORTS")
        MergeStandardReports(db, *rows);
    else if (table == "CSENT")
        MergeChequeRules(db, *rows);
    else if (table == "CRMFRMOBJECTS")
        mergeRows(db, table, *rows, {"FORMNAME", "OBJNAME"}, Existing::Keep);
    else if (table == "REPORTSCR")
        mergeRows(db, table, *rows, {"FORMID", "REPORTNAME"}, Existing::Keep);
    else if (table == "REPORTSFLT" || table == "REPORTSFLTFIELD")
        mergeRows(db, "REPORTSFLTFIELD", *rows, {"TABLENAME", "FIELDNAME"}, Existing::Overwrite);
    else
        replaceRows(db, table, *rows);
}

bool XmlFileLoad(sql::Connection& db, const QString& folder, const QString& table) {
    const auto rows = readDataFile(folder, table);
    if (!rows)
        return false;
    if (table == "CSENT")
        MergeChequeRules(db, *rows);
    else
        replaceRows(db, table, *rows);
    return true;
}

} // namespace kavrel::schema
