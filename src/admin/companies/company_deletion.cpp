#include "admin/companies/company_deletion.h"

#include "admin/users/users.h"
#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/screens/rights.h"
#include "platform/data/document_writes.h"

namespace kavrel {
namespace {

const QStringList protectedTables{"COMPANY", "AUTACCESS", "AUTUSERSPERIOD", "AUTUSERSROLES"};
/// What the company screen keeps under the id of a row, also when that row is a period.
const QStringList ownLists{"COMPANYBANK", "SENDDOCCOMPANYLIST", "DEPARTSENDMODUL", "NOTES"};
const std::pair<QString, QString> cardsWithUserFields[] = {
    {"STOCK", "301"},  {"ACT", "401"},    {"BANK", "601"},         {"CASH", "701"},
    {"EXPREV", "801"}, {"WORKER", "701"}, {"CRMCONTACTS", "2501"},
};

bool isPeriod(int id) {
    const Value type = db().scalar("SELECT ISNULL(COMPANYTYPE, 0) FROM COMPANY WHERE COMPANYID = :ID", id);
    // Id 0 would take the rows that all companies share.
    if (id <= 0 || type.isNull())
        throw Error("Kayıt Bulunamadı");
    return type.toInt() == TypePeriod;
}

/// "[TABLE] WHERE COLUMN = :ID" for each table that may hold rows of a company, or of a period.
QStringList dependentRows(bool ofPeriod) {
    const QString column = ofPeriod ? "CPERIODID" : "COMPANYID";
    const sql::Result tables = db().select(R"(
        SELECT T.NAME FROM SYS.TABLES T JOIN SYS.COLUMNS C ON C.OBJECT_ID = T.OBJECT_ID
        WHERE C.NAME = :COLUMN ORDER BY T.NAME)",
                                           column);
    QStringList sources;
    for (const Values& row : tables.rows) {
        QString table = row[0].toString();
        if (!protectedTables.contains(table, Qt::CaseInsensitive) && !table.startsWith("UP", Qt::CaseInsensitive))
            sources << u'[' + table.replace("]", "]]") + "] WHERE " + column + " = :ID";
    }
    return sources;
}

bool anyRow(const QString& source, int id) { return !db().scalar("SELECT TOP 1 1 FROM " + source, id).isNull(); }

void deletePeriodExtras(int id) {
    db().execute("DELETE FROM DCPLANITEM WHERE DCPLANID IN (SELECT DCPLANID FROM DCPLAN WHERE CPERIODID = :ID)", id);
    for (const QString& table : ownLists)
        db().execute("DELETE FROM " + table + " WHERE COMPANYID = :ID", id);
}

void deleteCompanyExtras(int id) {
    db().execute("DELETE FROM COMTRANSIDVALUE WHERE TRANSFERCOMPANYID = :ID OR SENDCOMPANYID = :ID", id);
    for (const auto& [card, formCode] : cardsWithUserFields) {
        if (const QString details = "USRVE_" + card + "DTL_" + formCode; DBObjectExists(details))
            db().execute(
                QString("DELETE FROM %1 WHERE %2ID IN (SELECT %2ID FROM %2 WHERE COMPANYID = :ID)").arg(details, card),
                id);
        if (const QString own = QString("USRVE_%1_%2_%3").arg(card, formCode).arg(id); DBObjectExists(own))
            db().execute("DROP TABLE " + own);
    }
}

} // namespace

bool holdsData(int id) {
    return std::ranges::any_of(dependentRows(isPeriod(id)), [&](const QString& source) { return anyRow(source, id); });
}

void deleteWithAllData(int id) {
    inTransaction([&] {
        const bool period = isPeriod(id);
        if (hasPeriod(id))
            throw Error("Bu Şirketin Dönemleri Mevcut. Silemezsiniz");
        period ? deletePeriodExtras(id) : deleteCompanyExtras(id);
        // Every row of the company or period goes with it, documents among them, as a maintenance of the companies:
        // none of them is withdrawn, since nothing of the company or period stays to take anything back from.
        const int company = period ? db().scalar("SELECT PARENTID FROM COMPANY WHERE COMPANYID = :ID", id).toInt() : id;
        maintainDocuments({.tables = documentTables(), .company = company}, [&] {
            for (const QString& source : dependentRows(period))
                db().execute("DELETE FROM " + source, id);
        });
        unlinkAdministrator(id);
        db().execute("DELETE FROM COMPANY WHERE COMPANYID = :ID", id);
    });
}

void unlinkAdministrator(int id) {
    db().execute("DELETE FROM AUTUSERSPERIOD WHERE ACCCOMPANYID = :ID AND USERID = :USERID", id,
                 userIdOf(AdministratorCode));
}

} // namespace kavrel
