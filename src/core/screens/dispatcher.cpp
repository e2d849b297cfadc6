#include "core/screens/dispatcher.h"

#include "core/messages/translation.h"
#include "core/screens/form_codes.h"
#include "core/screens/form_making.h"
#include "core/screens/form_registry.h"
#include "core/screens/rights.h"
#include "core/screens/screen_ports.h"
#include "core/screens/screen_roles.h"
#include "core/session/connection.h"
#include "core/session/session.h"
#include "platform/data/dataset.h"
#include "platform/ui/application.h"

namespace kavrel {
namespace {

enum class Opening {
    Usual,       ///< a new instance each time
    OneInstance, ///< an open one comes to the front instead
    Modal,
    Child,       ///< inside the main window, although it has no data of its own
    UserDefined, ///< made from a definition, whose number follows from the code
};

/// The screens that do not open in the usual way, by code or by name.
constexpr struct {
    int code;
    const char* name;
    Opening opening;
} openingRules[] = {
    {formcode::FastStockEntry, nullptr, Opening::OneInstance},
    {0, "frmGenelAyarlar", Opening::Modal},
    {0, "frmProAyarlar", Opening::Child},
    {0, "frmDilSecimi", Opening::Child},
    {0, "frmKur", Opening::Child},
    {0, "frmUserForm", Opening::UserDefined},
};

Opening openingOf(const Dispatch& call) {
    for (const auto& rule : openingRules) {
        if (rule.name ? sameName(call.name(), rule.name) : call.code() == rule.code)
            return rule.opening;
    }
    return Opening::Usual;
}

int codeOfEntry(const QString& formName, const QString& suffix) {
    if (suffix.isEmpty())
        return GetFormTag(formName);
    return GetFormTagOrj("act" + formName + '_' + suffix);
}

int codeFromParameter(const QString& parameter) {
    bool isNumber = false;
    const int code = parameter.toInt(&isNumber);
    if (!isNumber)
        throw Error(QString("'%1' geçerli bir ekran kodu değil.").arg(parameter));
    return code;
}

bool ranAsCommand(const Dispatch& call) {
    return !isFormRegistered(call.className()) && mainWindow && mainWindow->ExecuteMenuNoForm(call.name());
}

Form* FindOpenChildByCode(int code) {
    for (Form* form : allForms()) {
        if (form->Tag == code && form->isChild() && form->Showing())
            return form;
    }
    return nullptr;
}

QString captionOf(const Element* sender) { return sender ? sender->Caption() : QString(); }

void prepareReportScreen(Form& form, const Element* sender) {
    auto* report = dynamic_cast<ReportScreen*>(&form);
    if (!report)
        return;
    dispatcher().ReportSection = report->ReportSection = form.Tag;
    const QString title = sender && !sender->Hint->isEmpty()
                              ? TranslateText(sender->Hint, "TfrmReportClassFast", form.Tag, -1, "FormCaption")
                              : captionOf(sender);
    form.Caption = title + " - " + QString::number(form.Tag);
    report->GetReports();
}

Owned<> makeForMenu(const Dispatch& call, const Element* sender) {
    Owned<> form;
    if (openingOf(call) == Opening::UserDefined) {
        requireRight(call.code(), RightRun);
        const BusyCursor busy;
        form = userForms->CreateUserForm(session().CompanyId, call.code() - formcode::FirstUserForm, captionOf(sender));
        form->Tag = call.code();
    } else {
        form = call.make();
    }
    dispatcher().lastOpened = form.get();
    prepareReportScreen(*form, sender);
    return form;
}

/// Screens open inside the main window; what is left are small windows of their own, and so are screens that stay
/// on top of the others, which a page of the main window cannot.
void present(Form& form, Opening opening) {
    if (opening == Opening::Child ||
        (!form.StayOnTop && (dynamic_cast<DataScreen*>(&form) || dynamic_cast<ReportScreen*>(&form))))
        form.showAsChild();
    else
        form.Show();
}

} // namespace

Dispatcher& dispatcher() {
    static Dispatcher state;
    return state;
}

Form* AktifForm() {
    Form* active = activeForm();
    return active && active->Tag > 0 ? active : dispatcher().lastOpened.get();
}

int CurrentFormCode() {
    const Form* active = activeForm();
    return active && active->Tag > 0 ? active->Tag : dispatcher().OnExecuteFormTag;
}

void SetOnExecuteFormTagFormParam(QString& FormName, int VTag) {
    const QString suffix = FormName.section('_', 1);
    const QString parameter = suffix.section('_', 0, 0);
    FormName = FormName.section('_', 0, 0);
    if (FormName.startsWith("act"))
        FormName.remove(0, 3);

    const int code = VTag != 0 ? VTag : codeOfEntry(FormName, suffix);
    dispatcher().OnExecuteFormTag = code != 0 || parameter.isEmpty() ? code : codeFromParameter(parameter);
    dispatcher().OnExecuteFormParam = parameter.isEmpty() ? QString::number(code) : parameter;
}

Dispatch::Dispatch(const QString& name, int code) : formName(name) {
    SetOnExecuteFormTagFormParam(formName, code);
    formCode = dispatcher().OnExecuteFormTag;
}

Dispatch::~Dispatch() {
    dispatcher().OnExecuteFormTag = 0;
    dispatcher().StartNewRec = false;
}

Owned<> Dispatch::make(Component* owner) const {
    requireRight(formCode, RightRun);
    const BusyCursor busy;
    return makeFormWithCode(className(), formCode, owner);
}

Owned<> Dispatch::makePicker(Component* owner) const {
    const Override picking(dispatcher().CreatingPickerForm, true);
    return make(owner);
}

Owned<> makeFormWithCode(const QString& className, int formCode, Component* owner) {
    const Override opening(dispatcher().OnExecuteFormTag, formCode);
    Owned<> form = makeForm(className, owner);
    form->Tag = formCode;
    return form;
}

Form* ExecuteForm(const Element* Sender, const QString& FormName, int VTag) {
    if (isCheckNoConnection()) {
        timCheckConnectionTimer();
        return nullptr;
    }
    const Dispatch call(FormName, VTag);
    const Opening opening = openingOf(call);
    if (opening != Opening::UserDefined && ranAsCommand(call))
        return nullptr;

    Watched<Form> form = opening == Opening::OneInstance ? FindOpenChildByCode(call.code()) : nullptr;
    if (form) {
        requireRight(call.code(), RightRun);
        dispatcher().lastOpened = form;
        if (form->WindowState == wsMinimized)
            form->WindowState = wsNormal;
    } else if (opening == Opening::Modal) {
        makeForMenu(call, Sender)->ShowModal();
        return nullptr;
    } else {
        form = &keepUntilClosed(makeForMenu(call, Sender));
    }
    present(*form, opening);
    if (auto* screen = dynamic_cast<DataScreen*>(form.get()); screen && dispatcher().StartNewRec)
        screen->startNewRecord();
    return form.get();
}

void ExecuteFormModal(const Element* Sender, const QString& FormName, int VTag) {
    const Dispatch call(FormName, VTag);
    if (!ranAsCommand(call))
        makeForMenu(call, Sender)->ShowModal();
}

void CloseAllTable(Component& frm) {
    for (DataSet* data : frm.all<DataSet>())
        data->Close();
}

} // namespace kavrel
