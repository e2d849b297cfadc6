#include "service/server/production_notices.h"

#include "core/log/log.h"
#include "core/numbers/dates.h"
#include "core/sms/sms_gateway.h"
#include "platform/data/database.h"
#include "service/server/durations.h"
#include "service/server/service_log.h"

#include <QRegularExpression>

namespace kavrel::service {
namespace {

constexpr int LongStopType = 6202;

QString whole(double value) { return QString::number(qint64(value)); }
/// "###": no decimals, no grouping, and nothing for 0.
QString hashes(double value) { return std::llround(value) == 0 ? QString() : QString::number(std::llround(value)); }
QString duration(double seconds) { return SecondsToDurationPart(seconds); }

/// The first row of a statement by column name; empty values without one.
struct Record {
    sql::Result result;
    bool exists() const { return !result.rows.empty(); }
    Value operator[](const QString& column) const {
        if (!exists())
            return {};
        for (size_t i = 0; i < result.columns.size(); ++i)
            if (result.columns[i].name.compare(column, Qt::CaseInsensitive) == 0)
                return result.rows.front()[i];
        return {};
    }
};

/// Whether the row sends template notices now: on an allowed weekday, or within its time window of the day.
bool allowed(const Record& row, const QDateTime& now) {
    const QString days = row["SMSDAYS"].toString();
    const int position = now.date().dayOfWeek() - 1;
    if (position < days.size() && days[position] == '1')
        return true;
    const QTime start = row["SMSSTARTTIME"].toDateTime().time(), stop = row["SMSSTOPTIME"].toDateTime().time();
    if (row["SMSSTARTTIME"].isNull() || row["SMSSTOPTIME"].isNull())
        return false;
    return start <= stop ? now.time() >= start && now.time() <= stop : now.time() >= start || now.time() <= stop;
}

/// The figures of the station's shift that runs at a moment, from its prepared OEE rows.
void shiftFigures(std::map<QString, QString>& values, int company, int station, const QDateTime& at) {
    const Record sums{db().select(R"(
        SELECT SUM(K.PQUANTITY) PQUANTITY, SUM(K.PQUANTITY2) PQUANTITY2, SUM(K.LOSSQUANTITY) LOSSQUANTITY,
               SUM(K.WORKTOTAL) WORKTOTAL, SUM(K.STOPSPLANNEDTIME) STOPSPLANNEDTIME,
               SUM(K.NONSTOPSPLANNEDTIME) NONSTOPSPLANNEDTIME,
               SUM((ISNULL(K.WORKTOTAL, 0) - ISNULL(K.STOPSPLANNEDTIME, 0) - ISNULL(K.NONSTOPSPLANNEDTIME, 0)) / 3600
                   * ISNULL(K.CAPACITY, 0)) PQ
        FROM KVAMOEETEEP K
        JOIN PSHIFTSCHEDULER S ON S.COMPANYID = K.COMPANYID AND S.PWORKSTATIONID = K.PWORKSTATIONID
         AND S.TRANSDATE = K.TRANSDATE AND S.SHIFT = K.SHIFT
        WHERE K.COMPANYID = :CI AND K.PWORKSTATIONID = :WS AND S.STARTTIME < :AT AND S.FINISHTIME >= :AT)",
                                  company, station, at)};
    const double made = sums["PQUANTITY"].toDouble(), work = sums["WORKTOTAL"].toDouble(),
                 planned = sums["STOPSPLANNEDTIME"].toDouble(), unplanned = sums["NONSTOPSPLANNEDTIME"].toDouble();
    const double p = sums["PQ"].toDouble() > 0 ? made / sums["PQ"].toDouble() * 100 : 0;
    const double a = work - planned > 0 ? (work - planned - unplanned) / (work - planned) * 100 : 0;
    const double q = made > 0 ? (made - sums["LOSSQUANTITY"].toDouble()) / made * 100 : 0;
    values["VARDIYA_URETIM"] = whole(made);
    values["VARDIYA_KOLI"] = whole(sums["PQUANTITY2"].toDouble());
    values["VARDIYA_DURUS_SURE"] = duration(planned + unplanned);
    values["VARDIYA_A"] = hashes(a);
    values["VARDIYA_P"] = hashes(p);
    values["VARDIYA_Q"] = hashes(q);
    values["VARDIYA_OEE"] = hashes(p * a * q / 10000);
}

} // namespace

struct ProductionNotices::Row : Record {};

namespace {

/// The figures of a finished job for its result notice: its own product and plan, what it made and how long it
/// worked and stood, and its speed over the time that planned stops leave.
std::map<QString, QString> jobResult(const Record& row, int job) {
    const int company = row["COMPANYID"].toInt(), station = row["PWORKSTATIONID"].toInt();
    const Record totals{db().select(R"(
        SELECT SUM(V.PERIOD) WORKTIME, SUM(V.QTY) PQUANTITY, SUM(V.QTY2) PQUANTITY2, SUM(V.STOPDURATION) STOPDUR,
               SUM(CASE WHEN C.PSTOPCAUSETYPE = 6201 THEN V.STOPDURATION ELSE 0 END) PLANNEDSTOP
        FROM VE_VARDIYALI_PROCYCLE V
        LEFT JOIN PSTOPCAUSE C ON C.COMPANYID = V.COMPANYID AND C.PSTOPCAUSEID = V.PSTOPCAUSEID
        WHERE V.COMPANYID = :CI AND V.PWORKSTATIONID = :WS AND V.PID = :PID)",
                                    company, station, job)};
    const Record plan{db().select(
        "SELECT TOP 1 DESCRIPTION, QUANTITY, QUANTITY2 FROM PPRODUCTPLANWS WHERE COMPANYID = :CI AND PID = :PID",
        company, job)};
    const double quantity = plan["QUANTITY"].toDouble(), quantity2 = plan["QUANTITY2"].toDouble();
    const double hours = (totals["WORKTIME"].toDouble() - totals["PLANNEDSTOP"].toDouble()) / 3600;
    const double speed = hours > 0 ? totals["PQUANTITY"].toDouble() / hours : 0;
    std::map<QString, QString> figures{{"ISTASYON_ADI", row["PWORKSTATIONNO"].toString()},
                                       {"IS_URUN", plan["DESCRIPTION"].toString().left(20)},
                                       {"IS_URETILECEK_MIKTAR", whole(quantity)},
                                       {"IS_URETILECEK_KOLI", whole(quantity2)},
                                       {"IS_TOPLAM_CALISMA", duration(totals["WORKTIME"].toDouble())},
                                       {"IS_TOPLAM_DURUS", duration(totals["STOPDUR"].toDouble())},
                                       {"IS_URETIM_MIKTAR", whole(totals["PQUANTITY"].toDouble())},
                                       {"IS_URETIM_KOLI", whole(totals["PQUANTITY2"].toDouble())},
                                       {"ANLIK_ORTALAMA_URETIMI", whole(speed)},
                                       {"ANLIK_DURUM_ADI", "Çalışıyor"},
                                       {"_QUANTITY", QString::number(quantity)},
                                       {"_QUANTITY2", QString::number(quantity2)}};
    if (quantity2 > 0 && quantity > 0)
        figures["ANLIK_ORTALAMA_URETIM_KOLI"] = whole(speed * quantity2 / quantity);
    return figures;
}

} // namespace

/// The production of a station between two moments, job by job, closed by the totals of work and stops.
QString productionSummary(const QString& heading, int company, int station, const QDateTime& from, const QDateTime& to,
                          bool threeUnits) {
    const int line = db().scalar("SELECT TOP 1 PLINEID FROM PLINEDET WHERE COMPANYID = :CI AND PWORKSTATIONID = :WS",
                                 company, station)
                         .toInt();
    const sql::Result rows =
        db().select("EXEC HAT_OEE_ANALIZI_PID :CI, :LINE, :WS, :FROM, :TO", company, line, station, from, to);
    QString text = heading;
    double work = 0, stops = 0;
    for (const Values& values : rows.rows) {
        const Record row{{rows.columns, {values}}};
        const QString job =
            db().scalar("SELECT TOP 1 DESCRIPTION FROM PPRODUCTPLANWS WHERE COMPANYID = :CI AND PID = :PID", company,
                        row["PID"])
                .toString()
                .left(20);
        text += "\r Ürün " + job + " Üretim " + whole(row["URETIM"].toDouble());
        text += threeUnits
                    ? " Miktar 2 " + whole(row["URETIM2"].toDouble()) + " Miktar 3 " + whole(row["URETIM3"].toDouble())
                    : " Koli:" + whole(row["URETIM2"].toDouble());
        work += row["TOPLAMCALISMA"].toDouble();
        stops += row["TOPLAMDURUS"].toDouble();
    }
    return text + "\rTOPLAM ÇALIŞMA:" + duration(work) + "\rTOPLAM DURUŞ:" + duration(stops);
}

QString fillNotice(QString text, const std::map<QString, QString>& values) {
    std::vector<QString> names;
    for (const auto& [name, value] : values)
        names.push_back(name);
    std::ranges::sort(names, [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& name : names)
        text.replace(":" + name, values.at(name));
    return text;
}

void ProductionNotices::send(const Row& row, const QString& text, const QString& subject, const QString& logLine) {
    logKind("SMS", logLine);
    const QString number = row["GSM"].toString().trimmed();
    const QString answer = SendServiceSms(number, text);
    WriteLog("SendSMS > qrySMSKvamGSM =" + number + " > Msg=[" + text + "] Sonuc=[" + answer + "]");
    if (row["SENDEMAIL"].toBool() && !text.isEmpty() && mail)
        mail(text, row["EMAIL"].toString(), "ruvaziva | Bilgilendirme [" + subject + "]");
}

QString ProductionNotices::notice(const Row& row, const QString& kind, Subscriber& subscriber,
                                  const std::map<QString, QString>& figures, const QDateTime& now) {
    if (!allowed(row, now))
        return {};
    const std::map<QString, QString> templates{{"DURUS", "STARTDURATIONTID"}, {"DURUSBITIR", "STOPDURATIONTID"},
                                               {"VARDIYA", "CHANGESHIFTTID"}, {"ISBASLA", "STARTJOBTID"},
                                               {"ISBITIR", "STOPJOBTID"},     {"PERIOD", "PERIODTID"}};
    const QString text =
        db().scalar("SELECT MSJ FROM SMSTEMPLATE WHERE SMSTEMPLATEID = :ID", row[templates.at(kind)]).toString();
    std::map<QString, QString> values = figures;
    const int company = row["COMPANYID"].toInt(), station = row["PWORKSTATIONID"].toInt();
    if (subscriber.pendingStop.isValid()) {
        const Record last{db().select(R"(
            SELECT TOP 1 PSTOPCAUSENAME, STOPDURATION FROM VE_PPROCYCLE_STOPS
            WHERE COMPANYID = :CI AND PWORKSTATIONID = :WS AND STOPSTARTTIME BETWEEN :FROM AND :TO
            ORDER BY STOPSTARTTIME DESC)",
                                      company, station, subscriber.pendingStop.addSecs(-1),
                                      subscriber.pendingStop.addSecs(1))};
        if (last.exists()) {
            values["SON_DURUS_ADI"] = last["PSTOPCAUSENAME"].toString();
            values["SON_DURUS_SURESI"] = duration(last["STOPDURATION"].toDouble());
            values["SON_DURUS_SURESI_SN"] = whole(last["STOPDURATION"].toDouble());
        }
    }
    if (figures.contains("_STOPPED") && figures.at("_STOPPED") == "1" && !figures.at("_STOPTIME").isEmpty()) {
        const QDateTime stopped = QDateTime::fromString(figures.at("_STOPTIME"), Qt::ISODate);
        if (stopped != subscriber.pendingStop) {
            values["ANLIK_DURUS_SURE"] = duration(stopped.secsTo(now));
            subscriber.pendingStop = stopped;
        }
    }
    if (text.contains("VARDIYA_"))
        shiftFigures(values, company, station, now.addSecs(-60));
    if (figures.contains("_QUANTITY2") && figures.at("_QUANTITY2").toDouble() > 0 &&
        figures.at("_QUANTITY").toDouble() > 0) {
        // The hourly average since a period before the last periodic notice, in cartons.
        double average = 0;
        if (subscriber.lastPeriodic.isValid())
            average =
                db().scalar(R"(
                SELECT dbo.BOL(SUM(QTY) * 3600, SUM(PERIOD)) FROM PPROCYCLE
                WHERE COMPANYID = :CI AND PWORKSTATIONID = :WS AND INSERTDATE BETWEEN :FROM AND :TO)",
                            company, station, subscriber.lastPeriodic.addSecs(-3600LL * row["SMSPERIOD"].toInt()), now)
                    .toDouble();
        values["PERIYODIK_ORTALAMA_URETIM_KOLI"] =
            hashes(average * figures.at("_QUANTITY2").toDouble() / figures.at("_QUANTITY").toDouble());
    }
    bool use = false;
    if (kind == "DURUS")
        use = values.contains("ANLIK_DURUS_SURE");
    else if (kind == "DURUSBITIR")
        use = values.contains("SON_DURUS_SURESI_SN") &&
              figures.at("_DURATION").toDouble() < values.at("SON_DURUS_SURESI_SN").toDouble();
    else if (kind == "ISBASLA" || kind == "ISBITIR")
        use = true;
    else if (kind == "PERIOD") {
        use = !subscriber.lastPeriodic.isValid() ||
              subscriber.lastPeriodic.secsTo(now) / 60 > row["SMSPERIOD"].toInt() * 60;
        if (use)
            subscriber.lastPeriodic = now;
    } else if (kind == "VARDIYA") {
        for (const Values& shift : db().select(R"(
                SELECT FINISHTIME FROM PSHIFTSCHEDULER WHERE COMPANYID = :CI AND PWORKSTATIONID = :WS
                 AND TRANSDATE = (SELECT TOP 1 TRANSDATE FROM PSHIFTSCHEDULER WHERE COMPANYID = :CI
                                  AND PWORKSTATIONID = :WS AND STARTTIME <= :NOW AND FINISHTIME >= :NOW))",
                                               company, station, now)
                                       .rows)
            use = use || (shift[0].toDateTime().time().hour() == now.time().hour() &&
                          shift[0].toDateTime().time().minute() == now.time().minute());
        if (use)
            nextTick = AfterShiftChange;
    }
    return use ? fillNotice(text, values) : QString();
}

int ProductionNotices::check(const QDateTime& now) {
    nextTick = Tick;
    if (!db().isOpen())
        return nextTick;
    QString handling = "Duruş";
    try {
        const sql::Result rows = db().select(R"(
            SELECT S.*, W.PWORKSTATIONNO, E.EMAIL FROM VE_SMSKVAM S
            LEFT JOIN PWORKSTATION W ON W.COMPANYID = S.COMPANYID AND W.PWORKSTATIONID = S.PWORKSTATIONID
            LEFT JOIN EMPLOYEE E ON E.COMPANYID = S.COMPANYID AND E.EMPLOYEEID = S.EMPLOYEEID
            ORDER BY S.COMPANYID, S.PWORKSTATIONID, S.EMPLOYEEID)");
        for (const Values& values : rows.rows) {
            const Row row{{{rows.columns, {values}}}};
            if (row["GSM"].toString().trimmed().isEmpty() && row["EMAIL"].toString().trimmed().isEmpty())
                continue;
            const int company = row["COMPANYID"].toInt(), station = row["PWORKSTATIONID"].toInt();
            const Record status{db().select(R"(
                SELECT S.*, P.DESCRIPTION, P.CAPACITY, P.PSTOPCAUSEID JOBSTOPCAUSEID, C.PSTOPCAUSENAME, C.PSTOPCAUSETYPE,
                       (SELECT SUM(QTY) FROM PPROCYCLE Y WHERE Y.COMPANYID = S.COMPANYID
                        AND Y.PWORKSTATIONID = S.PWORKSTATIONID AND Y.PID = S.PJOBID) PQUANTITY,
                       (SELECT SUM(QTY2) FROM PPROCYCLE Y WHERE Y.COMPANYID = S.COMPANYID
                        AND Y.PWORKSTATIONID = S.PWORKSTATIONID AND Y.PID = S.PJOBID) PQUANTITY2
                FROM PWSSTATUS S
                LEFT JOIN PPRODUCTPLANWS P ON P.COMPANYID = S.COMPANYID AND P.PID = S.PJOBID
                LEFT JOIN PSTOPCAUSE C ON C.COMPANYID = S.COMPANYID AND C.PSTOPCAUSEID = S.PSTOPCAUSEID
                WHERE S.COMPANYID = :CI AND S.PWORKSTATIONID = :WS)",
                                            company, station)};
            if (!status.exists())
                continue;
            Subscriber& subscriber = subscribers["P_" + row["EMPLOYEEID"].toString()];
            const bool stopped = status["STOPPED"].toInt() == 1;
            const QDateTime stopTime = status["STOPTIME"].toDateTime();
            const double quantity = status["QUANTITY"].toDouble(), quantity2 = status["QUANTITY2"].toDouble();
            std::map<QString, QString> figures{
                {"ISTASYON_ADI", row["PWORKSTATIONNO"].toString()},
                {"IS_URUN", status["DESCRIPTION"].toString().left(20)},
                {"IS_URETILECEK_MIKTAR", whole(quantity)},
                {"IS_URETILECEK_KOLI", whole(quantity2)},
                {"IS_TOPLAM_CALISMA", duration(status["WORKTIME"].toDouble())},
                {"IS_TOPLAM_DURUS", duration(status["STOPDUR"].toDouble())},
                {"IS_URETIM_MIKTAR", whole(status["PQUANTITY"].toDouble())},
                {"IS_URETIM_KOLI", whole(status["PQUANTITY2"].toDouble())},
                {"IS_ORTALAMA_URETIMI", whole(status["AVGSPEED"].toDouble())},
                {"ANLIK_ORTALAMA_URETIMI", whole(status["SPEED"].toDouble())},
                {"IS_RANDIMAN", whole(status["RANDIMAN"].toDouble())},
                {"ANLIK_DURUM_ADI", stopped ? status["PSTOPCAUSENAME"].toString() : "Çalışıyor"},
                {"_STOPPED", stopped ? "1" : "0"},
                {"_STOPTIME", stopTime.toString(Qt::ISODate)},
                {"_DURATION", whole(stopTime.isValid() ? stopTime.secsTo(now) : 0)},
                {"_QUANTITY", QString::number(quantity)},
                {"_QUANTITY2", QString::number(quantity2)}};
            if (quantity2 > 0 && quantity > 0) {
                figures["ANLIK_ORTALAMA_URETIM_KOLI"] = whole(status["SPEED"].toDouble() * quantity2 / quantity);
                figures["IS_ORTALAMA_URETIM_KOLI"] = whole(status["AVGSPEED"].toDouble() * quantity2 / quantity);
            }
            // Template notices build on the figures; the names that steer them are not placeholders.
            const auto built = [&](const QString& kind, const std::map<QString, QString>& on) {
                return notice(row, kind, subscriber, on, now);
            };
            const bool setUp = status["JOBSTOPCAUSEID"].toInt() > 0 &&
                               status["JOBSTOPCAUSEID"].toInt() == status["PSTOPCAUSEID"].toInt();
            if (row["STARTDURATION"].toBool()) {
                handling = "Duruş";
                const bool longStop = stopped && status["PSTOPCAUSETYPE"].toInt() == LongStopType && stopTime.isValid();
                if (longStop && stopTime.secsTo(now) > row["DURATION"].toInt() && !subscriber.pendingStop.isValid()) {
                    send(row, built("DURUS", figures), "Durus Baslangici", "DurusGonder Başlangıç");
                } else if (!longStop && subscriber.pendingStop.isValid()) {
                    if (row["STOPDURATION"].toBool())
                        send(row, built("DURUSBITIR", figures), "Durus Bitisi", "DurusGonder Bitiş");
                    subscriber.pendingStop = {};
                }
            }
            if (row["CHANGESHIFT"].toBool()) {
                handling = "VardiyaDeğişimi";
                send(row, built("VARDIYA", figures), "Vardiya Degisim Bilgisi", "VardiyaDegisimiGonder");
            }
            if (row["STARTJOB"].toBool()) {
                handling = "İş Başlangıç";
                const int job = status["PJOBID"].toInt();
                if (!subscriber.hasJob) {
                    subscriber = {subscriber.pendingStop, subscriber.lastPeriodic, job, true, false};
                } else if (job != subscriber.lastJob) {
                    if (row["STOPJOB"].toBool() && !subscriber.resultSent && subscriber.lastJob > 0) {
                        subscriber.resultSent = true;
                        send(row, built("ISBITIR", jobResult(row, subscriber.lastJob)), "Is Sonuc Bilgisi",
                             "IsBaslamaMesaji İş Sonuç Bilgisi");
                    }
                    if (!setUp && job > 0) {
                        subscriber.resultSent = false;
                        subscriber.lastJob = job;
                        send(row, built("ISBASLA", figures), "Is Baslangic Bilgisi",
                             "IsBaslamaMesaji İş Başlangıç Bilgisi");
                    }
                }
            }
            if (row["PERIOD"].toBool() && !setUp) {
                handling = "Periyodik";
                send(row, built("PERIOD", figures), "Periyodik Bilgi", "PeriyodikBilgiGonder");
            }
            if (row["INFOSHIFT"].toBool() || row["INFODAY"].toBool()) {
                // Half an hour after a shift ends, what it and the day so far produced.
                const QDateTime past = now.addSecs(-30 * 60);
                const QDateTime minute(past.date(), QTime(past.time().hour(), past.time().minute()));
                for (const Values& shift : db().select(R"(
                        SELECT SHIFT, STARTTIME, FINISHTIME FROM PSHIFTSCHEDULER
                        WHERE COMPANYID = :CI AND PWORKSTATIONID = :WS AND FINISHTIME >= :FROM AND FINISHTIME < :TO)",
                                                       company, station, minute, minute.addSecs(60))
                                               .rows) {
                    nextTick = AfterShiftChange;
                    if (row["INFOSHIFT"].toBool()) {
                        handling = "Vardiya Bilgisi";
                        send(row,
                             productionSummary(past.toString("dd.MM.yy") + "-" + shift[0].toString() +
                                                   " Vardiya Uretim Bilgisi",
                                               company, station, shift[1].toDateTime(), shift[2].toDateTime(), true),
                             "Vardiya Uretim Bilgisi", "VardiyaUretimBilgisiGonder");
                    }
                    if (row["INFODAY"].toBool()) {
                        handling = "Günlük Bilgi";
                        send(row,
                             productionSummary(past.toString("dd.MM.yy") + " Tarihli Üretim Bilgisi", company, station,
                                               QDateTime(past.date(), QTime(0, 0)), past, false),
                             "Günlük Üretim Bilgisi", "GunlukUretimBilgisiGonder");
                    }
                }
            }
        }
    } catch (const std::exception& error) {
        logKind("SMS", "Duruşları SMS Atamadı : " + handling + " : " + QString::fromUtf8(error.what()));
    }
    return nextTick;
}

} // namespace kavrel::service
