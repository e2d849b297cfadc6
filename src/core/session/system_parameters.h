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

} // namespace kavrel
