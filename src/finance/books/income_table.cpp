#include "finance/books/income_table.h"

#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/session/session.h"
#include "finance/books/financial_statements.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

const QStringList stored{"PERIOD", "ACCID", "RATE", "DEBIT", "CREDIT", "KACCID", "KDEBIT", "KCREDIT"};

QString accountNumber(int id) {
    return db().scalar("SELECT ACCNO FROM ACC WHERE" + CompanyPeriodCond() + " AND ACCID = :ID", id).toString();
}

void load(DataSet& rows, const QString& periods) {
    const TupQuery table("SELECT * FROM INCOMETABLE WHERE" + CompanyPeriodCond() + " AND " + periods +
                         " ORDER BY PERIOD, INCOMETABLEID");
    rows.CloseOpen();
    for (DataRow row : table.rows()) {
        rows.Append();
        for (const QString& column : stored)
            if (rows.FindField(column))
                rows[column] = row[column].value();
        // Setting the accounts again fills their numbers and names.
        rows["ACCID"] = row["ACCID"].value();
        if (rows.FindField("KACCID"))
            rows["KACCID"] = row["KACCID"].value();
        rows.Post();
    }
}

void replace(DataSet& rows, const QString& periods, bool quarters) {
    db().execute("DELETE FROM INCOMETABLE WHERE" + CompanyPeriodCond() + " AND " + periods);
    TupQuery target("SELECT * FROM INCOMETABLE WHERE 1 = 0");
    for (DataRow row : rows.rows()) {
        const int account = row["ACCID"].AsInteger();
        const int counter = quarters ? row["KACCID"].AsInteger() : 0;
        if (account == 0 && counter == 0)
            continue;
        target.Append();
        for (const QString& column : stored)
            if (rows.FindField(column))
                target[column] = row[column].value();
        if (!quarters)
            target["PERIOD"] = PreviousPeriodRows;
        TableMaxValueForEdit(target, "INCOMETABLE", "INCOMETABLEID");
        DNTableBeforePostEvent(target);
        target.Post();
    }
}

} // namespace

void loadIncomeTable(DataSet& quarters, DataSet& previous) {
    load(quarters, QString("PERIOD < %1").arg(PreviousPeriodRows));
    load(previous, QString("PERIOD = %1").arg(PreviousPeriodRows));
}

void recomputeIncomeTable(DataSet& quarters, const QDate& from, const QDate& to) {
    const QString filter = quarters.Filter();
    quarters.setFilter({});
    for (DataSet& row : quarters) {
        if (row["ACCID"].AsInteger() == 0)
            continue;
        const double balance = ledgerBalance(accountNumber(row["ACCID"].AsInteger()), from, to);
        const double share = row["RATE"].AsFloat() / 100;
        row.Edit();
        if (balance > 0)
            row["DEBIT"] = share * balance;
        else if (balance < 0)
            row["CREDIT"] = share * -balance;
        row["KDEBIT"] = row["CREDIT"].value();
        row["KCREDIT"] = row["DEBIT"].value();
        row.Post();
    }
    quarters.setFilter(filter);
}

void saveIncomeTable(DataSet& quarters, DataSet& previous) {
    const QString filter = quarters.Filter();
    quarters.setFilter({});
    inTransaction([&] {
        replace(quarters, QString("PERIOD < %1").arg(PreviousPeriodRows), true);
        replace(previous, QString("PERIOD = %1").arg(PreviousPeriodRows), false);
    });
    quarters.setFilter(filter);
}

} // namespace kavrel
