#include "core/session/system_parameters.h"

#include "core/data/transactions.h"
#include "core/log/log.h"
#include "core/session/session.h"
#include "core/settings/cipher.h"
#include "core/text/text.h"
#include "platform/data/database.h"
#include "platform/os/error.h"

#include <QHash>
#include <QRegularExpression>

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
    sql::Result result;
    bool read = false;
    // A list that cannot be read is logged and stays empty, and the e-ledger switch keeps what it was.
    runWithoutRaising(
        Access::Read,
        [&] {
            // Of two rows with one name the lowest value counts, so it comes last.
            result = db().select(R"(
                SELECT PARAMNAME, PARAMVALUE FROM UPSYSPARAM WHERE COMPANYID = :CI AND CPERIODID = :CPI
                ORDER BY PARAMVALUE DESC)",
                                 state.CompanyId, state.CPeriodId);
            read = true;
        },
        [](const Error& error) { logFailure("LoadSysParams:", error); });
    if (!read)
        return;
    for (const Values& row : result.rows)
        parameters().insert(row[0].toString().toUpper(), parameterValue(row[0].toString(), row[1].toString()));
    state.edefterSirketi = false;
    runWithoutRaising(
        Access::Read,
        [&] {
            state.edefterSirketi =
                db().scalar("SELECT EDEFTERSIRKETI FROM COMPANY WHERE COMPANYID = :CI", state.CompanyId).toBool();
        },
        [](const Error&) {});
}

QString GetSysParam(const QString& name) { return parameters().value(name.toUpper()); }

qint64 GetSysParamInt(const QString& name) { return GetSysParam(name).toLongLong(); }

bool IsParamYes(const QString& value) { return value == ParamYes; }

bool isSwitchOn(const QString& name) { return IsParamYes(GetSysParam(name)); }

bool isSecretSetting(const QString& name) {
    static const QRegularExpression secret("^(?!YESNO_).*(PAROLA|SIFRE|PASS|PSW|PWD|SECRET|TOKEN|APIKEY)");
    return UpperAsciiTurkish(name).contains(secret);
}

QString storedParameterValue(const QString& name, const QString& value) {
    return isSecretSetting(name) ? LibEncryptString(value) : value;
}

QString parameterValue(const QString& name, const QString& stored) {
    if (!isSecretSetting(name))
        return stored;
    try {
        return LibDecryptString(stored);
    } catch (const Error&) {
        return stored;
    }
}

} // namespace kavrel
