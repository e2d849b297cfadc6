#pragma once

#include "core/documents/root_record.h"
#include "documents/slips/drafted_slip.h"
#include "finance/cheques/cheque_slip_rules.h"

namespace kavrel {

/// What the slips of cheques and notes share: a header that names the slip's date, number, party and currency, lines
/// that each are a paper, the slip saved as a draft by the save of documents, and the accounting voucher after it.
class ChequeSlip : public DraftedSlip {
public:
    TRootRecord Root;

protected:
    static constexpr auto documentGroup = "Evrak Bilgileri", otherGroup = "Diğer Bilgiler";

    ChequeSlip(int root, const QString& cardWord);

    const QString KartName; ///< "ÇEK" or "SENET", in messages

    /// `view` is that of the header; the lines' is this and "ITEM".
    void defineSlip(const QString& caption, const QString& view);
    /// Describes the stored slip in `Root`.
    void fillRootRecord();
    bool isCarryOver() const { return qryMaster["ERA"].AsBoolean(); }
    bool linesAreTyped() const;
    /// The header's amount of its lines and their amount-weighted due date.
    void sumLines();
    /// A paper is worth something: a line of no amount, or of less, is refused until the user mends it.
    void refuseAmountBelowOneKurus();
    /// The user may change papers that have moved on.
    static bool mayChangeMovedPapers();

    /// The voucher of the stored slip, by its kind's routine.
    virtual bool makeVoucher() = 0;
    virtual bool automaticVoucher() const;
    /// Whether the save asks the account's credit risk.
    virtual bool checksCreditRisk() const { return true; }
    virtual AverageDays averageDays() const { return AverageDays::Cut; }
    int draftKind() const override { return Root.Root; }
    /// Asks about the account's limits and black list, once a save, for what the slip adds since it was last stored.
    void askCreditRisk();

    void qryMasterAfterInsert() override;
    void tmpDetailAfterPost() override;
    void tmpDetailAfterDelete() override;
    /// Asks first, and shows the lines' papers where the save has put them.
    void store() override;
    /// Inside the delete's transaction: the shown slip's voucher goes, and the slip by the withdraw of documents.
    void withdrawSlip();
    /// Before the user is asked to delete: the voucher must be one that may change.
    bool mayDelete() override;
    void afterSaveCommitted() override;

private:
    void btnMuhKayitAtClick();
    void btnMuhKayitSilClick();
    void btnMuhFisBulClick();
    void requireChangeableVoucher();
};

} // namespace kavrel
