#include "schema/patches/patcher.h"

#include "schema/upgrade/stored_schema.h"
#include "schema/upgrade/table_upgrade.h"

namespace kavrel::schema {
namespace {

void rebuildPosTransfers(Patcher& patch) {
    patch.run({"_BANKPOSVIRMAN"}, "DROP TABLE _BANKPOSVIRMAN");
    patch.db.execute("SELECT COMPANYID, BANKID, TOTAL, TRANSDATE, ROOT, ROOTID INTO _BANKPOSVIRMAN FROM BANKPOSVIRMAN");
    patch.db.execute(R"(
        DELETE FROM BANKPOSVIRMAN
        INSERT INTO BANKPOSVIRMAN (COMPANYID, BANKID, TRANSDATE, ITEMNO, TOTAL, ROOT, ROOTID, ROOTRECEIPTITEMNO, BANKROOT, BANKROOTID)
        SELECT T.COMPANYID, T.BANKID, T.DUEDATE,
               ROW_NUMBER() OVER (PARTITION BY T.COMPANYID, T.BANKID, T.DUEDATE ORDER BY T.TRANSDATE, T.ITEMNO),
               T.DEBIT + T.CREDIT, T.ROOT, T.ROOTID, T.ROOTRECEIPTITEMNO, V.ROOT, V.ROOTID
        FROM BANKTRANS T JOIN _BANKPOSVIRMAN V ON V.COMPANYID = T.COMPANYID AND V.BANKID = T.BANKID AND V.TRANSDATE = T.DUEDATE)");
}

} // namespace

bool Patcher::exists(const QString& table) const { return tableExists(db, table); }
bool Patcher::has(const QString& table, const QString& column) const { return exists(table) && !lacks(table, column); }
bool Patcher::lacks(const QString& table, const QString& column) const { return AlanYok(db, table, column); }

int Patcher::run(const QStringList& needs, const QString& statement) {
    const auto isThere = [&](const QString& need) {
        return need.contains('.') ? has(need.section('.', 0, 0), need.section('.', 1)) : exists(need);
    };
    return std::ranges::all_of(needs, isThere) ? db.execute(statement) : 0;
}

bool Patcher::AddColumnWithDefault(const QString& table, const QString& column, const QString& type,
                                   const QString& value) {
    if (!lacks(table, column))
        return false;
    db.execute("ALTER TABLE " + table + " ADD " + bracketed(column) + ' ' + type);
    if (!value.isEmpty())
        db.execute("UPDATE " + table + " SET " + bracketed(column) + " = " + value);
    return true;
}

void Patcher::ensureFilled(const QString& table, const QString& column, const QString& type, const QString& value) {
    if (!AddColumnWithDefault(table, column, type, value))
        run({table}, QString("UPDATE %1 SET %2 = %3 WHERE %2 IS NULL").arg(table, bracketed(column), value));
}

void Patcher::AlanVarSizeFarkli(const QString& table, const QString& column, int size) {
    const QString type = QString("NVARCHAR(%1)").arg(size);
    if (!exists(table) || AddColumnWithDefault(table, column, type))
        return;
    if (findColumn(*storedTable(db, table), column)->size != size)
        db.execute("ALTER TABLE " + table + " ALTER COLUMN " + bracketed(column) + ' ' + type);
}

void Patcher::emptyWhenLacking(const QString& table, const QString& column) {
    if (lacks(table, column))
        db.execute("DELETE FROM " + table);
}

void Patcher::updateTable(const QString& table) { DosyaGuncelle(db, *findTable(table)); }

void SetTransactionTriggers(Patcher& patch, bool enable) {
    for (const QString table : {"STOCKTRANS", "CASHTRANS", "ACTTRANS", "BANKTRANS", "EXPREVTRANS", "ACCRECEIPTITEM"})
        patch.run({table}, "ALTER TABLE " + table + (enable ? " ENABLE" : " DISABLE") + " TRIGGER ALL");
}

void CleanLanguageTexts(Patcher& patch) {
    const QString cleaned = "RTRIM(LTRIM(REPLACE(REPLACE(REPLACE(TURKCE, CHAR(10), ' '), CHAR(13), ' '), '  ', ' ')))";
    const QString pass = QString("UPDATE LANGUAGEFILE SET TURKCE = %1 WHERE DATALENGTH(TURKCE) <> DATALENGTH(%1)"
                                 " OR CHARINDEX(CHAR(10), TURKCE) > 0 OR CHARINDEX(CHAR(13), TURKCE) > 0")
                             .arg(cleaned);
    while (patch.run({"LANGUAGEFILE"}, pass) > 0) {
    }
}

void SeedVatRates(Patcher& patch) {
    patch.run({"GLBVAT"}, R"(
        INSERT INTO GLBVAT (COMPANYID, RATE)
        SELECT 0, R.RATE FROM (VALUES (0), (1), (8), (18)) R (RATE) WHERE NOT EXISTS (SELECT 1 FROM GLBVAT V WHERE V.RATE = R.RATE))");
}

void AddStopajRateColumn(Patcher& patch, const QString& table) { patch.ensureFilled(table, "STOPAJRATE", "INT", "0"); }

void AddKvamDeviceColumn(Patcher& patch, const QString& column, const QString& type) {
    if (!patch.AddColumnWithDefault("KVAMCEWS", column, type))
        return;
    patch.run({"KVAMCETOP." + column},
              QString("UPDATE KVAMCEWS SET %1 = (SELECT A.%1 FROM KVAMCETOP A"
                      " WHERE A.COMPANYID = KVAMCEWS.COMPANYID AND A.DEVICEID = KVAMCEWS.DEVICEID)")
                  .arg(column));
}

void RepairBankPosVirman(Patcher& patch) {
    if (!patch.exists("BANKPOSVIRMAN") || !patch.exists("BANKTRANS"))
        return;
    const bool unlinked = patch.lacks("BANKPOSVIRMAN", "TRANSITEMNO");
    if (unlinked || patch.lacks("BANKPOSVIRMAN", "BANKROOT"))
        patch.updateTable("BANKPOSVIRMAN");
    if (unlinked) {
        patch.db.execute(R"(
            UPDATE BANKPOSVIRMAN SET TRANSITEMNO = (
                SELECT MIN(T.ITEMNO) FROM BANKTRANS T
                WHERE T.COMPANYID = BANKPOSVIRMAN.COMPANYID AND T.BANKID = BANKPOSVIRMAN.BANKID AND T.ROOT = BANKPOSVIRMAN.ROOT
                  AND T.ROOTID = BANKPOSVIRMAN.ROOTID AND T.ROOTRECEIPTITEMNO = BANKPOSVIRMAN.ROOTRECEIPTITEMNO))");
    }
    const Values counts = patch.db.select("SELECT COUNT(*), COUNT(BANKROOT) FROM BANKPOSVIRMAN").rows[0];
    if (counts[0].toInt() > 0 && counts[1].toInt() == 0)
        rebuildPosTransfers(patch);
}

} // namespace kavrel::schema
