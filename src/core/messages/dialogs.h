#pragma once

#include "platform/ui/dialogs.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

/// Everything that a program says to its user or asks. Warnings and answers are recorded in UPEVENTMSG.
namespace kavrel {

/// Shows a warning, or collects it while a batch runs. True when the user closed it with OK; a question that needs to
/// know which other button was chosen is a `ShowCustomMessageDlg`, which returns it.
bool MsgUyar(const QString& text, TMsgDlgType type = mtConfirmation, const std::vector<TModalResult>& buttons = {},
             const QStringList& captions = {}, TModalResult defaultButton = mrOk);
/// Asks; true for Yes.
bool MsgSor(const QString& question, bool ASaveLog = true);
/// Rolls the open transaction back, warns, and ends the running operation without a further message.
[[noreturn]] void MessageAbort(const QString& Mesaj, TMsgDlgType type = mtConfirmation);
void MsgLogKaydet(const QString& text, bool ACevap);

/// Shows a long text, or without one the collected warnings, in the list window. Unless it is modal (`SM`), it closes
/// by itself after `TMInterVal` milliseconds.
void TopluMsgUyarGoster(const QString& Msg = {}, bool SM = true, int TMInterVal = 20000);
/// One error, with the error's icon, in a plain message box; as TopluMsgUyarGoster, nothing while the connection
/// is being made again.
void ShowOneError(const QString& text);
/// Runs a batch, and shows its warnings together at the end, also when it fails.
void collectingWarnings(const std::function<void()>& batch);

/// While it lives, the warnings that ask nothing (`MsgUyar` with no buttons of its own) and `ShowOneError` wait, in
/// their order, for `show`, or for its end: made before a transaction and shown once that transaction has committed
/// or rolled back, they keep nobody waiting on its locks while the user reads them.
class WarningsHeld {
public:
    WarningsHeld();
    ~WarningsHeld();
    WarningsHeld(const WarningsHeld&) = delete;
    WarningsHeld& operator=(const WarningsHeld&) = delete;
    /// Shows what waits, and lets the warnings that follow show at once.
    void show();

private:
    struct Held {
        QString text;
        TMsgDlgType type;
        bool error;
    };
    std::vector<Held> held_;
    WarningsHeld* former_;
    bool holding_ = true;
    friend bool holdWarning(const QString&, TMsgDlgType, bool);
};

/// A message that may hold tags (see toHtml), with any buttons. `captions` count only when each button has one.
TModalResult ShowCustomMessageDlg(const QString& text, TMsgDlgType type, std::vector<TModalResult> buttons = {},
                                  TModalResult defaultButton = mrOk, const QStringList& captions = {});
/// A question with a choice of default answer. It is not recorded.
bool AskYesNo(const QString& Question, bool DefaultYes = true);
/// Nothing when the user cancels.
std::optional<QString> ShowInputBox(const QString& caption, const QString& prompt, const QString& text = {},
                                    bool masked = false);

/// Remembers one answer for the rest of an editing pass.
struct TDontAskAgain {
    bool DontAsk = false; ///< The question has been asked.
    bool Result = false;  ///< The answer was yes.

    void Clear() { *this = {}; }
    void SetActive() { *this = {.DontAsk = true}; }
};

QString StripTags(const QString& text);
QString StripTagsAndTrim(const QString& text, bool RemoveTags = true);
/// Wraps a text in the tags of formatted labels. Colours are numbers, red in the lowest byte; a size is in points.
QString FormatRichText(const QString& text, bool Bold, std::optional<int> FontColor = {},
                       std::optional<int> BackColor = {}, std::optional<int> FontSize = {});

} // namespace kavrel
