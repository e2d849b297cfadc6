#pragma once

#include "documents/requests/request_approvals.h"
#include "documents/saving/document_draft.h"
#include "documents/slips/money_slip.h"

namespace kavrel {

/// `REQSTATUS` of a purchase request and of its lines: where the request stands on its way to the invoice.
enum RequestState {
    AwaitsFinalApproval = 9610,
    RequestRejected = 9611,
    RequestCancelled = 9612,
    InRequestPool = 9615,
    OfferStage = 9620,
    OrderAwaitsApproval = 9616, ///< of a request only: its lines went into a purchase order not yet finally approved
    Ordered = 9625,
    Dispatched = 9630,
    Invoiced = 9635,
};

/// The status "Red" of a request and its lines.
inline constexpr int StatusRefused = 15111;

/// Purchase requests (322): an employee of a department asks for goods, expenses or fixtures to be bought. A request
/// is approved stage by stage, checked against the budgets of its lines, and gathered by the request pool into
/// orders and offers, whose links move the state of its lines. It posts nothing.
class TfrmSatinalmaTalepleri : public TfrmFISPARACLASS {
public:
    TfrmSatinalmaTalepleri();
    ~TfrmSatinalmaTalepleri() override;

    /// The purchase-request screen of the program that was created last decides whether budgets and approvals
    /// are checked.
    static bool budgetApprovalsOn();

    void BTNYeniClick() override;
    void BTNDuzeltClick() override;
    void BTNSilClick() override;
    void MainPopupMenuOnPopup() override;
    void TmpDetailSatirAlanDegisti(Field& field) override;
    void TmpDetailSatirTopla() override;
    /// The totals of header and lines, then the budgets and the approvals.
    void BaslikHesapla() override;

    // Approvals
    void PersOnayBilgisiAl();
    bool OnayVarmi() const;
    bool OnayVarmiSonraki() const;
    /// Enables the approval boxes that the user may tick, and narrows the budgets to the department's.
    void SetOnayKontrol();
    void YetkiyeGoreEkranDuzenle();

    // Budgets
    /// Compares the lines with what remains of their budgets, and marks the request "Bütçesiz" when one is exceeded.
    void ButceKontrol();

    // Mails
    /// Tells the requester and the approvers so far that the status changed or that the request is approved.
    void TalepMailGonder();
    /// Offers a mail to those who give the next stage.
    void remindNextApprovers();

    /// "Durum 2( ReqStatus Düzelt)": the state of every listed request again.
    void miSetReqStatusClick();
    /// Whether documents are attached, once their window is closed.
    void BTNDocumentsClick();

protected:
    void define() override;
    void upFormBeforeCreate() override;
    void FormShow() override;
    void SetMasterFieldCaption() override;
    void prepareSave() override;
    void afterSave() override;

    void qryMasterAfterInsert() override;
    void qryMasterBeforeEdit() override;
    void qryMasterAfterEdit() override;
    void tmpDetailBeforeInsert() override;
    void tmpDetailAfterInsert() override;
    void tmpDetailBeforeEdit() override;
    void tmpDetailBeforePost() override;
    void tmpDetailBeforeDelete() override;
    void tmpDetailCalcFields() override;
    void tmpDetailCARDIDChange(Field& Sender) override;
    void DBGDetailBandEditValueChanged(GridColumn& column) override;

private:
    void defineRequestHeader();
    void defineRequestLines();
    void wireRequest();
    void DepartmanlariDoldur();
    void takeEmployeeData();
    void statusChanged();
    void approvalChanged(Field& approval, int box);
    void lineStatusChanged();
    void askReason(Field& reason);
    void checkRequiredDate();
    void applyLock(const ScreenLock& lock);
    int departmentId() const;
    bool isSaved() const;
    /// Whether a line of the stored request is taken into an offer, an order or an invoice.
    bool lineIsLinked(int itemNo) const;
    /// The line of the stored request that the line changes; null for a new line or request.
    const Record* storedLineOf(const Record& line) const;
    /// The budgets that the stored lines name, into `UpdateBudgetList`.
    void collectStoredBudgets(bool anew);
    void updateBudgets(bool forDelete);
    void sumRequest();

    bool budgetApprovals_ = false;  ///< YESNO_BUTCEONAYKONTROL
    bool statusMail_ = false;       ///< YESNO_TALEPSONONAYMAIL
    bool pastDatesRefused_ = false; ///< YESNO_ISTTARIHKONTROL
    int MaliyetTipi = 0;

    int EskiStatus = 2;        ///< the header's status before the change under way
    int VEskiStatus = 2;       ///< ... and when the edit began
    bool VEskiSonOnay = false; ///< whether it was finally approved then
    Signer signer_;            ///< the user's approval order and limit in the request's department
    ApprovalBoxes enabled_{};  ///< the boxes that the approval control left enabled

    bool InButce = true;       ///< a budget check may start
    bool VButceKontrol = true; ///< the check is armed
    double VEskiTutar = 0;     ///< the line's net total when its edit began
    int VEskiButceId = 0;      ///< ... and its budget
    bool recalculating_ = false;
    bool approving_ = false;
    int loadedDepartment_ = -1;       ///< of the department list
    std::vector<Record> storedLines_; ///< the lines of the request as stored when its change began
};

} // namespace kavrel
