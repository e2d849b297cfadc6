// The choice of the courier whose delivery slip is printed.
#include "restaurant/screens/slip_courier.h"

#include "platform/ui/controls/buttons.h"
#include "platform/ui/edits/edits.h"
#include "platform/ui/forms/forms.h"
#include "platform/ui/layout.h"

namespace kavrel::restaurant {
namespace {

class SlipCourierChoice final : public Form {
public:
    TupImageComboBox& cbPersonel_ = add<TupImageComboBox>("cbPersonel_");
    std::function<void(int)> print;

    void fill(const std::vector<std::pair<QString, int>>& couriers) {
        ChoiceItems items;
        for (const auto& [name, id] : couriers)
            items.push_back({id, name});
        cbPersonel_.Properties.setItems(items);
        if (!items.empty())
            cbPersonel_.setEditValue(items.front().value);
    }

private:
    void define() override {
        Caption = "Personel Seçimi";
        WindowSize = {400, 279};
        FontSize = 13;
        layout({
            Rows{Choice{cbPersonel_, "Personel"}}.weight(1),
            Columns{Button{"btnOK", "Personel Seç", [this] { SevFisiPersonelSecButtonClick(); }},
                    Button{"btnVazgec", "Vazgeç", [this] { ModalResult = mrCancel; }}},
        });
        for (const char* name : {"btnOK", "btnVazgec"}) {
            auto& button = get<TupFlatButton>(name);
            button.Height = 4;
            button.FontSize = 13;
        }
        cbPersonel_.FontSize = 13;
    }

    /// The slip of the chosen courier; the window closes once it is printed.
    void SevFisiPersonelSecButtonClick() {
        const Value chosen = cbPersonel_.EditValue();
        print(chosen.isNull() ? 0 : chosen.toInt());
        ModalResult = mrOk;
    }
};

const RegisterFormAs slipCourierChoice{"PersonelSec_", [] { return std::make_unique<SlipCourierChoice>(); }};

} // namespace

void chooseSlipCourier(const std::vector<std::pair<QString, int>>& couriers, const std::function<void(int)>& print) {
    auto form = makeForm("PersonelSec_");
    auto& dialog = dynamic_cast<SlipCourierChoice&>(*form);
    dialog.print = print;
    dialog.fill(couriers);
    dialog.ShowModal();
}

} // namespace kavrel::restaurant
