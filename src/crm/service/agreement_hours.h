#pragma once

#include <QDate>
#include <QString>

namespace kavrel {

/// Service hours of an agreement: granted, used and left, at the customer's site and from the office.
struct AgreementHours {
    int granted = 0, used = 0, left = 0;
    int officeGranted = 0, officeUsed = 0, officeLeft = 0;
};

/// A customer-site amount of days, when the type says so, is eight working hours a day.
int grantedHours(const QString& type, int amount);
/// Whole hours of service rows: their hours, and their minutes summed before they are counted in hours.
int usedHours(int hours, int minutes);

/// What an agreement grants to whom, and when.
struct Agreement {
    int accountId = 0;
    QString type;
    int siteAmount = 0, officeHours = 0;
    QDate start, stop;
};

/// The hour totals of an agreement, from the unpaid service rows of its customer within its dates.
AgreementHours agreementHours(const Agreement& agreement);
/// Whether the account has a maintenance agreement on the date.
bool hasAgreement(int accountId, const QDate& date);

} // namespace kavrel
