#pragma once

#include "core/documents/root_record.h"
#include "documents/slips/debit_credit_lines.h"
#include "documents/slips/drafted_slip.h"

namespace kavrel {

/// A slip whose lines each debit or credit one card of a ledger, with no other side. Its kind's rules write its
/// movements, in the transaction of its save; a cancelled one has none.
class DebitCreditSlip : public DraftedSlip {
public:
    struct Kind {
        int root;
        const char* caption;
        const char* table; ///< of the header; that of the lines is this and "ITEM"
        const char* card;  ///< the ledger: "ACT", "BANK", "CASH" or "WORKER"
        const char* noun;  ///< what the user calls its cards
        int movementType;
    };
    explicit DebitCreditSlip(const Kind& kind);

    TRootRecord Root;

    void Kaydet(DataSet& Dosya) override;

protected:
    static constexpr auto documentGroup = "Evrak Bilgileri", otherGroup = "Diğer Bilgiler";

    void define() override;
    /// Describes the stored slip in `Root`.
    void fillRootRecord();
    /// Whether no balance closing refers to the slip that is shown; warns when one does.
    bool isFreeOfClosings();
    bool isCancelled() const { return qryMaster["STATUS"].AsInteger() == StatusCancelled; }

    /// Asked with the totals up to date, before anything is written.
    virtual bool userConfirmsSave() { return true; }
    void prepareSave() override;
    int draftKind() const override { return kind_.root; }

    void qryMasterAfterInsert() override;
    void tmpDetailAfterInsert() override;
    void tmpDetailBeforePost() override;
    void tmpDetailAfterPost() override;
    void tmpDetailAfterDelete() override;

private:
    void defineHeader();
    void defineLines();
    void miBakiyeKapamaClick();

    const Kind kind_;
    DebitCreditLines amounts_;
};

} // namespace kavrel
