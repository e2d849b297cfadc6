#include "core/session/system_parameters.h"

#include "core/session/session.h"
#include "platform/data/database.h"

#include <QHash>

namespace kavrel {
namespace {

/// By the name in capitals.
QHash<QString, QString>& parameters() {
    static QHash<QString, QString> values;
    return values;
}

} // namespace

void LoadSysParams() {
    TfrmFinansLib& state = session();
    parameters().clear();
    state.edefterSirketi = false;
    // Of two rows with one name the lowest value counts, so it comes last.
    const sql::Result result = db().select(R"(
        SELECT PARAMNAME, PARAMVALUE FROM UPSYSPARAM WHERE COMPANYID = :CI AND CPERIODID = :CPI
        ORDER BY PARAMVALUE DESC)",
                                           state.CompanyId, state.CPeriodId);
    for (const Values& row : result.rows)
        parameters().insert(row[0].toString().toUpper(), row[1].toString());
    state.edefterSirketi =
        db().scalar("SELECT EDEFTERSIRKETI FROM COMPANY WHERE COMPANYID = :CI", state.CompanyId).toBool();
}

QString GetSysParam(const QString& name) { return parameters().value(name.toUpper()); }

qint64 GetSysParamInt(const QString& name) { return GetSysParam(name).toLongLong(); }

bool IsParamYes(const QString& value) { return value == ParamYes; }

bool isSwitchOn(const QString& name) { return IsParamYes(GetSysParam(name)); }

} // namespace kavrel
