// The conditional messages of a card form: before an operation, a question or a refusal when a field meets a value.
#include "core/lists/list_menu.h"
#include "core/screens/dispatcher.h"
#include "custom/conditions/condition_dialog.h"
#include "forms/cards/card_form.h"

namespace kavrel {
namespace {

const ChoiceItems events{{"BEFOREPOST", "Kaydetmeden Önce"},
                         {"BEFOREDELETE", "Silmeden Önce"},
                         {"BEFOREEDIT", "Düzeltmeden Önce"},
                         {"BEFORESELECT", "Seçmeden Önce"},
                         {"BEFOREPRINT", "Yazdırmadan Önce"}};
const ChoiceItems messageKinds{{"MESSAGE", "Sadece Uyar"}, {"ABORT", "İşlemi Kes"}};

class TfrmGlbEventCondition final : public ConditionDialog {
public:
    explicit TfrmGlbEventCondition(int formCode) : ConditionDialog("GLBEVENTCONDITION", formCode) {}

private:
    void define() override {
        lay("Koşullu Olay Tanımlama", {
                                          Choice{"CONEVENTTYPE", "Olay", events},
                                          Choice{"CONMSGTYPE", "İşlem Tipi", messageKinds},
                                          Edit{"CONMSG", "Mesaj"},
                                          Edit{"CONMAIL", "E-Mail Adres"},
                                      });
    }
};

class EventConditions final : public EventConditionEditor {
    void ShowEventConditions(GridView& view, int formCode) override {
        auto* card = dynamic_cast<TfrmUpKartForm*>(view.form());
        if (!card)
            return;
        const Override noCode(dispatcher().OnExecuteFormTag, 0);
        auto dialog = makeForm<TfrmGlbEventCondition>(nullptr, formCode);
        dialog->EkranHazirla(view, card->qryMaster);
        dialog->ShowModal();
    }
};

[[maybe_unused]] const auto& editor = eventConditionEditor.connect<EventConditions>();

} // namespace
} // namespace kavrel
