#include "admin/balances/balance_repair.h"

#include "core/data/transactions.h"
#include "platform/data/database.h"
#include "platform/data/document_writes.h"
#include "platform/sql/connection.h"
#include "platform/sql/error.h"

namespace kavrel {
namespace {

struct CardTable {
    const char* table;
    bool grades = false; ///< the stock's procedure also takes whether grades keep balances
};

/// In the order in which they are recomputed.
constexpr CardTable CardTables[] = {{"ACT"}, {"STOCK", true}, {"CASH"}, {"BANK"}, {"EXPREV"}, {"WORKER"}};

void RecomputeCardTable(const CardTable& card, int companyId, bool grades) {
    const QString table = card.table;
    const QString call = "EXEC SP_UPDATE" + table + "ALL :COMPANY, :ID" + (card.grades ? ", :GRADES" : "");
    for (const Values& row :
         db().select("SELECT " + table + "ID FROM " + table + " WHERE COMPANYID = :COMPANY ORDER BY " + table + "ID",
                     companyId)
             .rows) {
        if (card.grades)
            db().execute(call, companyId, row[0], grades ? 1 : 0);
        else
            db().execute(call, companyId, row[0]);
    }
}

/// Every card table of the company in turn, and with `ledgerToo` the chart of each of its periods.
void RecomputeAll(int companyId, bool grades, bool ledgerToo) {
    for (const CardTable& card : CardTables)
        RecomputeCardTable(card, companyId, grades);
    if (!ledgerToo)
        return;
    for (const Values& period :
         db().select("SELECT COMPANYID FROM COMPANY WHERE PARENTID = :COMPANY AND COMPANYTYPE = 2", companyId).rows)
        db().execute("EXEC SP_UPDATEACCPERIOD :COMPANY, :PERIOD", companyId, period[0]);
}

} // namespace

void repairBalances(int companyId, bool ledgerToo) {
    // The administration program has no company of its own: the switch is the repaired company's, of its last period.
    const bool grades = db().scalar("SELECT TOP 1 PARAMVALUE FROM UPSYSPARAM WHERE COMPANYID = :COMPANY AND "
                                    "PARAMNAME = 'YESNO_NITELIKHAR' ORDER BY CPERIODID DESC",
                                    companyId)
                            .toString()
                            .trimmed() == "20";
    inTransaction([&] { RecomputeAll(companyId, grades, ledgerToo); });
}

int convertOldLira(int companyId) {
    const sql::Result tables = db().select(
        "SELECT C.TABLE_NAME FROM INFORMATION_SCHEMA.COLUMNS C JOIN INFORMATION_SCHEMA.TABLES T ON T.TABLE_NAME = "
        "C.TABLE_NAME AND T.TABLE_TYPE = 'BASE TABLE' WHERE C.COLUMN_NAME = 'CURRCODE' AND C.TABLE_NAME NOT IN "
        "('GLBCURRTRANS', 'GLBCURRTRANSITEM', 'GLBCURR') AND C.TABLE_NAME IN (SELECT TABLE_NAME FROM "
        "INFORMATION_SCHEMA.COLUMNS WHERE COLUMN_NAME = 'COMPANYID') ORDER BY C.TABLE_NAME");
    int changed = 0;
    QStringList names;
    for (const Values& table : tables.rows)
        names << table[0].toString();
    inTransaction([&] {
        // The old lira's code gives way to the lira's in every table of the company, documents among them, as a
        // maintenance of its data: no document is saved again, and each keeps all else it holds.
        maintainDocuments({.tables = names, .company = companyId}, [&] {
            for (const QString& table : names)
                changed += db().execute("UPDATE " + table +
                                            " SET CURRCODE = 'TL' WHERE CURRCODE = 'YTL' AND COMPANYID = :COMPANY",
                                        companyId);
        });
    });
    return changed;
}

QString repairAfterRun(int companyId) {
    try {
        repairBalances(companyId);
        return "İşlem Başarı İle Tamamlandı.";
    } catch (const Error& error) {
        return "Aktarım kaydedildi, ancak bakiye düzenleme yapılamadı:\rDüzenleme Sırasında Bir Hata Oluştu. Tekrar "
               "deneyiniz.\rHata : " +
               error.message();
    }
}

} // namespace kavrel
