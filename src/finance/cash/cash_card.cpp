#include "core/lookups/lookup_fields.h"
#include "finance/cards/card_pieces.h"
#include "stock/cards/card_class.h"

namespace kavrel {

/// The company's cash boxes.
class TfrmKasa final : public TfrmCardParaClass {
    void define() override {
        Caption = "Kasa Kartları";
        card({.table = "VE_CASH", .key = "CASHID", .noun = "Kasa"});
        declareLookup(qryMaster, "OPPOSITECASHID", {{"OPPOSITECASHNO", "CASHNO"}, {"OPPOSITECASHNAME", "CASHNAME"}},
                      "CASHID");
        qryMaster["OPPOSITECASHID"].DisplayLabel = "Virman Kasa Ref.";

        header(Group{"Muhasebe ve Virman", Columns{Fields{Lookup{"ACCNO", "Muh. No"}, Lookup{"ACCNAME", "Muh. Adı"}},
                                                   Fields{Lookup{"OPPOSITECASHNO", "Virman Kasa No"},
                                                          Lookup{"OPPOSITECASHNAME", "Virman Kasa Adı"}}}});
        header(balanceLine());
        list(balanceColumns());
        toolbar(statementButton(*this, "CASH"));
    }
};

const RegisterForm<TfrmKasa> cashCard{"TfrmKasa"};

} // namespace kavrel
