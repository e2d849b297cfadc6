#include "finance/closing/year_end.h"

#include "core/data/books_lock.h"
#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/numbers/rounding.h"
#include "core/session/accounting_year.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "platform/data/formats.h"
#include "platform/data/query.h"
#include "posting/vouchers/voucher.h"

namespace kavrel {
namespace {

constexpr int BuyingRate = 9501, EffectiveBuyingRate = 9503;
constexpr int MainAccountLength = 3;

/// The audit columns of rows that this session writes now.
QString stamps() { return "INSERTUSERID, INSERTDATE, EDITUSERID, EDITDATE"; }
QString stampValues() { return ":USERID, :NOW, :USERID, :NOW"; }

/// The columns that a copy writes: a computed one, which the server keeps, is none of them.
QStringList columnsOf(const QString& table) {
    QStringList names;
    for (const auto& column : db().tableInfo(table)->columns)
        if (!column.baseTable.isEmpty())
            names += column.name;
    return names;
}

/// The columns of a copy, each either taken from the source row S or given.
QString copied(const QStringList& columns, const std::map<QString, QString>& given) {
    QStringList values;
    for (const QString& column : columns) {
        const auto found = given.find(column);
        values += found != given.end() ? found->second : "S." + column;
    }
    return values.join(", ");
}

/// Runs a statement whose parameters are given by name.
void run(const QString& text, const std::map<QString, Value>& values) {
    TupQuery statement;
    statement.sql(text);
    for (const QString& name : statement.ParamNames())
        statement.ParamByName(name) = values.at(name);
    statement.ExecSQL();
}

void sumUp(int id) {
    db().execute(R"(UPDATE ACCRECEIPT SET DEBIT = (SELECT ISNULL(SUM(DEBIT), 0) FROM ACCRECEIPTITEM I
                        WHERE I.COMPANYID = ACCRECEIPT.COMPANYID AND I.CPERIODID = ACCRECEIPT.CPERIODID
                          AND I.RECEIPTID = ACCRECEIPT.RECEIPTID),
                                      CREDIT = (SELECT ISNULL(SUM(CREDIT), 0) FROM ACCRECEIPTITEM I
                        WHERE I.COMPANYID = ACCRECEIPT.COMPANYID AND I.CPERIODID = ACCRECEIPT.CPERIODID
                          AND I.RECEIPTID = ACCRECEIPT.RECEIPTID)
                 WHERE)" +
                     CompanyPeriodCond() + " AND RECEIPTID = :ID",
                 id);
}

} // namespace

void giveDefaultRateKinds() {
    db().execute(QString("UPDATE ACC SET CURREXCTYPE = CASE WHEN LEFT(ACCNO, 3) IN ('100', '101', '102', '103') "
                         "THEN %1 ELSE %2 END WHERE COMPANYID = :COMPANYID AND CURREXCTYPE IS NULL")
                     .arg(EffectiveBuyingRate)
                     .arg(BuyingRate),
                 session().CompanyId);
}

QString accountsWithoutRateKind() {
    const TupQuery accounts(
        "SELECT ACCNO, ACCNAME FROM ACC WHERE COMPANYID = :COMPANYID AND ISNULL(CURREXCTYPE, 0) = 0 "
        "AND DBO.GETACCUPACC(COMPANYID, CPERIODID, ACCID) = 1 ORDER BY ACCNO, CPERIODID",
        session().CompanyId);
    if (accounts.IsEmpty())
        return {};
    QString text =
        "          Aşağıdaki Hesapların Kur Tipi Belirlenmemiş. \r              Hesap Planından Kur Tiplerini "
        "\rBelirledikten Sonra Kapanış Fişini Oluşturabilirsiniz.\r";
    for (DataRow account : accounts.rows())
        text += account["ACCNO"].AsString() + ' ' + account["ACCNAME"].AsString() + '\r';
    return text;
}

bool hasVoucherOfYear(int type, const QDate& day) {
    const AccountingYear year = accountingYearOf(day);
    return db().scalar("SELECT COUNT(*) FROM ACCRECEIPT WHERE" + CompanyPeriodCond() +
                           " AND TRANSTYPE = :TYPE AND STATUS = 2 AND TRANSDATE >= :FIRST AND TRANSDATE < :AFTER",
                       type, year.first, year.last.addDays(1))
               .toInt() > 0;
}

namespace {

// The accounts of the uniform chart through which the year's result passes.
constexpr char ResultAccount[] = "690", TaxAccount[] = "691", NetResultAccount[] = "692", NetProfitAccount[] = "590",
               NetLossAccount[] = "591";

/// The accounts of the income statement: the classes 6 and 7.
const QString incomeStatement = "LEFT(C.ACCNO, 1) IN ('6', '7')";
/// Those that the result passes through, and the others, which are closed into 690.
const QString resultAccounts = "LEFT(C.ACCNO, 3) IN ('690', '691', '692')";
const QString incomeAndExpenses = incomeStatement + " AND NOT " + resultAccounts;

QString accountsUnder(const QString& code) { return "C.ACCNO LIKE " + QuoteStr(likePrefix(code)); }

/// The open voucher lines of the period from the first day of the closing day's accounting year to that day, with
/// their accounts as C.
QString linesOfTheYear(const QString& joins = {}) {
    return R"( FROM ACCRECEIPT H
        JOIN ACCRECEIPTITEM I ON I.COMPANYID = H.COMPANYID AND I.CPERIODID = H.CPERIODID AND I.RECEIPTID = H.RECEIPTID
        JOIN ACC C ON C.COMPANYID = I.COMPANYID AND C.CPERIODID = I.CPERIODID AND C.ACCID = I.ACCID )" +
           joins + " WHERE" + AliasCompanyPeriodCond("H") +
           " AND H.STATUS = 2 AND H.TRANSDATE >= :FIRST AND H.TRANSDATE < :AFTER";
}

std::map<QString, Value> yearOf(const QDate& day) {
    return {{"FIRST", accountingYearOf(day).first}, {"AFTER", day.addDays(1)}};
}

/// The debit less the credit of the accounts over the year to the day.
double balanceOf(const QString& accounts, const QDate& day) {
    TupQuery sum;
    sum.sql("SELECT ISNULL(SUM(I.DEBIT), 0) - ISNULL(SUM(I.CREDIT), 0) AS BALANCE" + linesOfTheYear() + " AND (" +
            accounts + ")");
    for (const auto& [name, value] : yearOf(day))
        sum.ParamByName(name) = value;
    sum.Open();
    return SimpleRoundTo(sum["BALANCE"].AsFloat());
}

struct Account {
    int id = 0;
    QString number;
};

/// The account that takes a balance for a code of the chart: the code itself, or the first of its sub-accounts that
/// has none of its own.
Account postingAccount(const QString& code) {
    const TupQuery found(
        "SELECT TOP 1 ACCID, ACCNO FROM ACC WHERE" + CompanyPeriodCond() +
            " AND ACCNO LIKE :CODE AND DBO.GETACCUPACC(COMPANYID, CPERIODID, ACCID) = 0 ORDER BY ACCNO",
        likePrefix(code));
    if (found.IsEmpty())
        return {};
    return {found["ACCID"].AsInteger(), found["ACCNO"].AsString()};
}

/// The name of a code, as the chart has it, for a message.
QString named(const QString& code) {
    const QString name =
        db().scalar("SELECT ACCNAME FROM ACC WHERE" + CompanyPeriodCond() + " AND ACCNO = :CODE", code).toString();
    return name.isEmpty() ? code : code + ' ' + name;
}

/// Whether any of the accounts has a balance over the year to the day.
bool hasBalances(const QString& accounts, const QDate& day) {
    TupQuery found;
    found.sql("SELECT TOP 1 I.ACCID" + linesOfTheYear() + " AND (" + accounts +
              ") GROUP BY I.ACCID HAVING SUM(I.DEBIT) <> SUM(I.CREDIT)");
    for (const auto& [name, value] : yearOf(day))
        found.ParamByName(name) = value;
    found.Open();
    return !found.IsEmpty();
}

/// The codes that closing the year needs, by what the books hold: the income statement's accounts go into 690, and
/// the result always on through 692 to 590 or 591.
QStringList codesNeeded(const QDate& day) {
    QStringList codes;
    if (hasBalances(incomeAndExpenses, day))
        codes += ResultAccount;
    if (hasBalances(incomeStatement, day))
        codes += NetResultAccount;
    // Debit less credit: a profit is a credit surplus.
    if (const double result = balanceOf(incomeStatement, day); result < 0)
        codes += NetProfitAccount;
    else if (result > 0)
        codes += NetLossAccount;
    return codes;
}

/// The open vouchers of the year to the day whose lines do not balance, as "number (day)", the first ten of them.
QStringList unbalancedVouchers(const QDate& day) {
    TupQuery vouchers;
    vouchers.sql("SELECT TOP 10 H.RECEIPTNO, H.TRANSDATE" + linesOfTheYear() +
                 " GROUP BY H.RECEIPTID, H.RECEIPTNO, H.TRANSDATE HAVING SUM(ROUND(I.DEBIT, 2)) <> "
                 "SUM(ROUND(I.CREDIT, 2)) ORDER BY H.TRANSDATE, H.RECEIPTID");
    for (const auto& [name, value] : yearOf(day))
        vouchers.ParamByName(name) = value;
    vouchers.Open();
    QStringList lines;
    for (DataRow voucher : vouchers.rows())
        lines += voucher["RECEIPTNO"].AsString().trimmed() + " (" +
                 voucher["TRANSDATE"].AsDate().toString("dd.MM.yyyy") + ')';
    return lines;
}

/// Refuses a voucher whose sides differ, so that the transaction that wrote it writes nothing.
void refuseUnequalSides(int id, const QString& kind) {
    const TupQuery sums("SELECT ISNULL(SUM(DEBIT), 0) AS DEBIT, ISNULL(SUM(CREDIT), 0) AS CREDIT FROM ACCRECEIPTITEM "
                        "WHERE" +
                            CompanyPeriodCond() + " AND RECEIPTID = :ID",
                        id);
    const double debit = SimpleRoundTo(sums["DEBIT"].AsFloat()), credit = SimpleRoundTo(sums["CREDIT"].AsFloat());
    if (debit != credit)
        throw Error(QString("%1 fişinin borç ve alacak toplamları eşit değil (Borç %2, Alacak %3); fiş yazılmadı.")
                        .arg(kind, formatNumber(debit, "#,##0.00"), formatNumber(credit, "#,##0.00")));
}

/// The groups of class 7 whose costs their reflection accounts have not taken back.
QStringList unreflectedCosts(const QDate& day) {
    TupQuery groups;
    groups.sql("SELECT LEFT(C.ACCNO, 2) AS CODE, SUM(I.DEBIT) - SUM(I.CREDIT) AS BALANCE" + linesOfTheYear() +
               " AND C.ACCNO LIKE '7%' GROUP BY LEFT(C.ACCNO, 2) HAVING SUM(I.DEBIT) <> SUM(I.CREDIT) ORDER BY 1");
    for (const auto& [name, value] : yearOf(day))
        groups.ParamByName(name) = value;
    groups.Open();
    QStringList lines;
    for (DataRow group : groups.rows()) {
        const double balance = group["BALANCE"].AsFloat();
        lines += named(group["CODE"].AsString()) + ": " + formatNumber(std::abs(balance), "#,##0.00") +
                 (balance > 0 ? " Borç" : " Alacak");
    }
    return lines;
}

/// Writes the vouchers of a closing: their headers, and lines that reverse balances or take what other lines moved.
class ClosingWriter {
public:
    explicit ClosingWriter(const ClosingRequest& request) : request(request) {
        const TfrmFinansLib& state = session();
        values = {{"COMPANYID", state.CompanyId},
                  {"CPERIODID", state.CPeriodId},
                  {"DAY", request.day},
                  {"DESCRIPTION", request.description},
                  {"SYSTEMCURRENCY", state.CompanyCurrCode},
                  {"SID", state.SUBEID},
                  {"USERID", state.UserId},
                  {"NOW", ServerNow()}};
        values.merge(yearOf(request.day));
    }

    StoredVoucher begin(VoucherType type) {
        voucher = {GetMaxId("ACCRECEIPT", "RECEIPTID"), {}};
        voucher.number = QString::number(voucher.id);
        values["ID"] = voucher.id;
        values["NO"] = voucher.number;
        values["TYPE"] = int(type);
        lines = stepStart = 0;
        run("INSERT INTO ACCRECEIPT (COMPANYID, CPERIODID, RECEIPTID, RECEIPTNO, TRANSDATE, TRANSTYPE, DESCRIPTION, "
            "EMPLOYEEID, STATUS, SID, DEBIT, CREDIT, " +
                stamps() +
                ") VALUES (:COMPANYID, :CPERIODID, :ID, :NO, :DAY, :TYPE, :DESCRIPTION, :USERID, 2, :SID, 0, 0, " +
                stampValues() + ")",
            values);
        return voucher;
    }

    /// Reverses the balance of each of the accounts that has one in the system's currency, on a line of its own. With
    /// `currencyTest`, and unless the request ignores the currencies, a foreign account without a balance left in its
    /// currency is closed in the system's currency alone.
    void reverse(const QString& accounts, bool currencyTest) {
        stepStart = lines;
        // The rate of an account is the day's rate of its kind; a kind without a column gives none.
        const QString rate = QString("CASE C.CURREXCTYPE WHEN %1 THEN ISNULL(R.CURRBUY, 0) WHEN %2 "
                                     "THEN ISNULL(R.CURREFFBUY, 0) ELSE 0 END")
                                 .arg(BuyingRate)
                                 .arg(EffectiveBuyingRate);
        QString balances = R"(
            SELECT I.ACCID, C.ACCNO, ISNULL(NULLIF(C.CURRCODE, ''), :SYSTEMCURRENCY) AS CURRCODE, )" +
                           rate + R"( AS CURREXC,
                   ABS(SUM(I.DEBIT) - SUM(I.CREDIT)) AS BAKIYE,
                   CASE WHEN SUM(I.DEBIT) > SUM(I.CREDIT) THEN 'B' WHEN SUM(I.DEBIT) < SUM(I.CREDIT) THEN 'A' ELSE ''
                   END AS BAKIYEADI,
                   SUM(ROUND(ISNULL(I.CURRDEBIT, 0), 2)) - SUM(ROUND(ISNULL(I.CURRCREDIT, 0), 2)) AS CURRENCYLEFT)" +
                           linesOfTheYear("LEFT JOIN GLBCURRTRANS R ON R.CURRCODE = C.CURRCODE AND R.CURRDATE = :DAY");
        balances += " AND (" + accounts + R"()
            GROUP BY I.ACCID, C.ACCNO, C.CURRCODE, C.CURREXCTYPE, R.CURRBUY, R.CURREFFBUY
            HAVING SUM(ROUND(I.DEBIT, 2)) - SUM(ROUND(I.CREDIT, 2)) <> 0)";
        // A line takes the balance on the other side; in the system's currency its foreign amounts are its amounts.
        const QString noCurrencyLeft =
            currencyTest && !request.ignoresCurrencyBalances ? QString("WHEN B.CURRENCYLEFT = 0 THEN 0 ") : QString();
        const QString foreign = request.carriesNoCurrency
                                    ? "0"
                                    : "CASE WHEN B.CURRCODE = :SYSTEMCURRENCY THEN B.BAKIYE " + noCurrencyLeft +
                                          "ELSE DBO.BOL(B.BAKIYE, B.CURREXC) END";
        std::map<QString, Value> step = values;
        step["BEFORE"] = lines;
        run(R"(INSERT INTO ACCRECEIPTITEM (COMPANYID, CPERIODID, RECEIPTID, ITEMNO, ACCID, CURRCODE, DEBIT, CREDIT,
                                           CURRDEBIT, CURRCREDIT, CURREXC, CURRDATE, MAINCODE1, DESCRIPTION, )" +
                stamps() + R"()
            SELECT :COMPANYID, :CPERIODID, :ID, :BEFORE + ROW_NUMBER() OVER (ORDER BY B.ACCNO), B.ACCID, B.CURRCODE,
                   CASE WHEN B.BAKIYEADI = 'A' THEN B.BAKIYE ELSE 0 END, CASE WHEN B.BAKIYEADI = 'B' THEN B.BAKIYE ELSE 0 END,
                   CASE WHEN B.BAKIYEADI = 'A' THEN B.FOREIGNBALANCE ELSE 0 END,
                   CASE WHEN B.BAKIYEADI = 'B' THEN B.FOREIGNBALANCE ELSE 0 END,
                   CASE WHEN B.CURRCODE = :SYSTEMCURRENCY THEN 1
                        WHEN B.FOREIGNBALANCE > 0 THEN B.BAKIYE / B.FOREIGNBALANCE ELSE 0 END,
                   :DAY, LEFT(B.ACCNO, )" +
                QString::number(MainAccountLength) + "), :DESCRIPTION, " + stampValues() + " FROM (SELECT B.*, " +
                foreign + " AS FOREIGNBALANCE FROM (" + balances + ") B) B",
            step);
        lines = db().scalar("SELECT ISNULL(MAX(ITEMNO), 0) FROM ACCRECEIPTITEM WHERE" + CompanyPeriodCond() +
                                " AND RECEIPTID = :ID",
                            voucher.id)
                    .toInt();
    }

    /// The debits and the credits of the lines that the last reversal wrote.
    std::pair<double, double> reversedSides() const {
        const TupQuery sums("SELECT ISNULL(SUM(DEBIT), 0) AS DEBIT, ISNULL(SUM(CREDIT), 0) AS CREDIT FROM "
                            "ACCRECEIPTITEM WHERE" +
                                CompanyPeriodCond() + " AND RECEIPTID = :ID AND ITEMNO > :START",
                            voucher.id, stepStart);
        return {SimpleRoundTo(sums["DEBIT"].AsFloat()), SimpleRoundTo(sums["CREDIT"].AsFloat())};
    }

    /// The debit less the credit of the lines that the last reversal wrote.
    double reversed() const {
        const auto [debit, credit] = reversedSides();
        return SimpleRoundTo(debit - credit);
    }

    /// Takes what the last reversal moved onto one account, in the system's currency, each side on a line of its own:
    /// the credits that emptied debit balances as a debit, then the debits that emptied credit balances as a credit.
    void carryTo(const Account& account) {
        const auto [debits, credits] = reversedSides();
        if (credits != 0)
            write(account, credits, 0);
        if (debits != 0)
            write(account, 0, debits);
    }

    void finish(const QString& kind) {
        sumUp(voucher.id);
        refuseUnequalSides(voucher.id, kind);
    }

private:
    void write(const Account& account, double debit, double credit) {
        std::map<QString, Value> line = values;
        line.merge(std::map<QString, Value>{{"ITEMNO", ++lines},
                                            {"ACCID", account.id},
                                            {"MAINCODE", account.number.left(MainAccountLength)},
                                            {"DEBIT", debit},
                                            {"CREDIT", credit}});
        run(R"(INSERT INTO ACCRECEIPTITEM (COMPANYID, CPERIODID, RECEIPTID, ITEMNO, ACCID, CURRCODE, DEBIT, CREDIT,
                                           CURRDEBIT, CURRCREDIT, CURREXC, CURRDATE, MAINCODE1, DESCRIPTION, )" +
                stamps() + R"()
               VALUES (:COMPANYID, :CPERIODID, :ID, :ITEMNO, :ACCID, :SYSTEMCURRENCY, :DEBIT, :CREDIT, :DEBIT, :CREDIT,
                       1, :DAY, :MAINCODE, :DESCRIPTION, )" +
                stampValues() + ")",
            line);
    }

    const ClosingRequest& request;
    std::map<QString, Value> values;
    StoredVoucher voucher;
    int lines = 0, stepStart = 0; ///< the last item number, and that before the last reversal
};

/// Empties the income statement into 690, its expenses and its revenues on their own sides; carries 690 and the year's
/// tax in 691 into 692, and 692 on into 590 or 591, as the uniform chart closes them.
StoredVoucher closeIncomeStatement(ClosingWriter& writer, const QDate& day) {
    if (!hasBalances(incomeStatement, day))
        return {};
    // An ordinary offset voucher, so that the balance sheet and the final trial balance, which leave the closing
    // voucher out, show the result in 590 or 591.
    const StoredVoucher made = writer.begin(OffsetVoucher);
    // Each account of the income statement is emptied, whatever its balance in a currency.
    writer.reverse(incomeAndExpenses, false);
    writer.carryTo(postingAccount(ResultAccount));
    writer.reverse(accountsUnder(ResultAccount) + " OR " + accountsUnder(TaxAccount), false);
    writer.carryTo(postingAccount(NetResultAccount));
    writer.reverse(accountsUnder(NetResultAccount), false);
    // A credit balance reversed is a debit: the year made a profit.
    writer.carryTo(postingAccount(writer.reversed() > 0 ? NetProfitAccount : NetLossAccount));
    writer.finish("Gelir tablosu kapanış");
    return made;
}

} // namespace

QString whyYearCannotClose(const QDate& day) {
    QStringList missing;
    for (const QString& code : codesNeeded(day))
        if (postingAccount(code).id == 0)
            missing += code;
    if (!missing.isEmpty())
        return "Kapanış için gereken hesaplar hesap planında yok, önce hesap planına ekleyiniz: " + missing.join(", ");
    if (const QStringList unbalanced = unbalancedVouchers(day); !unbalanced.isEmpty())
        return "Borç ve alacak toplamları eşit olmayan fişler var, önce bu fişleri düzeltiniz:\r" +
               unbalanced.join('\r');
    if (const QStringList costs = unreflectedCosts(day); !costs.isEmpty())
        return "Yansıtma kayıtları yapılmamış maliyet hesapları var, önce yansıtma kayıtlarını yapınız:\r" +
               costs.join('\r');
    return {};
}

YearClosing makeClosingVoucher(const ClosingRequest& request) {
    YearClosing made;
    inTransaction([&] {
        lockBooks();
        if (const QString reason = whyYearCannotClose(request.day); !reason.isEmpty())
            throw Error(reason);
        ClosingWriter writer(request);
        made.incomeStatement = closeIncomeStatement(writer, request.day);
        made.balanceSheet = writer.begin(ClosingVoucher);
        writer.reverse("NOT " + incomeStatement, true);
        writer.finish("Kapanış");
    });
    return made;
}

StoredVoucher latestClosingVoucher(int companyId, int periodId) {
    const TupQuery found("SELECT TOP 1 RECEIPTID, RECEIPTNO FROM ACCRECEIPT WHERE COMPANYID = :COMPANYID AND "
                         "CPERIODID = :CPERIODID AND TRANSTYPE = :TYPE AND STATUS = 2 ORDER BY TRANSDATE DESC, "
                         "RECEIPTID DESC",
                         companyId, periodId, int(ClosingVoucher));
    if (found.IsEmpty())
        return {};
    return {found["RECEIPTID"].AsInteger(), found["RECEIPTNO"].AsString()};
}

namespace {

/// The closing voucher's lines, each with the account of the same number in the current period as NEWACCID.
QString closingLines() {
    return R"(FROM ACCRECEIPTITEM S
        JOIN ACC OLD ON OLD.COMPANYID = S.COMPANYID AND OLD.CPERIODID = S.CPERIODID AND OLD.ACCID = S.ACCID
        LEFT JOIN ACC N ON N.COMPANYID = :COMPANY AND N.CPERIODID = :PERIOD AND N.ACCNO = OLD.ACCNO
        WHERE S.COMPANYID = :SOURCECOMPANY AND S.CPERIODID = :SOURCEPERIOD AND S.RECEIPTID = :SOURCE)";
}

/// The opening voucher's own number: one above the highest of the day's opening vouchers, as the books number vouchers
/// within their day and kind.
QString openingNumber(const QDate& day) {
    return QString::number(db().scalar("SELECT ISNULL(MAX(RECEIPTNOVALUE), 0) + 1 FROM ACCRECEIPT WHERE" +
                                           CompanyPeriodCond() + " AND TRANSTYPE = :TYPE AND TRANSDATE = :DAY",
                                       int(OpeningVoucher), day)
                               .toInt64());
}

} // namespace

QString accountsMissingForOpening(const OpeningRequest& request, int closingId) {
    TupQuery missing;
    missing.sql("SELECT DISTINCT OLD.ACCNO " + closingLines() + " AND N.ACCID IS NULL ORDER BY OLD.ACCNO");
    missing.ParamByName("COMPANY") = session().CompanyId;
    missing.ParamByName("PERIOD") = session().CPeriodId;
    missing.ParamByName("SOURCECOMPANY") = request.companyId;
    missing.ParamByName("SOURCEPERIOD") = request.periodId;
    missing.ParamByName("SOURCE") = closingId;
    missing.Requery();
    QStringList numbers;
    for (DataRow account : missing.rows())
        numbers += account["ACCNO"].AsString();
    return numbers.join(", ");
}

StoredVoucher makeOpeningVoucher(const OpeningRequest& request, int closingId) {
    const TfrmFinansLib& state = session();
    StoredVoucher made;
    inTransaction([&] {
        lockBooks();
        made.id = GetMaxId("ACCRECEIPT", "RECEIPTID");
        made.number = openingNumber(request.day);
        const QStringList headerColumns = columnsOf("ACCRECEIPT");
        const std::map<QString, Value> values{{"COMPANY", state.CompanyId},
                                              {"PERIOD", state.CPeriodId},
                                              {"ID", made.id},
                                              {"NO", made.number},
                                              {"DAY", request.day},
                                              {"USERID", state.UserId},
                                              {"DESCRIPTION", request.description},
                                              {"SOURCECOMPANY", request.companyId},
                                              {"SOURCEPERIOD", request.periodId},
                                              {"SOURCE", closingId}};
        run("INSERT INTO ACCRECEIPT (" + headerColumns.join(", ") + ") SELECT " +
                copied(headerColumns, {{"COMPANYID", ":COMPANY"},
                                       {"CPERIODID", ":PERIOD"},
                                       {"RECEIPTID", ":ID"},
                                       {"RECEIPTNO", ":NO"},
                                       {"TRANSDATE", ":DAY"},
                                       {"TRANSTYPE", QString::number(OpeningVoucher)},
                                       {"EMPLOYEEID", ":USERID"},
                                       {"DESCRIPTION", ":DESCRIPTION"},
                                       {"ACCBOOKNO", "0"},
                                       {"EDEFTERLOCKED", "0"}}) +
                " FROM ACCRECEIPT S WHERE S.COMPANYID = :SOURCECOMPANY AND S.CPERIODID = :SOURCEPERIOD AND "
                "S.RECEIPTID = :SOURCE",
            values);
        const QStringList lineColumns = columnsOf("ACCRECEIPTITEM");
        run("INSERT INTO ACCRECEIPTITEM (" + lineColumns.join(", ") + ") SELECT " +
                copied(lineColumns, {{"COMPANYID", ":COMPANY"},
                                     {"CPERIODID", ":PERIOD"},
                                     {"RECEIPTID", ":ID"},
                                     {"ACCID", "N.ACCID"},
                                     {"DEBIT", "S.CREDIT"},
                                     {"CREDIT", "S.DEBIT"},
                                     {"CURRDEBIT", "S.CURRCREDIT"},
                                     {"CURRCREDIT", "S.CURRDEBIT"},
                                     {"DESCRIPTION", ":DESCRIPTION"}}) +
                ' ' + closingLines(),
            values);
        sumUp(made.id);
        refuseUnequalSides(made.id, "Açılış");
    });
    return made;
}

} // namespace kavrel
