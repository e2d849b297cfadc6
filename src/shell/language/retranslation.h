#pragma once

#include "platform/ui/forms/form.h"

namespace kavrel {

/// Keeps the Turkish texts of a window that stays open while the language changes.
class Retranslation {
public:
    /// Takes the texts of the form and its elements as they stand now, and translates them.
    void remember(Form& form);
    /// Shows them in the session's present language.
    void apply() const;

private:
    struct Original {
        Watched<Element> element;
        QString caption, hint;
    };
    QString formName;
    std::vector<Original> originals;
};

} // namespace kavrel
