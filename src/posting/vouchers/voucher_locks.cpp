#include "posting/vouchers/voucher_locks.h"

#include "core/data/conditions.h"
#include "core/data/kept_select.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "posting/vouchers/voucher.h"

namespace kavrel {
namespace {

bool isLockedForELedger(int root, int rootId) {
    return !db().scalar(R"(
        SELECT TOP 1 1 FROM ACCRECEIPTITEM I
        JOIN ACCRECEIPT R ON R.COMPANYID = I.COMPANYID AND R.CPERIODID = I.CPERIODID AND R.RECEIPTID = I.RECEIPTID
        WHERE I.COMPANYID = :CI AND I.ROOT = :ROOT AND I.ROOTID = :ROOTID AND R.EDEFTERLOCKED = 1
          AND I.CPERIODID IN (SELECT COMPANYID FROM COMPANY WHERE PARENTID = :CI))",
                        session().CompanyId, root, rootId)
                .isNull();
}

/// Invalid when there is none. The type is written into the statement: planned for any type, the server walked the
/// index of dates back through every voucher of the period when the type had none, as a closing voucher mostly has.
sql::Connection::Batch latestVoucherQuestion(VoucherType type, const QString& scope) {
    return {"SELECT MAX(TRANSDATE) FROM ACCRECEIPT WHERE" + scope + " AND TRANSTYPE = " + QString::number(type), {}};
}

QDateTime latestVoucher(VoucherType type, const QString& scope) {
    return db().scalar(latestVoucherQuestion(type, scope).first).toDateTime();
}

QString whyDateIsClosed(const QDateTime& date, bool closingVoucher) {
    // Kept until the rows of COMPANY change, as each voucher asks for it.
    thread_local KeptSelect approvals({"COMPANY"}, "SELECT LASTAPPROVEACCDATE FROM COMPANY WHERE COMPANYID = :ID");
    const sql::Result& approval = approvals.rows({session().CPeriodId});
    const QDateTime approved = approval.rows.empty() ? QDateTime() : approval.rows.front().at(0).toDateTime();
    if (approved.isValid() && approved >= date)
        return "Onaylı Yevmiye Tarihinden Önceki Fişlerde İşlem Yapamazsınız";
    if (closingVoucher) {
        if (const QDateTime opened = latestVoucher(OpeningVoucher, CompanyCond()); opened.isValid() && opened >= date)
            return "Bu kapanış fişi sonrası Açılış fişi mevcut.\r\nİşlem Yapamazsınız";
    } else if (const QDateTime closed = latestVoucher(ClosingVoucher, CompanyPeriodCond());
               closed.isValid() && closed > date) {
        return "Kapanış Fişi Oluşturulmuş. İşlem Yapamazsınız";
    }
    return {};
}

} // namespace

std::optional<sql::Connection::Batch> closingQuestion(const QDateTime& date) {
    if (Value(date).toDouble() == 0)
        return {};
    return latestVoucherQuestion(ClosingVoucher, CompanyPeriodCond());
}

QString whyVoucherIsLocked(const QDateTime& date, bool closingVoucher, int root, int rootId) {
    if (Value(date).toDouble() == 0)
        return {};
    if (root != -1 && session().edefterSirketi && isLockedForELedger(root, rootId))
        return "Bu kayıt için E-Defter oluşturulmuş.\rMuhasebe Entegrasyonunu geri alamazsınız!";
    return whyDateIsClosed(date, closingVoucher);
}

bool MuhFisindeIslemYap(const QDateTime& Tarih, bool KapanisFisi, int ROOT, int ROOTID) {
    const QString reason = whyVoucherIsLocked(Tarih, KapanisFisi, ROOT, ROOTID);
    if (!reason.isEmpty())
        MsgUyar(reason);
    return reason.isEmpty();
}

} // namespace kavrel
