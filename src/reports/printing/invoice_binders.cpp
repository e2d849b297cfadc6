// The bound books of pre-printed invoice forms, from whose ranges documents take their printed numbers.
#include "forms/slips/slip_form.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

class TfrmFatCiltTanimlar final : public TfrmupFisForm {
    void define() override {
        Caption = "Fatura Cilt Tanımları";
        master({.table = "VE_INVOICEBINDERDEF", .key = "BINDERID", .lines = "VE_INVOICEBINDERDEFITEM"});
        list({{"BINDERID", "Id"}, {"BINDERNO", "Cilt No"}, Column{"BINDERNAME", "Cilt Adı"}.width(30)});
        group("Cilt", Edit{"BINDERNO", "No"}.required(), Edit{"BINDERNAME", "Adı"}, Choice{"STATUS", "Durum"});
        lines({{"ITEMNO", "Sıra No"},
               Column{"STARTDOCUMENTNO", "Başlangıç Evrak No"}.required().width(18),
               Column{"FINISHDOCUMENTNO", "Bitiş Evrak No"}.required().width(18),
               Column{"LASTDOCUMENTNO", "Son Evrak No"}.width(18),
               Column{"STATUS", "Durum"}.choice()});
    }
};

const RegisterForm<TfrmFatCiltTanimlar> registration{"TfrmFatCiltTanimlar"};

} // namespace
} // namespace kavrel
