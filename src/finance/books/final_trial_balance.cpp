#include "finance/books/final_trial_balance.h"

#include "core/data/books_lock.h"
#include "core/data/conditions.h"
#include "core/data/standard_columns.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "finance/declarations/taxpayer_block.h"
#include "platform/data/query.h"
#include "platform/os/files.h"
#include "posting/vouchers/voucher.h"

#include <QRegularExpression>

namespace kavrel {
namespace {

constexpr int TaxpayerTypeOfCapitalCompanies = 25001;

std::vector<UniformAccount> readChart() {
    std::vector<UniformAccount> chart;
    for (const QString& line : QString::fromUtf8(readFile(":/finance/books/uniform_chart.rows")).split(u'\n')) {
        const QStringList fields = line.split(u'|');
        if (line.startsWith(u'#') || fields.size() < 3 || fields[0].trimmed() == "ACCNO")
            continue;
        chart.push_back({fields[0].trimmed(), fields[2].trimmed(), AccountNature(fields[1].trimmed().toInt())});
    }
    return chart;
}

QString problemOf(AccountNature nature, const QString& account, double debitBalance, double creditBalance) {
    const auto text = [](double amount) { return QString::number(amount, 'f', 2); };
    if (nature == DebitNatured && creditBalance > 0)
        return account + " Alacak " + text(creditBalance);
    if (nature == CreditNatured && debitBalance > 0)
        return account + " Borç " + text(debitBalance);
    if (nature == ToBeClosed && (debitBalance > 0 || creditBalance > 0))
        return account + " Borç  " + text(debitBalance) + " Alacak  " + text(creditBalance);
    return {};
}

} // namespace

const std::vector<UniformAccount>& uniformChart() {
    static const std::vector<UniformAccount> chart = readChart();
    return chart;
}

void stampUniformChart() {
    QStringList values;
    for (const UniformAccount& account : uniformChart())
        values += QString("(%1, %2, %3)").arg(QuoteStr(account.number), QuoteStr(account.name)).arg(account.nature);
    const QString chart = "(VALUES " + values.join(", ") + ") U (ACCNO, ACCNAME, ACCTYPE)";
    const TfrmFinansLib& state = session();
    inTransaction([&] {
        lockUntilCommit("ACC");
        db().execute("UPDATE A SET ACCTYPE = U.ACCTYPE, PRECISEBALANCE = 1 FROM ACC A JOIN " + chart +
                     " ON U.ACCNO = A.ACCNO WHERE" + AliasCompanyPeriodCond("A") +
                     " AND (ISNULL(A.ACCTYPE, 0) <> U.ACCTYPE OR ISNULL(A.PRECISEBALANCE, 0) = 0)");
        db().execute(
            "INSERT INTO ACC (COMPANYID, CPERIODID, ACCID, ACCNO, ACCNAME, ACCTYPE, PRECISEBALANCE, STATUS, "
            "INSERTUSERID, INSERTDATE) "
            "SELECT :COMPANY, :PERIOD, ISNULL((SELECT MAX(ACCID) FROM ACC WHERE COMPANYID = :COMPANY AND "
            "CPERIODID = :PERIOD), 0) + ROW_NUMBER() OVER (ORDER BY U.ACCNO), U.ACCNO, U.ACCNAME, U.ACCTYPE, 1, "
            "2, :USER, :NOW FROM " +
                chart +
                " WHERE NOT EXISTS (SELECT 1 FROM ACC A WHERE A.COMPANYID = :COMPANY AND A.CPERIODID = :PERIOD "
                "AND A.ACCNO = U.ACCNO)",
            state.CompanyId, state.CPeriodId, state.UserId, ServerNow());
    });
}

std::vector<FinalTrialBalanceRow> finalTrialBalance(const QDate& from, const QDate& to) {
    const TupQuery sums(R"(
        SELECT M.ACCNO, M.ACCNAME, M.ACCTYPE, ISNULL(SUM(ROUND(I.DEBIT, 2)), 0) AS SDEBIT,
               ISNULL(SUM(ROUND(I.CREDIT, 2)), 0) AS SCREDIT
        FROM ACC M
        LEFT JOIN (SELECT C.ACCNO, L.DEBIT, L.CREDIT FROM ACCRECEIPT H
                   JOIN ACCRECEIPTITEM L ON L.COMPANYID = H.COMPANYID AND L.CPERIODID = H.CPERIODID
                                        AND L.RECEIPTID = H.RECEIPTID
                   JOIN ACC C ON C.COMPANYID = L.COMPANYID AND C.CPERIODID = L.CPERIODID AND C.ACCID = L.ACCID
                   WHERE)" + AliasCompanyPeriodCond("H") +
                            R"( AND H.STATUS = 2 AND H.TRANSTYPE <> )" + QString::number(ClosingVoucher) +
                            R"( AND H.TRANSDATE >= :FROM AND H.TRANSDATE < :AFTER) I
               ON LEFT(I.ACCNO, 3) = M.ACCNO
        WHERE)" + AliasCompanyPeriodCond("M") +
                            R"( AND LEN(M.ACCNO) = 3 AND ISNULL(M.PRECISEBALANCE, 0) = 1
        GROUP BY M.ACCNO, M.ACCNAME, M.ACCTYPE ORDER BY M.ACCNO)",
                        from, to.addDays(1));
    std::vector<FinalTrialBalanceRow> rows;
    for (DataRow sum : sums.rows()) {
        FinalTrialBalanceRow row{sum["ACCNO"].AsString(), sum["SDEBIT"].AsFloat(), sum["SCREDIT"].AsFloat()};
        const double difference = row.debit - row.credit;
        row.debitBalance = difference > 0 ? difference : 0;
        row.creditBalance = difference < 0 ? -difference : 0;
        row.problem = problemOf(AccountNature(sum["ACCTYPE"].AsInteger()), row.number + ' ' + sum["ACCNAME"].AsString(),
                                row.debitBalance, row.creditBalance);
        rows.push_back(row);
    }
    return rows;
}

QString finalTrialBalanceCode() {
    const int type = db().scalar("SELECT TYPEOFTAXID FROM COMPANY WHERE COMPANYID = :ID", session().CompanyId).toInt();
    return type == TaxpayerTypeOfCapitalCompanies ? "KESINMIZANK_1" : "KESINMIZAN_1";
}

QString declarationAmount(double amount) {
    const QString text = QString::number(amount, 'f', 2).remove(QRegularExpression("\\.?0+$"));
    return text.isEmpty() || text == "0" || text == "-0" ? "null" : text;
}

QStringList finalTrialBalanceFile(const std::vector<FinalTrialBalanceRow>& rows, const QString& code, int year) {
    const TupQuery company("SELECT * FROM COMPANY WHERE COMPANYID = :ID", session().CompanyId);
    QStringList text;
    text << R"(<?xml version="1.0" encoding="ISO-8859-9"?>)"
         << QString(R"(<beyanname kodVer="%1" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" )"
                    R"(xsi:noNamespaceSchemaLocation="EBYN.xsd" >)")
                .arg(code)
         << "<genel>"
         << "<idari>"
         << "<vdKodu> " + company["TAXOFFICECODE"].AsString().trimmed().toHtmlEscaped() + "</vdKodu>"
         << "<donem>"
         << "<tip>yillik</tip>"
         << "<yil>" + QString::number(year) + "</yil>"
         << "</donem>"
         << "</idari>";
    text << taxpayerBlock(company) << "<ozel>"
         << "<mizanSatirlari>";
    for (const FinalTrialBalanceRow& row : rows)
        text << "<mizanSatiri>"
             << "<hesapKodu>" + row.number + "</hesapKodu>"
             << "<borcToplami>" + declarationAmount(row.debit) + "</borcToplami>"
             << "<alacakToplami>" + declarationAmount(row.credit) + "</alacakToplami>"
             << "<borcKalani>" + declarationAmount(row.debitBalance) + "</borcKalani>"
             << "<alacakKalani>" + declarationAmount(row.creditBalance) + "</alacakKalani>"
             << "</mizanSatiri>";
    text << "</mizanSatirlari>"
         << "</ozel>"
         << "</beyanname>";
    return text;
}

} // namespace kavrel
