#include "shell/general/daily_rates.h"

#include "core/data/keys.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/messages/dialogs.h"
#include "core/numbers/numbers.h"
#include "core/numbers/rounding.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

enum RateKind { Buying, Selling, BanknoteBuying, BanknoteSelling, RateKinds };
using Rates = std::array<double, RateKinds>;

constexpr const char* rateColumns[RateKinds] = {"CURRBUY", "CURRSELL", "CURREFFBUY", "CURREFFSELL"};
constexpr int fieldStarts[RateKinds] = {35, 48, 64, 77};
constexpr int FieldWidth = 13;
constexpr int CrossRateDecimals = 5;
constexpr Rates Par{1, 1, 1, 1};

bool isNational(const QString& currency) { return currency == "TL" || currency == "YTL"; }

/// Nothing for a line that only begins like one with rates.
std::optional<Rates> readLine(const QString& line, double multiplier) {
    Rates rates{};
    for (int kind = 0; kind < RateKinds; ++kind) {
        const QString field = line.mid(fieldStarts[kind], FieldWidth).trimmed();
        bool isNumber = true;
        rates[kind] = field.isEmpty() ? 0 : field.toDouble(&isNumber) * (multiplier == 0 ? 1 : multiplier);
        if (!isNumber || !std::isfinite(rates[kind]) || rates[kind] < 0)
            return std::nullopt;
    }
    if (rates[Buying] == 0)
        rates[Buying] = rates[BanknoteBuying];
    if (rates[Selling] == 0)
        rates[Selling] = rates[BanknoteSelling];
    return rates == Rates{} ? std::nullopt : std::optional(rates);
}

/// The rates in lira of each currency that the file has a line for; of several lines, the last.
std::map<QString, Rates> readRateFile(const QString& text) {
    const QStringList lines = text.split(u'\n');
    std::map<QString, Rates> found;
    for (DataSet& currency :
         TupQuery("SELECT CURRCODE, INTERNETCODE, UNITMULT FROM GLBCURR WHERE INTERNETCODE <> ''")) {
        for (const QString& line : lines) {
            if (!line.startsWith(currency["INTERNETCODE"].AsString() + u' '))
                continue;
            if (const auto rates = readLine(line, currency["UNITMULT"].AsFloat()))
                found[currency["CURRCODE"].AsString()] = *rates;
        }
    }
    return found;
}

Rates against(Rates rates, const Rates& system) {
    for (int kind = 0; kind < RateKinds; ++kind)
        rates[kind] = CutRound(SafeDivide(rates[kind], system[kind]), CrossRateDecimals);
    return rates;
}

void assign(DataSet& row, const Rates& rates, const QString& description) {
    for (int kind = 0; kind < RateKinds; ++kind)
        row[rateColumns[kind]] = rates[kind];
    row["DESCRIPTION"] = description;
    DNTableBeforePostEvent(row);
    row.Post();
}

void writeHistory(const QString& currency, const Rates& rates, const QString& origin) {
    TupQuery history("SELECT * FROM GLBCURRTRANSITEM WHERE 0 = 1");
    history.Append();
    history["CURRCODE"] = currency;
    history["CURRDATE"] = ServerDate();
    TableMaxValue(history, "GLBCURRTRANSITEM", "ITEMNO;CURRCODE;CURRDATE");
    assign(history, rates, origin);
}

const QString RatesOfDay = "SELECT * FROM GLBCURRTRANS WHERE CURRDATE = :CURRDATE";

} // namespace

void ensureRateRows(QDate day) {
    inTransaction([&] {
        db().lockUntilCommit("exchange rates");
        db().execute(R"(
            INSERT INTO GLBCURRTRANS (CURRCODE, CURRDATE, CURRBUY, CURRSELL, CURREFFBUY, CURREFFSELL, INSERTUSERID, INSERTDATE)
            SELECT CURRCODE, :CURRDATE, 0, 0, 0, 0, :USERID, :NOW FROM GLBCURR
            WHERE CURRCODE NOT IN (SELECT CURRCODE FROM GLBCURRTRANS WHERE CURRDATE = :CURRDATE))",
                     day, session().UserId, ServerNow());
    });
}

QString rateFileAddress(QDate day) {
    const QString today = "today";
    QString address = GetSysParam("CURRWEBADDR");
    if (const qsizetype place = address.indexOf(today, 0, Qt::CaseInsensitive); place >= 0 && day != ServerDate())
        address.replace(place, today.size(), day.toString("yyyyMM/ddMMyyyy"));
    return address;
}

bool storeRateFile(const QString& text, QDate day, const QString& origin) {
    const std::map<QString, Rates> fetched = readRateFile(text);
    const QString& system = session().SystemDoviz;
    if (fetched.empty() || !(isNational(system) || fetched.contains(system)))
        return false;

    for (DataSet& row : TupQuery(RatesOfDay + " AND CURRCODE NOT IN (SELECT CURRCODE FROM GLBCURR)", day))
        MsgUyar(u'\'' + row["CURRCODE"].AsString() + "' Dövizi Tanımlı Değil");
    inTransaction([&] {
        for (DataSet& row : TupQuery(RatesOfDay, day)) {
            const QString currency = row["CURRCODE"].AsString();
            if (!isNational(currency) && !fetched.contains(currency))
                continue;
            const Rates inLira = isNational(currency) ? Par : fetched.at(currency);
            writeHistory(currency, inLira, origin);
            row.Edit();
            assign(row,
                   currency == system   ? Par
                   : isNational(system) ? inLira
                                        : against(inLira, fetched.at(system)),
                   "İnternetten Alındı");
        }
    });
    return true;
}

QDate lastDayWithRates(QDate upTo) {
    return db()
        .scalar("SELECT MAX(CURRDATE) FROM GLBCURRTRANS WHERE CURRDATE <= :CURRDATE AND CURRCODE <> :SYSTEM "
                "AND CURRBUY > 0 AND CURRSELL > 0 AND CURREFFBUY > 0 AND CURREFFSELL > 0",
                upTo, session().SystemDoviz)
        .toDate();
}

void copyRates(QDate from, QDate to) {
    const QString origin = "Sistemdeki Son Gun Alındı";
    inTransaction([&] {
        TupQuery target(RatesOfDay, to);
        for (DataSet& source : TupQuery(RatesOfDay, from)) {
            Rates rates{};
            for (int kind = 0; kind < RateKinds; ++kind)
                rates[kind] = source[rateColumns[kind]].AsFloat();
            // A row that was never filled must not wipe out what somebody has typed.
            if (rates == Rates{} || !target.Locate("CURRCODE", source["CURRCODE"].value()))
                continue;
            target.Edit();
            assign(target, rates, origin);
            writeHistory(source["CURRCODE"].AsString(), rates, origin);
        }
    });
}

} // namespace kavrel
