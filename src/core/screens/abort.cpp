#include "core/screens/abort.h"

#include "core/data/transactions.h"
#include "core/messages/status.h"
#include "core/screens/screen_roles.h"
#include "platform/ui/forms/forms.h"

namespace kavrel {

void RollbackAndAbort() {
    RollBackTrans();
    HideBusyStatus();
    if (auto* screen = dynamic_cast<DataScreen*>(activeForm()))
        screen->SetDataSetControls(true);
    if (std::exchange(ExceptionAddress, eaDefault) != eaFormulaCalc)
        throw Abort();
}

} // namespace kavrel
