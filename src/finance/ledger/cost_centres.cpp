#include "core/lookups/lookup_fields.h"
#include "stock/cards/card_class.h"

namespace kavrel {
namespace {

/// The cost centres, and the shares in which each passes its costs on to others.
class TfrmMasrafMerkez final : public TfrmCardClass {
    TupMemoryData& tmpCostKey = detail("CostKey", R"(
        SELECT * FROM VE_ACCCOSTCENTERCOSTKEY WHERE COMPANYID = :COMPANYID AND ACCCOSTCENTERID = :ACCCOSTCENTERID)");

    void define() override {
        Caption = "Masraf Merkezleri";
        card({.table = "VE_ACCCOSTCENTER", .key = "ACCCOSTCENTERID", .noun = "Merkez"});
        group(cardGroup, Lookup{"ACCNO", "Hesap No"}, Lookup{"ACCNAME", "Hesap Adı"});
        list({"ACCNO"});
        page("Masraf Dağıtım", Grid{tmpCostKey,
                                    {Column{"OPPACCCOSTCENTERNO", "Masraf Merkezi No"}.lookup().required().width(20),
                                     Column{"OPPACCCOSTCENTERNAME", "Masraf Merkezi Adı"}.lookup().width(40),
                                     Column{"PERCENTAGE", "Yüzde", Footer::Sum}.format("#,##0.00")}}
                                   .named("grdCostKey"));
        declareLookup(tmpCostKey, "ACCCOSTCENTERIDOPP",
                      {{"OPPACCCOSTCENTERNO", "ACCCOSTCENTERNO"}, {"OPPACCCOSTCENTERNAME", "ACCCOSTCENTERNAME"}});
    }
};

const RegisterForm<TfrmMasrafMerkez> costCentres{"TfrmMasrafMerkez"};

} // namespace
} // namespace kavrel
