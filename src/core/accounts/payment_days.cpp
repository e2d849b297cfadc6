#include "core/accounts/payment_days.h"

#include "core/data/queries.h"
#include "core/session/session.h"

namespace kavrel {
namespace {

enum PeriodType { Week = 1, Month = 2 };
constexpr int LastItem = 3;    ///< After the first, the second and the third.
constexpr int DayOfPeriod = 6; ///< After Monday to Friday.

struct PaymentRule {
    int periods;
    int periodType;
    int item;
    int day;
};

QDate startOfPeriod(const PaymentRule& rule, QDate date) {
    if (rule.periodType == Week)
        return date.addDays(7 * rule.periods + 1 - date.dayOfWeek());
    if (rule.periodType == Month)
        return QDate(date.year(), date.month(), 1).addMonths(rule.periods);
    return date;
}

QDate numberedDay(const PaymentRule& rule, QDate start) {
    if (rule.periodType != Week && rule.periodType != Month)
        return start;
    const int length = rule.periodType == Week ? 7 : start.daysInMonth();
    return start.addDays(rule.item == LastItem ? length - 1 : rule.item);
}

QDate namedWeekday(const PaymentRule& rule, QDate start) {
    QDate day = rule.periodType == Month ? start.addDays(7 * rule.item) : start;
    day = day.addDays((rule.day - day.dayOfWeek() + 7) % 7);
    return rule.item == LastItem && day.addDays(7).month() == day.month() ? day.addDays(7) : day;
}

} // namespace

int GetActPaymentDays(int accountId, QDate date) {
    TupQuery account(
        "SELECT PAYMENTDAY, PAYMENTPERIOD, PAYMENTPERIODTYPE, PAYMENTPERIODDAY, PAYMENTPERIODITEM FROM ACT "
        "WHERE COMPANYID = :CI AND ACTID = :ID",
        session().CompanyId, accountId);
    return CalcPaymentDays(account, date);
}

int CalcPaymentDays(DataSet& rule, QDate date) {
    const PaymentRule terms{rule["PAYMENTPERIOD"].AsInteger(), rule["PAYMENTPERIODTYPE"].AsInteger(),
                            rule["PAYMENTPERIODITEM"].AsInteger(), rule["PAYMENTPERIODDAY"].AsInteger()};
    int days = rule["PAYMENTDAY"].AsInteger();
    if (terms.day == 0 || !date.isValid())
        return days;
    const QDate start = startOfPeriod(terms, date);
    const QDate target = terms.day == DayOfPeriod ? numberedDay(terms, start) : namedWeekday(terms, start);
    // The last of a period is its last moment, which is never the moment of the document.
    const bool lastMoment =
        terms.day == DayOfPeriod && terms.item == LastItem && (terms.periodType == Week || terms.periodType == Month);
    if (target != date || lastMoment)
        days = int(std::abs(date.daysTo(target)));
    while (IsNonWorkingDay(date.addDays(days)))
        ++days;
    return days;
}

bool IsNonWorkingDay(QDate date) {
    return date.dayOfWeek() >= Qt::Saturday ||
           TableHasRecord("NOTWORKDAYS", "COMPANYID = :CI AND TRANSDATE = :DAY", {session().CompanyId, date});
}

} // namespace kavrel
