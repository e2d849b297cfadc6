#pragma once

#include "core/session/session.h"
#include "core/startup/startup.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/company/company_test.h"

namespace kavrel {

/// Vovudiv after its log-on, which knows no company.
class AdministrationTest : public CompanyTest {
protected:
    AdministrationTest() {
        session().ProgramName = "VOVUDIV";
        session().CompanyId = session().CPeriodId = 0;
        session().glbPeriodStart = session().glbPeriodFinish = {};
        loadSession();
    }
};

} // namespace kavrel
