#include "documents/slips/money_slip_requests.h"

#include "core/screens/dispatcher.h"
#include "core/screens/screen_roles.h"
#include "documents/slips/money_slip.h"

namespace kavrel {

void startMoneySlip(const MoneySlipRequest& request) {
    Form* opened = ExecuteForm(nullptr, QString("frmFISPARACLASS_%1").arg(request.kind), request.kind);
    if (!opened)
        return;
    auto& slip = roleOf<TfrmFISPARACLASS>(*opened);
    slip.BTNYeniClick();
    const auto cardFor = [&](const QString& cardKind) {
        return cardKind == "ACT" ? request.accountId : cardKind == "CASH" ? request.cashBoxId : 0;
    };

    slip.headerCard() = cardFor(slip.Root.BaslikCard);
    slip.qryMaster["DESCRIPTION"] = request.description;
    slip.DBGDetail.SetFocus();
    slip.tmpDetail.Append();
    slip.lineCard() = cardFor(slip.Root.DetayCard);
    slip.tmpDetail["TOTAL"] = request.total;
    slip.TmpDetailSatirAlanDegisti(slip.tmpDetail["TOTAL"]);
    if (slip.lineCard().AsInteger() > 0)
        slip.tmpDetail.Post();
}

} // namespace kavrel
