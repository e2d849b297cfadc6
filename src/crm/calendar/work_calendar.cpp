// The work calendar: the entries of the company that concern the user, those that documents write for their due
// dates, and those that stand for the timed alerts of the alert lists; and the reminders that they raise.

#include "crm/calendar/work_calendar.h"

#include "core/data/keys.h"
#include "core/data/transactions.h"
#include "core/messages/dialogs.h"
#include "core/session/clock.h"
#include "core/session/connection.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/items/item_ports.h"
#include "forms/library/calendar_entry.h"
#include "forms/library/calendar_views.h"
#include "forms/lists/list_form.h"
#include "forms/printing/named_reports.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/ui/scheduler/scheduler.h"
#include "platform/ui/screen.h"
#include "platform/ui/timer.h"
#include "reports/library/report_library.h"
#include "reports/library/result_screen.h"

#include <QRegularExpression>

namespace kavrel {
namespace {

constexpr int PlainOptions = 6;
constexpr int MorningMinutes = 540; // a due date reminds at nine in the morning
constexpr int DayOfMinutes = 1440;
constexpr int OnPlainPayment = 5001;
constexpr int ReminderCheckMs = 30'000;
enum AlertType { ReportAlert = 1, ScreenAlert = 2 };

const QList<int> kindsWithEntries{101, 102, 103, 401, 503, 507, 511, 515, 2621, 8038};
/// Kinds whose entries need only the calendar's own switch.
const QList<int> kindsWithoutOwnSwitch{401, 8038};

/// The entries that concern the session's user; alerts that the reporting service mails are its own.
QString entriesCondition(bool withAlerts) {
    QString condition = QString("COMPANYID = %1 AND (USERID = %2 OR ISNULL(USERID, 0) = 0) AND (ISNULL(GLBALERTID, 0) "
                                "= 0 OR GLBALERTID NOT IN (SELECT A.GLBALERTID FROM GLBALERTS A WHERE A.COMPANYID = "
                                "%1 AND ISNULL(A.SENDEMAIL, '') = 'E'))")
                            .arg(session().CompanyId)
                            .arg(session().UserId);
    if (!withAlerts)
        condition += " AND ISNULL(GLBALERTID, 0) = 0";
    return condition;
}

/// The entry reminds once: a recurring one moves on to its next occurrence after `now`.
void markReminded(int entryId, const QDateTime& now) {
    TupQuery entry("SELECT * FROM JELTSCHEDULER WHERE COMPANYID = :CI AND JELTSCHEDULERID = :ID", session().CompanyId,
                   entryId);
    if (entry.IsEmpty())
        return;
    entry.Edit();
    const QDateTime start = entry["STARTDATE"].AsDateTime();
    const int minutes = entry["REMINDERMINUTES"].AsInteger();
    if (const auto next = nextOccurrence(entry["RECURRENCEINFO"].value(), start, minutes, now)) {
        if (!entry["FINISHDATE"].IsNull())
            entry["FINISHDATE"] = entry["FINISHDATE"].AsDateTime().addSecs(start.secsTo(*next));
        entry["STARTDATE"] = *next;
        entry["REMINDERDATE"] = next->addSecs(-60 * qint64(minutes));
    } else {
        entry["REMINDERDATE"].Clear();
    }
    entry.Post();
}

/// An alert that a document set off names the company and the document in its condition; they are whole numbers of
/// the entry, so they stand in the text itself.
QString boundToEntry(QString sql, int entryId) {
    const TupQuery entry("SELECT COMPANYID, ROOTID FROM JELTSCHEDULER WHERE COMPANYID = :CI AND JELTSCHEDULERID = :ID",
                         session().CompanyId, entryId);
    const int company = session().CompanyId, document = entry.IsEmpty() ? 0 : entry["ROOTID"].AsInteger();
    for (const auto& [name, value] :
         {std::pair<const char*, int>{"SIRKETID", company}, {"FISID", document}, {"RECEIPTID", document}})
        sql.replace(QRegularExpression(QString(":%1\\b").arg(name), QRegularExpression::CaseInsensitiveOption),
                    QString::number(value));
    return sql;
}

/// Runs the report or shows the rows of the entry's alert; false when the entry stands for no such alert.
bool runAlertOf(int entryId) {
    TupQuery alert(R"(
        SELECT * FROM GLBALERTS
        WHERE COMPANYID = :CI
        AND GLBALERTID IN (SELECT GLBALERTID FROM JELTSCHEDULER WHERE COMPANYID = :CI AND JELTSCHEDULERID = :ID))",
                   session().CompanyId, entryId);
    if (alert.IsEmpty())
        return false;
    const int type = alert["ALERTTYPE"].AsInteger();
    const QString sql = boundToEntry(alert["ALERTSQL"].AsString().trimmed(), entryId);
    const QString report = alert["REPORTNAME"].AsString().trimmed();
    if (!(type == ReportAlert && !report.isEmpty()) && type != ScreenAlert)
        return false;
    if (alert["NOTZERO"].AsBoolean() && !sql.isEmpty() && TupQuery(sql).IsEmpty())
        return true;
    if (type == ReportAlert) {
        if (!namedReports)
            raiseMissingFeature("Rapor uyarıları");
        namedReports->RunReportByName(
            {.fileName = (alert["USRDEF"].AsBoolean() ? QString(UserReportFolder) : QString()) + report, .sql = sql});
    } else {
        EkranGoster("Uyarı Servisi", sql, alert["GLBALERTID"].AsInteger());
    }
    return true;
}

/// The reminders that came due, until the user closes the window; one can be put off for a while.
class TfrmJeltSchedulerReminder final : public Form {
public:
    TupMemoryData& tmpDue = add<TupMemoryData>("tmpDue").with({{"JELTSCHEDULERID", ftInteger, 0, "Ref."},
                                                               {"CAPTION", ftWideString, 255, "Başlık"},
                                                               {"STARTDATE", ftDateTime, 0, "Başlangıç"},
                                                               {"MESSAGE", ftWideString, 255, "İleti"}});

private:
    TupImageComboBox& cmbErtele = add<TupImageComboBox>("cmbErtele");

    void define() override {
        Caption = "Hatırlatmalar";
        WindowSize = {720, 300};
        tmpDue.Open();
        StayOnTop = true;
        layout({
            Grid{tmpDue,
                 {Column{"CAPTION", "Başlık"}.width(34), Column{"STARTDATE", "Başlangıç"}.kind(EditKind::DateTime),
                  Column{"MESSAGE", "İleti"}.width(34)}}
                .readOnly()
                .named("grdDue"),
            Inline{Choice{cmbErtele,
                          "Sonra hatırlat",
                          {{5, "5 dakika"},
                           {10, "10 dakika"},
                           {15, "15 dakika"},
                           {30, "30 dakika"},
                           {60, "1 saat"},
                           {240, "4 saat"},
                           {1440, "1 gün"}}},
                   Button{"btnErtele", "Ertele", [this] { putOff(); }}.icon("clock"), Stretch{}},
            Buttons{Button{"btnKapat", "Kapat", [this] { Close(); }}.primary()},
        });
        cmbErtele.setEditValue(5);
    }

    /// The chosen reminder comes again after the chosen time, unless the entry reminds before that anyway.
    void putOff() {
        if (tmpDue.IsEmpty())
            return;
        const QDateTime again = ServerNow().addSecs(60 * qint64(cmbErtele.EditValue().toInt()));
        db().execute(R"(
            UPDATE JELTSCHEDULER SET REMINDERDATE = :AGAIN
            WHERE COMPANYID = :CI AND JELTSCHEDULERID = :ID AND (REMINDERDATE IS NULL OR REMINDERDATE > :AGAIN))",
                     again, session().CompanyId, tmpDue["JELTSCHEDULERID"].AsInteger());
        tmpDue.Delete();
        if (tmpDue.IsEmpty())
            Close();
    }

    void FormClose(TCloseAction& action) override {
        tmpDue.EmptyTable();
        action = caHide;
    }
};

/// Checks the entries for reminders while the program runs, from the first use of the calendar on.
class Reminders final : public Component {
public:
    Reminders() {
        clock.OnTimer += [](Timer&) { remindDueEntries(ServerNow()); };
        clock.start(ReminderCheckMs);
    }

    Form* remind(const QDateTime& now) {
        // Not in the middle of someone's save: its transaction would take the reminders' writes along.
        if (!db().isOpen() || session().CompanyId == 0 || InTransaction())
            return nullptr;
        TupQuery due("SELECT JELTSCHEDULERID, CAPTION, STARTDATE, MESSAGE FROM JELTSCHEDULER WHERE " +
                         entriesCondition(true) +
                         " AND REMINDERDATE IS NOT NULL AND REMINDERDATE <= :NOW ORDER BY "
                         "REMINDERDATE, JELTSCHEDULERID",
                     now);
        bool listed = false;
        for (const DataRow& row : due.rows()) {
            const int id = row["JELTSCHEDULERID"].AsInteger();
            // Marked first, so that an alert that fails does not come back at every check.
            markReminded(id, now);
            if (runAlertOf(id))
                continue;
            TupMemoryData& list = window().tmpDue;
            list.Append();
            list["JELTSCHEDULERID"] = id;
            list["CAPTION"] = row["CAPTION"].value();
            list["STARTDATE"] = row["STARTDATE"].value();
            list["MESSAGE"] = row["MESSAGE"].value();
            list.Post();
            listed = true;
        }
        if (!listed)
            return nullptr;
        window().Show();
        return &window();
    }

private:
    TfrmJeltSchedulerReminder& window() {
        if (!window_)
            window_ = makeForm<TfrmJeltSchedulerReminder>(&application()).release(); // the application owns it
        return *window_;
    }

    Timer& clock = add<Timer>("timReminders");
    Watched<TfrmJeltSchedulerReminder> window_;
};

Reminders& reminders() {
    static Reminders& instance = application().add<Reminders>("JeltSchedulerReminders");
    return instance;
}

class TfrmJeltScheduler final : public TfrmUpListForm {
public:
    ~TfrmJeltScheduler() override { --open_; }

private:
    TupImageComboBox& cmbGorunum = add<TupImageComboBox>("cmbGorunum");
    TupDateEdit& edtTarih = add<TupDateEdit>("edtTarih");
    TupCheckBox& chkHerkes = add<TupCheckBox>("chkHerkes");
    TupScheduler& schEntries = add<TupScheduler>("schEntries");
    PopupMenu& pmTakvim = add<PopupMenu>("pmTakvim");
    // Only the first window alive carries the alerts' entries, so that an alert reminds once.
    const bool first = ++open_ == 1;
    static inline int open_ = 0;

    void define() override {
        Caption = "İş Takvimi";
        // It stays over the screens that the user works in, and lives on hidden when closed.
        StayOnTop = db().isOpen();
        master({.table = "JELTSCHEDULER",
                .key = "JELTSCHEDULERID",
                .where = entriesCondition(first),
                .order = "STARTDATE, JELTSCHEDULERID"});
        list({Column{"CAPTION", "Başlık"}.width(30).required(),
              Column{"STARTDATE", "Başlangıç"}.kind(EditKind::DateTime).required(),
              Column{"FINISHDATE", "Bitiş"}.kind(EditKind::DateTime), Column{"LOCATION", "Yer"}.width(16),
              Column{"MESSAGE", "İleti"}.width(30), Column{"REMINDERDATE", "Hatırlatma"}.kind(EditKind::DateTime)});
        header(Inline{Choice{cmbGorunum, "Görünüm", calendarViews()}.onChange([this] { showRange(); }),
                      DateEdit{edtTarih, "Tarih"}.onChange([this] { showRange(); }),
                      Check{chkHerkes, "Eklenecek veya Düzenlenecek Takvimi Herkes Görsün"},
                      Button{"btnYenile", "Yenile", [this] { showRange(); }}.icon("refresh"), Stretch{}});
        cmbGorunum.setEditValue(int(CalendarView::Week));
        edtTarih.setEditValue(QDate::currentDate());
        // The entries are shown and opened in the calendar; the list only holds them.
        Container::insertAfter(dbgSorgula, schEntries);
        dbgSorgula.Visible = false;
        get<Control>("pnlSorgu1").Visible = false;
        schEntries.OnOpenEntry += [this](TupScheduler&, const SchedulerOccurrence& entry) {
            if (qryMaster.Locate("JELTSCHEDULERID", Value(entry.id)))
                BTNDuzeltClick();
        };
        schEntries.OnNewEntry += [this](TupScheduler&, const QDateTime& at) { addEntry(at); };
        pmTakvim.item("miYeni", "Yeni", [this] {
            addEntry(schEntries.selectedTime().isValid() ? schEntries.selectedTime()
                                                         : QDateTime(range().first, QTime(9, 0)));
        });
        pmTakvim.item("miDuzelt", "Düzelt", [this] {
            if (schEntries.selectedId() != 0)
                BTNDuzeltClick();
        });
        pmTakvim.item("miSil", "Sil", [this] {
            if (schEntries.selectedId() != 0)
                BTNSilClick();
        });
        schEntries.Menu = &pmTakvim;
        // Düzelt and Sil work on the entry chosen in the calendar.
        schEntries.OnSelect += [this](TupScheduler& calendar) {
            if (calendar.selectedId() != 0 && qryMaster.State() == dsBrowse)
                qryMaster.Locate("JELTSCHEDULERID", Value(calendar.selectedId()));
        };
        qryMaster.AfterPost += [this](DataSet&) { showEntries(); };
        qryMaster.AfterDelete += [this](DataSet&) { showEntries(); };
    }

    void showEntries() {
        schEntries.setView(SchedulerView(cmbGorunum.EditValue().toInt()));
        schEntries.setDate(chosenDay());
        schEntries.setEntries(schedulerEntries(qryMaster));
    }

    QDate chosenDay() const {
        return edtTarih.EditValue().isNull() ? QDate::currentDate() : edtTarih.EditValue().toDate();
    }

    void BTNYeniClick() override { addEntry(QDateTime(range().first, QTime(9, 0))); }

    void BTNDuzeltClick() override {
        TfrmUpListForm::BTNDuzeltClick();
        if (qryMaster.editing())
            editInDialog();
    }

    /// A new entry at the time, filled in the entry's window.
    void addEntry(const QDateTime& at) {
        TfrmUpListForm::BTNYeniClick();
        if (qryMaster.State() != dsInsert)
            return;
        qryMaster["STARTDATE"] = at;
        qryMaster["FINISHDATE"] = at.addSecs(3600);
        qryMaster["REMINDERDATE"] = at.addSecs(-15 * 60);
        editInDialog();
    }

    /// The row being added or changed, saved when the window is answered with Tamam and forgotten otherwise.
    void editInDialog() {
        if (editCalendarEntry(this, qryMaster))
            BTNKaydetClick();
        else
            qryMaster.Cancel(); // the window's Vazgeç was the answer
    }

    void FormShow() override {
        TfrmUpListForm::FormShow();
        if (Tag > 0 && !Caption().contains(QString("[%1]").arg(Tag)))
            Caption = Caption() + QString("  [%1]").arg(Tag);
    }

    /// A calendar that exists reminds, whether shown or hidden.
    void FormCreate() override {
        TfrmUpListForm::FormCreate();
        if (db().isOpen())
            reminders();
    }

    /// Closing only hides the window: its reminders go on until the program ends.
    void FormClose(TCloseAction& action) override {
        TfrmUpListForm::FormClose(action);
        if (action != caNone)
            action = caHide;
    }

public:
    /// Reads the entries again, shown or not.
    void readEntries() {
        if (db().isOpen())
            openDataSets();
    }

private:
    /// The first and the day after the last day of the chosen view around the chosen date.
    std::pair<QDate, QDate> range() const {
        return calendarRange(CalendarView(cmbGorunum.EditValue().toInt()), chosenDay());
    }

    void showRange() {
        if (qryMaster.Active())
            openDataSets();
    }

    void openDataSets() override {
        const auto [from, until] = range();
        // A recurring entry stands in every view from its start on.
        MasterWhere = entriesCondition(first) +
                      QString(" AND STARTDATE < '%2' AND (STARTDATE >= '%1' OR RECURRENCEINFO IS NOT NULL)")
                          .arg(from.toString("dd.MM.yyyy"), until.toString("dd.MM.yyyy"));
        // Another view or day is another statement, which an open list would not read.
        qryMaster.Close();
        TfrmUpListForm::openDataSets();
        showEntries();
    }

    void qryMasterAfterInsert() override {
        TfrmUpListForm::qryMasterAfterInsert();
        const QDateTime start(range().first, QTime(9, 0));
        qryMaster["STARTDATE"] = start;
        qryMaster["FINISHDATE"] = start.addSecs(3600);
        qryMaster["REMINDERDATE"] = start.addSecs(-15 * 60);
        qryMaster["REMINDERMINUTES"] = 15;
        qryMaster["OPTIONS"] = PlainOptions;
        qryMaster["RECURRENCEINDEX"] = -1;
        qryMaster["LABELCOLOR"] = DefaultLabelColour;
    }

    void qryMasterBeforePost() override {
        TfrmUpListForm::qryMasterBeforePost();
        qryMaster["COMPANYID"] = session().CompanyId;
        qryMaster["USERID"] = chkHerkes.Checked() ? 0 : session().UserId;
        if (qryMaster["JELTSCHEDULERID"].AsInteger() == 0)
            qryMaster["JELTSCHEDULERID"] = GetMaxId("JELTSCHEDULER", "JELTSCHEDULERID");
    }
};

const RegisterForm<TfrmJeltScheduler> registration{"TfrmJeltScheduler"};

/// The one calendar of the program that documents' entries come to: made hidden on first use, never shown, and kept
/// until the program ends, so that their reminders run like those of any calendar.
TfrmJeltScheduler& documentsCalendar() {
    static Watched<TfrmJeltScheduler> window;
    if (!window)
        window = makeForm<TfrmJeltScheduler>(&application()).release(); // the application owns it
    return *window;
}

/// The entries of documents: their due dates remind a day ahead.
class WorkCalendar final : public DocumentCalendar {
public:
    void SaveDocSchedulerEvent(DataSet& header, const Entry& entry) override {
        if (!IsDocSchedulerEnabled(entry.root))
            return;
        if (header.has("PAYMENTTYPE") && header["PAYMENTTYPE"].AsInteger() == OnPlainPayment) {
            if (header.State() == dsEdit)
                removeEntries(entry.root, entry.rootId, 0);
            if (header.State() == dsInsert || header.State() == dsEdit)
                return;
        }
        TupQuery row("SELECT * FROM JELTSCHEDULER WHERE COMPANYID = :CI AND ROOT = :ROOT AND ROOTID = :ID AND "
                     "ROOTRECEIPTITEMNO = :ITEM",
                     session().CompanyId, entry.root, entry.rootId, entry.itemNo);
        if (row.IsEmpty()) {
            row.Append();
            row["COMPANYID"] = session().CompanyId;
            row["JELTSCHEDULERID"] = GetMaxId("JELTSCHEDULER", "JELTSCHEDULERID");
            row["ROOT"] = entry.root;
            row["ROOTID"] = entry.rootId;
            row["ROOTRECEIPTITEMNO"] = entry.itemNo;
            row["OPTIONS"] = PlainOptions;
        } else {
            row.Edit();
        }
        const QDateTime morning = entry.date.addSecs(MorningMinutes * 60);
        row["PARENTID"] = 0;
        row["TYPEID"] = 0;
        row["STARTDATE"] = entry.root == 401 ? entry.date : morning;
        row["FINISHDATE"] = entry.root == 401 ? entry.date : morning;
        row["CAPTION"] = entry.caption;
        row["RECURRENCEINDEX"] = -1;
        row["LOCATION"] = QString();
        row["MESSAGE"] = entry.message;
        row["REMINDERDATE"] = entry.date;
        row["REMINDERMINUTES"] = DayOfMinutes;
        row["STATE"] = 2;
        row["LABELCOLOR"] = DefaultLabelColour;
        row["ACTUALSTART"] = morning;
        row["ACTUALFINISH"] = morning;
        row["EMPLOYEEID"] = entry.employeeId;
        row["USERID"] = session().UserId;
        row.Post();
        documentsCalendar().readEntries();
    }

    void DeleteDocSchedulerEvents(int root, int rootId, int itemNo) override {
        if (IsDocSchedulerEnabled(root))
            removeEntries(root, rootId, itemNo);
    }

private:
    static void removeEntries(int root, int rootId, int itemNo) {
        db().execute("DELETE FROM JELTSCHEDULER WHERE COMPANYID = :CI AND ROOT = :ROOT AND ROOTID = :ID AND "
                     "ROOTRECEIPTITEMNO = :ITEM",
                     session().CompanyId, root, rootId, itemNo);
    }
};

[[maybe_unused]] const auto& connected = documentCalendar.connect<WorkCalendar>();

} // namespace

bool IsDocSchedulerEnabled(int kind) {
    if (!kindsWithEntries.contains(kind) || !isSwitchOn("YESNO_SCHEDULERENABLED"))
        return false;
    return kindsWithoutOwnSwitch.contains(kind) || isSwitchOn("YESNO_SCHEDULER_" + QString::number(kind));
}

Form* remindDueEntries(const QDateTime& now) { return reminders().remind(now); }

void refreshCalendarReminders() { reminders(); }

} // namespace kavrel
