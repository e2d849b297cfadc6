#include "admin/carry_over/carry_over.h"
#include "admin/carry_over/carry_over_document.h"
#include "platform/data/database.h"
#include "platform/sql/connection.h"

#include <cmath>

namespace kavrel::carry_over {
namespace {

constexpr int DueByMovementType = 1410; ///< a bank account whose balance is carried by the due dates of its movements

qint64 kurus(double amount) { return std::llround(amount * 100); }
double amount(qint64 kurus) { return double(kurus) / 100; }

/// Header totals: the sums of the lines' two sides.
void sumSides(Run::Document& document) {
    qint64 debit = 0, credit = 0;
    for (const Run::Row& line : document.lines) {
        debit += kurus(line.value("DEBIT").toDouble());
        credit += kurus(line.value("CREDIT").toDouble());
    }
    document.head.insert("DEBITSUM", amount(debit));
    document.head.insert("CREDITSUM", amount(credit));
}

Run::Row rowOf(const sql::Result& result, const Values& values) {
    Run::Row row;
    for (size_t column = 0; column < result.columns.size(); ++column)
        row.insert(result.columns[column].name.toUpper(), values[column]);
    return row;
}

/// The balances a currency of every target card whose number the source company also has. The source rows of the
/// target period itself never count: within one company they are the opening that is being written.
sql::Result cardBalances(const Periods& periods, const QString& card, const QString& condition) {
    return db().select("SELECT D." + card + "ID AS TARGETID, S." + card + "ID AS SOURCEID, D." + card +
                           "NO AS CARDNO, T.CURRCODE, SUM(T.DEBIT) AS DEBIT, SUM(T.CREDIT) AS CREDIT, "
                           "SUM(T.CURRDEBIT) AS CURRDEBIT, SUM(T.CURRCREDIT) AS CURRCREDIT FROM " +
                           card + " D JOIN " + card + " S ON S.COMPANYID = :SOURCE AND S." + card + "NO = D." + card +
                           "NO JOIN " + card + "TRANS T ON T.COMPANYID = S.COMPANYID AND T." + card + "ID = S." + card +
                           "ID WHERE D.COMPANYID = :TARGET AND T.TRANSDATE < :AFTER AND NOT (T.COMPANYID = "
                           ":TARGET AND T.CPERIODID = :TARGETPERIOD)" +
                           notAnOwnOpening("T", card + "PASS") + condition + " GROUP BY D." + card + "ID, S." + card +
                           "ID, D." + card + "NO, T.CURRCODE ORDER BY D." + card + "ID, T.CURRCODE",
                       periods.KSirket, periods.HSirket, periods.cutOff.addDays(1), periods.HDonem);
}

} // namespace

Run::Row Run::moneyLine(const Row& sums, bool withDueDate) {
    const double debit = sums["DEBIT"].toDouble(), credit = sums["CREDIT"].toDouble();
    const double currDebit = sums["CURRDEBIT"].toDouble(), currCredit = sums["CURRCREDIT"].toDouble();
    Row line;
    const qint64 balance = kurus(debit) - kurus(credit);
    if (balance <= 0)
        line.insert("CREDIT", amount(-balance));
    else
        line.insert("DEBIT", amount(balance));
    if (currCredit >= currDebit)
        line.insert("CURRCREDIT", amount(kurus(currCredit) - kurus(currDebit)));
    else
        line.insert("CURRDEBIT", amount(kurus(currDebit) - kurus(currCredit)));
    line.insert("CURRCODE", SirketCurrCodeKarsilastir(periods.KSirket, periods.HSirket, sums["CURRCODE"].toString()));
    line.insert("CURRDATE", periods.targetStart);
    if (currDebit > 0)
        line.insert("CURREXC", debit / currDebit);
    if (currCredit > 0)
        line.insert("CURREXC", credit / currCredit);
    for (const char* field : {"CURRCODE", "CURRDATE", "CURREXC", "CURRDEBIT", "CURRCREDIT"})
        if (line.contains(field))
            line.insert(QString(field) + "TRANS", line[field]);
    if (withDueDate)
        line.insert("DUEDATE", AverageDueDate(sums["SOURCEID"].toInt(), amount(balance)));
    return line;
}

void Run::carryMoney(const QString& card, int kind, bool withDueDate) {
    const QString header = card + "PASS";
    replaceEarlierDocuments(header, card + "TRANS", kind);
    // Cash was once summed only before the cut-off day, which dropped that day's takings.
    const sql::Result balances = cardBalances(periods, card, {});
    listener.begin({}, int(balances.rows.size()));
    Document& document = openDocument(header, kind, periods.targetStart);
    for (const Values& values : balances.rows) {
        const Row sums = rowOf(balances, values);
        listener.advance(sums["CARDNO"].toString());
        if (kurus(sums["DEBIT"].toDouble()) == kurus(sums["CREDIT"].toDouble()))
            continue;
        Row line = moneyLine(sums, withDueDate);
        line.insert(card + "ID", sums["TARGETID"]);
        document.addLine(*this, line);
    }
    sumSides(document);
    saveDocument(document);
    note(QString("%1: %2 satır").arg(header).arg(document.lines.size()));
}

void Run::CariDevir() { carryMoney("ACT", AccountKind, true); }
void Run::KasaDevir() { carryMoney("CASH", CashKind, false); }

QDate Run::AverageDueDate(int sourceAccount, double balance) {
    const bool debitSide = balance >= 0;
    const qint64 open = std::abs(kurus(balance));
    const QDate today = QDate::currentDate();
    const sql::Result movements = db().select(
        "SELECT DEBIT, CREDIT, ISNULL(DUEDATE, TRANSDATE) FROM ACTTRANS WHERE COMPANYID = :SOURCE AND ACTID = :ID AND "
        "TRANSDATE < :AFTER AND NOT (COMPANYID = :TARGET AND CPERIODID = :TARGETPERIOD)" +
            notAnOwnOpening({}, "ACTPASS") + " AND " + QString(debitSide ? "DEBIT" : "CREDIT") +
            " > 0 ORDER BY TRANSDATE DESC",
        periods.KSirket, sourceAccount, periods.cutOff.addDays(1), periods.HSirket, periods.HDonem);
    qint64 remaining = open;
    double weighted = 0;
    for (const Values& row : movements.rows) {
        const qint64 taken = kurus(row[debitSide ? 0 : 1].toDouble());
        const double days = today.daysTo(row[2].toDate());
        if (remaining - taken < 0) {
            weighted += days * double(remaining);
            break;
        }
        weighted += days * double(taken);
        remaining -= taken;
    }
    const double offset = weighted != 0 && open != 0 ? weighted / double(open) : 0;
    return today.addDays(qint64(std::floor(offset)));
}

void Run::BankaDevir() {
    replaceEarlierDocuments("BANKPASS", "BANKTRANS", BankKind);
    const sql::Result balances =
        cardBalances(periods, "BANK", " AND ISNULL(S.BILLTYPE, 0) <> " + QString::number(DueByMovementType));
    const sql::Result dueBanks = db().select(
        "SELECT D.BANKID, S.BANKID, D.BANKNO FROM BANK D JOIN BANK S ON S.COMPANYID = :SOURCE AND S.BANKNO = D.BANKNO "
        "WHERE D.COMPANYID = :TARGET AND S.BILLTYPE = :TYPE ORDER BY D.BANKID",
        periods.KSirket, periods.HSirket, DueByMovementType);
    listener.begin({}, int(balances.rows.size() + dueBanks.rows.size()));
    Document* document = &openDocument("BANKPASS", BankKind, periods.targetStart);
    for (const Values& values : balances.rows) {
        const Row sums = rowOf(balances, values);
        listener.advance(sums["CARDNO"].toString());
        if (kurus(sums["DEBIT"].toDouble()) == kurus(sums["CREDIT"].toDouble()))
            continue;
        Row line = moneyLine(sums, false);
        line.insert("BANKID", sums["TARGETID"]);
        document->addLine(*this, line);
    }
    for (const Values& bank : dueBanks.rows) {
        listener.advance(bank[2].toString());
        carryDueBankMovements(*document, bank[1].toInt(), bank[0].toInt(), bank[2].toString());
        document = documents.back().get();
    }
    sumSides(*document);
    saveDocument(*document);
    int lineCount = 0;
    for (const auto& written : documents)
        if (written->header == "BANKPASS")
            lineCount += int(written->lines.size());
    note(QString("BANKPASS: %1 satır").arg(lineCount));
}

/// A bank account of the due type carries, for the part of its balance that falls due after the cut-off, the
/// movements that fall due then, each with its day and account. The part that they do not cover is carried as one
/// line at the opening, and what they exceed the balance by as one line on the other side.
void Run::carryDueBankMovements(Document& first, int sourceBank, int targetBank, const QString& bankNo) {
    Q_UNUSED(bankNo);
    const Values totals =
        db().select("SELECT SUM(DEBIT - CREDIT), SUM(CURRDEBIT - CURRCREDIT), SUM(CUTTOTAL) FROM BANKTRANS WHERE "
                    "COMPANYID = :SOURCE AND BANKID = :ID AND TRANSDATE < :AFTER AND NOT (COMPANYID = :TARGET AND "
                    "CPERIODID = :TARGETPERIOD)" +
                        notAnOwnOpening({}, "BANKPASS"),
                    periods.KSirket, sourceBank, periods.cutOff.addDays(1), periods.HSirket, periods.HDonem)
            .rows.front();
    const qint64 balance = kurus(totals[0].toDouble()), currencyBalance = kurus(totals[1].toDouble());
    const qint64 cutBalance = kurus(totals[2].toDouble());
    const QString side = balance > 0 ? "DEBIT" : "CREDIT", otherSide = balance > 0 ? "CREDIT" : "DEBIT";
    const sql::Result due = db().select(
        "SELECT T.CURRCODE, T.DUEDATE, T.TRANSDATE, (SELECT MIN(D.ACTID) FROM ACT D WHERE D.COMPANYID = :TARGET AND "
        "D.ACTNO = A.ACTNO) AS TARGETACT, SUM(T.DEBIT) AS DEBIT, SUM(T.CREDIT) AS CREDIT, SUM(T.CURRDEBIT) AS "
        "CURRDEBIT, SUM(T.CURRCREDIT) AS CURRCREDIT, SUM(T.CUTTOTAL) AS CUTTOTAL FROM BANKTRANS T JOIN ACT A ON "
        "A.COMPANYID = T.COMPANYID AND A.ACTID = T.ACTID WHERE T.COMPANYID = :SOURCE AND T.BANKID = :ID AND "
        "T.DUEDATE >= :AFTER AND T.DEBIT > 0 AND NOT (T.COMPANYID = :TARGET AND T.CPERIODID = :TARGETPERIOD)" +
            notAnOwnOpening("T", "BANKPASS") +
            " GROUP BY T.CURRCODE, T.DUEDATE, T.TRANSDATE, A.ACTNO ORDER BY T.CURRCODE, T.DUEDATE DESC",
        periods.HSirket, periods.KSirket, sourceBank, periods.cutOff.addDays(1), periods.HDonem);

    Document* document = &first;
    const auto NewBankDocument = [&](const QDate& day) {
        sumSides(*document);
        saveDocument(*document);
        document = &openDocument("BANKPASS", BankKind, day);
    };
    const auto AddBankLine = [&](const Row& source, const QString& onSide, qint64 value, qint64 currencyValue,
                                 qint64 cut) {
        Row line{{"BANKID", targetBank},
                 {onSide, amount(value)},
                 {"CURR" + onSide, amount(currencyValue)},
                 {"CUTTOTAL", amount(cut)}};
        line.insert("CURRCODE",
                    SirketCurrCodeKarsilastir(periods.KSirket, periods.HSirket, source.value("CURRCODE").toString()));
        line.insert("CURRDATE", periods.targetStart);
        const double currDebit = source.value("CURRDEBIT").toDouble();
        if (currDebit > 0)
            line.insert("CURREXC", source.value("DEBIT").toDouble() / currDebit);
        if (!source.value("DUEDATE").isNull())
            line.insert("DUEDATE", source.value("DUEDATE"));
        if (source.value("TARGETACT").toInt() != 0)
            line.insert("ACTID", source.value("TARGETACT"));
        for (const char* field : {"CURRCODE", "CURRDATE", "CURREXC", "CURRDEBIT", "CURRCREDIT"})
            if (line.contains(field))
                line.insert(QString(field) + "TRANS", line[field]);
        document->addLine(*this, line);
    };

    qint64 carried = 0, carriedCurrency = 0, carriedCut = 0;
    QDate previous;
    Row last;
    for (const Values& values : due.rows) {
        const Row row = rowOf(due, values);
        const QDate day = row["TRANSDATE"].toDate();
        if (previous.isValid() && day != previous)
            NewBankDocument(day);
        const qint64 value = kurus(row[side].toDouble()), currencyValue = kurus(row["CURR" + side].toDouble());
        const qint64 cut = kurus(row["CUTTOTAL"].toDouble());
        AddBankLine(row, side, value, currencyValue, cut);
        carried += value;
        carriedCurrency += currencyValue;
        carriedCut += cut;
        previous = day;
        last = row;
    }
    const qint64 open = std::abs(balance);
    if (carried == open)
        return;
    if (carried > open) {
        NewBankDocument(periods.targetStart);
        AddBankLine(last, otherSide, carried - open, carriedCurrency - std::abs(currencyBalance),
                    std::abs(carriedCut - std::abs(cutBalance)));
    } else {
        // The balance that falls due by the cut-off was once left behind.
        if (document->head["TRANSDATE"].toDate() != periods.targetStart)
            NewBankDocument(periods.targetStart);
        Row rest = last;
        rest.remove("DUEDATE");
        rest.remove("TARGETACT");
        // Without a due movement to take it from, the rest stands in the company's own currency.
        if (!rest.contains("CURRCODE"))
            rest.insert("CURRCODE",
                        db().scalar("SELECT CURRCODE FROM COMPANY WHERE COMPANYID = :ID", periods.KSirket).toString());
        AddBankLine(rest, side, open - carried, std::abs(currencyBalance) - carriedCurrency,
                    std::abs(std::abs(cutBalance) - carriedCut));
    }
}

} // namespace kavrel::carry_over
