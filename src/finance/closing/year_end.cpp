#include "finance/closing/year_end.h"

#include "core/data/books_lock.h"
#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/numbers/rounding.h"
#include "core/screens/record_log.h"
#include "core/session/accounting_year.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "platform/data/formats.h"
#include "platform/data/query.h"
#include "posting/vouchers/voucher.h"
#include "posting/vouchers/voucher_builder.h"

namespace kavrel {
namespace {

constexpr int BuyingRate = 9501, EffectiveBuyingRate = 9503;
/// The screens that make the year's vouchers, under which the record log notes them.
constexpr int ClosingScreen = 924, OpeningScreen = 923;

/// The voucher as stored, noted in the record log as a screen notes a voucher that it adds; answers its number.
QString noteAdded(int id, int screen) {
    TupQuery voucher("SELECT * FROM ACCRECEIPT WHERE" + CompanyPeriodCond() + " AND RECEIPTID = :ID", id);
    WriteRecordLog("Ekle", voucher, screen);
    return voucher["RECEIPTNO"].AsString();
}

} // namespace

void giveDefaultRateKinds() {
    db().execute(QString("UPDATE ACC SET CURREXCTYPE = CASE WHEN LEFT(ACCNO, 3) IN ('100', '101', '102', '103') "
                         "THEN %1 ELSE %2 END WHERE CURREXCTYPE IS NULL")
                     .arg(EffectiveBuyingRate)
                     .arg(BuyingRate));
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

QString unequalSides(const QString& kind, double debit, double credit) {
    return QString("%1 fişinin borç ve alacak toplamları eşit değil (Borç %2, Alacak %3); fiş yazılmadı.")
        .arg(kind, formatNumber(debit, "#,##0.00"), formatNumber(credit, "#,##0.00"));
}

/// Refuses a voucher whose sides differ, so that the transaction that wrote it writes nothing.
void refuseUnequalSides(int id, const QString& kind) {
    const TupQuery sums("SELECT ISNULL(SUM(DEBIT), 0) AS DEBIT, ISNULL(SUM(CREDIT), 0) AS CREDIT FROM ACCRECEIPTITEM "
                        "WHERE" +
                            CompanyPeriodCond() + " AND RECEIPTID = :ID",
                        id);
    const double debit = SimpleRoundTo(sums["DEBIT"].AsFloat()), credit = SimpleRoundTo(sums["CREDIT"].AsFloat());
    if (debit != credit)
        throw Error(unequalSides(kind, debit, credit));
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

/// Writes the vouchers of a closing through the voucher builder, with its checks of the day (the approved journal's,
/// a closing after it) and its record: each step of a voucher, lines that reverse balances and lines that take what
/// they moved, is one group of balanced rows that the builder stores, the first as a new voucher and the rest into it,
/// so that each step reads the balances that the steps before it left.
class ClosingWriter {
public:
    explicit ClosingWriter(const ClosingRequest& request) : request(request) {
        const TfrmFinansLib& state = session();
        values = {{"COMPANYID", state.CompanyId},
                  {"CPERIODID", state.CPeriodId},
                  {"DAY", request.day},
                  {"SYSTEMCURRENCY", state.CompanyCurrCode}};
        values.merge(yearOf(request.day));
    }

    StoredVoucher begin(VoucherType type) {
        voucher = {};
        this->type = type;
        startStep();
        return voucher;
    }

    /// Reverses the balance of each of the accounts that has one in the system's currency, on a line of its own. With
    /// `currencyTest`, and unless the request ignores the currencies, a foreign account without a balance left in its
    /// currency is closed in the system's currency alone.
    void reverse(const QString& accounts, bool currencyTest) {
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
        TupQuery found;
        found.sql("SELECT B.*, " + foreign + " AS FOREIGNBALANCE FROM (" + balances + ") B ORDER BY B.ACCNO");
        for (const QString& name : found.ParamNames())
            found.ParamByName(name) = values.at(name);
        found.Open();
        for (DataRow balance : found.rows()) {
            // A credit balance is reversed by a debit.
            const LedgerSide side = balance["BAKIYEADI"].AsString() == "A" ? LedgerSide::Debit : LedgerSide::Credit;
            const double amount = SimpleRoundTo(balance["BAKIYE"].AsFloat()),
                         inCurrency = balance["FOREIGNBALANCE"].AsFloat();
            const bool local = balance["CURRCODE"].AsString() == values.at("SYSTEMCURRENCY").toString();
            VoucherRow& row = line(balance["ACCID"].AsInteger(), side, amount);
            row.CURRCODE = balance["CURRCODE"].AsString();
            row.CURREXC = local ? 1 : inCurrency > 0 ? amount / inCurrency : 0;
            (side == LedgerSide::Debit ? row.CURRDEBIT : row.CURRCREDIT) = inCurrency;
        }
    }

    /// The debit less the credit of the lines that the last reversal wrote.
    double reversed() const {
        const auto [debit, credit] = reversedSides();
        return SimpleRoundTo(debit - credit);
    }

    /// Takes what the last reversal moved onto one account, in the system's currency, each side on a line of its own:
    /// the credits that emptied debit balances as a debit, then the debits that emptied credit balances as a credit.
    /// The step, balanced, is stored, and the next one begins.
    void carryTo(const Account& account) {
        const auto [debits, credits] = reversedSides();
        if (credits != 0)
            line(account.id, LedgerSide::Debit, credits);
        if (debits != 0)
            line(account.id, LedgerSide::Credit, debits);
        store(QString());
        startStep();
    }

    void finish(const QString& kind) {
        store(kind);
        refuseUnequalSides(voucher.id, kind);
        if (voucher.id != 0)
            voucher.number = noteAdded(voucher.id, ClosingScreen);
    }

    const StoredVoucher& made() const { return voucher; }

private:
    /// The next step of the voucher, which joins it once it is stored.
    void startStep() {
        step = std::make_unique<VoucherBuilder>(TRootRecord{.TransDate = request.day.startOfDay()}, true);
        step->NewSlip = voucher.id == 0;
        step->header.RECEIPTID = voucher.id;
        // A voucher of the year is numbered by its key.
        if (voucher.id == 0) {
            step->newKey = GetMaxId("ACCRECEIPT", "RECEIPTID");
            step->header.RECEIPTNO = QString::number(step->newKey);
        }
        step->header.TRANSTYPE = type;
        step->header.DESCRIPTION = request.description;
        step->header.EMPLOYEEID = session().UserId;
        // The closing voucher has a line for every account that the balances name, even one that rounds to nothing.
        step->keepsEmptyRows = type == ClosingVoucher;
    }

    VoucherRow& line(int account, LedgerSide side, double amount) {
        VoucherRow& row = step->rows.emplace_back();
        row.ACCID = account;
        row.BA = side;
        row.CURRCODE = values.at("SYSTEMCURRENCY").toString();
        row.CURREXC = 1;
        row.CURRDATE = request.day.startOfDay();
        row.DESCRIPTION = request.description;
        row.setAmount(amount);
        return row;
    }

    std::pair<double, double> reversedSides() const {
        double debit = 0, credit = 0;
        for (const VoucherRow& row : step->rows) {
            debit = SimpleRoundTo(debit + row.DEBIT);
            credit = SimpleRoundTo(credit + row.CREDIT);
        }
        return {debit, credit};
    }

    /// A step whose sides differ is refused with the sums, as the whole voucher is once stored. A step without
    /// lines stores nothing; the builder refuses the rest, with its reasons, and tells nobody inside the transaction.
    void store(const QString& kind) {
        if (step->rows.empty())
            return;
        if (!kind.isEmpty())
            if (const auto [debit, credit] = reversedSides(); debit != credit)
                throw Error(unequalSides(kind, debit, credit));
        step->prepare();
        if (step->rows.empty())
            return;
        if (!step->save())
            throw YearVoucherRefused(step->refusal);
        voucher.id = step->savedId;
        voucher.warnings += step->warnings;
    }

    const ClosingRequest& request;
    std::map<QString, Value> values;
    StoredVoucher voucher;
    VoucherType type = OffsetVoucher;
    std::unique_ptr<VoucherBuilder> step;
};

/// Empties the income statement into 690, its expenses and its revenues on their own sides; carries 690 and the year's
/// tax in 691 into 692, and 692 on into 590 or 591, as the uniform chart closes them.
StoredVoucher closeIncomeStatement(ClosingWriter& writer, const QDate& day) {
    if (!hasBalances(incomeStatement, day))
        return {};
    // An ordinary offset voucher, so that the balance sheet and the final trial balance, which leave the closing
    // voucher out, show the result in 590 or 591.
    writer.begin(OffsetVoucher);
    // Each account of the income statement is emptied, whatever its balance in a currency.
    writer.reverse(incomeAndExpenses, false);
    writer.carryTo(postingAccount(ResultAccount));
    writer.reverse(accountsUnder(ResultAccount) + " OR " + accountsUnder(TaxAccount), false);
    writer.carryTo(postingAccount(NetResultAccount));
    writer.reverse(accountsUnder(NetResultAccount), false);
    // A credit balance reversed is a debit: the year made a profit.
    writer.carryTo(postingAccount(writer.reversed() > 0 ? NetProfitAccount : NetLossAccount));
    writer.finish("Gelir tablosu kapanış");
    return writer.made();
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
        writer.begin(ClosingVoucher);
        writer.reverse("NOT " + incomeStatement, true);
        writer.finish("Kapanış");
        made.balanceSheet = writer.made();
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
        const std::map<QString, Value> values{{"COMPANY", state.CompanyId},
                                              {"PERIOD", state.CPeriodId},
                                              {"SOURCECOMPANY", request.companyId},
                                              {"SOURCEPERIOD", request.periodId},
                                              {"SOURCE", closingId}};
        const auto opened = [&](const QString& text) {
            auto query = std::make_unique<TupQuery>();
            query->sql(text);
            for (const QString& name : query->ParamNames())
                query->ParamByName(name) = values.at(name);
            query->Open();
            return query;
        };
        // The closing voucher's header, its number too, but for what makes it the opening one: a new voucher of the
        // books under a key of its own, with no journal number yet and not locked for the e-ledger.
        const auto closing = opened("SELECT * FROM ACCRECEIPT WHERE COMPANYID = :SOURCECOMPANY AND "
                                    "CPERIODID = :SOURCEPERIOD AND RECEIPTID = :SOURCE");
        VoucherBuilder opening(TRootRecord{.TransDate = request.day.startOfDay()}, true);
        opening.NewSlip = true;
        opening.keepsEmptyRows = true; // every line of the closing voucher, an empty one too
        opening.header.readFrom(*closing);
        opening.header.RECEIPTID = 0;
        opening.newKey = GetMaxId("ACCRECEIPT", "RECEIPTID");
        opening.header.TRANSDATE = request.day.startOfDay();
        opening.header.TRANSTYPE = OpeningVoucher;
        opening.header.EMPLOYEEID = state.UserId;
        opening.header.DESCRIPTION = request.description;
        opening.header.STATUS = 2;
        // Each line of the closing voucher with its sides swapped, on the account of its number in this period.
        const auto lines = opened("SELECT S.*, N.ACCID AS NEWACCID " + closingLines() + " ORDER BY S.ITEMNO");
        double debit = 0, credit = 0;
        for (DataSet& line : *lines) {
            VoucherRow& row = opening.rows.emplace_back();
            row.readFrom(line);
            std::swap(row.DEBIT, row.CREDIT);
            std::swap(row.CURRDEBIT, row.CURRCREDIT);
            row.BA = row.CREDIT > 0 ? LedgerSide::Credit : LedgerSide::Debit;
            row.ACCID = line["NEWACCID"].AsInteger();
            row.DESCRIPTION = request.description;
            debit = SimpleRoundTo(debit + row.DEBIT);
            credit = SimpleRoundTo(credit + row.CREDIT);
        }
        if (debit != credit)
            throw Error(unequalSides("Açılış", debit, credit));
        opening.prepare();
        if (!opening.save())
            throw YearVoucherRefused(opening.refusal);
        made.id = opening.savedId;
        made.warnings = opening.warnings;
        made.number = noteAdded(made.id, OpeningScreen);
    });
    return made;
}

} // namespace kavrel
