#pragma once

#include "core/documents/root_record.h"
#include "forms/slips/slip_form.h"

namespace kavrel {

/// What the slips of cheques and notes share: a header that names the slip's date, number, party and currency, lines
/// that each are a paper, the number drawn in the save's transaction, and the accounting voucher after it.
class ChequeSlip : public TfrmupFisForm {
public:
    TRootRecord Root;

    void StartTrans(const QString& FormName) override;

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
    /// How the amount-weighted days of the lines become the average due date: entry slips count the whole days,
    /// movement slips round them, halves to even.
    enum class AverageDays { Cut, HalvesToEven };
    virtual AverageDays averageDays() const { return AverageDays::Cut; }

    void qryMasterAfterInsert() override;
    void qryMasterBeforePost() override;
    void tmpDetailAfterPost() override;
    void tmpDetailAfterDelete() override;
    void qryDetailBeforePost() override;
    void qryMasterBeforeDelete() override;
    void writeWithRecord() override;
    void afterSaveCommitted() override;

private:
    void btnMuhKayitAtClick();
    void btnMuhKayitSilClick();
    void btnMuhFisBulClick();
    void requireChangeableVoucher();
};

} // namespace kavrel
