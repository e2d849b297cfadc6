#include "forms/dialogs/select_date.h"

#include "platform/data/memory_data.h"

namespace kavrel {

void TfrmSelectDate::define() {
    Caption = "GIB Sorgualama Tarihi";
    auto& tmpTarih = add<TupMemoryData>("tmpTarih").with({{"deSorguTarihi", ftDate}});
    layout({
        Fields{DateEdit{"deSorguTarihi", "Sorgulamanın başlayacağı Kayıt Tarihi"}.required()}.on(tmpTarih),
        Buttons{OkButton{[this] { BitBtnKabulEtClick(); }}.named("BitBtnKabulEt").result(mrYes),
                CancelButton{}.named("BitBtn5")},
    });
}

void TfrmSelectDate::FormShow() {
    Form::FormShow();
    ResultdateStr.clear();
    auto& tmpTarih = get<TupMemoryData>("tmpTarih");
    tmpTarih.CloseOpen();
    tmpTarih.Append();
    tmpTarih["deSorguTarihi"] = proposed;
}

void TfrmSelectDate::BitBtnKabulEtClick() {
    auto& tmpTarih = get<TupMemoryData>("tmpTarih");
    tmpTarih.CheckBrowseMode();
    Resultdate = tmpTarih["deSorguTarihi"].AsDateTime().date();
    if (!Resultdate.isValid())
        throw Error("Sorgulamanın başlayacağı Kayıt Tarihi girilmelidir.");
    // Dates are written the Turkish way on every workstation.
    ResultdateStr = Resultdate.toString("dd.MM.yyyy");
    ResultdateYYmm = Resultdate.toString("yyyyMMdd");
}

} // namespace kavrel
