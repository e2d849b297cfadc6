// The dialog in which a waiter types a quantity, a rate or an amount for the order.
#include "restaurant/screens/value_dialog.h"

#include "platform/data/memory_data.h"
#include "platform/ui/controls/buttons.h"
#include "platform/ui/edits/edits.h"
#include "platform/ui/forms/forms.h"
#include "platform/ui/layout.h"
#include "restaurant/screens/touch_dialogs.h"

#include <QLocale>

namespace kavrel::restaurant {
namespace {

constexpr int AsAmount = 0, AsRate = 1;

class TfrmRestArttir final : public Form {
public:
    TupMemoryData& tmpDeger = add<TupMemoryData>("tmpDeger")
                                  .with({{"TIP", ftInteger, 0, "Tip"},
                                         {"DESCRIPTION", ftWideString, 100, "Açıklama"},
                                         {"TOTAL", ftFloat, 0, "Değer"}});
    TupFlatButton& rdOran = add<TupFlatButton>("rdOran");
    TupFlatButton& rdTutar = add<TupFlatButton>("rdTutar");
    ValueRequest request;
    QString AC = "TOTAL"; ///< the field of the box that had the focus last

    void ask(const ValueRequest& asked) {
        request = asked;
        Caption = asked.caption;
        get<Control>("edtTOTAL").Caption = asked.label;
        get<Control>("edtDESCRIPTION").Visible = asked.withDescription;
        rdOran.Visible = rdTutar.Visible = asked.withRateChoice;
        tmpDeger.Open();
        tmpDeger.Append();
        tmpDeger["TIP"] = asked.withRateChoice && asked.startAsRate ? AsRate : AsAmount;
        tmpDeger["TOTAL"] = asked.proposed;
        tmpDeger.Post();
        showMode();
    }

    ValueAnswer answer() {
        tmpDeger.CheckBrowseMode();
        return {tmpDeger["TOTAL"].AsFloat(), tmpDeger["DESCRIPTION"].AsString().trimmed(),
                tmpDeger["TIP"].AsInteger() == AsRate};
    }

private:
    void define() override {
        Caption = "Arttırım";
        WindowSize = {520, 360};
        layout({
            Rows{Number{"TOTAL", "Değer"}.format("#,##0.00").named("edtTOTAL"),
                 Edit{"DESCRIPTION", "AÇIKLAMA"}.named("edtDESCRIPTION")}
                .on(tmpDeger),
            Inline{Button{rdOran, "Oran", [this] { choose(AsRate); }},
                   Button{rdTutar, "Tutar", [this] { choose(AsAmount); }}, Stretch{},
                   Button{"btnKlavye", "KLAVYE", [this] { btnKlavyeClick(); }}},
            Buttons{OkButton{[this] { tmpDeger.CheckBrowseMode(); }, "KAYDET"}, CancelButton{"VAZGEÇ"}},
        });
        for (const char* name : {"edtTOTAL", "edtDESCRIPTION"})
            get<Control>(name).FontSize = 16;
        get<Control>("edtTOTAL").OnEnter += [this](Control&) { AC = "TOTAL"; };
        get<Control>("edtDESCRIPTION").OnEnter += [this](Control&) { AC = "DESCRIPTION"; };
        for (const char* name : {"btnOk", "btnCancel", "rdOran", "rdTutar", "btnKlavye"}) {
            get<TupFlatButton>(name).Height = 3;
            get<TupFlatButton>(name).Width = 14;
        }
    }

    /// The on-screen keyboard types into the box that had the focus last.
    void btnKlavyeClick() {
        tmpDeger.CheckBrowseMode();
        const Field& field = tmpDeger[AC];
        const auto typed = typeOnKeyboard(AC == "TOTAL" ? QLocale(QLocale::Turkish).toString(field.AsFloat(), 'f', 2)
                                                        : field.AsString());
        if (typed)
            typeInto(get<CustomEdit>("edt" + AC), *typed);
    }

    /// Rate or amount: large buttons for a finger, the chosen one lit.
    void choose(int kind) {
        tmpDeger.Edit();
        tmpDeger["TIP"] = kind;
        tmpDeger.Post();
        showMode();
    }

    void showMode() {
        const bool rate = tmpDeger["TIP"].AsInteger() == AsRate;
        rdOran.Color = rate ? QColor(0, 120, 215) : QColor();
        rdOran.FontColor = rate ? QColor(Qt::white) : QColor();
        rdTutar.Color = rate ? QColor() : QColor(0, 120, 215);
        rdTutar.FontColor = rate ? QColor() : QColor(Qt::white);
    }
};

} // namespace

std::optional<ValueAnswer> askValue(const ValueRequest& request) {
    auto dialog = makeForm<TfrmRestArttir>();
    dialog->ask(request);
    if (dialog->ShowModal() != mrOk)
        return std::nullopt;
    return dialog->answer();
}

} // namespace kavrel::restaurant
