#include "crm/service/agreement_hours.h"

#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/data/query.h"

namespace kavrel {

int grantedHours(const QString& type, int amount) {
    constexpr int WorkingHoursADay = 8;
    return type.contains("Gün") ? amount * WorkingHoursADay : amount;
}

int usedHours(int hours, int minutes) { return hours + minutes / 60; }

namespace {

/// Unpaid work for the customer within the dates, at the site or from the office.
int hoursWorked(const Agreement& agreement, bool atSite) {
    const QString place =
        atSite ? "(SERVICEWHR = 'Müşteride' OR SERVICEWHR = '')" : "SERVICEWHR <> 'Müşteride' AND SERVICEWHR <> ''";
    const TupQuery worked(
        "SELECT ISNULL(SUM(HOUR), 0) AS HOURS, ISNULL(SUM(MIN + ISNULL(OTHERWORKTIME, 0)), 0) AS MINUTES "
        "FROM DORVSERVICE WHERE COMPANYID = :CI "
        "AND ACTID = :ACTID AND ISNULL(DEFECTPRICE, 0) = 0 AND UGY <> 'Ücretli' AND " +
            place + " AND TRANSDATE >= :STARTDATE AND TRANSDATE < DATEADD(DAY, 1, :STOPDATE)",
        session().CompanyId, agreement.accountId, agreement.start, agreement.stop);
    return usedHours(worked["HOURS"].AsInteger(), worked["MINUTES"].AsInteger());
}

} // namespace

AgreementHours agreementHours(const Agreement& agreement) {
    AgreementHours hours;
    hours.granted = grantedHours(agreement.type, agreement.siteAmount);
    hours.officeGranted = agreement.officeHours;
    if (agreement.accountId == 0 || !agreement.start.isValid() || !agreement.stop.isValid()) {
        hours.left = hours.granted;
        hours.officeLeft = hours.officeGranted;
        return hours;
    }
    hours.used = hoursWorked(agreement, true);
    hours.left = hours.granted - hours.used;
    hours.officeUsed = hoursWorked(agreement, false);
    hours.officeLeft = hours.officeGranted - hours.officeUsed;
    return hours;
}

bool hasAgreement(int accountId, const QDate& date) {
    return !db().select("SELECT TOP 1 DORVACTCONTID FROM DORVACTCONT WHERE ACTID = :ACTID AND STARTDATE <= :DAY AND "
                        "STOPDATE >= :DAY",
                        accountId, date)
                .rows.empty();
}

} // namespace kavrel
