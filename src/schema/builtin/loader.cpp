#include "schema/builtin/loader.h"

#include "schema/builtin/content.h"
#include "schema/builtin/row_store.h"

#include <QHash>
#include <QSet>

namespace kavrel::schema {
namespace {

/// The parameters of this group belong to the installation and outlive every load.
constexpr int OwnParameterGroup = 121;

DataRow ownerCells(int companyId, int periodId) {
    return {{"COMPANYID", QString::number(companyId)}, {"CPERIODID", QString::number(periodId)}};
}

void replaceAll(sql::Connection& db, const QString& table) {
    db.execute("DELETE FROM " + table);
    insertDataRows(db, table, builtInRows(table));
}

void replacePeriodRows(sql::Connection& db, const QString& table, int companyId, int periodId) {
    db.execute("DELETE FROM " + table + " WHERE COMPANYID = :COMPANY AND CPERIODID = :PERIOD", companyId, periodId);
    insertDataRows(db, table, builtInRows(table), ownerCells(companyId, periodId));
}

void mergeParameters(sql::Connection& db, int companyId, int periodId) {
    const QString scope = " FROM UPSYSPARAM WHERE COMPANYID = :COMPANY AND CPERIODID = :PERIOD AND GROUPID <> :OWN";
    DataRows rows = builtInRows("UPSYSPARAM");
    if (companyId != 0) {
        QHash<std::pair<int, int>, QString> chosen;
        const auto stored =
            db.select("SELECT GROUPID, UPSYSPARAMID, PARAMVALUE" + scope, companyId, periodId, OwnParameterGroup);
        for (const Values& row : stored.rows)
            chosen[{row[0].toInt(), row[1].toInt()}] = row[2].toString();
        for (DataRow& row : rows)
            row["PARAMVALUE"] = chosen.value({row["GROUPID"].toInt(), row["UPSYSPARAMID"].toInt()}, row["PARAMVALUE"]);
    }
    db.execute("DELETE" + scope, companyId, periodId, OwnParameterGroup);
    insertDataRows(db, "UPSYSPARAM", rows, ownerCells(companyId, periodId));
}

void mergeFreeFieldCaptions(sql::Connection& db) {
    const DataRows& rows = builtInRows("CRMFRMOBJECTS");
    for (const DataRow& row : rows)
        db.execute("DELETE FROM CRMFRMOBJECTS WHERE FORMNAME = :FORM AND OBJNAME = :OBJECT", row["FORMNAME"],
                   row["OBJNAME"]);
    insertDataRows(db, "CRMFRMOBJECTS", rows);
}

/// Users may reword titles, so only the missing ones are added.
void addMissingFieldTitles(sql::Connection& db) {
    QSet<QString> present;
    for (const Values& row : db.select("SELECT FIELDNAME FROM GLBFIELDTITLES WHERE LANGID = 1").rows)
        present += row[0].toString().toUpper();
    DataRows rows = builtInRows("GLBFIELDTITLES");
    std::erase_if(rows, [&](const DataRow& row) { return present.contains(row["FIELDNAME"]); });
    insertDataRows(db, "GLBFIELDTITLES", rows);
}

void refreshTable(sql::Connection& db, const QString& table) {
    if (table == "UPSYSPARAM")
        zuqUpSysParamAktar(db);
    else if (table == "CRMFRMOBJECTS")
        mergeFreeFieldCaptions(db);
    else
        replaceAll(db, table);
}

bool isEmptyTable(sql::Connection& db, const QString& table) {
    return db.tableInfo(table) && db.scalar("SELECT COUNT(*) FROM " + table).toInt() == 0;
}

} // namespace

void zuqParamYukle(sql::Connection& db, const BeforeTableLoad& beforeTable) {
    const QStringList tables{"GLBTABLEDESC", "ISLEMLER",      "CRMFRMOBJECTS", "GLBERRORS",     "TRANSROOT",
                             "UPSYSPARAM",   "UPSYSSPECTYPE", "COMBO",         "STOCKCOUNTLOOK"};
    sql::Transaction load{db};
    db.lockUntilCommit("built-in data");
    if (db.tableInfo("GLBSPECDEF"))
        UpdateIstisnaNedenleri(db);
    for (int position = 0; position < tables.size(); ++position) {
        if (!db.tableInfo(tables[position]))
            continue;
        if (beforeTable)
            beforeTable(tables[position], position, int(tables.size()));
        refreshTable(db, tables[position]);
    }
    if (db.tableInfo("GLBFIELDTITLES"))
        addMissingFieldTitles(db);
    if (isEmptyTable(db, "GLBCURR"))
        insertDataRows(db, "GLBCURR", builtInRows("GLBCURR"));
    ensureAdministrator(db);
    load.commit();
}

void UpdateIstisnaNedenleri(sql::Connection& db) {
    if (!db.isOpen())
        return;
    sql::Transaction replace{db};
    db.execute("DELETE FROM GLBSPECDEF WHERE COMPANYID = 0 AND ROOT = 'VE_INVOICE' "
               "AND ROOTFIELD IN ('EXCLUDEREASON', 'IHRACATREASON', 'INCOTERMS')");
    insertDataRows(db, "GLBSPECDEF", builtInRows("GLBSPECDEF"), {{"COMPANYID", "0"}});
    replace.commit();
}

void zuqUpSysParamAktar(sql::Connection& db) {
    sql::Transaction merge{db};
    const auto periods = db.select("SELECT PARENTID, COMPANYID FROM COMPANY WHERE COMPANYTYPE = 2 AND PARENTID > 0");
    for (const Values& period : periods.rows)
        mergeParameters(db, period[0].toInt(), period[1].toInt());
    mergeParameters(db, 0, 0);
    db.execute(R"(
        DELETE FROM UPSYSPARAM WHERE GROUPID <> :OWN AND NOT EXISTS (
            SELECT 1 FROM UPSYSPARAM D
            WHERE D.COMPANYID = 0 AND D.CPERIODID = 0
              AND D.GROUPID = UPSYSPARAM.GROUPID AND D.UPSYSPARAMID = UPSYSPARAM.UPSYSPARAMID))",
               OwnParameterGroup);
    merge.commit();
}

void ensureAdministrator(sql::Connection& db) {
    if (isEmptyTable(db, "AUTUSERS"))
        db.execute("INSERT INTO AUTUSERS (USERID, USERCODE, USERNAME, ROLES, ADMIN, CODE, STATUS, DMACCESS) "
                   "VALUES (1, 'ADMIN', 'ADMIN', 0, 1, 1, 2, 1)");
}

void loadStandardDefinitions(sql::Connection& db, int companyId, int periodId) {
    sql::Transaction load{db};
    loadStandardChart(db, companyId, periodId);
    replacePeriodRows(db, "UPSYSPARAM", companyId, periodId);
    loadStandardUnitsAndRates(db, companyId);
    load.commit();
}

void loadStandardChart(sql::Connection& db, int companyId, int periodId) {
    sql::Transaction load{db};
    replacePeriodRows(db, "ACC", companyId, periodId);
    load.commit();
}

void loadStandardUnitsAndRates(sql::Connection& db, int companyId) {
    sql::Transaction load{db};
    for (const QString table : {"STOCKUNIT", "GLBVAT"}) {
        if (db.scalar("SELECT COUNT(*) FROM " + table + " WHERE COMPANYID = :COMPANY", companyId).toInt() == 0)
            insertDataRows(db, table, builtInRows(table), {{"COMPANYID", QString::number(companyId)}});
    }
    load.commit();
}

} // namespace kavrel::schema
