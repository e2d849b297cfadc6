#include "finance/closing/year_end.h"

#include "core/data/books_lock.h"
#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "platform/data/query.h"
#include "posting/vouchers/voucher.h"

namespace kavrel {
namespace {

constexpr int BuyingRate = 9501, EffectiveBuyingRate = 9503;
constexpr int MainAccountLength = 3;

/// The audit columns of rows that this session writes now.
QString stamps() { return "INSERTUSERID, INSERTDATE, EDITUSERID, EDITDATE"; }
QString stampValues() { return ":USERID, :NOW, :USERID, :NOW"; }

QStringList columnsOf(const QString& table) {
    QStringList names;
    for (const auto& column : db().tableInfo(table)->columns)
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
    return db().scalar("SELECT COUNT(*) FROM ACCRECEIPT WHERE" + CompanyPeriodCond() +
                           " AND TRANSTYPE = :TYPE AND STATUS = 2 AND YEAR(TRANSDATE) = :YEAR",
                       type, day.year())
               .toInt() > 0;
}

StoredVoucher makeClosingVoucher(const ClosingRequest& request) {
    const TfrmFinansLib& state = session();
    StoredVoucher made;
    inTransaction([&] {
        lockBooks();
        made.id = GetMaxId("ACCRECEIPT", "RECEIPTID");
        made.number = QString::number(made.id);
        const QDate first(request.day.year(), 1, 1);
        const std::map<QString, Value> values{{"COMPANYID", state.CompanyId},
                                              {"CPERIODID", state.CPeriodId},
                                              {"ID", made.id},
                                              {"NO", made.number},
                                              {"DAY", request.day},
                                              {"FIRST", first},
                                              {"AFTER", request.day.addDays(1)},
                                              {"TYPE", int(ClosingVoucher)},
                                              {"DESCRIPTION", request.description},
                                              {"SYSTEMCURRENCY", state.CompanyCurrCode},
                                              {"SID", state.SUBEID},
                                              {"USERID", state.UserId},
                                              {"NOW", ServerNow()}};
        run("INSERT INTO ACCRECEIPT (COMPANYID, CPERIODID, RECEIPTID, RECEIPTNO, TRANSDATE, TRANSTYPE, DESCRIPTION, "
            "EMPLOYEEID, STATUS, SID, DEBIT, CREDIT, " +
                stamps() +
                ") VALUES (:COMPANYID, :CPERIODID, :ID, :NO, :DAY, :TYPE, :DESCRIPTION, :USERID, 2, :SID, 0, 0, " +
                stampValues() + ")",
            values);

        // The rate of an account is the day's rate of its kind; a kind without a column gives none.
        const QString rate = QString("CASE C.CURREXCTYPE WHEN %1 THEN ISNULL(R.CURRBUY, 0) WHEN %2 "
                                     "THEN ISNULL(R.CURREFFBUY, 0) ELSE 0 END")
                                 .arg(BuyingRate)
                                 .arg(EffectiveBuyingRate);
        const QString currencyKept = request.ignoresCurrencyBalances
                                         ? QString()
                                         : " AND SUM(ROUND(I.CURRDEBIT, 2)) - SUM(ROUND(I.CURRCREDIT, 2)) <> 0";
        const QString balances = R"(
            SELECT I.ACCID, C.ACCNO, ISNULL(NULLIF(C.CURRCODE, ''), :SYSTEMCURRENCY) AS CURRCODE, )" +
                                 rate + R"( AS CURREXC,
                   ABS(SUM(I.DEBIT) - SUM(I.CREDIT)) AS BAKIYE,
                   CASE WHEN SUM(I.DEBIT) > SUM(I.CREDIT) THEN 'B' WHEN SUM(I.DEBIT) < SUM(I.CREDIT) THEN 'A' ELSE ''
                   END AS BAKIYEADI
            FROM ACCRECEIPT H
            JOIN ACCRECEIPTITEM I ON I.COMPANYID = H.COMPANYID AND I.CPERIODID = H.CPERIODID AND I.RECEIPTID = H.RECEIPTID
            JOIN ACC C ON C.COMPANYID = I.COMPANYID AND C.CPERIODID = I.CPERIODID AND C.ACCID = I.ACCID
            LEFT JOIN GLBCURRTRANS R ON R.CURRCODE = C.CURRCODE AND R.CURRDATE = :DAY
            WHERE)" + AliasCompanyPeriodCond("H") +
                                 R"( AND H.STATUS = 2 AND H.TRANSDATE >= :FIRST AND H.TRANSDATE < :AFTER
            GROUP BY I.ACCID, C.ACCNO, C.CURRCODE, C.CURREXCTYPE, R.CURRBUY, R.CURREFFBUY
            HAVING SUM(ROUND(I.DEBIT, 2)) - SUM(ROUND(I.CREDIT, 2)) <> 0)" +
                                 currencyKept;
        // A line takes the balance on the other side; in the system's currency its foreign amounts are its amounts.
        const QString foreign = request.carriesNoCurrency ? "0"
                                                          : "CASE WHEN B.CURRCODE = :SYSTEMCURRENCY THEN B.BAKIYE ELSE "
                                                            "DBO.BOL(B.BAKIYE, B.CURREXC) END";
        run(R"(INSERT INTO ACCRECEIPTITEM (COMPANYID, CPERIODID, RECEIPTID, ITEMNO, ACCID, CURRCODE, DEBIT, CREDIT,
                                           CURRDEBIT, CURRCREDIT, CURREXC, CURRDATE, MAINCODE1, DESCRIPTION, )" +
                stamps() + R"()
            SELECT :COMPANYID, :CPERIODID, :ID, ROW_NUMBER() OVER (ORDER BY B.ACCNO), B.ACCID, B.CURRCODE,
                   CASE WHEN B.BAKIYEADI = 'A' THEN B.BAKIYE ELSE 0 END, CASE WHEN B.BAKIYEADI = 'B' THEN B.BAKIYE ELSE 0 END,
                   CASE WHEN B.BAKIYEADI = 'A' THEN B.FOREIGNBALANCE ELSE 0 END,
                   CASE WHEN B.BAKIYEADI = 'B' THEN B.FOREIGNBALANCE ELSE 0 END,
                   CASE WHEN B.CURRCODE = :SYSTEMCURRENCY THEN 1
                        WHEN B.FOREIGNBALANCE > 0 THEN B.BAKIYE / B.FOREIGNBALANCE ELSE 0 END,
                   :DAY, LEFT(B.ACCNO, )" +
                QString::number(MainAccountLength) + "), :DESCRIPTION, " + stampValues() + " FROM (SELECT B.*, " +
                foreign + " AS FOREIGNBALANCE FROM (" + balances + ") B) B",
            values);
        sumUp(made.id);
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
        made.id = GetMaxId("ACCRECEIPT", "RECEIPTID");
        const QStringList headerColumns = columnsOf("ACCRECEIPT");
        const std::map<QString, Value> values{{"COMPANY", state.CompanyId},
                                              {"PERIOD", state.CPeriodId},
                                              {"ID", made.id},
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
        made.number =
            db().scalar("SELECT RECEIPTNO FROM ACCRECEIPT WHERE" + CompanyPeriodCond() + " AND RECEIPTID = :ID",
                        made.id)
                .toString();
    });
    return made;
}

} // namespace kavrel
