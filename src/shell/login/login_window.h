#pragma once

#include "platform/ui/screen.h"
#include "shell/language/retranslation.h"
#include "shell/login/credentials.h"

namespace kavrel {

/// What the log-on windows of all programs share: the look, the user code and the password, and the keys.
class LoginWindow : public Form {
public:
    void FormKeyDown(KeyEvent& key) override;

protected:
    TupTextEdit& edtUserCode = add<TupTextEdit>("edtUserCode");
    TupTextEdit& edtSifre = add<TupTextEdit>("edtSifre");
    TupPanel& pnlEntries = add<TupPanel>("pnlEntries"); ///< holds those two; descendants add theirs
    Retranslation texts;

    /// For `define()`. `corner` stands beside the title.
    void layOut(const QString& subtitle, const Item& corner);
    void FormCreate() override;

    /// Logs on, and answers whether it did.
    virtual bool BTNOKClick() = 0;
    virtual void databaseChanged();
    virtual Control& entryOf(LogOnRefusal::Entry entry);
    /// The server and the database, as the window shows them.
    virtual QString databaseCaption() const;
    static QString shownServer();

    /// Runs a step. Its refusal is shown, gets the focus to its entry, and aborts.
    void refusable(const std::function<void()>& step);

private:
    void OpenDatabaseSettings();
    void proposeUser(const QString& userCode);
    void showDatabase();

    TupLabel& lblDatabase = add<TupLabel>("lblDatabase");
};

} // namespace kavrel
