#pragma once

#include "tests/support/screens/screen_driver.h"

#include <gmock/gmock.h>

namespace kavrel {

inline constexpr TModalResult Yes = mrYes, No = mrNo, Ok = mrOk, Cancel = mrCancel;

class ScriptedDialogs;

/// Stands in for the user for as long as it lives. Each expectation serves once. A dialog that nobody
/// expected, an expectation that was not used, a warning or error logged through Qt, and a window that waits for the
/// user while a database transaction is open fail the test.
///
/// A fixture over the database derives from this and from its database fixture.
class ScreenScript {
public:
    ScreenScript();
    ~ScreenScript();

    struct Answer {
        ScreenScript& script;
        TModalResult result;
        /// The message that contains this text, in any letter case.
        void to(const QString& text);
    };
    /// answer(Yes).to("iptal");
    [[nodiscard]] Answer answer(TModalResult result) { return {*this, result}; }
    /// A message, or an error that reaches the boundary, which contains the text. It gets its default button.
    void expectMessage(const QString& text);
    /// Types into the input box whose title or prompt contains `prompt`; nothing cancels it.
    void answerInput(const QString& prompt, const std::optional<QString>& text);
    /// Answers the next file or folder dialog; an empty path cancels it.
    void answerFile(const QString& path);
    void answerColor(const QColor& color);
    /// Picks this item, by name or caption, from the next menu that opens.
    void answerMenu(const QString& item);
    /// Works the modal form of this class name or name when it opens. The script must close it.
    void whenShown(const QString& formName, std::function<void(Screen)> script);
    /// Lets logged warnings and errors that contain the text pass.
    void expectLogged(const QString& text);
    /// Lets a window whose text, or form's class name, contains this open inside a transaction: for a test of what
    /// happens then.
    void allowInTransaction(const QString& window);

    /// The texts of all messages, and of all passing remarks, so far.
    const QStringList& messages() const;
    const QStringList& notices() const;
    /// The kinds of the messages, in the same order: what their icons and titles show.
    const std::vector<TMsgDlgType>& messageTypes() const;

    /// Opens a form as a child window. Forms still open at the end are freed without asking.
    template <class T>
    Screen open() {
        return openForm<T>();
    }
    Screen open(const QString& className) { return openForm(className); }
    /// Frees them now, for a fixture that must do so before it disconnects.
    void closeAllForms();

private:
    std::unique_ptr<ScriptedDialogs> dialogs_;
};

/// For Screen: the next menu that opens gets this choice.
void expectMenuChoice(const QString& item);

/// The fixture for screens that need no database.
class ScreenTest : public testing::Test, public ScreenScript {};

} // namespace kavrel
