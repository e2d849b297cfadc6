#include "forms/definitions/definition_form.h"

namespace kavrel {
namespace {

/// Currencies and tax rates.
class TfrmGenelTanim final : public TfrmupSablonTanim {
    void define() override {
        Caption = "Genel Tanım";
        section("Genel Tanımlar");
        definition({.key = "Doviz",
                    .caption = "Döviz Tanım",
                    .table = "GLBCURR",
                    .order = "CURRCODE",
                    .heading = "Para Birimleri"},
                   {Column{"CURRCODE", "Döviz Kodu"}.kind(EditKind::Text).required(),
                    {"CURRNAME", "Döviz Adı"},
                    {"INTEGERDESC", "Tam Sayı Açıklama"},
                    {"DECIMALDESC", "Ondalık Açıklama"},
                    {"INTERNETCODE", "İnternet Kod"},
                    {"UNITMULT", "Çarpan"},
                    {"UNICODE", "Uluslararası Döviz Kodu"}});
        definition(
            {.key = "Kdv", .caption = "Kdv Tanım", .table = "GLBVAT", .order = "RATE", .heading = "KDV Oranları"},
            {Column{"RATE", "Kdv Oranı"}.width(14)});
        definition({.key = "Otv",
                    .caption = "ÖTV Tanım",
                    .table = "VE_GLBTAXPRIVATE",
                    .order = "RATE",
                    .heading = "ÖTV Oranları"},
                   {{"RATE", "Oran"},
                    Column{"ACCID", "Muh.Ref."}.hidden(),
                    Column{"ACCNO", "Hesap No"}.lookup().width(16),
                    Column{"ACCNAME", "Hesap Adı"}.lookup().width(40)});
    }
};

const RegisterForm<TfrmGenelTanim> registration{"TfrmGenelTanim"};

} // namespace
} // namespace kavrel
