#include "platform/ui/forms/forms.h"

#include "platform/ui/application.h"
#include "platform/ui/forms/form_list.h"

namespace kavrel {
namespace {

struct Registration {
    QString className;
    FormFactory factory;
};

struct Forms {
    Component root;
    std::map<QString, Registration> classes; ///< by the class name in capitals
    std::vector<Form*> all;
    std::vector<Form*> byActivation; ///< the active form last
    FormHost* host = nullptr;
};

// Never destroyed: forms that are still open at exit must not outlive Qt in their destructors.
Forms& forms() {
    static Forms& state = *new Forms;
    return state;
}

void destroyForm(Form& form) {
    form.prepareToDestroy();
    form.Owner()->destroy(form);
}

/// "frmDepo" for TfrmDepo, and "frmDepo_1" when the owner has one already.
QString freeName(const Form& form, const Component& owner) {
    const QString className = form.ClassName();
    const QString base = className.startsWith('T') ? className.mid(1) : className;
    QString name = base;
    for (int number = 1; owner.FindComponent(name); ++number)
        name = base + '_' + QString::number(number);
    return name;
}

} // namespace

void FormDeleter::operator()(Form* form) const {
    if (!lifetime.expired())
        destroyForm(*form);
}

Component& application() { return forms().root; }

Owned<> initializeForm(std::unique_ptr<Form> form, Component* owner) {
    Component& holder = owner ? *owner : application();
    const QString name = freeName(*form, holder);
    auto& adopted = static_cast<Form&>(holder.adopt(std::move(form), name));
    Owned<> owned(&adopted, {adopted.lifetime()});
    enlistForm(adopted);
    adopted.create();
    return owned;
}

Form& keepUntilClosed(Owned<> form) {
    form->freeOnClose_ = true;
    return *form.release();
}

Owned<> makeForm(const QString& className, Component* owner) {
    const auto found = forms().classes.find(className.toUpper());
    if (found == forms().classes.end())
        throw Error("Bu programda böyle bir ekran yok: " + className);
    return initializeForm(found->second.factory(), owner);
}

Form& openForm(const QString& className, Component* owner) {
    Form& form = keepUntilClosed(makeForm(className, owner));
    form.showAsChild();
    return form;
}

void releaseForm(Form& form) {
    form.Hide();
    delistForm(form);
    form.Name.clear(); // its successor may take the name at once
    whenIdle([watched = Watched(&form)] {
        if (watched)
            destroyForm(*watched);
    });
}

void registerForm(const QString& className, FormFactory factory) {
    forms().classes[className.toUpper()] = {className, std::move(factory)};
}

RegisterFormAs::RegisterFormAs(const char* className, FormFactory factory) {
    registerForm(className, [className, factory = std::move(factory)] {
        std::unique_ptr<Form> form = factory();
        form->answerToClassName(className);
        return form;
    });
}

bool isFormRegistered(const QString& className) { return forms().classes.contains(className.toUpper()); }

QStringList registeredForms() {
    QStringList names;
    for (const auto& [key, registration] : forms().classes)
        names << registration.className;
    return names;
}

std::vector<Form*> allForms() { return forms().all; }

Form* activeForm() { return forms().byActivation.empty() ? nullptr : forms().byActivation.back(); }

Form* findForm(const QString& name) {
    const auto& all = forms().all;
    const auto found = std::find_if(all.rbegin(), all.rend(), [&](const Form* form) {
        return sameName(form->Name, name) || sameName(form->ClassName(), name);
    });
    return found == all.rend() ? nullptr : *found;
}

void setFormHost(FormHost* host) { forms().host = host; }

FormHost* formHost() { return forms().host; }

void enlistForm(Form& form) { forms().all.push_back(&form); }

void delistForm(Form& form) {
    std::erase(forms().all, &form);
    markHidden(form);
}

bool markActive(Form& form) {
    if (activeForm() == &form)
        return false;
    markHidden(form);
    forms().byActivation.push_back(&form);
    return true;
}

void markHidden(Form& form) { std::erase(forms().byActivation, &form); }

} // namespace kavrel
