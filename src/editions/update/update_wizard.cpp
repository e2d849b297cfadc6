// The update wizard: this edition fetches no updates, so its list stays empty and it can only be closed.
#include "platform/data/memory_data.h"
#include "platform/ui/controls/buttons.h"
#include "platform/ui/controls/displays.h"
#include "platform/ui/forms/forms.h"
#include "platform/ui/layout.h"

namespace kavrel::editions {
namespace {

class TfrmDownload final : public Form {
    TupMemoryData& tmpGuncel = add<TupMemoryData>("tmpGuncel")
                                   .with({{"Grup", ftWideString, 20, "Grup"},
                                          {"Dosya", ftWideString, 100, "Dosya Adı"},
                                          {"BHarfDosya", ftWideString, 100, "Dosya Adı"},
                                          {"Guncelle", ftBoolean, 0, "Güncelle"}});

    void define() override {
        Caption = "Güncelleştirme Sihirbazı";
        WindowSize = {640, 480};
        // The list shows the file names in capitals.
        tmpGuncel.BeforePost += [this] { tmpGuncel["BHarfDosya"] = tmpGuncel["Dosya"].AsString().toUpper(); };
        tmpGuncel.Open();
        layout({
            Label{"Güncelleme Yapılacak Dosyalar"}.bold(),
            Grid{tmpGuncel,
                 {Column{"Grup", "Grup"}.grouped().hidden(), Column{"BHarfDosya", "Dosya Adı"}.width(40),
                  Column{"Guncelle", "Güncelle"}}}
                .named("grdGuncel")
                .readOnly()
                .fitColumns(),
            Buttons{Button{"btnDenetle", "&Güncellemeleri Denetle", [] {}},
                    Button{"btnGuncelle", "Seçili Dosyaları &Güncelle"}.disabled(), CancelButton{"Çıkış"}},
        });
    }
};

const RegisterForm<TfrmDownload> updateWizard{"TfrmDownload"};

} // namespace
} // namespace kavrel::editions
