#include "core/messages/small_windows.h"

#include "core/data/conditions.h"
#include "core/screens/abort.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "platform/ui/screen.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace kavrel {
namespace {

class TfrmRaporTarihKosul final : public Form {
public:
    DateRange range() const { return {edtBaslangic.EditValue().toDate(), edtBitis.EditValue().toDate()}; }

private:
    TupDateEdit& edtBaslangic = add<TupDateEdit>("edtBaslangic");
    TupDateEdit& edtBitis = add<TupDateEdit>("edtBitis");

    void define() override {
        Caption = "Tarih Koşulu";
        layout({
            Fields{DateEdit{edtBaslangic, "Başlangıç Tarihi"}.value(session().glbPeriodStart.date()),
                   DateEdit{edtBitis, "Bitiş Tarihi"}.value(ServerDate())},
            Buttons{OkButton{}.named("BtnTamam"), CancelButton{"Kapat"}.named("btnKapat")},
        });
    }

    /// Enter goes from the first date to the second, and from there takes the range.
    void FormKeyDown(KeyEvent& key) override {
        if (!key.is("Enter"))
            return;
        key.swallow();
        if (ActiveControl() == &edtBaslangic)
            edtBitis.SetFocus();
        else
            get<TupFlatButton>("BtnTamam").press();
    }
};

template <class TextWidget>
void pasteInto(QWidget& widget) {
    auto* editor = qobject_cast<TextWidget*>(&widget);
    if (!editor)
        editor = widget.findChild<TextWidget*>();
    if (editor)
        editor->paste();
}

} // namespace

std::optional<DateRange> askDateRange() {
    const auto dialog = makeForm<TfrmRaporTarihKosul>();
    return dialog->ShowModal() == mrOk ? std::optional(dialog->range()) : std::nullopt;
}

QString AskDateRangeCond(const QString& field) {
    const auto range = askDateRange();
    if (!range) {
        RollbackAndAbort();
        return {};
    }
    const auto bound = [&](const char* comparison, QDate date) {
        return date.isValid() ? " AND " + field + comparison + DateToSqlConvert(date) : QString();
    };
    return bound(" >= ", range->from) + bound(" <= ", range->to);
}

void ShowIconPicker() {
    const Watched<Control> target = activeForm() ? activeForm()->ActiveControl() : nullptr;
    if (makeForm("TfrmSimgeler")->ShowModal() != mrOk || !target)
        return;
    pasteInto<QLineEdit>(*target->widget());
    pasteInto<QPlainTextEdit>(*target->widget());
}

} // namespace kavrel
