#include "core/session/books.h"

#include "core/data/conditions.h"
#include "core/session/clock.h"
#include "core/session/connection.h"
#include "core/session/system_parameters.h"
#include "platform/data/query.h"
#include "platform/os/error.h"

namespace kavrel {

void enterCompany(TfrmFinansLib& state, int companyId) {
    TupQuery company(R"(
        SELECT COMPANYNO, CURRCODE, TIMEOFFSET, DEPARTMENT, SENDDOC, ADVANCESECURITY, NOLOGS
        FROM COMPANY WHERE COMPANYID = :ID)",
                     companyId);
    state.CompanyId = companyId;
    state.CompanyName = company["COMPANYNO"].AsString();
    state.CompanyCurrCode = company["CURRCODE"].AsString();
    state.SystemDoviz = state.CompanyCurrCode.isEmpty() ? TfrmFinansLib().SystemDoviz : state.CompanyCurrCode;
    state.CompanyTimeOffset = company["TIMEOFFSET"].AsInteger();
    state.glbCompanyDepartment = company["DEPARTMENT"].AsBoolean();
    state.glbCompanySendDoc = company["SENDDOC"].AsBoolean();
    state.glbAdvanceSecurity = company["ADVANCESECURITY"].AsBoolean();
    state.glbNoLogs = company["NOLOGS"].AsBoolean();

    TupQuery integrators(
        "SELECT COUNT(*) TOTAL, COUNT(EARSIVREGISTERDATE) RC FROM EINVENTEGRATOR WHERE COMPANYID = :ID", companyId);
    state.iseDocCompany = integrators["TOTAL"].AsInteger() > 0;
    state.glbEArchiveCount = integrators["RC"].AsInteger();
}

void enterPeriod(TfrmFinansLib& state, int periodId) {
    const QDate earliestFinish(1999, 12, 6);
    TupQuery period(R"(
        SELECT COMPANYNO, STARTDATE, FINISHDATE, LASTPROCESSDATE, STARTFILTER, STARTFILTERDATE
        FROM COMPANY WHERE COMPANYID = :ID)",
                    periodId);
    state.CPeriodId = periodId;
    state.DonemName = period["COMPANYNO"].AsString();
    state.glbPeriodStart = period["STARTDATE"].AsDateTime();
    state.glbPeriodFinish = period["FINISHDATE"].AsDate() >= earliestFinish
                                ? period["FINISHDATE"].AsDateTime()
                                : QDate(ServerDate().year(), 12, 31).endOfDay();
    state.glbLastProcessDate = period["LASTPROCESSDATE"].AsDateTime();
    const QDate firstShown = period["STARTFILTER"].AsBoolean() ? period["STARTFILTERDATE"].AsDate() : QDate();
    state.AcilisKosulu = firstShown.isValid() ? "[TRANSDATE] >= " + DateToSqlConvert(firstShown) : QString();
}

BooksOf::BooksOf(int company, int period) {
    TfrmFinansLib& state = session();
    if ((company == 0 || company == state.CompanyId) && (period == 0 || period == state.CPeriodId))
        return;
    const int target = company ? company : state.CompanyId;
    if (db().scalar("SELECT COUNT(*) FROM COMPANY WHERE COMPANYID = :P AND PARENTID = :C", period, target).toInt() == 0)
        throw Error(QString("%1 numaralı şirketin %2 numaralı dönemi yok.").arg(target).arg(period));
    kept = state;
    switched = true;
    enterCompany(state, target);
    enterPeriod(state, period);
    state.otherPeriods.clear();
    LoadSysParams();
}

BooksOf::~BooksOf() {
    if (!switched)
        return;
    TfrmFinansLib& state = session();
    state.CompanyId = kept.CompanyId;
    state.CompanyName = kept.CompanyName;
    state.CompanyCurrCode = kept.CompanyCurrCode;
    state.SystemDoviz = kept.SystemDoviz;
    state.CompanyTimeOffset = kept.CompanyTimeOffset;
    state.glbCompanyDepartment = kept.glbCompanyDepartment;
    state.glbCompanySendDoc = kept.glbCompanySendDoc;
    state.glbAdvanceSecurity = kept.glbAdvanceSecurity;
    state.glbNoLogs = kept.glbNoLogs;
    state.iseDocCompany = kept.iseDocCompany;
    state.glbEArchiveCount = kept.glbEArchiveCount;
    state.CPeriodId = kept.CPeriodId;
    state.DonemName = kept.DonemName;
    state.glbPeriodStart = kept.glbPeriodStart;
    state.glbPeriodFinish = kept.glbPeriodFinish;
    state.glbLastProcessDate = kept.glbLastProcessDate;
    state.AcilisKosulu = kept.AcilisKosulu;
    state.otherPeriods = kept.otherPeriods;
    LoadSysParams();
    state.edefterSirketi = kept.edefterSirketi;
}

} // namespace kavrel
