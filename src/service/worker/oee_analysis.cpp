#include "service/worker/oee_analysis.h"

#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/os/error.h"

#include <QRegularExpression>

#include <map>

namespace kavrel::service {
namespace {

const std::map<QString, QString> StopCaptions{
    {"TRANSDATE", "Tarih"},
    {"PWORKSTATIONNO", "İş İstasyonu No"},
    {"PWORKSTATIONNAME", "İş İstasyonu Adı"},
    {"PWORKCENTERNO", "İş Merkezi No"},
    {"PWORKCENTERNAME", "İş Merkezi Adı"},
    {"GROUPCODE", "İş İstasyonu Grubu"},
    {"PSTOPCAUSENAME", "Duruş Adı"},
    {"STOCKID", "Stok Ref"},
    {"STOCKNO", "Stok No"},
    {"STOCKNAME", "Stok Adı"},
    {"SHIFT", "Vardiya"},
    {"GRADENAME", "Nitelik"},
    {"REASONPEQID", "Sebep Ekipman Ref"},
    {"REASONPEQNO", "Sebep Ekipman No"},
    {"REASONPEQNAME", "Sebep Ekipman Adı"},
    {"EMPLOYEENAME", "Personel Adı"},
    {"DURATIONTOTAL", "Duruş Toplam"},
    {"PQUANTITY", "Üretim Miktar"},
    {"COKOTEDURATIONTOTAL", "Çokote"},
    {"STOPSPLANNEDTIME", "Planlı Duruş"},
    {"NONSTOPSPLANNEDTIME", "Plansız Duruş"},
    {"STOPSCOUNT", "Duruş Sayısı"},
    {"OEELOSSTYPENAME", "Oee Kayıp Türü"},
    {"PID", "İş No"},
};

const std::map<QString, QString> OeeCaptions{
    {"PWORKCENTERNO", "İş Merkezi No"},
    {"PWORKCENTERNAME", "İş Merkezi Adı"},
    {"PWORKSTATIONNO", "İş İstasyonu No"},
    {"PWORKSTATIONNAME", "İş İstasyonu Adı"},
    {"TRANSDATE", "Tarih"},
    {"SHIFT", "Vardiya"},
    {"PID", "İş No"},
    {"STOCKNO", "Stok No"},
    {"STOCKNAME", "Stok Adı"},
    {"PEQUIPMENTNO", "Ekipman No"},
    {"PEQUIPMENTNAME", "Ekipman Adı"},
    {"GRADENAME", "Nitelik"},
    {"EMPLOYEENO", "Personel No"},
    {"EMPLOYEENAME", "Personel Adı"},
    {"PERRORSNO", "Hata No"},
    {"PERRORSNAME", "Hata Adı"},
    {"AVALIBILITYOEE", "Kullanırlık OEE"},
    {"PERFORMANSOEE", "Performans OEE"},
    {"QUALITYOEE", "Kalite OEE"},
    {"AVALIBILITYTEEP", "Kullanırlık Teep"},
    {"WORKTOTAL", "Toplam Çalışma"},
    {"PLANWORKTIME", "Planlanan Çalışma"},
    {"COKOTEDURATION", "Çokote"},
    {"STOPSPLANNEDTIME", "Planlı Duruş Süre"},
    {"NONSTOPSPLANNEDTIME", "Plansız Duruş Süre"},
    {"NETWORKTIME", "Net Çalışma"},
    {"PQUANTITY", "Üretilen Miktar"},
    {"PQUANTITY2", "Üretilen Miktar 2"},
    {"PQUANTITY3", "Üretilen Miktar 3"},
    {"NOPIDQTY", "İşsiz Miktar 1"},
    {"NOPIDQTY2", "İşsiz Miktar 2"},
    {"NOPIDQTY3", "İşsiz Miktar 3"},
    {"LOSSQUANTITY", "Fire Miktar"},
    {"LOSSQUANTITY2", "Fire Miktar 2"},
    {"LOSSQUANTITY3", "Fire Miktar 3"},
    {"CAPACITY", "Saatlik Kapasite"},
    {"GROUPCODE", "İstasyon Grup Kodu"},
    {"PERRORS_GROUPCODE", "Hata Grup Kodu"},
    {"PERRORS_SPECCODE1", "Hata Özel Kod"},
    {"PQ", "Üretilebilecek Miktar"},
    {"PQUANTITYPQ", "Plan - Üretim Fark"},
    {"QTYHIT", "Baskı Sayısı"},
};

QString captionIn(const std::map<QString, QString>& captions, const QString& column) {
    const auto found = captions.find(column.toUpper());
    return found == captions.end() ? QString() : found->second;
}

/// A list of statement items in which an equal item stands once.
struct ItemList {
    QStringList items;
    void addUnique(const QString& item) {
        if (!items.contains(item))
            items << item;
    }
    void add(const QString& item) { items << item; }
    bool isEmpty() const { return items.isEmpty(); }
    QString joined(const QString& separator = ", ") const { return items.join(separator); }
};

/// Field names and filter values come from saved definitions: only plain names and lists of literals go into a
/// statement.
bool isPlainName(const QString& name) {
    static const QRegularExpression plain("^[A-Za-z_][A-Za-z0-9_]*$");
    return plain.match(name).hasMatch();
}

QString literalList(const QString& field, const QString& text) {
    static const QRegularExpression literals(
        R"(^\s*(?:-?\d+(?:\.\d+)?|N?'(?:[^']|'')*')\s*(?:,\s*(?:-?\d+(?:\.\d+)?|N?'(?:[^']|'')*')\s*)*$)");
    if (!isPlainName(field) || !literals.match(text).hasMatch())
        throw Error("Analiz filtresi geçersiz: " + field + " (" + text + ")");
    return text;
}

QString filterConditions(const AnalysisDefinition& definition) {
    QString conditions;
    for (const auto& [field, text] : definition.filters)
        if (!field.contains("TRANSDATE", Qt::CaseInsensitive))
            conditions += " AND " + field + " IN (" + literalList(field, text) + ")";
    return conditions;
}

QString padded(const QString& part, int width) {
    const QString text = QString("CONVERT(NVARCHAR(%1), DATEPART(%2, TRANSDATE))").arg(width).arg(part);
    return width == 2 ? "CASE WHEN LEN(" + text + ") = 1 THEN '0' + " + text + " ELSE " + text + " END" : text;
}

struct PeriodFormula {
    QString expression, alias;
};

/// The period text that a TRANSDATE grouping with a formula stands for; nothing for the date itself.
std::optional<PeriodFormula> periodFormula(const QString& formula) {
    const QString day = padded("DAY", 2), week = padded("WEEK", 2), month = padded("MONTH", 2),
                  quarter = padded("QUARTER", 1), year = padded("YEAR", 4);
    const auto pair = [](const QString& a, const QString& b) { return a + " + '.' + " + b; };
    static const QStringList order{"DAY",       "WEEK",      "MONTH",      "QUARTER",    "YEAR",
                                   "DAYOFWEEK", "DAYOFYEAR", "MONTH.YEAR", "YEAR.MONTH", "QUA.YEAR",
                                   "YEAR.QUA",  "WEEK.YEAR", "YEAR.WEEK"};
    const std::map<QString, PeriodFormula> formulas{
        {"DAY", {day, "GUN"}},
        {"WEEK", {week, "HAFTA"}},
        {"MONTH", {month, "AY"}},
        {"QUARTER", {quarter, "CEYREK"}},
        {"YEAR", {year, "YIL"}},
        {"DAYOFWEEK", {"CONVERT(NVARCHAR(2), DATEPART(WEEKDAY, TRANSDATE))", "HAFTAGUN"}},
        {"DAYOFYEAR", {"CONVERT(NVARCHAR(3), DATEPART(DAYOFYEAR, TRANSDATE))", "YILGUN"}},
        {"MONTH.YEAR", {pair(month, year), "AYYIL"}},
        {"YEAR.MONTH", {pair(year, month), "YILAY"}},
        {"QUA.YEAR", {pair(quarter, year), "CEYREKYIL"}},
        {"YEAR.QUA", {pair(year, quarter), "YILCEYREK"}},
        {"WEEK.YEAR", {pair(week, year), "HAFTAYIL"}},
        {"YEAR.WEEK", {pair(year, week), "YILHAFTA"}},
    };
    const auto found = formulas.find(formula.toUpper());
    if (found == formulas.end())
        return {};
    return found->second;
}

bool groupsByTheDate(const AnalysisField& field) {
    return field.formula.isEmpty() || field.formula.compare("DATE", Qt::CaseInsensitive) == 0;
}

/// A summed value column in the unit of its formula; empty for a unit that is not known.
QString valueColumn(const QString& expression, const AnalysisField& field) {
    const QString unit = field.formula;
    if (unit.isEmpty() || unit == "Sn")
        return "SUM(" + expression + ") AS " + field.name;
    const std::map<QString, int> seconds{{"Dakika", 60}, {"Saat", 3600}, {"Gün", 86400}};
    const auto found = seconds.find(unit);
    if (found == seconds.end())
        return {};
    return QString("CONVERT(DECIMAL(18,2), SUM(%1) / %2) AS %3").arg(expression).arg(found->second).arg(field.name);
}

bool selectsJobOrder(const AnalysisDefinition& definition) {
    return std::ranges::any_of(definition.fields, [](const AnalysisField& field) {
        return !field.isValue && field.name.compare("PJOBORDERNO", Qt::CaseInsensitive) == 0;
    });
}

/// Running time and stop times per station, day, shift, job and stop cause: the running part from the OEE rows,
/// the stops from the stop rows. The job order number is only worked out when the analysis shows it.
QString stopSource(int periodId, bool jobOrder) {
    const QString jobOrderColumn =
        jobOrder ? QString("DBO.GET_JO_RECEIPTNO_FOR_PID(K.COMPANYID, %1, K.PID)").arg(periodId) : "0";
    const QString commonGroup = "K.COMPANYID, K.TRANSDATE, K.PWORKSTATIONID, W.PWORKSTATIONNO, W.PWORKSTATIONNAME, "
                                "W.GROUPCODE, C.PWORKCENTERID, C.PWORKCENTERNO, C.PWORKCENTERNAME, K.SHIFT, "
                                "K.STOCKID, S.STOCKNO, S.STOCKNAME, K.REASONPEQID, E.PEQUIPMENTNO, E.PEQUIPMENTNAME, "
                                "K.GRADEID, G.GRADENAME, K.EMPLOYEEID, M.EMPLOYEENO, M.EMPLOYEENAME, K.PID" +
                                QString(jobOrder ? ", " + jobOrderColumn : "");
    const auto joins = [](const QString& table, const QString& index) {
        return " FROM " + table + " K WITH (NOLOCK, INDEX(" + index + "))" + R"(
            JOIN PWORKSTATION W WITH (NOLOCK) ON W.COMPANYID = K.COMPANYID AND W.PWORKSTATIONID = K.PWORKSTATIONID
            LEFT JOIN PWORKCENTER C WITH (NOLOCK) ON C.COMPANYID = K.COMPANYID AND C.PWORKCENTERID = K.PWORKCENTERID
            LEFT JOIN STOCK S WITH (NOLOCK) ON S.COMPANYID = K.COMPANYID AND S.STOCKID = K.STOCKID
            LEFT JOIN PEQUIPMENT E WITH (NOLOCK) ON E.COMPANYID = K.COMPANYID AND E.PEQUIPMENTID = K.REASONPEQID
            LEFT JOIN STOCKGRADEDEF G WITH (NOLOCK) ON G.COMPANYID = K.COMPANYID AND G.GRADEID = K.GRADEID
            LEFT JOIN EMPLOYEE M WITH (NOLOCK) ON M.COMPANYID = K.COMPANYID AND M.EMPLOYEEID = K.EMPLOYEEID)";
    };
    const auto columns = [&](const QString& cause, const QString& times) {
        return "SELECT K.COMPANYID, K.TRANSDATE, K.PWORKSTATIONID, W.PWORKSTATIONNO, W.PWORKSTATIONNAME, "
               "W.GROUPCODE PWSGROUPCODE, C.PWORKCENTERID, C.PWORKCENTERNO, C.PWORKCENTERNAME, W.GROUPCODE, " +
               cause + ", " + times +
               ", K.STOCKID, S.STOCKNO, S.STOCKNAME, K.REASONPEQID, E.PEQUIPMENTNO, E.PEQUIPMENTNAME, K.GRADEID, "
               "G.GRADENAME, K.EMPLOYEEID, M.EMPLOYEENO, M.EMPLOYEENAME, K.PID, " +
               jobOrderColumn + " PJOBORDERNO";
    };
    const QString running =
        columns("-999 PSTOPCAUSEID, '999' PSTOPCAUSENO, 'Normal Çalışma' PSTOPCAUSENAME, '' OEELOSSTYPENAME",
                "SUM(ISNULL(K.WORKTOTAL, 0) - ISNULL(K.STOPSPLANNEDTIME, 0) - ISNULL(K.NONSTOPSPLANNEDTIME, 0) - "
                "ISNULL(K.COKOTEDURATION, 0)) STOPSTIME, 0 COKOTEDURATION, K.SHIFT, SUM(K.PQUANTITY) PQUANTITY, "
                "SUM(K.PQUANTITY2) PQUANTITY2, SUM(K.PQUANTITY3) PQUANTITY3") +
        ", 0 STOPSPLANNEDTIME, 0 NONSTOPSPLANNEDTIME, 0 STOPSCOUNT" + joins("KVAMOEETEEP", "IX_KVAMOEETEEP_1") +
        " WHERE ISNULL(K.PERRORSID, 0) = 0 GROUP BY " + commonGroup;
    const QString stops =
        columns("K.PSTOPCAUSEID, P.PSTOPCAUSENO, P.PSTOPCAUSENAME, ISNULL(T.DESCRIPTION, '') OEELOSSTYPENAME",
                "SUM(ISNULL(K.STOPSPLANNEDTIME, 0) + ISNULL(K.NONSTOPSPLANNEDTIME, 0) + ISNULL(K.COKOTEDURATION, 0)) "
                "STOPSTIME, SUM(K.COKOTEDURATION) COKOTEDURATION, K.SHIFT, 0 PQUANTITY, 0 PQUANTITY2, 0 PQUANTITY3") +
        ", SUM(K.STOPSPLANNEDTIME) STOPSPLANNEDTIME, SUM(K.NONSTOPSPLANNEDTIME) NONSTOPSPLANNEDTIME, "
        "SUM(K.STOPSCOUNT) STOPSCOUNT" +
        joins("KVAMSTOPS", "IX_KVAMSTOPS_1") + R"(
            LEFT JOIN PSTOPCAUSE P WITH (NOLOCK) ON P.COMPANYID = K.COMPANYID AND P.PSTOPCAUSEID = K.PSTOPCAUSEID
            LEFT JOIN UPSYSSPECTYPE T WITH (NOLOCK) ON T.UPSYSSPECTYPEID = P.OEELOSSTYPE)" +
        " GROUP BY " + commonGroup + ", K.PSTOPCAUSEID, P.PSTOPCAUSENO, P.PSTOPCAUSENAME, T.DESCRIPTION";
    return running + " UNION ALL " + stops;
}

/// The OEE row source: the prepared rows with the names of their cards, and the production line of a master
/// station when the analysis shows lines.
QString oeeRowSource(int periodId, bool jobOrder, bool lines) {
    QString text = "SELECT K.*, W.PWORKSTATIONNO, W.PWORKSTATIONNAME, W.GROUPCODE PWSGROUPCODE, W.GROUPCODE, "
                   "C.PWORKCENTERNO, C.PWORKCENTERNAME, ";
    if (jobOrder)
        text += QString("DBO.GET_JO_RECEIPTNO_FOR_PID(K.COMPANYID, %1, K.PID) PJOBORDERNO, ").arg(periodId);
    text += "S.STOCKNO, S.STOCKNAME, M.EMPLOYEENO, M.EMPLOYEENAME, R.PERRORSNO, R.PERRORSNAME, "
            "R.SPECCODE1 PERRORS_SPECCODE1, R.GROUPCODE PERRORS_GROUPCODE, G.GRADENAME, E.PEQUIPMENTNO, "
            "E.PEQUIPMENTNAME";
    if (lines)
        text += ", L.PLINEID, L.PLINENO, L.PLINENAME";
    text += R"( FROM KVAMOEETEEP K WITH (NOLOCK, INDEX(IX_KVAMOEETEEP_1))
        JOIN PWORKSTATION W WITH (NOLOCK) ON W.COMPANYID = K.COMPANYID AND W.PWORKSTATIONID = K.PWORKSTATIONID
        LEFT JOIN PWORKCENTER C WITH (NOLOCK) ON C.COMPANYID = W.COMPANYID AND C.PWORKCENTERID = W.PWORKCENTERID
        LEFT JOIN STOCK S WITH (NOLOCK) ON S.COMPANYID = K.COMPANYID AND S.STOCKID = K.STOCKID
        LEFT JOIN EMPLOYEE M WITH (NOLOCK) ON M.COMPANYID = K.COMPANYID AND M.EMPLOYEEID = K.EMPLOYEEID
        LEFT JOIN PERRORS R WITH (NOLOCK) ON R.COMPANYID = K.COMPANYID AND R.PERRORSID = K.PERRORSID
        LEFT JOIN STOCKGRADEDEF G WITH (NOLOCK) ON G.COMPANYID = K.COMPANYID AND G.GRADEID = K.GRADEID
        LEFT JOIN PEQUIPMENT E WITH (NOLOCK) ON E.COMPANYID = K.COMPANYID AND E.PEQUIPMENTID = K.PEQUIPMENTID)";
    if (lines)
        text += R"(
        JOIN PLINEDET D WITH (NOLOCK) ON D.COMPANYID = K.COMPANYID AND D.PWORKSTATIONID = K.PWORKSTATIONID
         AND D.MASTERSTATION = 1
        JOIN PLINETOP L WITH (NOLOCK) ON L.COMPANYID = D.COMPANYID AND L.PLINEID = D.PLINEID)";
    return text;
}

/// The OEE figures of an output group, over its H rows.
QString oeeValueColumn(const AnalysisField& field) {
    const QString W = "SUM(H.WORKTOTAL)", P = "SUM(H.STOPSPLANNEDTIME)", U = "SUM(H.NONSTOPSPLANNEDTIME)",
                  T = "SUM(H.PLANWORKTOTAL)", Q = "SUM(H.PQUANTITY)", L = "SUM(H.LOSSQUANTITY)";
    const QString R = "(" + W + " - " + U + " - " + P + ")";
    const QString A = "CASE WHEN " + W + " - " + P + " > 0 THEN dbo.BOL(" + R + ", " + W + " - " + P + ") ELSE 0 END";
    const QString Pf = "CASE WHEN " + R + " = 0 THEN 0 ELSE " + T + " / " + R + " END";
    const QString Ql = "CASE WHEN " + Q + " = 0 THEN 0 ELSE (" + Q + " - " + L + ") / " + Q + " END";
    const auto producible = [&](const QString& quantity) {
        return "dbo.BOL(" + quantity + ", CASE WHEN " + W + " > 0 THEN dbo.BOL(" + T + ", " + R + ") ELSE 0 END)";
    };
    const auto decimal = [](const QString& value) { return "CONVERT(DECIMAL(18,2), " + value + ")"; };
    const QString name = field.name.toUpper();
    if (name == "AVALIBILITYOEE")
        return decimal("100 * (" + A + ")") + " AS AVALIBILITYOEE";
    if (name == "PERFORMANSOEE")
        return decimal("(" + Pf + ") * 100") + " AS PERFORMANSOEE";
    if (name == "QUALITYOEE")
        return decimal("(" + Ql + ") * 100") + " AS QUALITYOEE";
    if (name == "OEE")
        return decimal("100 * (" + A + ") * (" + Pf + ") * (" + Ql + ")") + " AS OEE";
    for (const QString unit : {"", "2", "3"}) {
        const QString quantity = "SUM(H.PQUANTITY" + unit + ")";
        if (name == "PQ" + unit)
            return producible(quantity) + " AS PQ" + unit;
        if (name == "PQUANTITYPQ" + unit)
            return producible(quantity) + " - " + quantity + " AS PQUANTITYPQ" + unit;
    }
    return valueColumn("H." + field.name, field);
}

QDateTime midnight(const QDate& day) { return QDateTime(day, QTime(0, 0)); }

QDateTime fixedDate(const AnalysisDefinition& definition, const QString& name, const QDate& today) {
    for (const auto& [field, text] : definition.filters) {
        if (field.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        for (const char* format : {"dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy HH:mm", "dd.MM.yyyy", "yyyy-MM-dd HH:mm:ss",
                                   "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd"})
            if (const QDateTime moment = QDateTime::fromString(text.trimmed(), format); moment.isValid())
                return moment;
        throw Error("'" + text + "' is not a valid date and time");
    }
    return midnight(today);
}

} // namespace

QString stopColumnCaption(const QString& column) { return captionIn(StopCaptions, column); }
QString oeeColumnCaption(const QString& column) { return captionIn(OeeCaptions, column); }

AnalysisDefinition loadAnalysis(int id) {
    if (!db().isOpen())
        throw Error("Veritabanı sunucu bağlantısı kayboldu.");
    AnalysisDefinition definition{.id = id};
    const sql::Result head =
        db().select("SELECT ANLTYPE, QUERYSQL FROM POEEANLREPT WHERE POEEANLREPTID = :POEEANLREPTID", id);
    if (!head.rows.empty()) {
        definition.type = head.rows.front()[0].toInt();
        definition.querySql = head.rows.front()[1].toString();
    }
    for (const Values& row :
         db().select("SELECT FLDNAME, FLDTYPE, FORMULATYPE, FLDCAPTION FROM POEEANLREPF WHERE POEEANLREPTID = :ID "
                     "ORDER BY ITEMNO",
                     id)
             .rows)
        definition.fields.push_back(
            {row[0].toString().trimmed(), row[1].toInt() == 2, row[2].toString().trimmed(), row[3].toString()});
    for (const Values& row :
         db().select("SELECT FIELDNAME, FILTERTEXT FROM POEEANLREPTFILTER WHERE POEEANLREPTID = :ID", id).rows)
        definition.filters.emplace_back(row[0].toString().trimmed(), row[1].toString());
    for (const Values& row :
         db().select("SELECT PARAMNAME, PARAMVALUE FROM POEEANLREPP WHERE POEEANLREPTID = :ID ORDER BY ITEMNO", id)
             .rows)
        definition.parameters.emplace_back(row[0].toString().trimmed(), row[1].toString());
    return definition;
}

AnalysisPeriod analysisPeriod(const AnalysisDefinition& definition, const QDate& today) {
    const QDateTime day = midnight(today);
    const auto chosen = std::ranges::find_if(definition.filters, [](const auto& filter) {
        return filter.first.compare("TRANSDATE", Qt::CaseInsensitive) == 0;
    });
    if (chosen == definition.filters.end())
        return {day, day};
    const QString text = chosen->second;
    bool isNumber = false;
    const int count = text.mid(2).trimmed().toInt(&isNumber);
    if (!isNumber)
        throw Error("'" + text.mid(2) + "' is not a valid integer value");
    const QChar mode = text.isEmpty() ? QChar() : text[0];
    // Sunday counts as the first day of the week, as the definitions were made.
    const int dayOfWeek = today.dayOfWeek() % 7 + 1;
    if (mode == '0')
        return {midnight(today.addDays(-count + 1)), day};
    if (mode == '1')
        return {day.addSecs(-3600LL * count), day};
    if (mode != '2')
        return {day, day};
    const QDate lastOfPreviousMonth = today.addDays(-today.day());
    const QDate lastOfPreviousYear = today.addDays(-today.dayOfYear());
    switch (count) {
    case 1:
        return {midnight(today.addDays(-1)), midnight(today.addDays(-1))};
    case 2:
        return {midnight(today.addDays(-dayOfWeek + 2)), day};
    case 3:
        return {midnight(today.addDays(-dayOfWeek - 5)), midnight(today.addDays(-dayOfWeek + 1))};
    case 4:
        return {midnight(today.addDays(-today.day() + 1)), day};
    case 5:
        return {midnight(lastOfPreviousMonth.addDays(-lastOfPreviousMonth.day() + 1)), midnight(lastOfPreviousMonth)};
    case 6:
        return {midnight(today.addMonths(-6)), day};
    case 7:
        return {midnight(today.addDays(-today.dayOfYear() + 1)), day};
    case 8:
        return {midnight(lastOfPreviousYear.addDays(-lastOfPreviousYear.dayOfYear() + 1)),
                midnight(lastOfPreviousYear)};
    case 9:
        return {fixedDate(definition, "TRANSDATESTART", today), fixedDate(definition, "TRANSDATEEND", today)};
    default:
        return {day, day};
    }
}

QString stopAnalysisSql(const AnalysisDefinition& definition, int companyId, int periodId) {
    ItemList select, group;
    const bool jobOrder = selectsJobOrder(definition);
    for (const AnalysisField& field : definition.fields) {
        if (field.isValue || field.name.contains('[') || !isPlainName(field.name))
            continue;
        const auto period = field.name.compare("TRANSDATE", Qt::CaseInsensitive) == 0 && !groupsByTheDate(field)
                                ? periodFormula(field.formula)
                                : std::nullopt;
        if (period) {
            select.add(period->expression + " AS " + period->alias);
            group.addUnique(period->expression);
        } else {
            select.add(field.name);
            group.addUnique(field.name);
        }
    }
    for (const AnalysisField& field : definition.fields)
        if (field.isValue && isPlainName(field.name))
            if (const QString column = valueColumn(field.name, field); !column.isEmpty())
                select.add(column);
    return "SELECT " + select.joined() + " FROM  (" + stopSource(periodId, jobOrder) + ") A" +
           " WHERE COMPANYID = " + QString::number(companyId) + " AND TRANSDATE >= :TRANSDATES" +
           " AND TRANSDATE <= :TRANSDATEF" + filterConditions(definition) + " GROUP BY " + group.joined(",") +
           " ORDER BY " + group.joined(",");
}

QString oeeAnalysisSql(const AnalysisDefinition& definition, int companyId, int periodId) {
    ItemList output, outputGroup, gSelect, gGroup, aSelect;
    bool dateNeeded = false;
    for (const AnalysisField& field : definition.fields) {
        if (field.isValue || !isPlainName(field.name))
            continue;
        const bool isDate = field.name.compare("TRANSDATE", Qt::CaseInsensitive) == 0;
        const auto period = isDate && !groupsByTheDate(field) ? periodFormula(field.formula) : std::nullopt;
        if (period) {
            output.add(period->expression + " AS " + period->alias);
            outputGroup.addUnique(period->expression);
            dateNeeded = true;
            continue;
        }
        if (isDate)
            dateNeeded = false;
        output.addUnique("H." + field.name);
        outputGroup.addUnique("H." + field.name);
        gSelect.addUnique("G." + field.name);
        gGroup.addUnique("G." + field.name);
        aSelect.addUnique(field.name);
    }
    if (dateNeeded) {
        gSelect.addUnique("G.TRANSDATE");
        gGroup.addUnique("G.TRANSDATE");
        aSelect.addUnique("TRANSDATE");
    }
    for (const AnalysisField& field : definition.fields)
        if (field.isValue && isPlainName(field.name))
            if (const QString column = oeeValueColumn(field); !column.isEmpty())
                output.add(column);
    const bool lines = std::ranges::any_of(output.items, [](const QString& item) { return item.indexOf("PLINE") > 0; });
    const bool jobOrder =
        std::ranges::any_of(output.items, [](const QString& item) { return item.contains("PJOBORDERNO"); });

    static const QStringList sums{"COKOTEDURATION",
                                  "STOPSPLANNEDTIME",
                                  "NONSTOPSPLANNEDTIME",
                                  "STOPSTIME",
                                  "WORKTOTAL",
                                  "PLANWORKTOTAL",
                                  "PQ",
                                  "PQUANTITY",
                                  "PQUANTITY2",
                                  "PQUANTITY3",
                                  "NOPIDQTY",
                                  "NOPIDQTY2",
                                  "NOPIDQTY3",
                                  "LOSSQUANTITY",
                                  "LOSSQUANTITY2",
                                  "LOSSQUANTITY3",
                                  "QTYHIT"};
    QStringList gSums;
    for (const QString& column : sums)
        gSums << "SUM(G." + column + ") " + column;
    const QString rowColumns =
        "CAST(ISNULL(COKOTEDURATION, 0) AS FLOAT) COKOTEDURATION, ISNULL(STOPSPLANNEDTIME, 0) STOPSPLANNEDTIME, "
        "ISNULL(NONSTOPSPLANNEDTIME, 0) NONSTOPSPLANNEDTIME, ISNULL(WORKTOTAL, 0) WORKTOTAL, "
        "ISNULL(PLANWORKTOTAL, 0) PLANWORKTOTAL, ISNULL(STOPSPLANNEDTIME, 0) + ISNULL(NONSTOPSPLANNEDTIME, 0) "
        "STOPSTIME, ISNULL(PQUANTITY, 0) PQUANTITY, ISNULL(PQUANTITY2, 0) PQUANTITY2, ISNULL(PQUANTITY3, 0) "
        "PQUANTITY3, ISNULL(NOPIDQTY, 0) NOPIDQTY, ISNULL(NOPIDQTY2, 0) NOPIDQTY2, ISNULL(NOPIDQTY3, 0) NOPIDQTY3, "
        "ISNULL(LOSSQUANTITY, 0) LOSSQUANTITY, ISNULL(LOSSQUANTITY2, 0) LOSSQUANTITY2, ISNULL(LOSSQUANTITY3, 0) "
        "LOSSQUANTITY3, ISNULL(QTYHIT, 0) QTYHIT, DATEDIFF(SECOND, SHIFTSTARTTIME, SHIFTENDTIME) SHIFTTIME, "
        "(ISNULL(WORKTOTAL, 0) - ISNULL(STOPSPLANNEDTIME, 0) - ISNULL(NONSTOPSPLANNEDTIME, 0)) / 3600 * "
        "ISNULL(CAPACITY, 0) PQ";
    return "SELECT " + output.joined() + " FROM (SELECT " + (gSelect.isEmpty() ? "" : gSelect.joined() + ",") +
           gSums.join(", ") + " FROM (SELECT " + (aSelect.isEmpty() ? "" : aSelect.joined() + ",") + rowColumns +
           " FROM (" + oeeRowSource(periodId, jobOrder, lines) + ") A" +
           " WHERE COMPANYID = " + QString::number(companyId) +
           " AND TRANSDATE >= :TRANSDATES AND TRANSDATE <= :TRANSDATEF" + filterConditions(definition) + " ) G" +
           " GROUP BY " + gGroup.joined(",") + " ) H" + " GROUP BY " + outputGroup.joined(",") + " ORDER BY " +
           outputGroup.joined(",");
}

POEEStopAnalizResult::POEEStopAnalizResult() = default;
POEEStopAnalizResult::~POEEStopAnalizResult() = default;

void POEEStopAnalizResult::PreparedData(int definitionId) {
    loadedDefinition = loadAnalysis(definitionId);
    qryRapor.Close();
    const auto type = static_cast<AnalysisType>(loadedDefinition.type);
    const int company = session().CompanyId, periodId = session().CPeriodId;
    qryRapor.sql(type == AnalysisType::Oee      ? oeeAnalysisSql(loadedDefinition, company, periodId)
                 : type == AnalysisType::Stops  ? stopAnalysisSql(loadedDefinition, company, periodId)
                 : type == AnalysisType::OwnSql ? loadedDefinition.querySql
                                                : QString());
    period = analysisPeriod(loadedDefinition, QDate::currentDate());
    for (const QString& name : qryRapor.ParamNames()) {
        if (name.compare("TRANSDATES", Qt::CaseInsensitive) == 0 || name.compare("STARTDATE", Qt::CaseInsensitive) == 0)
            qryRapor.ParamByName(name) = period.start;
        if (name.compare("TRANSDATEF", Qt::CaseInsensitive) == 0 || name.compare("ENDDATE", Qt::CaseInsensitive) == 0)
            qryRapor.ParamByName(name) = period.end;
        if (type != AnalysisType::OwnSql)
            continue;
        for (const auto& [parameter, value] : loadedDefinition.parameters)
            if (parameter.compare(name, Qt::CaseInsensitive) == 0 && !value.isEmpty())
                qryRapor.ParamByName(name) = value;
    }
    if (qryRapor.SQL.isEmpty())
        throw Error("Analiz tanımı bulunamadı: " + QString::number(definitionId));
    qryRapor.Open();
    for (Field* field : qryRapor.Fields()) {
        const QString name = field->FieldName();
        QString caption = type == AnalysisType::Stops ? stopColumnCaption(name)
                          : type == AnalysisType::Oee ? oeeColumnCaption(name)
                                                      : QString();
        if (!caption.isEmpty() && field->isFraction())
            field->DisplayFormat = "###,##0.00";
        for (const AnalysisField& chosen : loadedDefinition.fields)
            if (chosen.name.compare(name, Qt::CaseInsensitive) == 0 && !chosen.caption.isEmpty())
                caption = chosen.caption;
        if (type == AnalysisType::OwnSql) {
            const QString known = stopColumnCaption(name).isEmpty() ? oeeColumnCaption(name) : stopColumnCaption(name);
            if (!known.isEmpty())
                caption = known;
        }
        if (!caption.isEmpty())
            field->DisplayLabel = caption;
    }
}

} // namespace kavrel::service
