#include "service/worker/monitoring_alerts.h"

#include "core/log/log.h"
#include "core/log/sms_log.h"
#include "core/numbers/dates.h"
#include "core/session/session.h"
#include "core/settings/settings.h"
#include "core/sms/sms_gateway.h"
#include "core/text/text.h"
#include "platform/data/database.h"
#include "service/server/durations.h"
#include "service/server/print_worker.h"
#include "service/worker/report_alerts.h"
#include "service/worker/worker_module.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <map>

namespace kavrel::service {
namespace {

constexpr int StopEvent = 7, StopEndEvent = 2, StaffCall = 99;
constexpr int OwnMessageRule = 8;
/// The application of the push service that the notifications go to when a call names none.
constexpr auto DefaultPushApplication = "7d3f0a91-4be2-4c6a-9f15-b28e6c04d3a7";

/// A row of a result read by column name; null for a column that it lacks.
struct Row {
    std::shared_ptr<const sql::Result> result;
    int index = -1;

    bool exists() const { return result && index >= 0 && index < std::ssize(result->rows); }
    Value operator[](const QString& column) const {
        if (!exists())
            return {};
        for (size_t i = 0; i < result->columns.size(); ++i)
            if (result->columns[i].name.compare(column, Qt::CaseInsensitive) == 0)
                return result->rows[index][i];
        return {};
    }
    QString text(const QString& column) const { return (*this)[column].toString().trimmed(); }
    int number(const QString& column) const { return (*this)[column].toInt(); }
};

std::vector<Row> rowsOf(const QString& statement, const Values& parameters = {}) {
    sql::Outcome outcome = db().run(statement, parameters);
    auto result = std::make_shared<const sql::Result>(outcome.results.empty() ? sql::Result{}
                                                                              : std::move(outcome.results.front()));
    std::vector<Row> rows;
    for (int i = 0; i < std::ssize(result->rows); ++i)
        rows.push_back({result, i});
    return rows;
}

Row firstRow(const QString& statement, const Values& parameters = {}) {
    auto rows = rowsOf(statement, parameters);
    return rows.empty() ? Row{} : rows.front();
}

QDateTime now() { return monitoringNow().isValid() ? monitoringNow() : QDateTime::currentDateTime(); }

QString whole(double value) { return QLocale(QLocale::Turkish).toString(qint64(std::llround(value))); }
QString moment(const Value& value) {
    return value.isNull() ? QString() : value.toDateTime().toString("dd.MM.yyyy HH:mm");
}

/// The sums of the prepared OEE rows of a station over a day, or one shift of it, with their percentages.
struct Figures {
    double planned = 0, unplanned = 0, work = 0, target = 0, produced = 0, produced2 = 0, loss = 0;
    bool found = false;

    double a() const { return work - planned > 0 ? (work - planned - unplanned) / (work - planned) * 100 : 0; }
    double p() const { return target > 0 ? produced / target * 100 : 0; }
    double q() const { return produced > 0 ? (produced - loss) / produced * 100 : 0; }
    double oee() const { return a() * p() * q() / 10000; }
};

Figures figuresOf(int companyId, int stationId, const QDate& day, std::optional<int> shift) {
    const Row sums = firstRow(R"(
        SELECT COUNT(*) ROWS, SUM(STOPSPLANNEDTIME) STOPSPLANNEDTIME, SUM(NONSTOPSPLANNEDTIME) NONSTOPSPLANNEDTIME,
               SUM(WORKTOTAL) WORKTOTAL, SUM(PQUANTITY) PQUANTITY, SUM(PQUANTITY2) PQUANTITY2,
               SUM(LOSSQUANTITY) LOSSQUANTITY,
               SUM((ISNULL(WORKTOTAL, 0) - ISNULL(STOPSPLANNEDTIME, 0) - ISNULL(NONSTOPSPLANNEDTIME, 0)) / 3600 *
                   ISNULL(CAPACITY, 0)) PQ
        FROM KVAMOEETEEP WHERE COMPANYID = :CI AND PWORKSTATIONID = :WS AND TRANSDATE = :DAY
         AND (:ANYSHIFT = 1 OR SHIFT = :SHIFT))",
                              {companyId, stationId, QDateTime(day, QTime(0, 0)), shift ? 0 : 1, shift.value_or(0)});
    return {.planned = sums["STOPSPLANNEDTIME"].toDouble(),
            .unplanned = sums["NONSTOPSPLANNEDTIME"].toDouble(),
            .work = sums["WORKTOTAL"].toDouble(),
            .target = sums["PQ"].toDouble(),
            .produced = sums["PQUANTITY"].toDouble(),
            .produced2 = sums["PQUANTITY2"].toDouble(),
            .loss = sums["LOSSQUANTITY"].toDouble(),
            .found = sums.number("ROWS") > 0};
}

/// What the messages of a run read: the rules, the event being handled, the station and its status.
struct MessageContext {
    std::vector<Row> rules;
    Row rule, event, station, status;
    QString templateText;
};

/// The shift row of a station that runs at a moment.
Row shiftAt(int companyId, int stationId, const QDateTime& at) {
    return firstRow(R"(
        SELECT TOP 1 * FROM PSHIFTSCHEDULER WHERE COMPANYID = :CI AND PWORKSTATIONID = :WS
         AND STARTTIME < :AT AND FINISHTIME >= :AT ORDER BY STARTTIME)",
                    {companyId, stationId, at});
}

QString templateOf(const Value& id) {
    return id.toInt() > 0 ? db().scalar("SELECT MSJ FROM SMSTEMPLATE WHERE SMSTEMPLATEID = :ID", id.toInt()).toString()
                          : QString();
}

void put(QString& text, const QString& tag, const QString& value) { text.replace("[" + tag + "]", "[" + value + "]"); }

/// The tags of one group of figures; a group without percentages leaves those empty.
struct FigureTags {
    const char *produced, *produced2, *stops, *planned, *unplanned, *a, *p, *q, *oee;
};
constexpr FigureTags ShiftTags{"IST_VARDIYA_URETIM",
                               "IST_VARDIYA_URETIM_MIKTAR2",
                               "IST_VARDIYA_DURUS_SURE",
                               "IST_VARDIYA_DURUS_SURE_PLANLI",
                               "IST_VARDIYA_DURUS_SURE_PLANSIZ",
                               "IST_VARDIYA_A",
                               "IST_VARDIYA_P",
                               "IST_VARDIYA_Q",
                               "IST_VARDIYA_OEE"};
constexpr FigureTags TodayTags{"IST_BUGUN_URETIM",
                               "IST_BUGUN_URETIM_MIKTAR2",
                               "IST_BUGUN_DURUS_SURE",
                               "IST_BUGUN_DURUS_SURE_PLANLI",
                               "IST_BUGUN_DURUS_SURE_PLANSIZ",
                               nullptr,
                               nullptr,
                               nullptr,
                               "IST_BUGUN_OEE"};
constexpr FigureTags YesterdayTags{"IST_ONCEKIGUN_URETIM",
                                   "IST_ONCEKIGUN_URETIM_MIKTAR2",
                                   "IST_ONCEKIGUN_DURUS_SURE",
                                   "IST_ONCEKIGUN_DURUS_SURE_PLANLI",
                                   "IST_ONCEKIGUN_DURUS_SURE_PLANSIZ",
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   "IST_ONCEKIGUN_OEE"};

void putFigures(QString& text, const FigureTags& tags, const Figures& figures) {
    // A longer tag first, since the shorter one is inside it.
    put(text, tags.produced2, whole(figures.produced2));
    put(text, tags.produced, whole(figures.produced));
    put(text, tags.planned, SecondsToDurationText(figures.planned));
    put(text, tags.unplanned, SecondsToDurationText(figures.unplanned));
    put(text, tags.stops, SecondsToDurationText(figures.planned + figures.unplanned));
    for (const auto& [tag, value] : {std::pair{tags.a, figures.a()}, {tags.p, figures.p()}, {tags.q, figures.q()}})
        if (tag)
            put(text, tag, whole(value));
    put(text, tags.oee, whole(figures.oee()));
}

/// Fills the tags of a template with the station's, the job's and the event's values. `previousShift` takes the
/// shift figures of the shift that has ended.
QString FillSmsTemplate(const MessageContext& context, int jobId, const Row& previousShift) {
    QString text = context.templateText;
    if (text.isEmpty())
        return text;
    const int company = context.station.number("COMPANYID"), stationId = context.station.number("PWORKSTATIONID");
    put(text, "IST_NO", context.station.text("PWORKSTATIONNO"));
    put(text, "IST_ADI", context.station.text("PWORKSTATIONNAME"));
    put(text, "ISMERKEZI_ADI", context.station.text("PWORKCENTERNAME"));
    put(text, "TARIHSAAT", now().toString("dd.MM.yyyy HH:mm"));
    put(text, "TARIH", now().toString("dd.MM.yyyy"));
    put(text, "IST_DURUS_ADI", context.event.text("PSTOPCAUSENAME"));
    put(text, "IST_DURUS_SURESI",
        context.event.exists() ? SecondsToDurationText(context.event["DURATION"].toDouble()) : QString());
    for (const char* figure : {"P", "OEE"})
        put(text, QString("IST_ANLIK_") + figure,
            context.event[figure].isNull() ? QString() : whole(context.event[figure].toDouble()));
    put(text, "IST_DURUSBASLAMA_TARIHI", moment(context.event["STARTDATE"]));
    put(text, "IST_DURUSBITIS_TARIHI",
        context.event.exists() && !context.event["STARTDATE"].isNull()
            ? context.event["STARTDATE"]
                  .toDateTime()
                  .addSecs(qint64(context.event["DURATION"].toDouble()))
                  .toString("dd.MM.yyyy HH:mm")
            : QString());
    put(text, "IST_AKTIF_DURUMU", context.status.number("WSSTATUS") == 1 ? "Çalışıyor" : "Duruyor");
    put(text, "IST_ANLIK_HIZ", context.status.text("SPEED"));
    put(text, "IST_ORTALAMA_HIZ", context.status.text("AVGSPEED"));
    put(text, "IST_ISBASLAMA_TARIHI", moment(context.status["STARTTIME"]));
    // Without a job, the previous one of the station that the event is about.
    if (jobId == 0 && context.event.exists() &&
        (text.contains("[IST_URETILEN_ONCEKI_STOKNO]") || text.contains("[IST_URETILEN_ONCEKI_STOKADI]")))
        jobId = db().scalar(R"(
            SELECT TOP 1 PID FROM PPROCYCLE WHERE COMPANYID = :CI AND PWORKSTATIONID = :WS AND PID > 0
             AND INSERTDATE >= :SINCE ORDER BY INSERTDATE DESC)",
                            context.event["COMPANYID"], context.event["PWORKSTATIONID"], now().addDays(-5))
                    .toInt();
    if (text.contains("[IST_URETILEN_") || text.contains("[IST_ISEMRI_")) {
        QStringList numbers, names;
        for (const Row& item : rowsOf(R"(
                SELECT S.STOCKNO, S.STOCKNAME FROM PPRODUCTPLANITEM I
                JOIN STOCK S ON S.COMPANYID = I.COMPANYID AND S.STOCKID = I.STOCKID
                WHERE I.COMPANYID = :CI AND I.PID = :PID ORDER BY I.ITEMNO)",
                                      {company, jobId})) {
            numbers << item.text("STOCKNO");
            names << item.text("STOCKNAME");
        }
        put(text, "IST_URETILEN_STOKNO", numbers.join(','));
        put(text, "IST_URETILEN_STOKADI", names.join(','));
        put(text, "IST_URETILEN_ONCEKI_STOKNO", numbers.join(','));
        put(text, "IST_URETILEN_ONCEKI_STOKADI", names.join(','));
        const Row plan =
            firstRow("SELECT * FROM PPRODUCTPLANWS WHERE COMPANYID = :CI AND PID = :PID", {company, jobId});
        put(text, "IST_ISEMRI_NO",
            db().scalar("SELECT DBO.GET_JO_RECEIPTNO_FOR_PID(:CI, :CP, :PID)", company, session().CPeriodId, jobId)
                .toString());
        const Row item = firstRow("SELECT TOP 1 * FROM PPRODUCTPLANITEM WHERE COMPANYID = :CI AND PID = :PID "
                                  "ORDER BY ITEMNO",
                                  {company, jobId});
        put(text, "IST_ISEMRI_MIKTAR2", whole(item["QUANTITY2"].toDouble()));
        put(text, "IST_ISEMRI_MIKTAR", whole(item["QUANTITY"].toDouble()));
        put(text, "IST_ISEMRI_TOPLAM_CALISMA_ZAMANI",
            plan.exists() && !plan["WORKSTARTDATE"].isNull() && !plan["WORKENDDATE"].isNull()
                ? SecondsToDurationText(
                      double(plan["WORKSTARTDATE"].toDateTime().secsTo(plan["WORKENDDATE"].toDateTime())))
                : QString());
        if (text.contains("[IST_ISEMRI_URETILEN_MIKTAR]") || text.contains("[IST_ISEMRI_URETILEN_MIKTAR2]")) {
            const Row made = firstRow("SELECT SUM(QTY) QTY, SUM(QTY2) QTY2 FROM PPROCYCLE WHERE COMPANYID = :CI "
                                      "AND PWORKSTATIONID = :WS AND PID = :PID",
                                      {company, stationId, jobId});
            put(text, "IST_ISEMRI_URETILEN_MIKTAR2", whole(made["QTY2"].toDouble()));
            put(text, "IST_ISEMRI_URETILEN_MIKTAR", whole(made["QTY"].toDouble()));
        }
        put(text, "IST_ISEMRI_TOPLAM_DURUS_ZAMANI",
            SecondsToDurationText(
                db().scalar("SELECT SUM(STOPDURATION) FROM PPROCYCLE WHERE COMPANYID = :CI AND PWORKSTATIONID = :WS "
                            "AND PID = :PID AND INSERTDATE >= :SINCE",
                            company, stationId, jobId,
                            context.status["STARTTIME"].isNull() ? QDateTime(QDate(1900, 1, 1), QTime(0, 0))
                                                                 : context.status["STARTTIME"].toDateTime())
                    .toDouble()));
    }
    if (text.contains("[IST_BAKIM_PERSONELI]"))
        put(text, "IST_BAKIM_PERSONELI",
            db().scalar(R"(
            SELECT TOP 1 E.EMPLOYEENAME FROM MWORKORDER W
            JOIN EMPLOYEE E ON E.COMPANYID = W.COMPANYID AND E.EMPLOYEEID = W.EMPLOYEEID
            WHERE W.COMPANYID = :CI AND W.PID = :PID AND W.PID > 0 ORDER BY W.TRANSDATE DESC, W.MWORKORDERID DESC)",
                        company, jobId)
                .toString());
    if (text.contains("[OPERATOR]")) {
        QString team;
        for (const Row& member : rowsOf(R"(
                SELECT E.EMPLOYEENAME, E.GSM, E.EMAIL, E.SPECCODE1 FROM TEAMEMPLOYEE T
                JOIN EMPLOYEE E ON E.COMPANYID = T.COMPANYID AND E.EMPLOYEEID = T.EMPLOYEEID
                WHERE T.COMPANYID = :CI AND T.TEAMID = :TEAM ORDER BY E.EMPLOYEENAME)",
                                        {company, context.status.number("EMPLOYEEID")})) {
            team += member.text("EMPLOYEENAME");
            for (const auto& [label, column] :
                 {std::pair{" GSM:", "GSM"}, {" Mail:", "EMAIL"}, {" SpecCode:", "SPECCODE1"}})
                if (!member.text(column).isEmpty())
                    team += label + member.text(column);
            team += "\r";
        }
        put(text, "OPERATOR", team);
    }
    if (text.contains("IST_VARDIYA_")) {
        const Row shift = previousShift.exists() ? previousShift : shiftAt(company, stationId, now());
        const Figures figures = shift.exists()
                                    ? figuresOf(company, stationId, shift["TRANSDATE"].toDate(), shift.number("SHIFT"))
                                    : Figures{};
        putFigures(text, ShiftTags, figures);
    }
    if (text.contains("IST_BUGUN_"))
        putFigures(text, TodayTags, figuresOf(company, stationId, now().date(), std::nullopt));
    if (text.contains("IST_ONCEKIGUN_"))
        putFigures(text, YesterdayTags, figuresOf(company, stationId, now().date().addDays(-1), std::nullopt));
    return TurkishToAsciiCase(text);
}

void AddTo_NOTIFYEVENTSLOG(int alertId, const QString& kind, const QString& receipt, const QString& message,
                           const QString& result) {
    try {
        db().execute("INSERT INTO NOTIFYEVENTSLOG (GLBALERTID, NOTIFYTYPE, RECEIPT, MESSAGE, RESULTMSG, SENDDATE) "
                     "VALUES (:A, :T, :R, :M, :RESULT, GETDATE())",
                     alertId, kind, receipt.left(1024), message.left(512), result.left(255));
    } catch (const std::exception& error) {
        WriteLog("ExAdNotfLog001 : " + QString::fromUtf8(error.what()));
    }
}

QString mailWithRetries(const QString& message, const QString& address, const QString& subject, int attempts) {
    QString result;
    for (int attempt = 0; attempt < attempts && result != "Ok"; ++attempt)
        result = SendMail(message, address, {}, {}, false, workerModule().Module.GetFieldData("EkDosya_Format").toInt(),
                          subject);
    if (result != "Ok")
        WriteLog("ExSendMessageSMl004 : " + result);
    return result;
}

/// Sends the message to every recipient of the rule by the rule's channels. False when one of them failed.
bool SendToRuleRecipients(const MessageContext& context, int alertId, const QString& message, const QString& subject) {
    if (message.isEmpty())
        return true;
    bool allSent = true;
    const Row& rule = context.rule;
    for (const Row& recipient : rowsOf(R"(
            SELECT E.EMPLOYEEID, E.EMPLOYEENO, E.EMPLOYEENAME, E.GSM, E.EMAIL, E.PUSHGUID FROM KVAMSMSITEM I
            JOIN EMPLOYEE E ON E.COMPANYID = I.COMPANYID AND E.EMPLOYEEID = I.EMPLOYEEID
            WHERE I.COMPANYID = :CI AND I.KVAMSMSID = :ID ORDER BY I.ITEMNO)",
                                       {rule["COMPANYID"], rule["KVAMSMSID"]})) {
        if (rule["SENDSMS"].toBool() && !recipient.text("GSM").isEmpty()) {
            const QString answer = SendServiceSms(recipient.text("GSM"), message);
            WriteSmsLog(message, answer, recipient.text("GSM"), context.event.number("COMPANYID"),
                        recipient.number("EMPLOYEEID"), context.event.number("PSTOPCAUSEID"));
            AddTo_NOTIFYEVENTSLOG(alertId, "SMS", recipient.text("GSM"), message, answer);
            allSent = allSent && smsAccepted(answer);
        }
        if (rule["SENDEMAIL"].toBool() && !recipient.text("EMAIL").isEmpty()) {
            const QString result = mailWithRetries(message, recipient.text("EMAIL"), subject, 3);
            AddTo_NOTIFYEVENTSLOG(alertId, "MAIL", recipient.text("EMAIL"), message, result);
            allSent = allSent && result == "Ok";
        }
        if (rule["PUSHNOTIFY"].toBool()) {
            const QString player = recipient.text("PUSHGUID");
            WriteLog("** If PUSHNOTIFY = True");
            WriteLog("** Msg > PushGuid = " + player);
            if (player.isEmpty())
                continue;
            QString result = SendPushNotification({}, player, message);
            if (result.startsWith("ERROR"))
                result = SendPushNotification({}, player, message);
            AddTo_NOTIFYEVENTSLOG(alertId, "NOTF", player, message, result);
            WriteDebugLog("PushNotify Result = " + result);
            allSent = allSent && !result.startsWith("ERROR");
        }
    }
    return allSent;
}

std::vector<Row> allRules() { return rowsOf("SELECT * FROM KVAMSMS (NOLOCK) ORDER BY KVAMSMSID"); }

Row stationOf(int companyId, int stationId) {
    return firstRow(R"(
        SELECT W.COMPANYID, W.PWORKSTATIONID, W.PWORKSTATIONNO, W.PWORKSTATIONNAME, W.PWORKCENTERID, C.PWORKCENTERNAME
        FROM PWORKSTATION W LEFT JOIN PWORKCENTER C ON C.COMPANYID = W.COMPANYID AND C.PWORKCENTERID = W.PWORKCENTERID
        WHERE W.COMPANYID = :CI AND W.PWORKSTATIONID = :WS)",
                    {companyId, stationId});
}

Row statusOf(int companyId, int stationId) {
    return firstRow("SELECT * FROM PWSSTATUS WHERE COMPANYID = :CI AND PWORKSTATIONID = :WS", {companyId, stationId});
}

/// The message of a stop's end without a template of its own.
QString builtInStopMessage(const MessageContext& context) {
    return TurkishToAsciiCase(
        "'" + context.station.text("PWORKCENTERNAME") + "' İş Merkezinin '" + context.station.text("PWORKSTATIONNO") +
        "' Nolu Istasyonunun '" + context.event.text("PSTOPCAUSENAME") +
        "' Duruşu Tamamlandı. Duruş Süresi : " + SecondsToDurationText(context.event["DURATION"].toDouble()));
}

QString stopMessage(MessageContext& context, bool stopEnd) {
    context.templateText = templateOf(context.rule[stopEnd ? "SMSFTEMPLATEID" : "SMSTEMPLATEID"]);
    QString message = context.templateText.isEmpty() ? builtInStopMessage(context)
                                                     : FillSmsTemplate(context, context.status.number("PJOBID"), {});
    if (!stopEnd) {
        const QString note =
            db().scalar(R"(
            SELECT TOP 1 MANUELDESC FROM SHIFTEVENTLOG
            WHERE COMPANYID = :CI AND PWORKSTATIONID = :WS AND TRANSDATE = :AT)",
                        context.event["COMPANYID"], context.event["PWORKSTATIONID"], context.event["INSERTDATE"])
                .toString();
        if (!note.isEmpty())
            message += "\r" + note;
    }
    return message;
}

QString BuildStopMessage(MessageContext& context) { return stopMessage(context, false); }
QString BuildStopEndMessage(MessageContext& context) { return stopMessage(context, true); }

/// Claims the event for this worker: false when another one handled it first.
bool claimed(int eventId) {
    return db().execute("UPDATE KVAMMSGEVENT SET STATUS = 1 WHERE KVAMMSGEVENTID = :ID AND ISNULL(STATUS, 0) = 0",
                        eventId) == 1;
}

bool eventAlerts() {
    MessageContext context;
    context.rules = allRules();
    if (!context.rules.empty())
        setRunCompany(context.rules.front().number("COMPANYID"));
    bool allSent = true;
    for (const Row& event : rowsOf(R"(
            SELECT A.*, W.PWORKSTATIONNO, W.PWORKCENTERID, C.PWORKCENTERNAME, P.PSTOPCAUSENAME, S.STOCKNAME,
                   E.EMPLOYEENAME
            FROM KVAMMSGEVENT A
            LEFT JOIN PWORKSTATION W ON W.COMPANYID = A.COMPANYID AND W.PWORKSTATIONID = A.PWORKSTATIONID
            LEFT JOIN PWORKCENTER C ON C.COMPANYID = W.COMPANYID AND C.PWORKCENTERID = W.PWORKCENTERID
            LEFT JOIN PSTOPCAUSE P ON P.COMPANYID = A.COMPANYID AND P.PSTOPCAUSEID = A.PSTOPCAUSEID
            LEFT JOIN STOCK S ON S.COMPANYID = A.COMPANYID AND S.STOCKID = A.STOCKID
            LEFT JOIN EMPLOYEE E ON E.COMPANYID = A.COMPANYID AND E.EMPLOYEEID = A.EMPLOYEEID
            WHERE ISNULL(A.STATUS, 0) = 0 ORDER BY A.KVAMMSGEVENTID)")) {
        if (!claimed(event.number("KVAMMSGEVENTID")))
            continue;
        context.event = event;
        const auto rule = std::ranges::find_if(context.rules, [&](const Row& r) {
            return r.number("COMPANYID") == event.number("COMPANYID") &&
                   r.number("KVAMSMSID") == event.number("KVAMSMSID");
        });
        // A call whose rule is missing reaches the recipients of the rule found for an earlier event, or the first.
        if (rule != context.rules.end())
            context.rule = *rule;
        else if (!context.rule.exists() && !context.rules.empty())
            context.rule = context.rules.front();
        const int company = event.number("COMPANYID"), stationId = event.number("PWORKSTATIONID");
        context.status = statusOf(company, stationId);
        context.station = stationOf(company, stationId);
        QString subject = rule != context.rules.end() ? rule->text("DESCRIPTION") : QString();
        context.templateText = subject.isEmpty() ? "ruvaziva Alert" : subject;
        subject = FillSmsTemplate(context, context.status.number("PJOBID"), {});

        if (event.number("ITEMTYPE") == StaffCall) {
            context.templateText = templateOf(db().scalar(R"(
                SELECT TOP 1 T.CALLEMPSMSTEMPLATEID FROM KVAMCETOP T
                JOIN KVAMCEWS W ON W.COMPANYID = T.COMPANYID AND W.DEVICEID = T.DEVICEID
                WHERE W.COMPANYID = :CI AND W.PWORKSTATIONID = :WS)",
                                                          company, stationId));
            QString message = FillSmsTemplate(context, context.status.number("PJOBID"), {});
            if (message.isEmpty())
                message = "Çağrınız Var\rİstasyon:" + event.text("PWORKSTATIONNO") +
                          "\rPersonel:" + event.text("EMPLOYEENAME") + "\rÜrün:" + event.text("STOCKNAME") +
                          "\rDuruş:" + event.text("PSTOPCAUSENAME");
            if (event.number("EMPLOYEEIDSEND") < 1) {
                allSent = SendToRuleRecipients(context, 0, message, subject) && allSent;
                continue;
            }
            const Row called = firstRow("SELECT GSM, EMAIL FROM EMPLOYEE WHERE COMPANYID = :CI AND EMPLOYEEID = :ID",
                                        {company, event.number("EMPLOYEEIDSEND")});
            if (event["SMS"].toBool()) {
                const QString answer = SendServiceSms(called.text("GSM"), message);
                WriteSmsLog(message, answer, called.text("GSM"), company, event.number("EMPLOYEEIDSEND"),
                            event.number("PSTOPCAUSEID"));
                allSent = allSent && smsAccepted(answer);
            }
            if (event["EMAIL"].toBool() && !called.text("EMAIL").isEmpty())
                allSent = mailWithRetries(message, called.text("EMAIL"), subject, 3) == "Ok" && allSent;
            continue;
        }
        if (rule == context.rules.end())
            continue;
        context.station = stationOf(company, stationId);
        if (!runsAt(rule->text("RUNDAYS"), (*rule)["STARTTIME"].toDateTime(), (*rule)["ENDTIME"].toDateTime(), now()))
            continue;
        QString message;
        if (rule->number("SMSTYPE") == OwnMessageRule) {
            message = event.text("MSG");
        } else if (event.number("ITEMTYPE") == StopEvent || event.number("ITEMTYPE") == StopEndEvent) {
            message =
                event.number("ITEMTYPE") == StopEndEvent ? BuildStopEndMessage(context) : BuildStopMessage(context);
        } else {
            context.templateText = templateOf((*rule)["SMSTEMPLATEID"]);
            message = FillSmsTemplate(context, context.status.number("PJOBID"), {});
        }
        allSent = SendToRuleRecipients(context, 0, message, subject) && allSent;
    }
    return allSent;
}

/// The stations of a rule: a work centre or a station of 0 stands for all.
std::vector<Row> stationsOf(const Row& rule) {
    return rowsOf(R"(
        SELECT W.COMPANYID, W.PWORKSTATIONID, W.PWORKSTATIONNO, W.PWORKSTATIONNAME, W.PWORKCENTERID, C.PWORKCENTERNAME
        FROM PWORKSTATION W LEFT JOIN PWORKCENTER C ON C.COMPANYID = W.COMPANYID AND C.PWORKCENTERID = W.PWORKCENTERID
        WHERE W.COMPANYID = :CI AND (:CENTER = 0 OR W.PWORKCENTERID = :CENTER)
         AND (:STATION = 0 OR W.PWORKSTATIONID = :STATION) ORDER BY W.PWORKSTATIONID)",
                  {rule["COMPANYID"], rule.number("PWORKCENTERID"), rule.number("PWORKSTATIONID")});
}

Row sendHistory(int companyId, int stationId) {
    return firstRow("SELECT TOP 1 * FROM SMSSENDHISTORY WHERE COMPANYID = :CI AND PWORKSTATIONID = :WS",
                    {companyId, stationId});
}

bool stationAlerts(MonitoringKind kind, const QString& ruleId) {
    MessageContext context;
    context.rules = allRules();
    bool isNumber = false;
    const int id = ruleId.toInt(&isNumber);
    const auto rule = std::ranges::find_if(context.rules, [&](const Row& r) { return r.number("KVAMSMSID") == id; });
    if (!isNumber || rule == context.rules.end())
        return true;
    context.rule = *rule;
    setRunCompany(rule->number("COMPANYID"));
    const QString ruleTemplate = templateOf((*rule)["SMSTEMPLATEID"]);
    QString message;
    for (const Row& station : stationsOf(*rule)) {
        context.station = station;
        const int company = station.number("COMPANYID"), stationId = station.number("PWORKSTATIONID");
        context.status = statusOf(company, stationId);
        context.templateText = ruleTemplate;
        const Row history = sendHistory(company, stationId);
        if (kind == MonitoringKind::ShiftChange) {
            const Row current = shiftAt(company, stationId, now());
            const Row previous =
                current.exists() ? firstRow(R"(
                SELECT TOP 1 * FROM PSHIFTSCHEDULER WHERE COMPANYID = :CI AND PWORKSTATIONID = :WS
                 AND PSHIFTSCHEDULERID < :CURRENT AND STARTTIME <= :START AND FINISHTIME >= :START
                ORDER BY PSHIFTSCHEDULERID DESC)",
                                            {company, stationId, current["PSHIFTSCHEDULERID"], current["STARTTIME"]})
                                 : Row{};
            if (!previous.exists())
                continue;
            if (!history.exists()) {
                // The first run for a station only notes its shift.
                db().execute("INSERT INTO SMSSENDHISTORY (COMPANYID, PWORKSTATIONID, PSHIFTSCHEDULERID, PID, "
                             "LASTSENDDATE) VALUES (:CI, :WS, :SHIFT, :PID, :AT)",
                             company, stationId, previous["PSHIFTSCHEDULERID"], context.status.number("PJOBID"), now());
                continue;
            }
            if (history.number("PSHIFTSCHEDULERID") == previous.number("PSHIFTSCHEDULERID"))
                continue;
            db().execute("UPDATE SMSSENDHISTORY SET PSHIFTSCHEDULERID = :SHIFT, PID = :PID, LASTSENDDATE = :AT "
                         "WHERE COMPANYID = :CI AND PWORKSTATIONID = :WS",
                         previous["PSHIFTSCHEDULERID"], context.status.number("PJOBID"), now(), company, stationId);
            if (!message.isEmpty())
                message += "\r";
            message += FillSmsTemplate(context, context.status.number("PJOBID"), previous);
        } else {
            if (!history.exists() ||
                history["LASTSENDDATE"].toDateTime().secsTo(now()) / 3600 < rule->number("CYCLEPRIOD"))
                continue;
            db().execute("UPDATE SMSSENDHISTORY SET LASTSENDDATE = :AT WHERE COMPANYID = :CI AND PWORKSTATIONID = :WS",
                         now(), company, stationId);
            if (!message.isEmpty())
                message += "\r";
            message += FillSmsTemplate(context, context.status.number("PJOBID"), {});
        }
    }
    QString subject = rule->text("DESCRIPTION");
    return SendToRuleRecipients(context, id, message, subject.isEmpty() ? "ruvaziva Alert" : subject);
}

} // namespace

QDateTime& monitoringNow() {
    static QDateTime moment;
    return moment;
}

QByteArray pushNotificationBody(const QString& applicationId, const QString& playerIds, const QString& message) {
    QJsonArray players;
    for (const QString& player : playerIds.split(','))
        if (!player.trimmed().isEmpty())
            players.append(player.trimmed());
    const QString application = applicationId.isEmpty()
                                    ? IniReadString("PushNotification", "ApplicationId", DefaultPushApplication)
                                    : applicationId;
    QJsonObject body;
    body["app_id"] = application;
    body["contents"] = QJsonObject{{"en", message}};
    body["include_player_ids"] = players;
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

QString SendPushNotification(const QString& applicationId, const QString& playerIds, const QString& message) {
    const auto failure = [](const QString& reason) {
        const QString text = "ERROR ExPushNotify0001 :" + reason;
        WriteLog(text);
        return text;
    };
    const QString address = IniReadString("PushNotification", "Address").trimmed();
    if (address.isEmpty())
        return failure("Bildirim sunucusunun adresi ayarlarda yok (PushNotification, Address).");
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(address + "/api/v1/notifications"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    request.setRawHeader("Accept", "application/json, text/plain; q=0.9, text/html;q=0.8,");
    request.setRawHeader("Accept-Charset", "utf-8, *;q=0.8");
    request.setTransferTimeout(30'000);
    QNetworkReply* reply = network.post(request, pushNotificationBody(applicationId, playerIds, message));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    reply->deleteLater();
    const QString answer = QString::fromUtf8(reply->readAll());
    if (reply->error() != QNetworkReply::NoError)
        return failure(reply->errorString() + (answer.isEmpty() ? "" : " " + answer));
    return answer;
}

bool ShiftChangeAlerts(const QString& ruleId) { return stationAlerts(MonitoringKind::ShiftChange, ruleId); }
bool PeriodicAlerts(const QString& ruleId) { return stationAlerts(MonitoringKind::Periodic, ruleId); }

bool KvamEventSmsUyarilari(MonitoringKind kind, const QString& ruleId) {
    switch (kind) {
    case MonitoringKind::ShiftChange:
        return ShiftChangeAlerts(ruleId);
    case MonitoringKind::Periodic:
        return PeriodicAlerts(ruleId);
    default:
        return eventAlerts();
    }
}

} // namespace kavrel::service
