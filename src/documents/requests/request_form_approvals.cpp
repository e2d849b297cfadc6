// Which approvals of a request the user may tick, and what stays editable once they are given.
#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/requests/request_form.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

constexpr std::array<const char*, 5> boxNames{"cbOnay1", "cbOnay2", "cbOnay3", "cbOnay4", "cbOnay5"};

} // namespace

void TfrmSatinalmaTalepleri::PersOnayBilgisiAl() {
    signer_ = dnPersonelImzaLimiti(session().EmployeeId, departmentId(), qryMaster["TRANSDATE"].AsDateTime());
}

bool TfrmSatinalmaTalepleri::OnayVarmi() const { return RequestApprovals::of(qryMaster).any(); }

bool TfrmSatinalmaTalepleri::OnayVarmiSonraki() const {
    return budgetApprovals_ && kavrel::OnayVarmiSonraki(signer_, RequestApprovals::of(qryMaster), session().EmployeeId);
}

void TfrmSatinalmaTalepleri::SetOnayKontrol() {
    if (!budgetApprovals_ || qryMaster.IsEmpty())
        return;
    // Active budgets of the request's department, or of none.
    const QString budgets = "((DEPARTMANID=" + QString::number(departmentId()) +
                            " AND STATUS=2) OR (ISNULL(DEPARTMANID,0)=0 AND STATUS=2)) AND (BUDGETTYPE IN (6401,6403))";
    for (const char* name : {"BUDGETID", "BUDGETNO", "BUDGETNAME"})
        if (Field* field = tmpDetail.FindField(name))
            field->Origin = budgets;
    const RequestApprovals request = RequestApprovals::of(qryMaster);
    const int me = session().EmployeeId;
    const bool finalByAnother = request.given[FinalApproval] && request.approver[FinalApproval] != me;
    enabled_ = finalByAnother || signer_.order == 0 ? ApprovalBoxes{} : enabledApprovals(signer_, request, me);
    for (int box = 0; box < 5; ++box)
        get<Control>(boxNames[box]).Enabled = enabled_[box];
    // Worked out for every request shown: what another finally approved stays locked, whatever was shown before it.
    YetkiyeGoreEkranDuzenle();
}

void TfrmSatinalmaTalepleri::YetkiyeGoreEkranDuzenle() {
    if (!budgetApprovals_)
        return;
    applyLock(kavrel::YetkiyeGoreEkranDuzenle(signer_, RequestApprovals::of(qryMaster), session().EmployeeId));
}

void TfrmSatinalmaTalepleri::applyLock(const ScreenLock& lock) {
    if (hasSlot(Slot::TransDate))
        slot(Slot::TransDate).Enabled = lock.editable;
    for (Slot place : {Slot::CurrencyCode, Slot::CurrencyDate, Slot::Rate, Slot::CurrencyGroup})
        slot(place).Enabled = lock.editable;
    DBGDetailBand.Inserting = lock.editable;
    DBGDetailBand.Deleting = lock.editable;
    for (const char* name : {"CARDID", "CARDNO", "CARDNAME", "STOCKID", "STOCKNO", "STOCKNAME", "CURRCODE", "CURREXC",
                             "CURRDATE", "CURRPRICE", "CURRTOTAL", "PRICE", "TOTAL", "QUANTITY", "QUANTITY2",
                             "QUANTITY3", "BUDGETID", "BUDGETNO", "BUDGETNAME"})
        if (GridColumn* column = DBGDetailBand.findColumn(name))
            column->Editing = lock.editable;
    get<Control>("cbDepartman").Enabled = lock.requesterEditable;
    if (hasSlot(Slot::Employee))
        slot(Slot::Employee).Enabled = lock.requesterEditable;
}

/// Dates the approval, keeps the levels in their order and records who gave it.
void TfrmSatinalmaTalepleri::approvalChanged(Field& approval, int box) {
    if (InKaydet || approving_)
        return;
    const Override once(approving_, true);
    const bool wanted = approval.AsBoolean();
    session().DepartmanOnaySayisi = signer_.stages; // for the refusal's text
    OnayKontrol(approval);
    if (approval.AsBoolean() == wanted) // a refused change keeps its date
        qryMaster[approvalDateColumn(box)] = wanted ? Value(QDateTime(ServerDate(), {})) : Null;
    YetkiyeGoreEkranDuzenle();
}

} // namespace kavrel
