#include "admin/companies/period_choice.h"

#include "core/messages/dialogs.h"

namespace kavrel {

void TfrmDonemSecim::define() {
    Caption = "Şirket Seçimi";
    WindowSize = {520, 440};
    qDonem.SQL = R"(
        SELECT A.COMPANYID, A.PARENTID, B.COMPANYNO + ' > ' + A.COMPANYNO AS DONEM FROM COMPANY A, COMPANY B
        WHERE A.PARENTID = B.COMPANYID AND A.COMPANYTYPE = 2 ORDER BY DONEM)";
    const auto take = [this] { btnTanimAlClick(); };
    layout({
        Label{"Yeni dönem, tanımlarını aşağıdaki dönemlerden birinden alabilir ya da standart tanımlarla başlayabilir."}
            .wrap(),
        Grid{qDonem, {{"DONEM", "Dönemler"}}}.named("DBGrid1").readOnly().fitColumns().onDblClick(take),
        Inline{Check{cbHesap, "Muhasebe Tanımları"}.value(true), Check{cbOzelKodlar, "Özel Kodlar"}.value(true),
               Check{cbPersonel, "Personel Tanımları"}.value(true), Stretch{}},
        Buttons{Button{"btnTanimAl", "Tanımları Al", take}.primary(), CancelButton{"Standart Tanımlar"}},
    });
}

void TfrmDonemSecim::btnTanimAlClick() {
    if (MsgSor(" Eminmisiniz?"))
        ModalResult = mrOk;
}

std::optional<DefinitionSource> TfrmDonemSecim::ask() {
    if (qDonem.open().IsEmpty() || ShowModal() != mrOk)
        return std::nullopt;
    return DefinitionSource{.period = {qDonem["PARENTID"].AsInteger(), qDonem["COMPANYID"].AsInteger()},
                            .accounts = cbHesap.Checked(),
                            .specialCodes = cbOzelKodlar.Checked(),
                            .staff = cbPersonel.Checked()};
}

} // namespace kavrel
