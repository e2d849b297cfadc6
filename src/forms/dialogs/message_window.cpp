// The user's inbox: the alerts delivered to the user that are still unread, and the chat with the users logged on
// at other workstations. Opening an alert runs its query and shows the rows; closing the window marks the opened ones
// as read. Each conversation has a tab of its own; every message is kept in the message log.

#include "forms/dialogs/message_window.h"

#include "core/log/log.h"
#include "core/messages/captions.h"
#include "core/messages/dialogs.h"
#include "core/messages/workstation_chat.h"
#include "core/screens/dispatcher.h"
#include "core/session/clock.h"
#include "core/session/connection.h"
#include "core/session/session.h"
#include "forms/base/data_form.h"
#include "forms/base/record_names.h"
#include "platform/data/change_log.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/ui/font_dialog.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/grid/grid_view.h"
#include "platform/ui/screen.h"
#include "platform/ui/tray_message.h"

#include <QApplication>
#include <QScreen>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace kavrel {
namespace {

enum LineKind { UnreadAlert = 1, OpenedAlert = 2 };

/// What the list shows before the text of a chat message.
const QString Indent = "       ";
const QString TimeText = "hh:mm:ss";
/// The longest line of the incoming list.
constexpr int LongestLine = 500;

/// A SQL string of a text.
QString quoted(const QString& text) { return '\'' + QString(text).replace('\'', "''") + '\''; }

/// The rows of a query, in columns made from its fields.
class TfrmIletiSonuc final : public TfrmupDBForm {
public:
    void show(const QString& sql) {
        qryList.sql(sql).Open();
        GridView& view = get<TupAdvGrid>("grdList").view();
        for (GridColumn* column : view.columns())
            column->Caption = GetFieldTitle(column->FieldName());
        view.ApplyBestFit();
        ShowModal();
    }

private:
    TupQuery& qryList = add<TupQuery>("qryList");

    void define() override {
        Caption = "Sorgu Sonucu";
        qryList.Tag = ManagedByScreen; // show() opens it
        StayOnTop = true;
        WindowSize = {900, 500};
        layout({
            Grid{qryList}.readOnly().named("grdList"),
            Buttons{CancelButton{"Kapat"}},
        });
    }
};

const RegisterForm<TfrmIletiSonuc> results{"TfrmIletiSonuc"};

class TfrmIleti;

/// The message window that receives: the one made at log-on, or the one opened last.
Watched<TfrmIleti>& messageWindow() {
    static Watched<TfrmIleti> window;
    return window;
}

/// The program's one chat, that of the logged-on user on the program's database; null when it cannot listen.
WorkstationChat* chat();

class TfrmIleti final : public Form {
public:
    /// Appends a line: a user's name in brackets heads that user's alerts, and is not repeated for the next one.
    void InsertMessage(const QString& Mesaj, int ReadMsj, int AlertId, bool FarkliKullanici) {
        // The line before the last added is the heading of the user's previous alert.
        const int previous = tmpMessage.RecordCount() - 2;
        if (Mesaj.startsWith('[') && previous >= 0 &&
            tmpMessage.valueAt(previous, tmpMessage["MESSAGE"]).toString() == Mesaj)
            return;
        tmpMessage.Append();
        tmpMessage["MESSAGE"] = Mesaj.left(LongestLine);
        if (ReadMsj == UnreadAlert || ReadMsj == OpenedAlert)
            tmpMessage["READMSJ"] = ReadMsj == OpenedAlert;
        tmpMessage["USERFARKLI"] = FarkliKullanici;
        tmpMessage["ALERTID"] = AlertId;
        tmpMessage["MTIME"] = ServerNow();
        tmpMessage.Post();
    }

    /// The user's unread alerts, each under the name of the user it is for.
    void LoadMesaj() {
        TupQuery alerts("SELECT A.*, B.GLBALERTNAME, (SELECT UPPER(USERNAME) FROM AUTUSERS WHERE USERID = A.USERID) "
                        "USERNAME FROM GLBALERTUSER A, GLBALERTS B WHERE A.GLBALERTID = B.GLBALERTID AND "
                        "A.USERID = :UI AND A.READMSJ = 0",
                        session().UserId);
        for (const DataRow& alert : alerts.rows()) {
            InsertMessage("[" + alert["USERNAME"].AsString().trimmed() + "]", 0, 0, true);
            InsertMessage(alert["GLBALERTNAME"].AsString(), UnreadAlert, alert["GLBALERTID"].AsInteger(), true);
        }
        tmpMessage.First();
    }

    void ShowIletiSonuc(const QString& Sql) {
        const auto window = makeForm<TfrmIletiSonuc>(this);
        window->Tag = 0;
        window->show(Sql);
    }

    /// Writes a chat message into the tab of the other user `su`, under the name of the one who wrote it.
    void InsertMessageL(const QString& msj, const QString& usr, bool SendM, const QString& su) {
        TabSheetEkle(su);
        const QString head = SendM ? usr : su;
        TupDBMemo& memo = get<TupDBMemo>("myMemo" + pcbul(su));
        memo.addLine(head);
        memo.addLine(ServerNow().toString(TimeText) + ":   " + msj);
        if (!SendM && !programIsActive())
            showTrayMessage("Zelvo Reporting Service", "Yeni İletiniz Var\rGörmek için Tıklayınız.", bringForward);
    }

    /// Adds the tab of a user unless there is one.
    void TabSheetEkle(const QString& u) {
        if (tabOf(u))
            return;
        const QString number = QString::number(pnlMessage.PageCount());
        TabSheet& tab = pnlMessage.addPage("myTabSheet" + number, u);
        tab.append(Memo{add<TupDBMemo>("myMemo" + number)}.readOnly().noLabel());
    }

    /// Brings the tab of a user to the front, moves the session list to him, and tells the tab's index.
    QString pcbul(const QString& su) {
        TabSheet* tab = tabOf(su);
        if (!tab)
            return {};
        pnlMessage.setActivePage(*tab);
        tmpActiveUser.Locate("KULLANICI", su);
        return QString::number(tab->PageIndex());
    }

    /// The send command: to each selected session, or to the focused one.
    void SendMessageToSelected() {
        if (session().UserCode.trimmed().isEmpty())
            return;
        const QString text = typedMessage();
        if (tmpActiveUser.IsEmpty()) {
            MsgUyar("İleti göndereceğiniz kullanıcıyı seçiniz.");
            CUsrMsg.SetFocus();
            return;
        }
        GridView& sessions = grdOturumlar();
        bool sent = false;
        for (const int record : sessions.selectedRecords()) {
            sessions.focusRecord(record);
            if (!SendMessageToUser(text))
                break;
            sent = true;
        }
        if (sent)
            CUsrMsg.Clear();
        CUsrMsg.SetFocus();
    }

    /// Sends the text to the focused session; false when it could not, which the user was told.
    bool SendMessageToUser(const QString& text) {
        const ChatSession receiver{tmpActiveUser["BILGISAYAR"].AsString(), tmpActiveUser["KULLANICI"].AsString(),
                                   tmpActiveUser["OTURUM"].AsInteger()};
        WorkstationChat* const line = chat();
        const QString sender = line ? line->userCode() : session().UserCode.trimmed();
        // Nobody sends to his own session.
        if (receiver.user == sender && receiver.computer == GetComputerName())
            return true;
        try {
            if (!line)
                throw Error("Sunucuya bağlanılamadığı için ileti gönderilemedi.");
            line->send(receiver, text);
        } catch (const Error& error) {
            MsgUyar(error.message());
            return false;
        }
        InsertMessage("[" + sender + " > " + receiver.user + "]", 0, 0, false);
        InsertMessage(ServerNow().toString(TimeText), 0, 0, false);
        InsertMessage(Indent + text, 0, 0, false);
        InsertMessageL(text, sender, true, receiver.user);
        return true;
    }

    /// A message of another user for this one.
    void receive(const ChatMessage& message) {
        if (!Showing())
            tmpActiveUser.EmptyTable();
        InsertMessage("[" + message.sender + " > " + message.receiver + "]", 0, 0, true);
        InsertMessage(QTime::currentTime().toString(TimeText) + Indent + message.text, 0, 0, true);
        InsertMessageL(message.text, message.sender, false, message.sender);
        Show();
        tmpActiveUser.Locate("KULLANICI", message.sender);
    }

    /// Fills the session list afresh.
    void listSessions() {
        WorkstationChat* const line = chat();
        if (!line)
            return;
        const QString focused = tmpActiveUser.IsEmpty() ? QString() : tmpActiveUser["KULLANICI"].AsString();
        QList<ChatSession> sessions;
        try {
            sessions = line->openSessions();
        } catch (const Error& error) {
            logFailure("ExIletiOtr001 : ", error);
            return;
        }
        tmpActiveUser.EmptyTable();
        for (const ChatSession& open : sessions) {
            tmpActiveUser.Append();
            tmpActiveUser["BILGISAYAR"] = open.computer;
            tmpActiveUser["KULLANICI"] = open.user;
            tmpActiveUser["OTURUM"] = open.session;
            tmpActiveUser.Post();
        }
        tmpActiveUser.First();
        if (!focused.isEmpty())
            tmpActiveUser.Locate("KULLANICI", focused);
    }

private:
    TupMemoryData& tmpMessage = add<TupMemoryData>("tmpMessage")
                                    .with({{"MESSAGE", ftWideString, LongestLine},
                                           {"READMSJ", ftBoolean},
                                           {"USERFARKLI", ftBoolean},
                                           {"ALERTID", ftInteger},
                                           {"MTIME", ftDateTime}});
    TupMemoryData& tmpActiveUser =
        add<TupMemoryData>("tmpActiveUser")
            .with({{"BILGISAYAR", ftWideString, 100}, {"KULLANICI", ftWideString, 100}, {"OTURUM", ftInteger}});
    TupPageControl& pnlMessage = add<TupPageControl>("pnlMessage");
    TupDBRichEdit& CUsrMsg = add<TupDBRichEdit>("CUsrMsg");
    PopupMenu& pmOturumlar = add<PopupMenu>("pmOturumlar");
    PopupMenu& pmMesaj = add<PopupMenu>("pmMesaj");
    bool alertsLoaded = false;

    void define() override {
        Caption = "k a v r e l İleti Yöneticisi";
        Icon = "message";
        StayOnTop = true;
        EnterMovesFocus = false;
        WindowSize = {430, 640};
        tmpMessage.Open();
        tmpActiveUser.Open();
        pmOturumlar.item("miIletiOzgecmisi", "İleti Özgeçmişi", [this] { showHistory(); });
        pmMesaj.item("miYaziTipi", "Yazı Tipi Seçiniz", [this] { chooseFontOfSelection(); });
        layout({
            Pages{Page{"Tüm Mesajlar",
                       Grid{tmpMessage,
                            {Column::unbound("colREADMSJ", "", EditKind::Text).width(3), Column{"MESSAGE"}.width(44)}}
                           .readOnly()
                           .fitColumns()
                           .onDrawCell([](GridCell& cell) { drawLine(cell); })
                           .onDblClick([this] { openAlert(); })
                           .withView([](GridView& view) { view.ShowHeader = false; })
                           .named("GrdMessage")}
                      .named("tsTumMesajlar")}
                .as(pnlMessage),
            Label{"  Açık Oturumlar:"},
            Grid{tmpActiveUser, {Column{"KULLANICI", "Kullanıcı"}}}
                .readOnly()
                .multiSelect()
                .fitColumns()
                .withView([](GridView& view) { view.ShowHeader = false; })
                .menu(pmOturumlar)
                .height(5)
                .named("grdOturumlar"),
            Edit{CUsrMsg, "İletinizi Buraya Yazınız"}.height(4).menu(pmMesaj),
            Label{" NOT : Yazdıklarınız sistemde kayıt altına alınır."},
            Buttons{Button{"btnGonder", "Gönder", [this] { SendMessageToSelected(); }}.icon("mail"),
                    Button{"btnGecmis", "Geçmişi Göster", [this] { showHistory(); }},
                    Button{"btnKapat", "Kapat", [this] { Close(); }}.cancels()},
        });
        CUsrMsg.OnKeyDown += [this](Control&, KeyEvent& key) {
            if (key.Key == Qt::Key_Return && !(key.Shift & Qt::ShiftModifier)) {
                key.swallow();
                SendMessageToSelected();
            }
        };
    }

    void FormCreate() override {
        Form::FormCreate();
        messageWindow() = this;
    }

    void FormShow() override {
        Form::FormShow();
        dockToTheRight();
        if (const int code = dispatcher().OnExecuteFormTag; code > 0 && !Caption().contains(QString("[%1]").arg(code)))
            Caption = Caption() + QString("  [%1]").arg(code);
        if (!std::exchange(alertsLoaded, true))
            LoadMesaj();
        listSessions();
        QApplication::beep();
    }

    /// As tall as the main window, along its right edge.
    void dockToTheRight() {
        QWidget* window = existingWidget() ? existingWidget()->window() : nullptr;
        QWidget* main = nullptr;
        for (QWidget* candidate : QApplication::topLevelWidgets())
            if (candidate != window && candidate->isVisible() && candidate->width() > 430 &&
                (!main || candidate->width() > main->width()))
                main = candidate;
        if (!window || !main)
            return;
        constexpr int Width = 430, Margin = 20;
        window->setGeometry(main->x() + main->width() - Width - Margin, main->y(), Width, main->height());
    }

    /// The font of the selected part of the message, for the writer's eyes.
    void chooseFontOfSelection() {
        auto* box = dynamic_cast<QTextEdit*>(CUsrMsg.widget());
        if (!box)
            return;
        if (const std::optional<QFont> font = chooseFont(box->currentFont())) {
            QTextCharFormat format;
            format.setFont(*font);
            box->mergeCurrentCharFormat(format);
        }
    }

    GridView& grdOturumlar() { return get<TupAdvGrid>("grdOturumlar").view(); }

    /// The typed message as plain text: the edit's fonts are for the writer alone.
    QString typedMessage() {
        CUsrMsg.PostEditValue();
        return QTextDocumentFragment::fromHtml(CUsrMsg.EditValue().toString()).toPlainText().trimmed();
    }

    TabSheet* tabOf(const QString& user) const {
        for (int index = 1; index < pnlMessage.PageCount(); ++index)
            if (pnlMessage.page(index).Caption() == user)
                return &pnlMessage.page(index);
        return nullptr;
    }

    /// The messages between this user and the one of the focused session.
    void showHistory() {
        if (tmpActiveUser.IsEmpty()) {
            MsgUyar("İleti göndereceğiniz kullanıcıyı seçiniz.");
            return;
        }
        const QString own = quoted(session().UserCode.trimmed()), other = quoted(tmpActiveUser["KULLANICI"].AsString());
        ShowIletiSonuc("SELECT * FROM MESSAGELOG WHERE (OUTUSER = " + own + " AND INUSER = " + other + ")" +
                       " OR (INUSER = " + own + " AND OUTUSER = " + other + ")" + " ORDER BY MTIME");
    }

    static void bringForward() {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible()) {
                if (window->isMinimized())
                    window->showNormal();
                window->raise();
                window->activateWindow();
            }
    }

    /// Unread alerts stand out in bold, lines of other users in blue; an alert shows whether it was opened.
    static void drawLine(GridCell& cell) {
        const Value read = cell["READMSJ"];
        cell.bold = !read.isNull() && !read.toBool();
        if (cell["USERFARKLI"].toBool())
            cell.color = QColor(0, 0, 255);
        if (cell.column.Name == "colREADMSJ")
            cell.icon = read.isNull() ? QString() : read.toBool() ? "check" : "mail";
    }

    void openAlert() {
        if (tmpMessage.IsEmpty() || tmpMessage["READMSJ"].IsNull())
            return;
        tmpMessage.Edit();
        tmpMessage["READMSJ"] = true;
        tmpMessage.Post();
        const QString sql =
            db().scalar("SELECT ALERTSQL FROM GLBALERTS WHERE GLBALERTID = :ID", tmpMessage["ALERTID"].AsInteger())
                .toString();
        ShowIletiSonuc(sql);
    }

    /// Alerts that were listed but not opened stay unread.
    void FormClose(TCloseAction& action) override {
        Form::FormClose(action);
        for (const DataRow& line : tmpMessage.rows())
            if (line["ALERTID"].AsInteger() > 0 && line["READMSJ"].AsBoolean())
                db().execute("UPDATE GLBALERTUSER SET READMSJ = 1 WHERE GLBALERTID = :ID AND USERID = :UI",
                             line["ALERTID"].AsInteger(), session().UserId);
    }
};

const RegisterForm<TfrmIleti> window{"TfrmIleti"};

/// Hands each message that arrived to the message window, which is made when there is none.
void deliver(WorkstationChat& line) {
    QList<ChatMessage> arrived;
    try {
        arrived = line.received();
    } catch (const Error& error) {
        logFailure("ExIletiAl001 : ", error);
        return;
    }
    for (const ChatMessage& message : arrived) {
        if (!messageWindow())
            keepUntilClosed(makeForm<TfrmIleti>(&application()));
        messageWindow()->receive(message);
    }
}

std::unique_ptr<WorkstationChat>& openChat() {
    static std::unique_ptr<WorkstationChat> line;
    static const bool endsWithProgram = [] {
        qAddPostRoutine([] { openChat().reset(); });
        return true;
    }();
    (void)endsWithProgram;
    return line;
}

WorkstationChat* chat() {
    std::unique_ptr<WorkstationChat>& line = openChat();
    const QString user = session().UserCode.trimmed();
    if (line && (line->userCode() != user || line->database() != db().address().database))
        line.reset();
    if (!line && !user.isEmpty()) {
        try {
            line = std::make_unique<WorkstationChat>(db(), user, GetComputerName());
            line->Arrived += [made = line.get()] { deliver(*made); };
        } catch (const Error& error) {
            logFailure("ExIletiBag001 : ", error);
        }
    }
    return line.get();
}

} // namespace

void startMessageWindow() {
    if (!messageWindow())
        keepUntilClosed(makeForm<TfrmIleti>(&application()));
    chat();
}

} // namespace kavrel
