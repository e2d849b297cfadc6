#pragma once

#include <QString>

/// The UPSYSPARAM rows of the log-on's company and period, held in memory. Names ignore letter case.
namespace kavrel {

/// The value of a switch that is on.
inline constexpr auto ParamYes = "20";

/// Reads the parameters again, and whether the company keeps an e-ledger.
void LoadSysParams();

/// Empty when there is no such parameter.
QString GetSysParam(const QString& name);
/// 0 when it is missing or not a whole number.
qint64 GetSysParamInt(const QString& name);

bool IsParamYes(const QString& value);
/// Whether the switch of that name is on: `isSwitchOn("YESNO_BASLIKHESAPLA")`.
bool isSwitchOn(const QString& name);

/// Whether a parameter or a key of the settings file holds something that no screen may show. Such a parameter is
/// stored enciphered, in its rows and in their history.
bool isSecretSetting(const QString& name);
/// The form of a value in UPSYSPARAM and LOGUPSYSPARAM.
QString storedParameterValue(const QString& name, const QString& value);
/// The value of a stored one. A secret that does not decipher was stored in the clear by an older version, and stands.
QString parameterValue(const QString& name, const QString& stored);

} // namespace kavrel
