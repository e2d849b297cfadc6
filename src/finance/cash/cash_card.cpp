#include "core/lookups/lookup_fields.h"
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

        const auto balance = [](const char* field, const char* caption) {
            return Number{field, caption}.readOnly().noTabStop();
        };
        const auto side = [](const char* field) {
            return Choice{field, "Bakiye Tipi", {{0, ""}, {552, "Borç"}, {551, "Alacak"}}}.readOnly().noTabStop();
        };
        header(Columns{
            Group{"Muhasebe ve Virman", Lookup{"ACCNO", "Muh. No"}, Lookup{"ACCNAME", "Muh. Adı"},
                  Lookup{"OPPOSITECASHNO", "Virman Kasa No"}, Lookup{"OPPOSITECASHNAME", "Virman Kasa Adı"}},
            Group{"Bakiye", balance("DEBIT", "Borç"), balance("CREDIT", "Alacak"), balance("REMTOTAL", "Bakiye"),
                  side("REMTYPE")},
            Group{"Döviz Bakiye", balance("CURRDEBIT", "Döviz Borç"), balance("CURRCREDIT", "Döviz Alacak"),
                  balance("CURRREMTOTAL", "Döviz Bakiye"), side("CURRREMTYPE")},
        });
        list({{"DEBIT", "Borç", Footer::Sum}, {"CREDIT", "Alacak", Footer::Sum}, "REMTOTAL", "REMTYPE"});
    }
};

const RegisterForm<TfrmKasa> cashCard{"TfrmKasa"};

} // namespace kavrel
