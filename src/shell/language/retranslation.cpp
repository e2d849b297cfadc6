#include "shell/language/retranslation.h"

#include "core/messages/translation.h"
#include "platform/ui/edits/editor.h"

namespace kavrel {

void Retranslation::remember(Form& form) {
    formName = form.ClassName();
    originals = {{&form, form.Caption, {}}};
    for (Element* element : form.all<Element>()) {
        // The mark on an edit protects its items, which are never touched here.
        if (element->Tag != UntranslatedTag || dynamic_cast<Editor*>(element))
            originals.push_back({element, element->Caption, element->Hint});
    }
    apply();
}

void Retranslation::apply() const {
    for (const auto& [element, caption, hint] : originals) {
        if (element && !caption.isEmpty())
            element->Caption = TranslateText(caption, formName, 0, -1, element->Name);
        if (element && !hint.isEmpty())
            element->Hint = TranslateText(hint, formName, 0, -1, element->Name);
    }
}

} // namespace kavrel
