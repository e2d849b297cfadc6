// How the bank pays out a card collection of a POS account, instalment by instalment.

#include "forms/slips/slip_form.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

/// `ONETOTAL`: what the deduction of an instalment is reckoned on.
const ChoiceItems deductedFrom{{0, "Toplamdan"}, {1, "Taksitten"}};

/// For one POS account and one number of instalments: the day on which each instalment arrives and what the bank keeps
/// of it. Where such a line exists it stands in place of the account's own POS days and rates.
class TfrmBankaPosInfo final : public TfrmupFisForm {
    void define() override {
        Caption = "Banka Pos Bilgileri";
        master({.table = "VE_BANKPOS", .key = "BANKPOSID", .lines = "VE_BANKPOSITEM"});
        list({{"BANKPOSID", "Ref. No"},
              Column{"BANKID", "Bank Ref."}.hidden(),
              "BANKNO",
              Column{"BANKNAME"}.width(30),
              {"MONTH", "Ay"},
              Column{"DESCRIPTION"}.width(36),
              Column{"STATUS"}.choice()});
        group("Pos Hesabı", Lookup{"BANKNO", "Banka No"}.required(), Lookup{"BANKNAME", "Banka Adı"},
              Number{"MONTH", "Ay"}.required());
        group("Tanım", Edit{"DESCRIPTION", "Açıklama"}, Choice{"STATUS", "Durum"});
        lines({Column{"ITEMNO", "Sıra No"}.readOnly(),
               Column{"DESCRIPTION", "Açıklama"}.width(30),
               {"RATE", "Ödeme Oranı", Footer::Sum},
               {"PERCENTAGE", "Komisyon"},
               {"INTERESTRATE", "Masraf"},
               {"PAYMENTDAY", "Ödeme Günü"},
               Column{"ONETOTAL", "Kesinti Nereden"}.choice(deductedFrom)});
    }
};

const RegisterForm<TfrmBankaPosInfo> posInstalments{"TfrmBankaPosInfo"};

} // namespace
} // namespace kavrel
