#pragma once

#include "platform/sql/value.h"

/// Companies and their periods, which are both rows of COMPANY. Refusals raise `Error`.
namespace kavrel {

class DataSet;

enum CompanyType { TypeCompany = 1, TypePeriod = 2 };

struct PeriodKey {
    int companyId = 0;
    int periodId = 0;
};

struct NewCompany {
    QString code;
    QString name;
    QDate start; ///< of its period
    QDate finish;
    QString periodCode = {}; ///< `suggestedPeriodCode` unless given
    QString currency = "TL";
    std::vector<std::pair<QString, Value>> details = {}; ///< further columns of the company's row
};

/// Stores a company with its period and the standard definitions, open to ADMIN; all of it or nothing.
PeriodKey createCompany(const NewCompany& company);

/// Whether some company has a period, and so can be logged on to.
bool anyCompanyIsReady();
bool hasPeriod(int companyId);

/// An id for a new company. The one after it stays free for its period.
int newCompanyId();
constexpr int firstPeriodIdOf(int companyId) { return companyId + 1; }

/// The year, or when another row has that code, the company's code with the year.
QString suggestedPeriodCode(const QString& companyCode, int year);

/// Refuses the COMPANY row that is being inserted or edited unless it may be stored.
void checkCompanyRow(DataSet& row);

/// Lets ADMIN enter a stored company or period.
void linkAdministrator(const DataSet& row);

} // namespace kavrel
