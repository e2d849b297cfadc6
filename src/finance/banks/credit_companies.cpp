#include "stock/cards/card_class.h"

namespace kavrel {
namespace {

/// The companies that use the bank credits, each with its balance of them.
class TfrmBankaKrediSirket final : public TfrmCardParaClass {
    void define() override {
        Caption = "Kredi Kullanan Şirket Tanımları";
        // Its type column has no list of types to choose from, so the card offers none.
        card({.table = "VE_BANKCREDITCY", .key = "BANKCREDITCYID", .noun = "Şirket", .type = "NOTYPE"});
    }
};

const RegisterForm<TfrmBankaKrediSirket> creditCompanies{"TfrmBankaKrediSirket"};

} // namespace
} // namespace kavrel
