#include "core/accounts/ageing.h"

#include "core/data/transactions.h"
#include "core/session/session.h"
#include "platform/data/database.h"

#include <QHash>

#include <cmath>
#include <list>
#include <numeric>
#include <span>

namespace kavrel {
namespace {

constexpr int FifteenYears = 5475;
constexpr int ChequeReceived = 3501;

/// A row of ACTTRANS; amounts are kuruş.
struct Movement {
    int periodId, accountId, itemNo, type;
    QDate date, due;
    qint64 debit, credit;

    qint64 closed = 0;
    qint64 open = 0;
    qint64 days = 0;
};
using Account = std::span<Movement>;

qint64 toKurus(const Value& amount) { return std::llround(amount.toDouble() * 100); }

Value toAmount(qint64 kurus) { return Decimal{kurus, 2}; }

/// `rest` is further conditions, with parameters of their own, and the order.
template <class... Parameters>
std::vector<Movement> readMovements(const QString& rest, const Parameters&... parameters) {
    const sql::Result result =
        db().select("SELECT CPERIODID, ACTID, ITEMNO, TRANSTYPE, TRANSDATE, ISNULL(DUEDATE, TRANSDATE) AS DUE, DEBIT, "
                    "CREDIT FROM ACTTRANS WHERE COMPANYID = :CI " +
                        rest,
                    session().CompanyId, parameters...);
    std::vector<Movement> movements;
    for (const Values& row : result.rows)
        movements.push_back({row[0].toInt(), row[1].toInt(), row[2].toInt(), row[3].toInt(), row[4].toDate(),
                             row[5].toDate(), toKurus(row[6]), toKurus(row[7])});
    return movements;
}

qint64 balanceOf(Account account) {
    return std::accumulate(account.begin(), account.end(), qint64(0),
                           [](qint64 sum, const Movement& movement) { return sum + movement.debit - movement.credit; });
}

/// Closes the items on the side of the balance by the payments on the other, the earliest due first.
/// With `asOf`, later payments do not count, and a cheque that is not due by then closes no later item.
void closeItems(Account account, QDate asOf = {}) {
    const qint64 balance = balanceOf(account);
    if (balance == 0)
        return;
    const auto owed = balance > 0 ? &Movement::debit : &Movement::credit;
    const auto paid = balance > 0 ? &Movement::credit : &Movement::debit;

    std::list<Movement*> payments;
    for (Movement& movement : account)
        if (movement.*paid > 0 && (!asOf.isValid() || movement.date < asOf))
            payments.push_back(&movement);
    payments.sort([](const Movement* a, const Movement* b) { return a->due < b->due; });

    QHash<const Movement*, qint64> used;
    for (Movement& item : account) {
        item.open = std::max<qint64>(item.*owed, 0);
        for (auto next = payments.begin(); next != payments.end() && item.open > 0;) {
            const Movement* payment = *next;
            const bool early =
                asOf.isValid() && payment->type == ChequeReceived && payment->due > asOf && item.date > asOf;
            const qint64 amount = early ? 0 : std::min(item.open, payment->*paid - used[payment]);
            item.open -= amount;
            item.closed += amount;
            next = (used[payment] += amount) == payment->*paid ? payments.erase(next) : std::next(next);
        }
    }
}

/// Gives each open item its days from the date of the first, at least one, and answers that date.
QDate countDays(Account account) {
    QDate first;
    for (Movement& item : account) {
        if (item.open <= 0)
            continue;
        if (!first.isValid())
            first = item.date;
        item.days = item.due == first ? 1 : first.daysTo(item.due);
    }
    return first;
}

QDate averageDueDate(std::vector<Movement> account) {
    closeItems(account);
    const QDate first = countDays(account);
    if (!first.isValid())
        return {};
    double weighted = 0;
    for (const Movement& item : account)
        weighted += double(item.days) * double(item.open);
    const double days = weighted / double(std::abs(balanceOf(account)));
    return days < FifteenYears ? first.addDays(qint64(days)) : QDate();
}

/// The leading blanks put the first two bands first when sorted.
QString ageBand(qint64 daysLeft) {
    if (daysLeft <= 0)
        return daysLeft < 0 ? "  VADESİ GEÇEN" : " BUGÜN";
    static const QStringList Bands{"0-30 GÜN", "31-60 GÜN", "61-90 GÜN", "91-120 GÜN"};
    return Bands.value((daysLeft - 1) / 30, "120 GÜNDEN FAZLA");
}

/// Weeks begin on Monday, and the first holds 1 January.
int weekOf(QDate day) { return (day.dayOfYear() + QDate(day.year(), 1, 1).dayOfWeek() - 2) / 7 + 1; }

/// Process ids seldom come again, so the tables of connections that have ended go too.
void dropEarlierTables() {
    const sql::Result tables = db().select(R"(
        SELECT NAME FROM SYSOBJECTS
        WHERE XTYPE = 'U' AND NAME LIKE 'BAKVADE[0-9]%' AND NAME NOT LIKE 'BAKVADE%[^0-9]%'
          AND NAME NOT IN (SELECT 'BAKVADE' + CAST(SPID AS VARCHAR(10)) FROM SYS.SYSPROCESSES WHERE SPID <> @@SPID))");
    for (const Values& table : tables.rows)
        db().execute("DROP TABLE " + table[0].toString());
}

} // namespace

QDate GetActBalanceAvgDue(int accountId, QDate date) {
    return averageDueDate(
        readMovements("AND ACTID = :ID AND TRANSDATE <= :LAST ORDER BY TRANSDATE, DUE, ITEMNO", accountId, date));
}

QDate GetActBalanceAvgDueRange(int accountId, QDate first, QDate last) {
    return averageDueDate(
        readMovements("AND ACTID = :ID AND TRANSDATE BETWEEN :FIRST AND :LAST ORDER BY TRANSDATE, DUE, ITEMNO",
                      accountId, first, last));
}

QString RunActAgeing(QDate date) {
    std::vector<Movement> movements = readMovements("ORDER BY ACTID, DUE, TRANSDATE, ITEMNO");
    for (auto begin = movements.begin(); begin != movements.end();) {
        const auto end = std::find_if(begin, movements.end(),
                                      [&](const Movement& movement) { return movement.accountId != begin->accountId; });
        closeItems({begin, end}, date);
        countDays({begin, end});
        begin = end;
    }

    std::vector<Values> rows;
    for (const Movement& item : movements)
        if (item.open > 0)
            rows.push_back({session().CompanyId, item.periodId, item.accountId, item.date, item.itemNo, item.due,
                            toAmount(item.debit), toAmount(item.credit), toAmount(item.closed), toAmount(item.open),
                            item.days, ageBand(date.daysTo(item.due)), weekOf(item.due), item.type});

    const QString table = "BAKVADE" + QString::number(db().processId());
    inTransaction([&] {
        db().lockUntilCommit("ageing tables");
        dropEarlierTables();
        db().execute("CREATE TABLE " + table + R"( (
            COMPANYID INT, CPERIODID INT, ACTID INT, TRANSDATE DATETIME, ITEMNO INT, DUEDATE DATETIME,
            DEBIT DECIMAL(18, 2), CREDIT DECIMAL(18, 2), KAPANAN DECIMAL(18, 2), KALAN DECIMAL(18, 2),
            GUN INT, DOLANGUN NVARCHAR(20), HAFTA INT, TRANSTYPE INT))");
        db().insertRows(table,
                        {"COMPANYID", "CPERIODID", "ACTID", "TRANSDATE", "ITEMNO", "DUEDATE", "DEBIT", "CREDIT",
                         "KAPANAN", "KALAN", "GUN", "DOLANGUN", "HAFTA", "TRANSTYPE"},
                        rows);
    });
    return table;
}

} // namespace kavrel
