#include "schema/builtin/loader.h"

#include "schema/builtin/content.h"
#include "schema/builtin/typed_rows.h"
#include "schema/system_data/merge_rules.h"

namespace kavrel::schema {
namespace {

Rowset shippedRows(const QString& table, const DataRow& shared = {}) {
    return typedRows(table, builtInRows(table), shared);
}

void insertShipped(sql::Connection& db, const QString& table, const DataRow& shared = {}) {
    const Rowset shipped = shippedRows(table, shared);
    db.insertRows(table, shipped.columns, shipped.rows);
}

DataRow ownerCells(int companyId, int periodId) {
    return {{"COMPANYID", QString::number(companyId)}, {"CPERIODID", QString::number(periodId)}};
}

void replacePeriodRows(sql::Connection& db, const QString& table, int companyId, int periodId) {
    db.execute("DELETE FROM " + table + " WHERE COMPANYID = :COMPANY AND CPERIODID = :PERIOD", companyId, periodId);
    insertShipped(db, table, ownerCells(companyId, periodId));
}

void refreshTable(sql::Connection& db, const QString& table) {
    if (table == "UPSYSPARAM") {
        zuqUpSysParamAktar(db);
    } else if (table == "CSENT") {
        // A company's own rules stay.
        MergeChequeRules(db, shippedRows(table));
    } else if (table == "CRMFRMOBJECTS") {
        mergeRows(db, table, shippedRows(table), {"FORMNAME", "OBJNAME"}, Existing::Overwrite);
    } else {
        db.execute("DELETE FROM " + table);
        insertShipped(db, table);
    }
}

bool isEmptyTable(sql::Connection& db, const QString& table) {
    return db.tableInfo(table) && db.scalar("SELECT COUNT(*) FROM " + table).toInt() == 0;
}

/// The tables whose rows are the users' to change.
void addStartingRows(sql::Connection& db) {
    if (const QString titles = "GLBFIELDTITLES"; db.tableInfo(titles))
        mergeRows(db, titles, shippedRows(titles), {"LANGID", "FIELDNAME"}, Existing::Keep);
    if (const QString reports = "REPORTS"; db.tableInfo(reports))
        mergeRows(db, reports, shippedRows(reports), {"REPORTID"}, Existing::Keep);
    if (const QString printouts = "REPORTSCR"; db.tableInfo(printouts))
        mergeRows(db, printouts, shippedRows(printouts), {"FORMID", "REPORTNAME"}, Existing::Keep);
    for (const QString table : {"GLBCURR", "APPROVETABLE"}) {
        if (isEmptyTable(db, table))
            insertShipped(db, table);
    }
    ensureAdministrator(db);
}

/// A company keeps its costs either by function (7/A: 71 to 78) or by kind (7/B: 79, with 70 to link them to cost
/// accounting); its chart holds the accounts of its choice, by default 7/A.
bool belongsToOtherCostOption(const QString& number, const QString& option) {
    if (!number.startsWith(u'7') || number.size() < 2)
        return false;
    const bool byKind = number.startsWith("70") || number.startsWith("79");
    return byKind != (option == "7/B");
}

} // namespace

void zuqParamYukle(sql::Connection& db, const BeforeTableLoad& beforeTable) {
    sql::Transaction load{db};
    db.lockUntilCommit("built-in data");
    if (db.tableInfo("GLBSPECDEF"))
        UpdateIstisnaNedenleri(db);
    for (const QString table : {"GLBTABLEDESC", "ISLEMLER", "CRMFRMOBJECTS", "GLBERRORS", "TRANSROOT", "UPSYSPARAM",
                                "UPSYSSPECTYPE", "COMBO", "STOCKCOUNTLOOK", "CSENT"}) {
        if (!db.tableInfo(table))
            continue;
        if (beforeTable)
            beforeTable(table);
        refreshTable(db, table);
    }
    addStartingRows(db);
    load.commit();
}

void UpdateIstisnaNedenleri(sql::Connection& db) {
    if (!db.isOpen())
        return;
    sql::Transaction replace{db};
    db.execute("DELETE FROM GLBSPECDEF WHERE COMPANYID = 0 AND ROOT = 'VE_INVOICE' "
               "AND ROOTFIELD IN ('EXCLUDEREASON', 'TAKEUPCODE', 'IHRACATREASON', 'INCOTERMS')");
    insertShipped(db, "GLBSPECDEF", {{"COMPANYID", "0"}});
    replace.commit();
}

void zuqUpSysParamAktar(sql::Connection& db) {
    sql::Transaction merge{db};
    MergeSystemParameters(db, shippedRows("UPSYSPARAM", ownerCells(0, 0)));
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
    loadStandardDeclarationCodes(db, companyId, periodId);
    load.commit();
}

void loadStandardDeclarationCodes(sql::Connection& db, int companyId, int periodId) {
    // The declarations read the code lists of every period of the company, so a company takes them once.
    if (db.scalar("SELECT COUNT(*) FROM EBEYANKDV1COMBO WHERE COMPANYID = :COMPANY", companyId).toInt() == 0)
        insertShipped(db, "EBEYANKDV1COMBO", ownerCells(companyId, periodId));
}

void loadStandardChart(sql::Connection& db, int companyId, int periodId) {
    sql::Transaction load{db};
    const QString option =
        db.scalar("SELECT COSTACCOUNTS FROM COMPANY WHERE COMPANYID = :COMPANY", companyId).toString().trimmed();
    DataRows chart;
    for (const DataRow& row : builtInRows("ACC"))
        if (!belongsToOtherCostOption(row["ACCNO"], option))
            chart.push_back(row);
    db.execute("DELETE FROM ACC WHERE COMPANYID = :COMPANY AND CPERIODID = :PERIOD", companyId, periodId);
    const Rowset rows = typedRows("ACC", chart, ownerCells(companyId, periodId));
    db.insertRows("ACC", rows.columns, rows.rows);
    load.commit();
}

void loadStandardUnitsAndRates(sql::Connection& db, int companyId) {
    sql::Transaction load{db};
    for (const QString table : {"STOCKUNIT", "GLBVAT"}) {
        if (db.scalar("SELECT COUNT(*) FROM " + table + " WHERE COMPANYID = :COMPANY", companyId).toInt() == 0)
            insertShipped(db, table, {{"COMPANYID", QString::number(companyId)}});
    }
    load.commit();
}

} // namespace kavrel::schema
