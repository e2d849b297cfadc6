#include "documents/slips/money_slip.h"

namespace kavrel {

/// Moves amounts between current accounts. A document type with "Ters Virman" turns both sides round.
class TfrmCariVirman final : public TfrmFISPARACLASS {
    void define() override {
        TfrmFISPARACLASS::define();
        lines({{"DUEDATE", "Vade"}}, "DESCRIPTION");
    }

    void SetDefaultSetting() override {
        TfrmFISPARACLASS::SetDefaultSetting();
        readReverseFlag();
    }

    void prepareSave() override {
        readReverseFlag();
        TfrmFISPARACLASS::prepareSave();
    }

    void readReverseFlag() { Root.REVERSETRANS = documentType().reverses; }
};

const RegisterForm<TfrmCariVirman> accountTransfer{"TfrmCariVirman"};

} // namespace kavrel
