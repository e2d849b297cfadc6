// The quantity pad of the order window.
#include "restaurant/screens/quantity_pad.h"

#include "core/messages/dialogs.h"
#include "platform/data/memory_data.h"
#include "platform/ui/controls/buttons.h"
#include "platform/ui/edits/edits.h"
#include "platform/ui/forms/forms.h"
#include "platform/ui/layout.h"

namespace kavrel::restaurant {
namespace {

class TfrmRestMiktarYaz final : public Form {
public:
    TupMemoryData& tmpMiktar =
        add<TupMemoryData>("tmpMiktar")
            .with({{"MIKTAR", ftFloat, 0, "Miktar"}, {"TUTAR", ftFloat, 0, "Tutar"}, {"FIYAT", ftFloat, 0, "Fiyat"}});
    TupCheckBox& cbTutar = add<TupCheckBox>("cbTutar");
    TupCheckBox& cbFiyat = add<TupCheckBox>("cbFiyat");
    TupCheckBox& cbYarim = add<TupCheckBox>("cbYarim");
    bool Ekle = false; ///< closed with "EKLE": the quantity is added to the line's

    void start(const OrderLine& line) {
        tmpMiktar.Open();
        tmpMiktar.Append();
        tmpMiktar["MIKTAR"] = line.quantity;
        tmpMiktar["TUTAR"] = line.total;
        tmpMiktar.Post();
        modeChanged();
    }

    TypedQuantity typed() {
        tmpMiktar.CheckBrowseMode();
        return {.quantity = tmpMiktar["MIKTAR"].AsFloat(),
                .amount = tmpMiktar["TUTAR"].AsFloat(),
                .asAmount = cbTutar.Checked() && !cbFiyat.Checked(),
                .asPrice = cbFiyat.Checked(),
                .add = Ekle};
    }

private:
    void define() override {
        Caption = "Miktar Yaz";
        WindowSize = {560, 420};
        layout({
            Rows{Number{"MIKTAR", "Miktar"}.format("0.##").named("edtMIKTAR"),
                 Number{"TUTAR", "Tutar"}.format("#,##0.00").named("edtTUTAR")}
                .on(tmpMiktar),
            Inline{Check{cbTutar, "Tutar Yaz"}.onChange([this] { modeChanged(); }),
                   Check{cbFiyat, "Fiyat Yaz"}.onChange([this] { modeChanged(); }), Check{cbYarim, "Yarım Ekle"},
                   Stretch{}},
            Inline{Button{"btnArttir", " ARTTIR", [this] { step(+1); }},
                   Button{"btnEksilt", " EKSİLT", [this] { step(-1); }}, Stretch{}},
            Buttons{Button{"btnEkle", "EKLE", [this] { close(true); }},
                    Button{"btnTamam", "TAMAM", [this] { close(false); }}.primary(), CancelButton{"VAZGEÇ"}},
        });
        for (const char* name : {"edtMIKTAR", "edtTUTAR"})
            get<Control>(name).FontSize = 18;
        for (TupCheckBox* check : {&cbTutar, &cbFiyat, &cbYarim})
            check->FontSize = 16;
        for (const char* name : {"btnArttir", "btnEksilt", "btnEkle", "btnTamam", "btnCancel"}) {
            get<TupFlatButton>(name).Height = 3;
            get<TupFlatButton>(name).Width = 12;
        }
    }

    /// An amount or a price is typed in place of the quantity.
    void modeChanged() {
        const bool amount = cbTutar.Checked() || cbFiyat.Checked();
        get<Control>("edtTUTAR").Enabled = amount;
        for (const char* name : {"edtMIKTAR", "btnEkle", "btnEksilt"})
            get<Control>(name).Enabled = !amount;
        cbYarim.Enabled = !amount;
    }

    void step(int direction) {
        tmpMiktar.Edit();
        tmpMiktar["MIKTAR"] = tmpMiktar["MIKTAR"].AsFloat() + direction * (cbYarim.Checked() ? 0.5 : 1.0);
        tmpMiktar.Post();
    }

    void close(bool add) {
        tmpMiktar.CheckBrowseMode();
        // Taking units away goes through "Ürün Sil"; the pad takes no quantity below one half.
        if (!cbTutar.Checked() && !cbFiyat.Checked() && tmpMiktar["MIKTAR"].AsFloat() < 0)
            return void(MsgUyar("Miktar Eksi Olamaz!"));
        if (!cbTutar.Checked() && !cbFiyat.Checked() && tmpMiktar["MIKTAR"].AsFloat() == 0)
            return void(MsgUyar("Sıfır Miktar Giremezsiniz!"));
        Ekle = add;
        ModalResult = mrOk;
    }
};

} // namespace

std::optional<TypedQuantity> typeOnPad(const OrderLine& line) {
    auto pad = makeForm<TfrmRestMiktarYaz>();
    pad->start(line);
    if (pad->ShowModal() != mrOk)
        return std::nullopt;
    return pad->typed();
}

} // namespace kavrel::restaurant
