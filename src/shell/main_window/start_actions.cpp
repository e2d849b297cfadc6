#include "shell/main_window/start_actions.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/numbers/currency.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_registry.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "core/settings/settings.h"
#include "platform/ui/application.h"
#include "shell/general/daily_rates.h"
#include "shell/menu/menu_library.h"

namespace kavrel {
namespace {

enum GeneralParameter { RateKind = 71, RateTicker = 73 };

QString generalParameter(GeneralParameter id) {
    return db()
        .scalar("SELECT PARAMVALUE FROM UPSYSPARAM WHERE GROUPID = 20 AND UPSYSPARAMID = :ID AND" + CompanyPeriodCond(),
                int(id))
        .toString();
}

bool lacksTodaysRates() {
    TupQuery today("SELECT COUNT(*) TOTAL, MIN(ISNULL(CURRBUY * CURRSELL, 0)) LOWEST FROM GLBCURRTRANS "
                   "WHERE CURRDATE = :TODAY",
                   ServerDate());
    return today["TOTAL"].AsInteger() == 0 || today["LOWEST"].AsFloat() == 0;
}

} // namespace

void chooseRateColumn() {
    const QString column = GetKurField(generalParameter(RateKind));
    session().KurFieldParam = column.isEmpty() ? "CURRSELL" : column;
}

void openStartUpScreens() {
    for (const char* setting : {"AcilistaCalis", "AcilistaCalis2"}) {
        const QString name = "act" + IniReadString("Program", setting);
        const std::vector<const MenuItem*> entries = visibleEntries(mnuMenu());
        const auto entry =
            std::ranges::find_if(entries, [&](const MenuItem* each) { return sameName(each->Name, name); });
        if (entry != entries.end())
            guarded([&] { ExecuteMenu(**entry); });
    }
}

void downloadMissingRates() {
    if (isSwitchOn("YESNO_AUTOCURR") && isFormRegistered("TfrmKur") && lacksTodaysRates())
        fetchTodaysRates();
}

bool isRateTickerOn() { return IsParamYes(generalParameter(RateTicker)); }

} // namespace kavrel
