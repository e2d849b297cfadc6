#include "core/data/conditions.h"

#include "core/session/session.h"
#include "platform/os/error.h"

#include <QRegularExpression>
#include <array>

namespace kavrel {
namespace {

QString qualifier(const QString& alias) { return alias.isEmpty() ? alias : alias + u'.'; }

/// A condition on the session's company or period for an alias, with the ids that it holds.
struct KeptCondition {
    QString alias;
    int company = 0, period = 0;
    QString text;
};

/// The questions of a save ask for the same few conditions some fifty times, and each is made of several texts: they
/// are kept by alias and by the ids of the company and period that they hold, which the session may change at any time.
template <class Make>
QString keptCondition(std::array<KeptCondition, 8>& known, const QString& alias, int company, int period, Make make) {
    for (const KeptCondition& condition : known)
        if (!condition.text.isEmpty() && condition.company == company && condition.period == period &&
            condition.alias == alias)
            return condition.text;
    thread_local size_t next = 0;
    KeptCondition& made = known[next++ % known.size()];
    made = {alias, company, period, make()};
    return made.text;
}

} // namespace

QString CompanyCond() { return AliasCompanyCond({}); }
QString PeriodCond() { return AliasPeriodCond({}); }
QString PeriodInCond() { return AliasPeriodInCond({}); }
QString CompanyPeriodCond() { return AliasCompanyPeriodCond({}); }
QString CompanyPeriodInCond() { return AliasCompanyPeriodInCond({}); }

QString AliasCompanyCond(const QString& alias) {
    thread_local std::array<KeptCondition, 8> known;
    return keptCondition(known, alias, session().CompanyId, 0,
                         [&] { return u' ' + qualifier(alias) + "COMPANYID = " + session().CompanyIdText(); });
}

QString AliasPeriodCond(const QString& alias) {
    thread_local std::array<KeptCondition, 8> known;
    return keptCondition(known, alias, 0, session().CPeriodId,
                         [&] { return u' ' + qualifier(alias) + "CPERIODID = " + session().PeriodIdText(); });
}

QString AliasPeriodInCond(const QString& alias) {
    return u' ' + qualifier(alias) + "CPERIODID " + AccessiblePeriodList();
}

QString AliasCompanyPeriodCond(const QString& alias) {
    thread_local std::array<KeptCondition, 8> known;
    return keptCondition(known, alias, session().CompanyId, session().CPeriodId,
                         [&] { return AliasCompanyCond(alias) + " AND " + AliasPeriodCond(alias); });
}

QString AliasCompanyPeriodInCond(const QString& alias) {
    return AliasCompanyCond(alias) + " AND " + AliasPeriodInCond(alias);
}

QString AccessiblePeriodList() {
    QString list = " IN (" + session().PeriodIdText();
    for (const int period : session().otherPeriods)
        list += u',' + QString::number(period);
    return list + u')';
}

QString AddPeriodColumn(const QString& clause, const QString& alias) {
    const QString column = qualifier(alias) + "CPERIODID";
    const bool several = session().HasOtherPeriods();
    if (clause.startsWith("SELECT"))
        return clause + (several ? u' ' + column + ", " : " 0 AS CPERIODID, ");
    if (clause == "GROUP BY")
        return several ? clause + u' ' + column + u' ' : QString();
    return several && clause.startsWith("GROUP BY") ? clause + u',' + column : clause;
}

QString QuoteStr(const QString& text) { return u'\'' + QString(text).replace("'", "''") + u'\''; }

QString SqlQuote(const QString& text) { return QuoteStr(text); }

QString DateToSqlStr(QDate date) { return EncodeSqlDate(date.year(), date.month(), date.day()); }

QString EncodeSqlDate(int year, int month, int day) { return QString::asprintf("'%04d-%02d-%02d'", year, month, day); }

QString EncodeSqlMonth(int year, int month) { return QString::asprintf("'%04d-%02d'", year, month); }

QString DateTimeToSqlStr(const QDateTime& moment) { return QuoteStr(moment.toString("yyyy-MM-dd HH:mm")); }

QString DateTimeToSqlConvert(const QDateTime& moment) {
    return "CONVERT(DATETIME, " + QuoteStr(moment.toString("dd.MM.yyyy HH:mm:ss")) + ", 104)";
}

QString DateToSqlConvert(QDate date) { return "CONVERT(DATETIME," + QuoteStr(date.toString("dd.MM.yyyy")) + ",104)"; }

QString likePrefix(const QString& text) {
    static const QRegularExpression wildcard(R"(([%_\[]))");
    return QString(text).replace(wildcard, "[\\1]") + u'%';
}

QString checkedName(const QString& name) {
    static const QRegularExpression plainName(QRegularExpression::anchoredPattern(R"([#\p{L}_][#.\p{L}0-9_]*)"));
    if (!plainName.match(name).hasMatch())
        throw Error("Geçersiz tablo ya da alan adı: " + name);
    return name;
}

} // namespace kavrel
