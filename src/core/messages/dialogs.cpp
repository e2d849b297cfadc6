#include "core/messages/dialogs.h"
#include "core/messages/titled_questions.h"

#include "core/data/transactions.h"
#include "core/log/log.h"
#include "core/messages/status.h"
#include "core/messages/translation.h"
#include "core/screens/abort.h"
#include "core/screens/dispatcher.h"
#include "core/screens/screen_roles.h"
#include "core/session/clock.h"
#include "core/session/connection.h"
#include "core/session/session.h"
#include "core/session/workstation.h"
#include "core/text/text.h"
#include "platform/data/change_log.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/ui/question_transaction.h"

#include <QRegularExpression>

namespace kavrel {
namespace {

/// While warnings are collected, this form's batch takes every question as answered with yes.
constexpr int UnattendedBatchForm = 102;

bool revealsLostConnection(const QString& text) {
    static const QStringList signs{"OPERATION ON A CLOSED DATASET", "SQL SERVER YOK", "SQL SERVER NONE OR",
                                   "GENEL AĞ HATASI", "GENERAL NETWORK ERROR"};
    return std::any_of(signs.begin(), signs.end(), [&](const QString& sign) { return TextContains(text, sign); }) &&
           isCheckNoConnection();
}

void HideCrmQuickSearchForms() {
    for (Form* form : allForms())
        if (dynamic_cast<TransientScreen*>(form))
            form->Hide();
}

int keyOfCard(Form* form) {
    const auto* screen = dynamic_cast<DataScreen*>(form);
    const DataSet* master = screen && dynamic_cast<CardScreen*>(form) ? screen->masterRecord() : nullptr;
    const Field* key = master ? master->FindField(screen->MasterAutoIncName) : nullptr;
    return key && key->isNumber() ? key->AsInteger() : 0;
}

/// What the user answers counts only while the transaction in which the question was asked is open: the work that
/// asked must write nothing more once it is gone. This holds for any implementation of the dialogs.
template <class Wait>
auto answered(Wait wait) {
    // The user reads the question beside controls that show what they hold.
    TupDataSource::showHeldUntilAsked();
    // What was read ahead is as of before the question; whatever the answer leads to reads again.
    db().forgetReadAhead();
    const QuestionTransaction asked;
    auto answer = wait();
    asked.requireOpen();
    return answer;
}

/// The user has seen the message, so a failure to record it must not take its place.
void record(const QString& text, bool answer) {
    runWithoutRaising(
        Access::Read, [&] { MsgLogKaydet(text, answer); },
        [](const Error& error) { WriteLog("MsgLogKaydet : " + error.message()); });
}

TModalResult showStyled(const QString& text, TMsgDlgType type, std::vector<TModalResult> buttons,
                        TModalResult defaultButton, const QStringList& captions) {
    const auto count = qsizetype(buttons.size());
    const bool hasDefault = std::find(buttons.begin(), buttons.end(), defaultButton) != buttons.end();
    return answered([&] {
        return dialogs().message({.text = text,
                                  .type = type,
                                  .buttons = std::move(buttons),
                                  .defaultButton = hasDefault ? defaultButton : mrNone,
                                  .captions = captions.size() >= count ? captions.first(count) : QStringList()});
    });
}

/// A message that offers nothing but OK asks nothing: a refusal shows as a warning, never as a question.
TMsgDlgType shownAs(TMsgDlgType type, const std::vector<TModalResult>& buttons) {
    const bool onlyOk = buttons.empty() || (buttons.size() == 1 && buttons.front() == mrOk);
    return type == mtConfirmation && onlyOk ? mtWarning : type;
}

bool ask(const QString& question, TModalResult defaultButton, const QString& title = {}) {
    return answered([&] {
               return dialogs().message({.text = question,
                                         .type = mtConfirmation,
                                         .buttons = {mrYes, mrNo},
                                         .defaultButton = defaultButton,
                                         .title = title});
           }) == mrYes;
}

WarningsHeld* heldWarnings = nullptr;

} // namespace

/// Whether the warning waits for the innermost `WarningsHeld` that holds.
bool holdWarning(const QString& text, TMsgDlgType type, bool error) {
    if (!heldWarnings || !heldWarnings->holding_)
        return false;
    heldWarnings->held_.push_back({text, type, error});
    return true;
}

WarningsHeld::WarningsHeld() : former_(std::exchange(heldWarnings, this)) {}

WarningsHeld::~WarningsHeld() {
    heldWarnings = former_;
    try {
        show();
    } catch (const std::exception& error) {
        WriteLog("WarningsHeld : " + QString::fromUtf8(error.what()));
    }
}

void WarningsHeld::show() {
    holding_ = false;
    for (const Held& warning : std::exchange(held_, {})) {
        if (warning.error)
            ShowOneError(warning.text);
        else
            MsgUyar(warning.text, warning.type);
    }
}

bool MsgUyar(const QString& text, TMsgDlgType type, const std::vector<TModalResult>& buttons,
             const QStringList& captions, TModalResult defaultButton) {
    TfrmFinansLib& state = session();
    if (buttons.empty() && !state.pastingFromExcel && !state.topluMesajGosterilsin && holdWarning(text, type, false))
        return true;
    if (!state.pastingFromExcel)
        ProgressClose();
    if (revealsLostConnection(text)) {
        checkConnectionLater();
        return false;
    }
    if (!state.pastingFromExcel)
        HideCrmQuickSearchForms();

    bool accepted = false;
    if (state.pastingFromExcel || state.topluMesajGosterilsin)
        state.topluMesajList << "---------------" << StripTagsAndTrim(RemoveChar(text, u'\r'));
    else if (buttons.empty())
        accepted = answered([&] { return dialogs().message({.text = text, .type = shownAs(type, buttons)}); }) == mrOk;
    else
        accepted = showStyled(text, shownAs(type, buttons), buttons, defaultButton, captions) == mrOk;
    record(text, accepted);
    if (!db().isOpen())
        checkConnectionLater();
    return accepted;
}

bool MsgSor(const QString& question, bool ASaveLog) { return MsgSorTitled(question, {}, ASaveLog); }

bool MsgSorTitled(const QString& question, const QString& title, bool ASaveLog) {
    if (session().topluMesajGosterilsin && CurrentFormCode() == UnattendedBatchForm)
        return true;
    ProgressClose();
    const bool yes = ask(question, mrYes, title);
    if (ASaveLog)
        record(question, yes);
    return yes;
}

void MessageAbort(const QString& Mesaj, TMsgDlgType type) {
    // First, so that no other workstation waits for our locks while the user reads, and the message stays recorded.
    RollBackTrans();
    MsgUyar(Mesaj, type);
    RollbackAndAbort();
    throw Abort();
}

void MsgLogKaydet(const QString& text, bool ACevap) {
    if (!db().isOpen() || !db().tableInfo("UPEVENTMSG"))
        return;
    Form* form = activeForm();
    db().execute(R"(
        INSERT INTO UPEVENTMSG (COMPANYID, TARIHSAAT, FORMNAME, FORMCAPTION, OLAYTIPI, BILGISAYAR, BILGISAYARKULLANICI,
                                KULLANICI, IPADRESI, ACIKLAMA, CEVAP, KAYNAKID)
        VALUES (:COMPANYID, :TARIHSAAT, :FORMNAME, :FORMCAPTION, 'Onay', :BILGISAYAR, :BILGISAYARKULLANICI,
                :KULLANICI, '', :ACIKLAMA, :CEVAP, :KAYNAKID))",
                 session().CompanyId, ServerNow(), form ? form->ClassName().left(50) : "",
                 form ? form->Caption().left(100) : "", GetComputerName(), GetWindowsUserName().left(50),
                 session().UserCode.left(50), text, ACevap ? "Evet" : "Hayır", keyOfCard(form));
}

void TopluMsgUyarGoster(const QString& Msg, bool SM, int TMInterVal) {
    if (isReconnectDialogShown())
        return;
    const QStringList collected = Msg.isEmpty() ? std::exchange(session().topluMesajList, {}) : QStringList();
    const QString text = Msg.isEmpty() ? collected.join(u'\n') : Msg;
    if (text.isEmpty())
        return;
    if (revealsLostConnection(text))
        return checkConnectionLater();
    // One warning needs no list, nor the line that would part it from the next.
    if (collected.size() == 2 && collected.front().startsWith("-----")) {
        dialogs().message({.text = collected.back(), .type = mtWarning, .closeAfter = SM ? 0 : TMInterVal});
        return;
    }
    dialogs().message({.text = "Uyarı Listesi!",
                       .type = mtWarning,
                       .title = "Kavrel Uyarı Listesi",
                       .details = text,
                       .closeAfter = SM ? 0 : TMInterVal});
}

void ShowOneError(const QString& text) {
    if (isReconnectDialogShown() || text.isEmpty() || holdWarning(text, mtError, true))
        return;
    if (revealsLostConnection(text))
        return checkConnectionLater();
    dialogs().message({.text = text, .type = mtError});
}

void collectingWarnings(const std::function<void()>& batch) {
    if (session().topluMesajGosterilsin)
        return batch();
    try {
        const Override collecting(session().topluMesajGosterilsin, true);
        batch();
    } catch (...) {
        TopluMsgUyarGoster();
        throw;
    }
    TopluMsgUyarGoster();
}

TModalResult ShowCustomMessageDlg(const QString& text, TMsgDlgType type, std::vector<TModalResult> buttons,
                                  TModalResult defaultButton, const QStringList& captions) {
    if (buttons.empty())
        buttons = {mrOk};
    // A question keeps its buttons even without styled dialogs: the user must be able to say no.
    if (!session().HtmlDialogsActive && buttons.size() == 1)
        return MsgUyar(StripTagsAndTrim(QString(text).replace("<br>", "\r\n")), type) ? mrOk : mrCancel;
    return showStyled(text, type, std::move(buttons), defaultButton, captions);
}

bool AskYesNo(const QString& Question, bool DefaultYes) {
    return ask(Question, DefaultYes ? mrYes : mrNo, TranslateText("Onay", "TfrmShowMesaj", 0, -1, "Caption"));
}

std::optional<QString> ShowInputBox(const QString& caption, const QString& prompt, const QString& text, bool masked) {
    return answered(
        [&] { return dialogs().input({.title = caption, .prompt = prompt, .text = text, .password = masked}); });
}

QString StripTags(const QString& text) {
    static const QRegularExpression tag("<[^>]*>");
    return QString(text).remove(tag);
}

QString StripTagsAndTrim(const QString& text, bool RemoveTags) {
    return (RemoveTags ? StripTags(text) : text).trimmed();
}

QString FormatRichText(const QString& text, bool Bold, std::optional<int> FontColor, std::optional<int> BackColor,
                       std::optional<int> FontSize) {
    QString tagged = Bold ? "<b>" + text + "</b>" : text;
    if (FontSize)
        tagged = "<fs:" + QString::number(*FontSize) + u'>' + tagged + "</fs>";
    if (FontColor)
        tagged = "<fc:" + QString::number(*FontColor) + u'>' + tagged + "</fc>";
    if (BackColor)
        tagged = "<bc:" + QString::number(*BackColor) + u'>' + tagged + "</bc>";
    return tagged;
}

} // namespace kavrel
