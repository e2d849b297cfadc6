// Report alerts: a report or a query that runs on a schedule, or when a document is saved, for chosen users. Each
// is one recurring calendar entry joined to its definition and its recipients; the reporting service reads them.

#include "core/data/keys.h"
#include "core/data/standard_columns.h"
#include "core/messages/dialogs.h"
#include "core/messages/translation.h"
#include "core/screens/dispatcher.h"
#include "core/session/clock.h"
#include "core/session/connection.h"
#include "core/session/session.h"
#include "forms/base/data_form.h"
#include "forms/library/calendar_entry.h"
#include "forms/library/calendar_views.h"
#include "forms/library/report_alerts.h"
#include "forms/printing/named_reports.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/ui/controls/pages.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/grid/grid_view.h"
#include "platform/ui/scheduler/scheduler.h"
#include "platform/ui/screen.h"

#include <QElapsedTimer>

namespace kavrel {
namespace {

enum AlertType { RunsReport = 1, RunsQuery = 2 };
enum WizardPage { TypePage, ReportPage, QueryPage, TriggerPage, RecipientsPage };
constexpr int LayoutTableBase = 800000; // saved layouts of an alert's result grid
constexpr int EventMinutes = 45;
constexpr auto DailyPattern = "D1";
constexpr auto UserReportFolder = "KullaniciRapor/";

const ChoiceItems exportFormats{
    {0, "Html"}, {1, "Excel (Ole)"}, {2, "Excel (XML)"},      {3, "Txt"},       {4, "PDF"}, {5, "RTF"},
    {6, "DOC"},  {7, "JPG"},         {8, "TIFF Targa Image"}, {9, "BMP Bitmap"}};

/// Copies a row into a new one of the same table, all columns but those given.
void copyRow(DataSet& from, DataSet& into, const std::vector<std::pair<QString, Value>>& changed) {
    into.Append();
    for (Field* field : from.Fields())
        if (Field* target = into.FindField(field->FieldName()))
            *target = field->value();
    for (const auto& [name, value] : changed)
        into[name] = value;
    into.Post();
}

/// The definition of an alert, step by step: its kind, its report or query, what sets it off and how it is
/// delivered, and who gets it.
class TfrmUyariListesiAyar final : public TfrmupDBForm {
public:
    int GLBALERTID = 0, JELTSCHEDULERID = 0;
    QString GRADENAME;

private:
    TupQuery& qryAlert = add<TupQuery>("qryAlert")
                             .sql("SELECT * FROM GLBALERTS WHERE COMPANYID = :COMPANYID AND GLBALERTID = :GLBALERTID");
    TupMemoryData& tmpUsers = add<TupMemoryData>("tmpUsers")
                                  .with({{"USERID", ftInteger},
                                         {"USERCODE", ftWideString, 30, "Kodu"},
                                         {"USERNAME", ftWideString, 100, "Adı"},
                                         {"EMAIL", ftWideString, 250, "e-Posta"},
                                         {"SECIM", ftBoolean, 0, "Seçim"}});
    TupPageControl& pcWizard = add<TupPageControl>("pcWizard");
    TupFlatButton &btnGeri = add<TupFlatButton>("btnGeri"), &btnIleri = add<TupFlatButton>("btnIleri");
    TupLabel& lbName = add<TupLabel>("lbName");
    bool allTicked = false;

    void define() override {
        Caption = "Diğer Ayarlar";
        WindowSize = {860, 560};
        layout({
            Label{lbName}.style(TextStyle::Heading),
            pcWizard,
            Buttons{Button{btnGeri, "Geri", [this] { back(); }}.icon("prior"),
                    Button{btnIleri, "İleri", [this] { forward(); }}.icon("next"),
                    Button{"btnKaydet", "Kaydet && Çık", [this] { saveAndClose(); }}.icon("save").primary(),
                    CancelButton{"Vazgeç"}},
        });
        pcWizard.addPage("tsType", "Uyarı Tipi")
            .append(Fields{
                Choice{"ALERTTYPE", "Uyarı Tipi", {{RunsReport, "Rapor Alınacak"}, {RunsQuery, "Sql Sonucu Alınacak"}}}
                    .onChange([this] { typeChanged(); }),
                Check{"SENDEMAIL", "e-mail Göndersin"}.values("E", "H")}
                        .on(qryAlert));
        pcWizard.addPage("tsReport", "Rapor")
            .append(
                {Fields{Edit{"REPORTNAME", "Rapor Adı"}.width(40), Check{"USRDEF", "Kullanıcı Raporu"}}.on(qryAlert),
                 Label{"Bir olaya bağlı uyarının sorgusu şirketi ve evrakı koşulunda taşımalıdır: \"WHERE COMPANYID "
                       "= :SIRKETID\", \"AND RECEIPTID = :FISID\"."}
                     .wrap()
                     .style(TextStyle::Muted),
                 Fields{Memo{"ALERTSQL", "Sorgu"}}.on(qryAlert),
                 Inline{Button{"btnRaporTest", "Rapor Alımını Test Et", [this] { testReport(); }}.icon("print"),
                        Button{"btnSqlTest", "Sql Cümlesini Test Et", [this] { testQuery(); }}.icon("run"),
                        Stretch{}}});
        pcWizard.addPage("tsQuery", "Sorgu")
            .append({Fields{Memo{"ALERTSQL", "Sorgu"}.named("edtALERTSQL2")}.on(qryAlert),
                     Inline{Button{"btnSqlTest2", "Sql Cümlesini Test Et", [this] { testQuery(); }}.icon("run"),
                            Stretch{}}});
        pcWizard.addPage("tsTrigger", "Çalışma ve Gönderim")
            .append(Columns{
                Fields{Check{"TRIGTYPE", "Bir olaya bağlı olarak uyarı çalışsın"}.onChange([this] { enableTrigger(); }),
                       Choice{"TRANSROOT", "Evrak Tipi"}.onChange([this] { enableTrigger(); }),
                       Choice{"EVENTTYPE",
                              "Olay",
                              {{1, "Kayıt eklendiğinde"}, {2, "Kayıt değiştirildiğinde"}, {3, "Kayıt silindiğinde"}}},
                       Check{"USEACTMAIL", "Carinin ePosta Adresine Gönder"},
                       Check{"NOTZERO", "Kayıt Yoksa Çalışmasın"}, Choice{"LANGID", "Dil"}}
                    .on(qryAlert),
                Fields{Check{"MAILASLINK", "e-Mail Link olarak ekle"},
                       Choice{"EXPORTFORMAT", "İleti Ek Dosya biçimi", exportFormats},
                       Check{"EXPORTOPTIMIZED", "Optimize"}, Check{"EXPORTCOMPRESSED", "Sıkıştırılmış"},
                       Number{"EXPORTQUALITY", "Kalite / Boyut"}.width(6)}
                    .on(qryAlert)});
        pcWizard.addPage("tsUsers", "Alıcılar")
            .append({Grid{tmpUsers,
                          {Column{"SECIM", "Seçim"}.editable().width(6), Column{"USERCODE", "Kodu"}.width(14),
                           Column{"USERNAME", "Adı"}.width(30), Column{"EMAIL", "e-Posta"}.width(30)}}
                         .readOnly()
                         .named("grdUsers"),
                     Inline{Button{"btnTumunuSec", "Tümünü Seç", [this] { tickAll(); }}.icon("check"), Stretch{}}});
        pcWizard.setHideTabs(true);
        qryAlert.BeforePost += [this](DataSet&) { qryAlert["GLBALERTNAME"] = GRADENAME; };
    }

    void FormShow() override {
        TfrmupDBForm::FormShow();
        lbName.Caption = GRADENAME;
        qryAlert.open(session().CompanyId, GLBALERTID);
        if (qryAlert.IsEmpty())
            appendDefinition();
        loadUsers();
        ChoiceItems kinds;
        const bool turkish = session().LangId <= 1;
        for (DataSet& row : TupQuery("SELECT ROOT, DESCRIPTION, LANGDESC FROM TRANSROOT ORDER BY ROOT"))
            kinds.push_back({row["ROOT"].value(), row["ROOT"].AsString() + "-" +
                                                      (turkish ? row["DESCRIPTION"] : row["LANGDESC"]).AsString()});
        get<CustomEdit>("edtTRANSROOT").Properties.setItems(kinds);
        FillLanguageCombo(get<CustomEdit>("edtLANGID").Properties);
        qryAlert.Edit();
        pcWizard.setActivePageIndex(TypePage);
        typeChanged();
        enableTrigger();
        enableTurning();
    }

    void appendDefinition() {
        qryAlert.Append();
        GLBALERTID = GetMaxId("GLBALERTS", "GLBALERTID");
        qryAlert["COMPANYID"] = session().CompanyId;
        qryAlert["GLBALERTID"] = GLBALERTID;
        qryAlert["ALERTTYPE"] = RunsReport;
        qryAlert["PERIODTYPE"] = "0";
        qryAlert["TRIGONSTART"] = "H";
        qryAlert["SHOWREPORT"] = "E";
        qryAlert["RUNONCE"] = "H";
        qryAlert["ALERTRUNED"] = "H";
        qryAlert["SENDEMAIL"] = "H";
        qryAlert["JELTSCHEDULERID"] = JELTSCHEDULERID;
        qryAlert["USERID"] = session().UserId;
        DNTableBeforePostEvent(qryAlert);
        qryAlert.Post();
    }

    void loadUsers() {
        tmpUsers.EmptyTable();
        TupQuery recipients("SELECT USERID, EMAILADDR FROM GLBALERTSD WHERE COMPANYID = :CI AND GLBALERTID = :ID",
                            session().CompanyId, GLBALERTID);
        for (DataSet& user : TupQuery("SELECT USERID, USERCODE, USERNAME, EMAILADDR FROM AUTUSERS ORDER BY USERCODE")) {
            const int recipient = recipients.findRow("USERID", {user["USERID"].value()});
            tmpUsers.Append();
            tmpUsers["USERID"] = user["USERID"].value();
            tmpUsers["USERCODE"] = user["USERCODE"].value();
            tmpUsers["USERNAME"] = user["USERNAME"].value();
            tmpUsers["EMAIL"] =
                recipient >= 0 ? recipients.valueAt(recipient, recipients["EMAILADDR"]) : user["EMAILADDR"].value();
            tmpUsers["SECIM"] = recipient >= 0;
            tmpUsers.Post();
        }
        tmpUsers.First();
    }

    bool isReport() const { return qryAlert["ALERTTYPE"].AsInteger() == RunsReport; }

    void typeChanged() {
        get<Control>("edtSENDEMAIL").Enabled = isReport();
        if (!isReport() && qryAlert["SENDEMAIL"].AsString() != "H")
            qryAlert["SENDEMAIL"] = "H";
    }

    void enableTrigger() {
        const bool onEvent = qryAlert["TRIGTYPE"].AsBoolean();
        get<Control>("edtTRANSROOT").Enabled = onEvent;
        get<Control>("edtEVENTTYPE").Enabled = onEvent;
        get<Control>("edtUSEACTMAIL").Enabled = onEvent && qryAlert["TRANSROOT"].AsInteger() > 0;
    }

    int page() const { return pcWizard.ActivePageIndex(); }

    void forward() {
        switch (page()) {
        case TypePage:
            return turnTo(isReport() ? ReportPage : QueryPage);
        case ReportPage:
            return turnTo(TriggerPage);
        default:
            return turnTo(std::min(page() + 1, int(RecipientsPage)));
        }
    }

    void back() {
        switch (page()) {
        case TriggerPage:
            return turnTo(isReport() ? ReportPage : QueryPage);
        case QueryPage:
            return turnTo(TypePage);
        default:
            return turnTo(std::max(page() - 1, int(TypePage)));
        }
    }

    void turnTo(int index) {
        pcWizard.setActivePageIndex(index);
        enableTurning();
    }

    void enableTurning() {
        btnGeri.Enabled = page() > TypePage;
        btnIleri.Enabled = page() < RecipientsPage;
    }

    void testQuery() {
        commit();
        const QString sql = qryAlert["ALERTSQL"].AsString();
        QElapsedTimer clock;
        clock.start();
        try {
            TupQuery(sql).Open();
        } catch (const std::exception& error) {
            MsgUyar(QString("Sorgu Yazım Hatası\n") + error.what(), mtError);
            return;
        }
        MsgUyar("Sorgunuz başarıyla çalıştı. Çalışma süresi: " +
                    QLocale(QLocale::Turkish).toString(clock.elapsed() / 1000.0, 'f', 1) + " sn.",
                mtInformation);
    }

    void testReport() {
        commit();
        const QString report = qryAlert["REPORTNAME"].AsString().trimmed();
        if (report.isEmpty())
            MessageAbort("Rapor adını giriniz.");
        namedReports->RunReportByName(
            {.fileName = (qryAlert["USRDEF"].AsBoolean() ? QString(UserReportFolder) : QString()) + report,
             .sql = qryAlert["ALERTSQL"].AsString()});
    }

    void tickAll() {
        allTicked = !allTicked;
        for (DataSet& user : tmpUsers) {
            user.Edit();
            user["SECIM"] = allTicked;
            user.Post();
        }
    }

    void saveAndClose() {
        commit();
        tmpUsers.CheckBrowseMode();
        if (qryAlert["ALERTTYPE"].AsInteger() == RunsQuery && qryAlert["ALERTSQL"].AsString().trimmed().isEmpty())
            MessageAbort("Uyarının sorgusunu giriniz.");
        if (const int quality = qryAlert["EXPORTQUALITY"].AsInteger(); quality != 0 && (quality < 10 || quality > 100))
            MessageAbort("Kalite / Boyut 10 ile 100 arasında olmalıdır.");
        sql::Transaction saving(db());
        DNTableBeforePostEvent(qryAlert);
        qryAlert.Post();
        const int company = session().CompanyId;
        db().execute("DELETE FROM JELTSCHEDULER WHERE COMPANYID = :CI AND GLBALERTID = :ID AND JELTSCHEDULERID <> :EV",
                     company, GLBALERTID, JELTSCHEDULERID);
        db().execute("DELETE FROM GLBALERTSD WHERE COMPANYID = :CI AND GLBALERTID = :ID", company, GLBALERTID);
        TupQuery recipients("SELECT * FROM GLBALERTSD WHERE 0 = 1");
        TupQuery event("SELECT * FROM JELTSCHEDULER WHERE COMPANYID = :CI AND JELTSCHEDULERID = :ID", company,
                       JELTSCHEDULERID);
        TupQuery copies("SELECT * FROM JELTSCHEDULER WHERE 0 = 1");
        // Without a mail the others see the report in their own calendars.
        const bool copiesForOthers = isReport() && qryAlert["SENDEMAIL"].AsString() != "E" && !event.IsEmpty();
        for (const DataRow& user : tmpUsers.rows()) {
            if (!user["SECIM"].AsBoolean())
                continue;
            recipients.Append();
            recipients["COMPANYID"] = company;
            recipients["GLBALERTID"] = GLBALERTID;
            recipients["USERID"] = user["USERID"].value();
            recipients["EMAILADDR"] = user["EMAIL"].value();
            DNTableBeforePostEvent(recipients);
            recipients.Post();
            if (copiesForOthers && user["USERID"].AsInteger() != session().UserId)
                copyRow(event, copies,
                        {{"USERID", user["USERID"].value()},
                         {"JELTSCHEDULERID", GetMaxId("JELTSCHEDULER", "JELTSCHEDULERID")},
                         {"GLBALERTID", GLBALERTID}});
        }
        saving.commit();
        ModalResult = mrOk;
    }
};

const RegisterForm<TfrmUyariListesiAyar> wizard{"TfrmUyariListesiAyar"};

/// The user's alerts as calendar entries, each opening its definition.
class TfrmUyariListesi final : public TfrmupDBForm {
public:
    int GLBALERTID = 0;

    /// The entry of a new alert: every day from now on, for three quarters of an hour, with a reminder.
    void YeniUyari(const QString& caption) {
        if (!qryEvents.Active())
            readEvents();
        const QDateTime now = ServerNow();
        const int id = GetMaxId("JELTSCHEDULER", "JELTSCHEDULERID");
        qryEvents.Append();
        qryEvents["COMPANYID"] = session().CompanyId;
        qryEvents["JELTSCHEDULERID"] = id;
        qryEvents["USERID"] = session().UserId;
        qryEvents["TYPEID"] = 1; // the pattern of a recurrence
        qryEvents["CAPTION"] = caption;
        qryEvents["STARTDATE"] = now;
        qryEvents["FINISHDATE"] = now.addSecs(EventMinutes * 60);
        qryEvents["REMINDERDATE"] = now;
        qryEvents["REMINDERMINUTES"] = 0;
        qryEvents["RECURRENCEINDEX"] = -1;
        qryEvents["RECURRENCEINFO"] = QByteArray(DailyPattern);
        qryEvents["OPTIONS"] = 6;
        qryEvents.Post();
        qryEvents.Edit();
        qryEvents["GLBALERTID"] = GLBALERTID;
        qryEvents.Post();
    }

private:
    // An administrator sees the alerts of all users.
    TupQuery& qryEvents = add<TupQuery>("qryEvents").sql(R"(
        SELECT * FROM JELTSCHEDULER
        WHERE COMPANYID = :COMPANYID AND ISNULL(ROOT, 0) = 0 AND ISNULL(GLBALERTID, 0) > 0
        AND (:ALLUSERS = 1 OR USERID = :USERID)
        AND STARTDATE < :UNTIL AND (STARTDATE >= :FROM OR RECURRENCEINFO IS NOT NULL)
        ORDER BY STARTDATE, JELTSCHEDULERID)");
    TupImageComboBox& cmbGorunum = add<TupImageComboBox>("cmbGorunum");
    TupDateEdit& edtTarih = add<TupDateEdit>("edtTarih");
    TupScheduler& schEvents = add<TupScheduler>("schEvents");
    PopupMenu& pmTakvim = add<PopupMenu>("pmTakvim");

    void define() override {
        Caption = "Uyarı Oluştur";
        WindowSize = {1280, 640};
        layout({
            Toolbar{Button{"btnYeni", "Yeni", [this] { newAlert(); }}.icon("new").shortcut("Ins"),
                    Button{"btnDuzelt", "Düzelt", [this] { editEvent(); }}.icon("edit").shortcut("F3"),
                    Button{"btnSil", "Sil", [this] { deleteEvent(); }}.icon("delete").shortcut("Ctrl+Del"),
                    Button{"btnYenile", "Yenile", [this] { readEvents(); }}.icon("refresh").shortcut("F5"), Stretch{},
                    closeButton(Button{"btnKapat", "Kapat", [this] { Close(); }}.icon("close"))},
            Inline{Choice{cmbGorunum, "Görünüm", calendarViews()}.onChange([this] { readEvents(); }),
                   DateEdit{edtTarih, "Tarih"}.onChange([this] { readEvents(); }), Stretch{}},
            Split{schEvents, Rows{Label{" Oluşturulan Uyarılar "}.bold(),
                                  Grid{qryEvents,
                                       {Column{"JELTSCHEDULERID", "Ref."}.width(6),
                                        Column{"CAPTION", "Başlık"}.width(24), Column{"MESSAGE", "İleti"}.width(16),
                                        Column{"STARTDATE", "Başlangıç"}.kind(EditKind::DateTime),
                                        Column{"FINISHDATE", "Bitiş"}.kind(EditKind::DateTime),
                                        Column{"GLBALERTID", "Uyarı Ref."}.width(7)}}
                                      .readOnly()
                                      .onDblClick([this] { editEvent(); })
                                      .named("grdEvents")}
                                 .weight(2)},
        });
        schEvents.Weight = 3;
        schEvents.OnOpenEntry += [this](TupScheduler&, const SchedulerOccurrence& entry) {
            if (qryEvents.Locate("JELTSCHEDULERID", Value(entry.id)))
                editEvent();
        };
        schEvents.OnNewEntry += [this] { newAlert(); };
        pmTakvim.item("miYeni", "Yeni", [this] { newAlert(); });
        pmTakvim.item("miDuzelt", "Düzelt", [this] {
            if (schEvents.selectedId() != 0)
                editEvent();
        });
        pmTakvim.item("miSil", "Sil", [this] {
            if (schEvents.selectedId() != 0)
                deleteEvent();
        });
        schEvents.Menu = &pmTakvim;
        // Düzelt and Sil work on the entry chosen in the calendar.
        schEvents.OnSelect += [this](TupScheduler& calendar) {
            if (calendar.selectedId() != 0)
                qryEvents.Locate("JELTSCHEDULERID", Value(calendar.selectedId()));
        };
        qryEvents.AfterScroll += [this](DataSet&) { showInCalendar(); };
        cmbGorunum.setEditValue(int(CalendarView::Week));
        edtTarih.setEditValue(QDate::currentDate());
        qryEvents.BeforePost += [this](DataSet&) {
            qryEvents["COMPANYID"] = session().CompanyId;
            if (qryEvents["USERID"].IsNull())
                qryEvents["USERID"] = session().UserId;
        };
    }

    void FormShow() override {
        TfrmupDBForm::FormShow();
        readEvents();
    }

    /// The entries that stand in the chosen view; a recurring one stands in every view from its start on.
    void readEvents() {
        const QDate day = edtTarih.EditValue().isNull() ? QDate::currentDate() : edtTarih.EditValue().toDate();
        const auto [from, until] = calendarRange(CalendarView(cmbGorunum.EditValue().toInt()), day);
        qryEvents.open(session().CompanyId, session().AdminMode ? 1 : 0, session().UserId, QDateTime(until, {}),
                       QDateTime(from, {}));
        schEvents.setView(SchedulerView(cmbGorunum.EditValue().toInt()));
        schEvents.setDate(day);
        schEvents.setEntries(schedulerEntries(qryEvents, [](const DataRow& row) {
            const TupQuery alert("SELECT REPORTID, REPORTNAME FROM GLBALERTS WHERE COMPANYID = :CI AND GLBALERTID = :A",
                                 session().CompanyId, row["GLBALERTID"].AsInteger());
            return QString("EventID : %1\nJeltschedulerID : %1\nGlbAlertID : %2\nReportID : %3\nRepName : %4")
                .arg(row["JELTSCHEDULERID"].AsString(), row["GLBALERTID"].AsString(),
                     alert.IsEmpty() ? QString() : alert["REPORTID"].AsString(),
                     alert.IsEmpty() ? QString() : alert["REPORTNAME"].AsString());
        }));
        showInCalendar();
    }

    /// The calendar shows the day of the chosen row, at its start, with the entry selected.
    void showInCalendar() {
        if (qryEvents.IsEmpty() || schEvents.selectedId() == qryEvents["JELTSCHEDULERID"].AsInteger())
            return;
        const QDateTime start = qryEvents["STARTDATE"].AsDateTime();
        const auto [from, until] = schEvents.range();
        // A recurring entry is chosen where it stands in the view, not on the day that it began.
        const QDateTime shown = start.date() < from ? QDateTime(from, start.time()) : start;
        schEvents.select(qryEvents["JELTSCHEDULERID"].AsInteger(), shown);
    }

    void newAlert() {
        const auto caption = ShowInputBox("Uyarı Oluştur", "Uyarının adı", {});
        if (!caption || caption->trimmed().isEmpty())
            return;
        GLBALERTID = 0;
        YeniUyari(caption->trimmed());
        editEvent(false);
    }

    /// Opens the calendar's own window for the entry, its time, reminder and recurrence, and then the definition of
    /// its alert, which an occurrence that was changed gets a copy of first. A new alert starts now and goes to its
    /// definition at once.
    void editEvent(bool calendarFirst = true) {
        if (qryEvents.IsEmpty())
            return;
        if (calendarFirst) {
            qryEvents.Edit();
            // An alert always reminds: with no minutes given, at its start.
            if (!editCalendarEntry(this, qryEvents, true))
                return qryEvents.Cancel();
            qryEvents.Post();
        }
        const int id = qryEvents["JELTSCHEDULERID"].AsInteger(), parent = qryEvents["PARENTID"].AsInteger();
        if (parent > 0 && parent != id)
            copyDefinitionForOccurrence(id, parent);
        const int listed = parent > 0 ? parent : id;
        if (!qryEvents.Locate("JELTSCHEDULERID", Value(listed)))
            return;
        const int alert = runWizard(qryEvents["GLBALERTID"].AsInteger(), listed, qryEvents["CAPTION"].AsString());
        qryEvents.Edit();
        qryEvents["GLBALERTID"] = alert;
        qryEvents.Post();
        readEvents();
        qryEvents.Locate("JELTSCHEDULERID", Value(listed));
    }

    static int runWizard(int alert, int entry, const QString& name) {
        const auto wizard = makeForm<TfrmUyariListesiAyar>();
        wizard->Tag = 0;
        wizard->GLBALERTID = alert;
        wizard->JELTSCHEDULERID = entry;
        wizard->GRADENAME = name;
        wizard->ShowModal();
        return wizard->GLBALERTID; // its definition was written when it opened
    }

    static void copyDefinitionForOccurrence(int occurrence, int parent) {
        const int company = session().CompanyId;
        if (db().scalar("SELECT COUNT(*) FROM GLBALERTS WHERE COMPANYID = :CI AND JELTSCHEDULERID = :ID", company,
                        occurrence)
                .toInt() > 0)
            return;
        TupQuery definition("SELECT * FROM GLBALERTS WHERE COMPANYID = :CI AND JELTSCHEDULERID = :ID", company, parent);
        if (definition.IsEmpty())
            return;
        const int from = definition["GLBALERTID"].AsInteger(), copy = GetMaxId("GLBALERTS", "GLBALERTID");
        sql::Transaction copying(db());
        TupQuery copies("SELECT * FROM GLBALERTS WHERE 0 = 1");
        copyRow(definition, copies, {{"GLBALERTID", copy}, {"JELTSCHEDULERID", occurrence}});
        TupQuery recipients("SELECT * FROM GLBALERTSD WHERE COMPANYID = :CI AND GLBALERTID = :ID", company, from);
        TupQuery recipientCopies("SELECT * FROM GLBALERTSD WHERE 0 = 1");
        for (DataSet& recipient : recipients)
            copyRow(recipient, recipientCopies, {{"GLBALERTID", copy}});
        db().execute("UPDATE JELTSCHEDULER SET GLBALERTID = :A WHERE COMPANYID = :CI AND JELTSCHEDULERID = :ID", copy,
                     company, occurrence);
        copying.commit();
    }

    /// The entry goes; with the last entry of its alert, the alert goes too.
    void deleteEvent() {
        if (qryEvents.IsEmpty() || !MsgSor("Kayıt Silinsin mi?"))
            return;
        const int company = session().CompanyId, id = qryEvents["JELTSCHEDULERID"].AsInteger();
        const int alert = qryEvents["GLBALERTID"].AsInteger();
        sql::Transaction deleting(db());
        db().execute("DELETE FROM JELTSCHEDULER WHERE COMPANYID = :CI AND JELTSCHEDULERID = :ID", company, id);
        const bool stillUsed =
            db().scalar("SELECT COUNT(*) FROM JELTSCHEDULER WHERE COMPANYID = :CI AND GLBALERTID = :A", company, alert)
                .toInt() > 0;
        if (!stillUsed) {
            db().execute("DELETE FROM GLBALERTSD WHERE COMPANYID = :CI AND GLBALERTID = :A", company, alert);
            db().execute("DELETE FROM GLBALERTS WHERE COMPANYID = :CI AND GLBALERTID = :A", company, alert);
            db().execute("DELETE FROM FIELDDISPLAY WHERE TABLENAME = :T", QString::number(LayoutTableBase + alert));
        }
        deleting.commit();
        readEvents();
    }
};

const RegisterForm<TfrmUyariListesi> list{"TfrmUyariListesi"};

/// A report of the report screen as a new alert, in the list of alerts shown over the screen.
class AlertOfReport final : public ReportAlerts {
public:
    void createReportAlert(const ReportAlert& report) override {
        const int alert = GetMaxId("GLBALERTS", "GLBALERTID");
        TupQuery definition("SELECT * FROM GLBALERTS WHERE 0 = 1");
        definition.Append();
        definition["COMPANYID"] = session().CompanyId;
        definition["GLBALERTID"] = alert;
        definition["REPORTID"] = report.reportId;
        definition["GLBALERTNAME"] = report.title;
        definition["REPORTNAME"] = report.fileName;
        definition["USRDEF"] = report.userDefined;
        definition["ALERTTYPE"] = RunsReport;
        definition["ALERTSQL"] = report.sql;
        definition.Post();
        const Override opening(dispatcher().OnExecuteFormTag, 0);
        const auto list = makeForm<TfrmUyariListesi>();
        list->GLBALERTID = alert;
        list->YeniUyari(report.title);
        list->ShowModal();
    }
};

[[maybe_unused]] const auto& connected = reportAlerts.connect<AlertOfReport>();

} // namespace
} // namespace kavrel
