// The user's inbox: the alerts delivered to the user that are still unread. Opening one runs its query and shows
// the rows; closing the window marks the opened ones as read.

#include "core/messages/captions.h"
#include "core/screens/dispatcher.h"
#include "core/session/clock.h"
#include "core/session/connection.h"
#include "core/session/session.h"
#include "forms/base/data_form.h"
#include "forms/base/record_names.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/grid/grid_view.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

enum LineKind { UnreadAlert = 1, OpenedAlert = 2 };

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
        tmpMessage["MESSAGE"] = Mesaj;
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

private:
    TupMemoryData& tmpMessage = add<TupMemoryData>("tmpMessage")
                                    .with({{"MESSAGE", ftWideString, 500},
                                           {"READMSJ", ftBoolean},
                                           {"USERFARKLI", ftBoolean},
                                           {"ALERTID", ftInteger},
                                           {"MTIME", ftDateTime}});

    void define() override {
        Caption = "k a v r e l İleti Yöneticisi";
        Icon = "message";
        StayOnTop = true;
        WindowSize = {430, 640};
        tmpMessage.Open();
        layout({
            Pages{Page{"Tüm Mesajlar",
                       Grid{tmpMessage,
                            {Column::unbound("colREADMSJ", "", EditKind::Text).width(3), Column{"MESSAGE"}.width(44)}}
                           .readOnly()
                           .onDrawCell([](GridCell& cell) { drawLine(cell); })
                           .onDblClick([this] { openAlert(); })
                           .withView([](GridView& view) { view.ShowHeader = false; })
                           .named("GrdMessage")}},
            Buttons{Button{"btnKapat", "Kapat", [this] { Close(); }}.cancels()},
        });
    }

    void FormShow() override {
        Form::FormShow();
        if (const int code = dispatcher().OnExecuteFormTag; code > 0 && !Caption().contains(QString("[%1]").arg(code)))
            Caption = Caption() + QString("  [%1]").arg(code);
        LoadMesaj();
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

} // namespace
} // namespace kavrel
