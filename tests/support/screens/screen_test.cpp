#include "tests/support/screens/screen_test.h"

#include "platform/data/database.h"
#include "platform/ui/controls/menu.h"

#include <QApplication>
#include <deque>

namespace kavrel {
namespace {

bool mentions(const QString& text, const QString& part) {
    return text.contains(part, Qt::CaseInsensitive) || lowerTurkish(text).contains(lowerTurkish(part));
}

/// Takes the first entry that fits out of a list of expectations.
template <class T, class Test>
std::optional<T> takeFirst(std::deque<T>& expected, Test fits) {
    const auto found = std::ranges::find_if(expected, fits);
    if (found == expected.end())
        return std::nullopt;
    T taken = std::move(*found);
    expected.erase(found);
    return taken;
}

MenuItem* itemByNameOrCaption(const MenuItem& menu, const QString& text) {
    for (MenuItem* item : menu.Items()) {
        if (!item->usable())
            continue;
        if (sameName(item->Name, text) || QString(item->Caption).replace("&&", "&") == text)
            return item;
        if (MenuItem* inner = itemByNameOrCaption(*item, text))
            return inner;
    }
    return nullptr;
}

/// What Qt says of the offscreen platform and of machines without printers.
bool isPlatformNoise(const QString& text) {
    return text.contains("This plugin does not support") || text.contains("XDG_RUNTIME_DIR") ||
           text.contains("runtime directory");
}

/// Windows that still open inside a transaction, each by a text of its message or the class name of its form, until
/// their screens ask before the save. Every other window opened while a transaction is open fails the test: while
/// the user reads it, the transaction holds its locks, and the books, and other workstations wait.
const QStringList windowsExcusedInTransactions{};

} // namespace

class ScriptedDialogs final : public Dialogs {
public:
    template <class T>
    using Expected = std::deque<std::pair<QString, T>>;

    ScriptedDialogs() : formerDialogs_(setDialogs(this)), formerScript_(std::exchange(current, this)) {
        formerLog_ = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext&, const QString& text) { current->logged(type, text); });
    }

    ~ScriptedDialogs() override {
        qInstallMessageHandler(formerLog_);
        current = formerScript_;
        setDialogs(formerDialogs_);
        const auto complain = [](const auto& left, const char* what) {
            for (const auto& [text, answer] : left)
                ADD_FAILURE() << "The expected " << what << " never came: " << text;
        };
        complain(answers, "message");
        complain(inputs, "input box");
        complain(forms, "modal form");
        EXPECT_TRUE(files.empty() && colors.empty() && menuItems.empty())
            << "An expected file dialog, colour dialog or menu never came";
    }

    static inline ScriptedDialogs* current = nullptr;
    Expected<TModalResult> answers;
    Expected<std::optional<QString>> inputs;
    Expected<std::function<void(Screen)>> forms;
    std::deque<QString> files, menuItems;
    std::deque<QColor> colors;
    QStringList allowedLogs, allowedInTransactions, messages, notices;
    std::vector<TMsgDlgType> messageTypes;

private:
    /// A window that waits for the user while the connection holds a transaction.
    void refuseInTransaction(const QString& window) const {
        const auto excused = [&](const QString& text) { return mentions(window, text); };
        if (!db().isOpen() || db().transactionCount() == 0 ||
            std::ranges::any_of(windowsExcusedInTransactions, excused) ||
            std::ranges::any_of(allowedInTransactions, excused))
            return;
        ADD_FAILURE() << "A window opened while a database transaction is open: " << window;
    }

    TModalResult message(const Message& message) override {
        const QString text = message.details.isEmpty() ? message.text : message.text + '\n' + message.details;
        if (message.closeAfter <= 0) // one that closes by itself keeps nobody waiting
            refuseInTransaction(text);
        messages << text;
        messageTypes.push_back(message.type);
        const auto offered = [&](TModalResult button) { return std::ranges::count(message.buttons, button) > 0; };
        const auto answer = takeFirst(answers, [&](const auto& entry) { return mentions(text, entry.first); });
        if (!answer) {
            ADD_FAILURE() << "Unexpected message: " << text;
            return offered(mrNo) ? mrNo : offered(mrCancel) ? mrCancel : mrOk;
        }
        if (answer->second == mrNone)
            return offered(message.defaultButton) ? message.defaultButton : message.buttons.at(0);
        EXPECT_TRUE(offered(answer->second))
            << "The message has no button " << buttonCaption(answer->second) << ": " << text;
        return answer->second;
    }

    std::optional<QString> input(const InputRequest& request) override {
        refuseInTransaction(request.title + " / " + request.prompt);
        const auto answer = takeFirst(
            inputs, [&](const auto& entry) { return mentions(request.title + '\n' + request.prompt, entry.first); });
        EXPECT_TRUE(answer) << "Unexpected input box: " << request.title << " / " << request.prompt;
        return answer ? answer->second : std::nullopt;
    }

    QStringList chooseFiles(const FileRequest& request) override {
        refuseInTransaction(request.title);
        const auto path = takeFirst(files, [](const QString&) { return true; });
        EXPECT_TRUE(path) << "Unexpected file dialog: " << request.title << ' ' << request.filter;
        return path && !path->isEmpty() ? QStringList{*path} : QStringList();
    }

    std::optional<QColor> chooseColor(const QColor&) override {
        refuseInTransaction("renk");
        const auto color = takeFirst(colors, [](const QColor&) { return true; });
        EXPECT_TRUE(color) << "Unexpected colour dialog";
        return color;
    }

    MenuItem* chooseFromMenu(PopupMenu& menu, const QPoint&) override {
        refuseInTransaction(menu.Name);
        const auto wanted = takeFirst(menuItems, [](const QString&) { return true; });
        MenuItem* item = wanted ? itemByNameOrCaption(menu, *wanted) : nullptr;
        EXPECT_TRUE(item) << (wanted ? "The menu offers no item " + *wanted : "Unexpected menu " + menu.Name);
        return item;
    }

    void runModal(Form& form) override {
        const Watched<Form> watched(&form);
        const QString name = form.ClassName() + " (" + form.Caption() + ")";
        refuseInTransaction(name);
        const auto script = takeFirst(forms, [&](const auto& entry) {
            return sameName(entry.first, form.ClassName()) || sameName(entry.first, form.Name);
        });
        if (script)
            script->second(form);
        if (!watched || watched->settleModalResult())
            return;
        ADD_FAILURE() << (script ? "The script left this modal form open: " : "Unexpected modal form: ") << name;
        form.ModalResult = mrCancel;
    }

    void notice(Form&, const QString& text, int) override { notices << text; }

    void logged(QtMsgType type, const QString& text) {
        if (type == QtDebugMsg || type == QtInfoMsg)
            std::cerr << text << '\n';
        else if (!isPlatformNoise(text) &&
                 std::ranges::none_of(allowedLogs, [&](const QString& part) { return mentions(text, part); }))
            ADD_FAILURE() << "Logged: " << text;
    }

    Dialogs* formerDialogs_;
    ScriptedDialogs* formerScript_;
    QtMessageHandler formerLog_;
};

ScreenScript::ScreenScript() {
    setUpApplication();
    dialogs_ = std::make_unique<ScriptedDialogs>();
}

ScreenScript::~ScreenScript() { closeAllForms(); }

void ScreenScript::closeAllForms() {
    settleEvents();
    for (Form* form : application().all<Form>())
        FormDeleter{form->lifetime()}(form);
    settleEvents();
}

void ScreenScript::Answer::to(const QString& text) { script.dialogs_->answers.emplace_back(text, result); }

void ScreenScript::expectMessage(const QString& text) { answer(mrNone).to(text); }

void ScreenScript::answerInput(const QString& prompt, const std::optional<QString>& text) {
    dialogs_->inputs.emplace_back(prompt, text);
}

void ScreenScript::answerFile(const QString& path) { dialogs_->files.push_back(path); }

void ScreenScript::answerColor(const QColor& color) { dialogs_->colors.push_back(color); }

void ScreenScript::answerMenu(const QString& item) { dialogs_->menuItems.push_back(item); }

void ScreenScript::whenShown(const QString& formName, std::function<void(Screen)> script) {
    dialogs_->forms.emplace_back(formName, std::move(script));
}

void ScreenScript::expectLogged(const QString& text) { dialogs_->allowedLogs << text; }

void ScreenScript::allowInTransaction(const QString& window) { dialogs_->allowedInTransactions << window; }

const QStringList& ScreenScript::messages() const { return dialogs_->messages; }

const std::vector<TMsgDlgType>& ScreenScript::messageTypes() const { return dialogs_->messageTypes; }

const QStringList& ScreenScript::notices() const { return dialogs_->notices; }

void expectMenuChoice(const QString& item) {
    if (!ScriptedDialogs::current)
        throw std::logic_error("Choosing from a menu needs a ScreenScript");
    ScriptedDialogs::current->menuItems.push_front(item);
}

} // namespace kavrel
