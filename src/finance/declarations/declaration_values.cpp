#include "finance/declarations/declaration_values.h"

#include "core/data/queries.h"
#include "core/log/log.h"
#include "core/session/session.h"
#include "platform/os/paths.h"
#include "posting/accounts/account_total.h"

#include <QCoreApplication>
#include <QDir>

namespace kavrel {

double declarationAccountValue(int accountId, const QDate& first, const QDate& last) {
    return accountId > 0 ? GetAccountTotal(accountId, first, last) : 0;
}

double listedAccountsTotal(const QString& listTable, const QDate& first, const QDate& last) {
    return db()
        .scalar(R"(
            SELECT ISNULL(SUM(I.DEBIT), 0) - ISNULL(SUM(I.CREDIT), 0)
            FROM ACCRECEIPT H
            JOIN ACCRECEIPTITEM I ON I.COMPANYID = H.COMPANYID AND I.CPERIODID = H.CPERIODID AND I.RECEIPTID = H.RECEIPTID
            WHERE H.COMPANYID = :CI AND H.CPERIODID = :CPI AND H.TRANSDATE >= :FIRST AND H.TRANSDATE < :AFTER
              AND H.STATUS = 2 AND I.ACCID IN (SELECT ACCID FROM )" +
                    listTable + R"( WHERE COMPANYID = :CI2))",
                session().CompanyId, session().CPeriodId, first, last.addDays(1), session().CompanyId)
        .toDouble();
}

double declarationCodeValue(int kind, const QString& code, const QDate& first, const QDate& last) {
    const Value account = db().scalar(R"(
        SELECT TOP 1 ACCID FROM VE_EBEYANKDV1COMBO WHERE COMPANYID = :CI AND TIP = :TIP AND KOD = :KOD
        ORDER BY CPERIODID, EBEYANKDV1COMBOID)",
                                      session().CompanyId, kind, code);
    return declarationAccountValue(account.toInt(), first, last);
}

QString declarationNumber(double amount) {
    QString text = QString::number(amount, 'f', 15 - QString::number(qint64(std::abs(amount))).size());
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text == "-0" ? "0" : text;
}

QString declarationFolder(const QString& root, const QString& taxNumber, const QDate& start) {
    try {
        const QString base = root.trimmed().isEmpty() ? QCoreApplication::applicationDirPath() + "/XmlOut" : root;
        const QString folder = nativePath(withTrailingSlash(nativePath(base)) + safeFileName(taxNumber) + '/' +
                                          QString::number(start.year()) + '/' + QString::number(start.month()));
        if (!QDir().mkpath(folder))
            throw Error(QString("%1 yaratılamadı").arg(folder));
        return folder;
    } catch (const std::exception& error) {
        WriteLog(QString("EBeyanKdv.MakeFolders :") + error.what());
        return {};
    }
}

} // namespace kavrel
