#include "forms/base/root_form.h"

#include "core/messages/translation.h"
#include "core/screens/dispatcher.h"
#include "core/screens/shortcuts.h"

namespace kavrel {

void TfrmUpForm::FormCreate() {
    Form::FormCreate();
    const int formCode = dispatcher().OnExecuteFormTag;
    Caption = TranslateText(Caption, ClassName(), formCode, -1, "Caption");
    for (Component* component : Components())
        TranslateComponent(*component);
    showFormCode(*this, formCode);
}

void TfrmUpForm::FormKeyDown(KeyEvent& key) {
    // The character map is one of these windows, and must not open over itself.
    if (commandOfKey(key) == "KarakterEslem")
        key.swallow();
}

void showFormCode(Form& form, int formCode) {
    const QString code = QString::number(formCode);
    // A report screen's caption already ends in its section, as "Raporlar - 754".
    const bool shown = form.Caption->contains('[' + code + ']') || form.Caption->endsWith(" - " + code);
    if (formCode > 0 && !shown)
        form.Caption = form.Caption() + "  [" + code + ']';
}

} // namespace kavrel
