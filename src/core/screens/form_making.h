#pragma once

#include "platform/sql/value.h"
#include "platform/ui/forms/forms.h"

/// The steps that the dispatcher's ways of opening a form share.
namespace kavrel {

/// One call of the dispatcher: holds the code of the form being opened for as long as it lives.
class Dispatch {
public:
    explicit Dispatch(const QString& formName, int formCode = 0);
    Dispatch(const Dispatch&) = delete;
    ~Dispatch();

    const QString& name() const { return formName; }
    QString className() const { return 'T' + formName; }
    int code() const { return formCode; }

    /// Tests the run right, and makes the form under its code.
    Owned<> make(Component* owner = nullptr) const;
    /// The same, with the list of a card form starting empty.
    Owned<> makePicker(Component* owner = nullptr) const;

private:
    QString formName;
    int formCode = 0;
};

/// Opens a card form's list without what kept it short or empty, and with these conditions.
void reopenList(Form& form, const QStringList& conditions, const QString& parameter, const Value& value);

} // namespace kavrel
