#include "core/ledger/voucher_backup.h"

#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/session/session.h"

namespace kavrel {
namespace {

/// The columns that the backup table shares with the table, without the backup's own key.
QString sharedColumns(const QString& table) {
    QStringList names;
    for (const sql::Column& column : db().tableInfo(u'D' + table)->columns)
        if (!sameName(column.name, "ID") && tableHasColumn(table, column.name))
            names += u'[' + column.name + u']';
    return names.join(", ");
}

} // namespace

void MuhFisYedekle(int FisRef) {
    const QString script = QString(R"(
        INSERT INTO DACCRECEIPT (%1) SELECT %1 FROM ACCRECEIPT %3
        IF @@ROWCOUNT > 0
        BEGIN
            DECLARE @COPY INT = SCOPE_IDENTITY()
            INSERT INTO DACCRECEIPTITEM (ID, %2) SELECT @COPY, %2 FROM ACCRECEIPTITEM %3
        END)")
                               .arg(sharedColumns("ACCRECEIPT"), sharedColumns("ACCRECEIPTITEM"),
                                    "WHERE COMPANYID = :CI AND CPERIODID = :CPI AND RECEIPTID = :ID");
    inTransaction([&] { db().execute(script, session().CompanyId, session().CPeriodId, FisRef); });
}

} // namespace kavrel
