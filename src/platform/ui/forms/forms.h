#pragma once

#include "platform/ui/forms/form.h"

namespace kavrel {

/// Destroys a form unless its owner has done so already.
struct FormDeleter {
    std::weak_ptr<void> lifetime;
    /// Held by the pointers to a kept form (kept_forms.h): the form is in use while one of them lives.
    std::shared_ptr<void> lease;
    void operator()(Form* form) const;
};
/// A form that lives as long as this pointer: a modal dialog, or a hidden form that code drives.
template <class T = Form>
using Owned = std::unique_ptr<T, FormDeleter>;

/// The owner of the forms that have no other.
Component& application();

/// Gives a new object its owner and name ("frmDepo" for TfrmDepo), and runs define() and FormCreate().
Owned<> initializeForm(std::unique_ptr<Form> form, Component* owner);
/// Lets a form live until it closes with caFree, or its owner goes.
Form& keepUntilClosed(Owned<> form);

/// Makes a form, not shown yet.
template <class T, class... Arguments>
Owned<T> makeForm(Component* owner = nullptr, Arguments&&... arguments) {
    Owned<> form = initializeForm(std::make_unique<T>(std::forward<Arguments>(arguments)...), owner);
    const FormDeleter deleter = form.get_deleter();
    return {static_cast<T*>(form.release()), deleter};
}
/// The same by a registered class name, in any letter case. Raises when this program has no such form.
Owned<> makeForm(const QString& className, Component* owner = nullptr);

/// Makes a form and shows it inside the main window. It is freed when it closes.
template <class T>
T& openForm(Component* owner = nullptr) {
    auto& form = static_cast<T&>(keepUntilClosed(makeForm<T>(owner)));
    form.showAsChild();
    return form;
}
Form& openForm(const QString& className, Component* owner = nullptr);

/// Frees a form that keepUntilClosed() holds, without asking, once the running handler has returned.
void releaseForm(Form& form);

using FormFactory = std::function<std::unique_ptr<Form>()>;
void registerForm(const QString& className, FormFactory factory);
bool isFormRegistered(const QString& className);
QStringList registeredForms();

/// Lets a form be opened by its class name. At the end of its .cpp file:
///
///     const RegisterForm<TfrmDepo> registration{"TfrmDepo"};
template <class T>
struct RegisterForm {
    explicit RegisterForm(const char* className) {
        registerForm(className, [] { return std::make_unique<T>(); });
    }
};

/// Lets screens that are one class made for different cases be opened each by a class name of its own, as rows:
///
///     const RegisterFormAs registrations[] = {
///         {"TfrmCekMus", [] { return std::make_unique<TfrmCekKartClass>(customerCheques); }}, ...};
struct RegisterFormAs {
    RegisterFormAs(const char* className, FormFactory factory);
};

/// All forms that exist, shown or not, oldest first.
std::vector<Form*> allForms();
/// The form that the user works in; null when none is shown.
Form* activeForm();
/// The newest form of a class name or component name; null when there is none.
Form* findForm(const QString& name);

/// Where child forms appear. The main window supplies it; FormTabs is one.
class FormHost {
public:
    virtual ~FormHost() = default;
    /// Shows the form's widget, or brings it to the front, and then calls Form::activate().
    virtual void showChild(Form& form) = 0;
    virtual void removeChild(Form& form) = 0;
    /// Its caption or icon changed.
    virtual void childChanged(Form&) {}
};
void setFormHost(FormHost* host);
FormHost* formHost();

} // namespace kavrel
